#pragma once
// StringCategory: string tests, MD5 and the URL-safe Base64 form the request pipeline puts into queries.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

class StringCategory {
public:
    static constexpr std::string_view paddingChars = "=";

    static bool IsNullOrEmpty(const std::optional<std::string>& source) { return !source || source->empty(); }
    static bool IsNullOrEmpty(std::string_view source) { return source.empty(); }
    // Trimmed length divisible by 4 and only the standard alphabet, with at most two "=" at the end.
    static bool IsBase64String(std::string_view s);
    // An empty text is answered as it is; otherwise 32 lower-case hexadecimal digits of the UTF-8 bytes.
    static std::string MD5(std::string_view source);
    // A standard Base64 text re-encoded in the URL-safe alphabet without padding; "" when it is not Base64.
    static std::string URLSafe(std::string_view toEncodeAsBytes);
    // Undoes URLSafe: the standard alphabet with its padding restored (no check that it decodes).
    static std::string FromURLSafe(std::string_view urlSafe);
    // Whether an e-mail address occurs somewhere in the text.
    static bool IsEmail(std::string_view inputData);
    // The parts between `separator` as ints; nullopt when a part is not a decimal int.
    static std::optional<std::vector<int>> SplitToIntArray(std::string_view inputData, char separator);
    // `value` occurs in `source`, ignoring ASCII case.
    static bool ContainsIgnoreCase(std::string_view source, std::string_view value);
    // RFC 3986 percent-encoding of everything but the unreserved characters; for values put into a URL.
    static std::string PercentEncode(std::string_view value);
};

} // namespace Tarnwick
