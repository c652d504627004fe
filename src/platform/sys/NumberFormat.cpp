// Number texts in the manner of .NET Framework: a binary value is first cut to its significant digits (15 for a
// double, 7 for a float), and those decimal digits are what gets rounded and printed. That is why 1.005 formats
// as "1.01" with two decimals although its binary value lies just below 1.005.

#include "platform/sys/AsciiCase.h"
#include "platform/sys/Culture.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace plat {

namespace {

constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
constexpr int kMaxDecimals = 99;

// A decimal number: value = 0.d1d2d3... x 10^scale. `digits` has no trailing zeros; zero has no digits.
struct Decimal {
    std::string digits;
    int scale = 0;
    bool negative = false;
};

void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

// The value to `precision` significant digits, correctly rounded from its exact binary value.
Decimal ToDecimal(double value, int precision) {
    Decimal d;
    d.negative = std::signbit(value);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    const char* p = buf;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    d.scale = exponent + 1;
    // Leading zeros only for zero itself ("0.000e+00").
    if (!d.digits.empty() && d.digits.front() == '0') d.digits.clear();
    StripTrailingZeros(d);
    return d;
}

Decimal FromInteger(long long value) {
    Decimal d;
    d.negative = value < 0;
    const unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    d.digits = std::to_string(magnitude);
    d.scale = static_cast<int>(d.digits.size());
    if (magnitude == 0) d.digits.clear();
    StripTrailingZeros(d);
    return d;
}

// Rounds half away from zero to `decimals` places: on the digits of the magnitude, a 5 or more rounds up.
void RoundTo(Decimal& d, int decimals) {
    const int keep = d.scale + decimals;
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    if (keep >= static_cast<int>(d.digits.size())) return;
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    StripTrailingZeros(d);
}

char DigitAt(const Decimal& d, int position) {
    return position >= 0 && position < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(position)]
                                                                         : '0';
}

// Inserts the culture's group separator into a run of integer digits. The last group size repeats; a size of 0
// ends grouping for the digits left of it.
std::string Group(const std::string& integer, const Culture& culture) {
    if (culture.groupSizes.empty() || culture.groupSeparator.empty()) return integer;
    std::vector<size_t> cuts; // lengths of groups, from the right
    size_t remaining = integer.size();
    size_t index = 0;
    int size = culture.groupSizes[0];
    while (size > 0 && remaining > static_cast<size_t>(size)) {
        cuts.push_back(static_cast<size_t>(size));
        remaining -= static_cast<size_t>(size);
        if (index + 1 < culture.groupSizes.size()) size = culture.groupSizes[++index];
    }
    std::string out = integer.substr(0, remaining);
    size_t pos = remaining;
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        out += culture.groupSeparator;
        out.append(integer, pos, *it);
        pos += *it;
    }
    return out;
}

std::string FormatFixed(Decimal d, int decimals, const Culture& culture) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    RoundTo(d, decimals);
    std::string integer;
    if (d.scale > 0) {
        for (int i = 0; i < d.scale; ++i) integer.push_back(DigitAt(d, i));
    } else {
        integer = "0";
    }
    std::string out;
    // A value that rounds to zero loses its sign, as .NET Framework prints it.
    if (d.negative && !d.digits.empty()) out = culture.negativeSign;
    out += Group(integer, culture);
    if (decimals > 0) {
        out += culture.decimalSeparator;
        for (int i = 0; i < decimals; ++i) out.push_back(DigitAt(d, d.scale + i));
    }
    return out;
}

std::string Special(double value, const Culture& culture) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : culture.negativeSign + "Infinity";
}

std::string FormatGeneral(double value, int precision, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value, culture);
    const Decimal d = ToDecimal(value, precision);
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? culture.negativeSign : "";
    const int exponent = d.scale - 1;
    if (exponent >= precision || exponent < -4) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) out += culture.decimalSeparator + d.digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) out.push_back('0');
        out += std::to_string(magnitude);
        return out;
    }
    if (d.scale <= 0) {
        out += "0" + culture.decimalSeparator + std::string(static_cast<size_t>(-d.scale), '0') + d.digits;
        return out;
    }
    for (int i = 0; i < d.scale; ++i) out.push_back(DigitAt(d, i));
    if (static_cast<int>(d.digits.size()) > d.scale) {
        out += culture.decimalSeparator + d.digits.substr(static_cast<size_t>(d.scale));
    }
    return out;
}

