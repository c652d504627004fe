// Base64 with the standard alphabet and '=' padding. The decoder is strict: white space is skipped, but any other
// character outside the alphabet, a bad length, misplaced padding or non-zero bits after the last digit fail, so
// a text decodes only when it is exactly what an encoder writes (give or take white space).

#include "platform/codec/Codec.h"

#include <array>
#include <cstdint>

namespace plat::codec {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr uint8_t kInvalid = 0xFF;
constexpr uint8_t kSpace = 0xFE;
constexpr uint8_t kPad = 0xFD;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
    std::array<uint8_t, 256> table{};
    for (auto& v : table) v = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[static_cast<uint8_t>(c)] = kSpace;
    table[static_cast<uint8_t>('=')] = kPad;
    return table;
}

constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

// The same table once per position in a quad, each value already shifted into place, so a quad decodes with four
// loads and three ORs. Anything outside the alphabet carries bit 24, which no valid quad sets.
constexpr uint32_t kBad = 1u << 24;

constexpr std::array<uint32_t, 256> MakeShifted(int shift) {
    std::array<uint32_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = kDecode[i] < 64 ? uint32_t{kDecode[i]} << shift : kBad;
    return table;
}

constexpr std::array<uint32_t, 256> kD0 = MakeShifted(18);
constexpr std::array<uint32_t, 256> kD1 = MakeShifted(12);
constexpr std::array<uint32_t, 256> kD2 = MakeShifted(6);
constexpr std::array<uint32_t, 256> kD3 = MakeShifted(0);

// Decodes `text`, which holds no white space.
std::optional<std::string> DecodeCompact(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::string();
    size_t pad = 0;
    if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;

    std::string out;
    out.resize(text.size() / 4 * 3 - pad);
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    const size_t fullQuads = text.size() / 4 - (pad != 0 ? 1 : 0);

    // Full quads: any byte outside the alphabet (padding included) sets kBad. It is checked once, after the loop:
    // a bad text is rare and is thrown away whole, so the loop need not branch.
    uint32_t bad = 0;
    for (size_t q = 0; q < fullQuads; ++q, in += 4, dst += 3) {
        const uint32_t v = kD0[in[0]] | kD1[in[1]] | kD2[in[2]] | kD3[in[3]];
        bad |= v;
        dst[0] = static_cast<uint8_t>(v >> 16);
        dst[1] = static_cast<uint8_t>(v >> 8);
        dst[2] = static_cast<uint8_t>(v);
    }
    if (bad & kBad) return std::nullopt;
    if (pad != 0) {
        const uint32_t a = kDecode[in[0]], b = kDecode[in[1]];
        const uint32_t c = pad == 2 ? 0u : kDecode[in[2]];
        if ((a | b | c) & 0xC0u) return std::nullopt;
        if (pad == 2) {
            if (b & 0x0Fu) return std::nullopt; // bits past the last byte must be zero
            dst[0] = static_cast<uint8_t>((a << 2) | (b >> 4));
        } else {
            if (c & 0x03u) return std::nullopt;
            const uint32_t v = (a << 18) | (b << 12) | (c << 6);
            dst[0] = static_cast<uint8_t>(v >> 16);
            dst[1] = static_cast<uint8_t>(v >> 8);
        }
    }
    return out;
}

} // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.resize((bytes.size() + 2) / 3 * 4);
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    char* dst = out.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, dst += 4) {
        const uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        dst[0] = kAlphabet[v >> 18];
        dst[1] = kAlphabet[(v >> 12) & 63];
        dst[2] = kAlphabet[(v >> 6) & 63];
        dst[3] = kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest != 0) {
        const uint32_t v = (uint32_t{in[i]} << 16) | (rest == 2 ? uint32_t{in[i + 1]} << 8 : 0u);
        dst[0] = kAlphabet[v >> 18];
        dst[1] = kAlphabet[(v >> 12) & 63];
        dst[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        dst[3] = '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // Most texts carry no white space: decode directly, and only when that fails look for white space to drop.
    if (auto out = DecodeCompact(text)) return out;
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (kDecode[static_cast<uint8_t>(c)] != kSpace) compact.push_back(c);
    }
    if (compact.size() == text.size()) return std::nullopt;
    return DecodeCompact(compact);
}

} // namespace plat::codec
