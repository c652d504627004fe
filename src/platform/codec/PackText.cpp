// The packed text wrapping shared by the level layouts and the value configuration: Base64 of a GZip stream whose
// content is the text in UTF-16LE.

#include "platform/codec/Codec.h"

namespace plat::codec {

std::optional<std::string> PackText(std::string_view utf8) {
    auto utf16 = Utf8ToUtf16LE(utf8);
    if (!utf16) return std::nullopt;
    const std::string gz = GzipCompress(*utf16);
    if (gz.empty()) return std::nullopt;
    return Base64Encode(gz);
}

std::optional<std::string> UnpackText(std::string_view packed, size_t maxInflated) {
    const auto gz = Base64Decode(packed);
    if (!gz) return std::nullopt;
    const auto utf16 = GzipDecompress(*gz, maxInflated);
    if (!utf16) return std::nullopt;
    std::string_view units(*utf16);
    // Writers that go through a stream writer put a byte-order mark first; it is not part of the text.
    if (units.size() >= 2 && static_cast<unsigned char>(units[0]) == 0xFF &&
        static_cast<unsigned char>(units[1]) == 0xFE) {
        units.remove_prefix(2);
    }
    return Utf16LEToUtf8(units);
}

} // namespace plat::codec
