/*
 * Demangles through the C++ ABI and falls back to the input text.
 */
#include "platform/sys/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace plat {

std::string TypeName(const char* mangled) {
    int status = 0;
    // The ABI call returns a malloc'ed buffer, hence free as the deleter.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string TypeName(const std::type_info& type) {
    return TypeName(type.name());
}

} // namespace plat
