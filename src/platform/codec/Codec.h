#pragma once
// Codecs over zlib and OpenSSL's EVP: Base64, GZip (with a cap on what inflation may produce), MD5,
// AES-128-CBC with PKCS7 padding, UTF-16LE <-> UTF-8, and the Base64-GZip-UTF-16LE text wrapping that the
// level layouts and the value configuration text share.
//
// Bytes are std::string (binary-safe). Every decoder reports failure with std::nullopt and never throws.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat::codec {

// Default cap on inflated sizes: generous for our content, small enough that a hostile stream cannot exhaust memory.
inline constexpr size_t kDefaultInflateCap = 64u * 1024u * 1024u;

// ---- Base64 (standard alphabet, '=' padding) ----
std::string Base64Encode(std::string_view bytes);
// Accepts padded input; ignores ASCII white space; rejects any other character or a bad length.
std::optional<std::string> Base64Decode(std::string_view text);

// ---- GZip (RFC 1952 member; zlib streams are not accepted) ----
std::string GzipCompress(std::string_view bytes, int level = 6);
// Inflates one gzip stream; fails when it is corrupt, truncated or would produce more than `maxOutput` bytes.
std::optional<std::string> GzipDecompress(std::string_view gz, size_t maxOutput = kDefaultInflateCap);

// ---- MD5 ----
// The 16 raw digest bytes.
std::string Md5(std::string_view bytes);
// Lower-case hexadecimal, 32 characters.
std::string Md5Hex(std::string_view bytes);

// ---- AES-128-CBC, PKCS7 ----
// `key` and `iv` must each be 16 bytes; answers nullopt otherwise.
std::optional<std::string> AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain);
// Fails on a wrong key size, a length that is not a multiple of 16, or bad padding.
std::optional<std::string> AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher);

// ---- Hex ----
std::string HexEncode(std::string_view bytes);

// ---- UTF-16LE <-> UTF-8 (surrogate pairs included) ----
// Fails on invalid UTF-8 (overlong forms, surrogates encoded in UTF-8, code points past U+10FFFF).
std::optional<std::string> Utf8ToUtf16LE(std::string_view utf8);
// Fails on an odd byte count or an unpaired surrogate.
std::optional<std::string> Utf16LEToUtf8(std::string_view utf16le);

// ---- The packed text wrapping: Base64( GZip( UTF-16LE( text ) ) ) ----
std::optional<std::string> PackText(std::string_view utf8);
// Undoes PackText; a UTF-16LE byte-order mark at the start is dropped. `maxInflated` caps the UTF-16 bytes.
std::optional<std::string> UnpackText(std::string_view packed, size_t maxInflated = kDefaultInflateCap);

} // namespace plat::codec