bool StartsWith(std::string_view text, size_t pos, std::string_view prefix) {
    return !prefix.empty() && text.substr(pos, prefix.size()) == prefix;
}

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

std::string FormatN(double value, int decimals, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value, culture);
    return FormatFixed(ToDecimal(value, kDoubleDigits), decimals, culture);
}

std::string FormatN(float value, int decimals, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value, culture);
    return FormatFixed(ToDecimal(static_cast<double>(value), kFloatDigits), decimals, culture);
}

std::string FormatN(long long value, int decimals, const Culture& culture) {
    return FormatFixed(FromInteger(value), decimals, culture);
}

std::string FormatG(double value, const Culture& culture) {
    return FormatGeneral(value, kDoubleDigits, culture);
}

std::string FormatG(float value, const Culture& culture) {
    return FormatGeneral(static_cast<double>(value), kFloatDigits, culture);
}

std::optional<double> ParseNumber(std::string_view text, const Culture& culture) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsWhite(text[begin])) ++begin;
    while (end > begin && IsWhite(text[end - 1])) --end;
    const std::string_view s = text.substr(begin, end - begin);

    bool negative = false;
    size_t i = 0;
    if (StartsWith(s, i, culture.negativeSign)) {
        negative = true;
        i += culture.negativeSign.size();
    } else if (StartsWith(s, i, "+")) {
        ++i;
    }
    const std::string_view rest = s.substr(i);
    if (AsciiEqualsIgnoreCase(rest, "Infinity") || rest == "\xe2\x88\x9e") {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (!negative && i == 0 && AsciiEqualsIgnoreCase(rest, "NaN")) return std::numeric_limits<double>::quiet_NaN();

    // Normalise to "digits[.digits][e[-]digits]" for from_chars, which never looks at a locale.
    std::string plain;
    size_t digits = 0;
    bool fraction = false;
    while (i < s.size()) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            plain.push_back(c);
            ++digits;
            ++i;
        } else if (!fraction && StartsWith(s, i, culture.decimalSeparator)) {
            fraction = true;
            plain.push_back('.');
            i += culture.decimalSeparator.size();
        } else if (!fraction && digits > 0 && StartsWith(s, i, culture.groupSeparator)) {
            i += culture.groupSeparator.size(); // .NET accepts group separators anywhere in the integer digits
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        plain.push_back('e');
        if (StartsWith(s, i, culture.negativeSign)) {
            plain.push_back('-');
            i += culture.negativeSign.size();
        } else if (StartsWith(s, i, "+")) {
            ++i;
        }
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') plain.push_back(s[i++]);
        if (i == start) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero; too large fails, as .NET Framework reports an overflow. Which one
        // it is follows from the decimal exponent of the first significant digit.
        const size_t ePos = std::min(plain.find('e'), plain.size());
        long long exponent = 0;
        bool exponentNegative = false;
        for (size_t k = ePos + 1; k < plain.size(); ++k) {
            if (plain[k] == '-') {
                exponentNegative = true;
            } else if (exponent < 1'000'000'000) {
                exponent = exponent * 10 + (plain[k] - '0');
            }
        }
        if (exponentNegative) exponent = -exponent;
        const size_t point = std::min(plain.find('.'), ePos);
        const size_t first = plain.find_first_of("123456789");
        if (first == std::string::npos || first >= ePos) {
            value = 0.0;
        } else {
            const long long firstExponent = first < point ? exponent + static_cast<long long>(point - first - 1)
                                                          : exponent - static_cast<long long>(first - point);
            if (firstExponent >= 0) return std::nullopt;
            value = 0.0;
        }
    } else if (ec != std::errc() || ptr != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace plat
