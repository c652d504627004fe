// Feeds one input to every decoder of the codecs and checks the round trips that must hold for anything a decoder
// accepts. A crash, a sanitizer report or a broken round trip is a finding.

#include "platform/codec/Codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace plat::codec;

constexpr size_t kCap = 1u << 20; // small, so an inflation bomb is stopped quickly

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "round trip broken: %s\n", what);
        std::abort();
    }
}

std::string WithoutSpace(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') out.push_back(c);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static const std::string kKey = "0123456789abcdef";
    static const std::string kIv = "fedcba9876543210";

    // Base64: strict decoding means an accepted text is exactly what the encoder writes, white space aside.
    if (const auto bytes = Base64Decode(input)) Check(Base64Encode(*bytes) == WithoutSpace(input), "base64 text");
    Check(Base64Decode(Base64Encode(input)) == input, "base64 bytes");

    // GZip: the cap holds, and what inflates compresses and inflates back to itself.
    if (const auto plain = GzipDecompress(input, kCap)) {
        Check(plain->size() <= kCap, "gzip cap");
        Check(GzipDecompress(GzipCompress(*plain), kCap) == *plain, "gzip recompress");
    }
    if (size <= 4096) Check(GzipDecompress(GzipCompress(input, 1), kCap) == input, "gzip bytes");

    // UTF-16LE and UTF-8: each direction's accepted inputs convert back unchanged.
    if (const auto utf8 = Utf16LEToUtf8(input)) Check(Utf8ToUtf16LE(*utf8) == input, "utf-16 text");
    if (const auto utf16 = Utf8ToUtf16LE(input)) {
        Check(utf16->size() % 2 == 0, "utf-16 length");
        Check(Utf16LEToUtf8(*utf16) == input, "utf-8 text");
    }

    // The packed wrapping: an accepted text unpacks to text that packs and unpacks to itself.
    if (const auto text = UnpackText(input, kCap)) {
        const auto packed = PackText(*text);
        Check(packed.has_value(), "pack of unpacked text");
        Check(UnpackText(*packed, kCap) == *text, "unpack of packed text");
    }

    // AES-CBC: a cipher text with valid padding decrypts to a plain text that encrypts back to it exactly.
    if (const auto plain = AesCbcDecrypt(kKey, kIv, input)) {
        Check(AesCbcEncrypt(kKey, kIv, *plain) == input, "aes cipher text");
    }
    const auto cipher = AesCbcEncrypt(kKey, kIv, input);
    Check(cipher && AesCbcDecrypt(kKey, kIv, *cipher) == input, "aes plain text");

    Check(Md5(input).size() == 16 && HexEncode(Md5(input)) == Md5Hex(input), "md5");
    return 0;
}
