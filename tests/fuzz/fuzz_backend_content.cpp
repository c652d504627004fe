// libFuzzer target: the local backend's content file (strategy fields, game configurations, login extensions,
// withdrawal options) and the query strings of GET requests. Any crash, hang or sanitizer report is a fault.

#include "platform/sys/Log.h"
#include "server/BackendContent.h"
#include "server/RequestDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tapblast::server::BackendContent content;
    if (content.Parse(text, "value")) {
        for (const auto& entry : content.Strategies().items()) (void)entry.value().is_object();
        (void)content.LoginExtensions().dump();
    }
    const auto query = tapblast::server::RequestDecoder::ParseQuery(text);
    if (!query.is_object()) __builtin_trap();
    return 0;
}
