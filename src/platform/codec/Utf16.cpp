// UTF-8 <-> UTF-16LE, both directions strict: a text that is not well formed fails as a whole rather than being
// patched with replacement characters, so a corrupt input is noticed where it enters.

#include "platform/codec/Codec.h"

#include <cstdint>

namespace plat::codec {

namespace {

// Writers into a buffer sized for the worst case up front, trimmed at the end.
void PutUnit(char*& out, uint32_t unit) {
    *out++ = static_cast<char>(unit & 0xFF);
    *out++ = static_cast<char>(unit >> 8);
}

void PutByte(char*& out, uint32_t byte) {
    *out++ = static_cast<char>(byte);
}

} // namespace

std::optional<std::string> Utf8ToUtf16LE(std::string_view utf8) {
    std::string result(utf8.size() * 2, '\0'); // one unit per byte at most
    char* out = result.data();
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const uint32_t b0 = s[i];
        if (b0 < 0x80) {
            PutUnit(out, b0);
            ++i;
            continue;
        }
        // Lead byte: the sequence length and the smallest code point it may carry (anything less is overlong).
        size_t len = 0;
        uint32_t cp = 0;
        uint32_t min = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2, cp = b0 & 0x1F, min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3, cp = b0 & 0x0F, min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4, cp = b0 & 0x07, min = 0x10000;
        } else {
            return std::nullopt; // a continuation byte, C0/C1 (always overlong) or F5..FF
        }
        if (n - i < len) return std::nullopt;
        for (size_t k = 1; k < len; ++k) {
            const uint32_t b = s[i + k];
            if ((b & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        if (cp < 0x10000) {
            PutUnit(out, cp);
        } else {
            cp -= 0x10000;
            PutUnit(out, 0xD800 | (cp >> 10));
            PutUnit(out, 0xDC00 | (cp & 0x3FF));
        }
        i += len;
    }
    result.resize(static_cast<size_t>(out - result.data()));
    return result;
}

std::optional<std::string> Utf16LEToUtf8(std::string_view utf16le) {
    if (utf16le.size() % 2 != 0) return std::nullopt;
    const size_t units = utf16le.size() / 2;
    std::string result(units * 3, '\0'); // three bytes per unit at most (a pair of units takes four)
    char* out = result.data();
    const auto* s = reinterpret_cast<const uint8_t*>(utf16le.data());
    for (size_t i = 0; i < units; ++i) {
        uint32_t cp = uint32_t{s[2 * i]} | (uint32_t{s[2 * i + 1]} << 8);
        if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt; // a low surrogate with no high one before it
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 == units) return std::nullopt;
            const uint32_t low = uint32_t{s[2 * i + 2]} | (uint32_t{s[2 * i + 3]} << 8);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            PutByte(out, (cp));
        } else if (cp < 0x800) {
            PutByte(out, (0xC0 | (cp >> 6)));
            PutByte(out, (0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            PutByte(out, (0xE0 | (cp >> 12)));
            PutByte(out, (0x80 | ((cp >> 6) & 0x3F)));
            PutByte(out, (0x80 | (cp & 0x3F)));
        } else {
            PutByte(out, (0xF0 | (cp >> 18)));
            PutByte(out, (0x80 | ((cp >> 12) & 0x3F)));
            PutByte(out, (0x80 | ((cp >> 6) & 0x3F)));
            PutByte(out, (0x80 | (cp & 0x3F)));
        }
    }
    result.resize(static_cast<size_t>(out - result.data()));
    return result;
}

} // namespace plat::codec
