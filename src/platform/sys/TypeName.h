#pragma once
// TypeName: the readable name of a C++ type ("plat::Button", "void (game::Panel::*)(...)") for log lines and
// dumps, from the compiler's mangled name.

#include <string>
#include <typeinfo>

namespace plat {

// The demangled form of `mangled`; `mangled` itself when it cannot be demangled.
std::string TypeName(const char* mangled);
// The demangled name of `type`.
std::string TypeName(const std::type_info& type);

} // namespace plat
