#pragma once
// Utils (names): the SDK's identifiers and random texts, from its own random stream, and the MD5 of a text.

#include <string>
#include <string_view>

namespace Tarnwick::Utils {

// Alphabet of getRandomString; its first 32 characters are the ones a text may start with.
inline constexpr std::string_view kRandomAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// `length` characters (at least one) from kRandomAlphabet, from the SDK's random stream.
std::string getRandomString(int length);
// A random version-4 GUID, 36 characters, hyphenated, lower case.
std::string getuuId();
// 32 lower-case hexadecimal digits of the MD5 of the UTF-8 bytes; "" gives the digest of the empty text.
std::string MD5String(std::string_view content);

} // namespace Tarnwick::Utils
