#pragma once
// Util: the text unwrapping of the value configuration and the digest that names stored files.

#include <optional>
#include <string>
#include <string_view>

namespace Oriel {

class Util {
public:
    // Base64 text -> GZip stream -> UTF-16LE text, returned as UTF-8; nullopt when any layer is malformed.
    static std::optional<std::string> Decompress(std::string_view text);
    // The lower-case hexadecimal MD5 digest of the text's UTF-8 bytes (platform codec's Md5Hex); "" gives the digest of
    // the empty text. It names the stored files, so it never changes form.
    static std::string Md5Hex(std::string_view text);
};

} // namespace Oriel
