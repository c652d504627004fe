/*
 * Text helpers that keep no state between calls; they take views and give back new strings or
 * values. URLSafe and FromURLSafe are a pair: one swaps two alphabet characters and drops the
 * padding, the other reverses both. The checks and the splitter look at the whole text before they
 * accept it, while the e-mail and case-blind tests search for a match anywhere inside it.
 */
#include "sdk/backend/StringCategory.h"

#include "platform/codec/Codec.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <regex>

namespace Tarnwick {

namespace {

// Narrows the view without copying, so the result still points into the caller's text. The casts
// matter because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

bool StringCategory::IsBase64String(std::string_view s) {
    if (s.empty()) return false;
    s = Trim(s);
    if (s.size() % 4 != 0) return false;
    size_t end = s.size();
    size_t pad = 0;
    // Takes off at most two "=". In "A===" the third one stays in the checked range and fails the
    // alphabet test, while "QQ==" leaves "QQ" and passes.
    while (end > 0 && s[end - 1] == '=' && pad < 2) {
        --end;
        ++pad;
    }
    return std::all_of(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(end), IsBase64Char);
}

std::string StringCategory::MD5(std::string_view source) {
    if (source.empty()) return std::string();
    return plat::codec::Md5Hex(source);
}

std::string StringCategory::URLSafe(std::string_view toEncodeAsBytes) {
    // Decoding first rejects bad input, and encoding again gives standard text to translate: the
    // bytes FB FF become "+/8=", then "-_8".
    auto bytes = plat::codec::Base64Decode(toEncodeAsBytes);
    if (!bytes) return std::string();
    std::string text = plat::codec::Base64Encode(*bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

std::string StringCategory::FromURLSafe(std::string_view urlSafe) {
    std::string text(urlSafe);
    for (char& c : text) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
    }
    while (text.size() % 4 != 0) text.push_back('=');
    return text;
}

bool StringCategory::IsEmail(std::string_view inputData) {
    static const std::regex pattern(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})");
    return std::regex_search(inputData.begin(), inputData.end(), pattern);
}

// All or nothing: "1, +2" split at ',' gives {1, 2}, but an empty part, as in "1,,2", after a
// trailing separator or in an empty text, gives nullopt.
std::optional<std::vector<int>> StringCategory::SplitToIntArray(std::string_view inputData, char separator) {
    std::vector<int> out;
    size_t start = 0;
    for (;;) {
        const size_t end = inputData.find(separator, start);
        std::string_view part = Trim(inputData.substr(start, end == std::string_view::npos ? end : end - start));
        // from_chars accepts a leading '-' but not '+', so the plus is removed first.
        if (!part.empty() && part.front() == '+') part.remove_prefix(1);
        int value = 0;
        auto res = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || res.ec != std::errc() || res.ptr != part.data() + part.size()) return std::nullopt;
        out.push_back(value);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

bool StringCategory::ContainsIgnoreCase(std::string_view source, std::string_view value) {
    auto it = std::search(source.begin(), source.end(), value.begin(), value.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    // With both texts empty, search returns the end iterator, so the second test is what makes an
    // empty value always found.
    return it != source.end() || value.empty();
}

std::string StringCategory::PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            // Works on bytes, high half first: a space (0x20) becomes "%20", and a two-byte UTF-8
            // character becomes two triplets.
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

} // namespace Tarnwick
