/*
 * Passes the unwrapping of configuration text and the file-name digest straight to the platform
 * codec.
 */
#include "rewards/Util.h"

#include "platform/codec/Codec.h"

namespace Oriel {

std::optional<std::string> Util::Decompress(std::string_view text) {
    return plat::codec::UnpackText(text);
}

std::string Util::Md5Hex(std::string_view text) {
    return plat::codec::Md5Hex(text);
}

} // namespace Oriel
