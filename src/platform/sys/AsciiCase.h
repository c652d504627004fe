#pragma once
// ASCII case folding for names, keys and format tokens: A-Z and a-z only, the same in every locale (std::tolower
// follows the process locale), and bytes of UTF-8 text pass through unchanged.

#include <string>
#include <string_view>

namespace plat {

// The letter `c` in lower case when it is A-Z; any other byte as it is.
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `text` with A-Z turned to a-z.
inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

// True when `a` and `b` are equal once A-Z are folded to a-z.
constexpr bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

} // namespace plat
