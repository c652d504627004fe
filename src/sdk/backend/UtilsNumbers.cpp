#include "sdk/backend/UtilsNumbers.h"

#include "framework/util/ShortNumber.h"

#include <charconv>
#include <cmath>

namespace Tarnwick {

namespace {

// ---- NumberToUnit helpers ----
constexpr std::string_view kPoint = ".";
constexpr std::string_view kAltPoint = ",";
constexpr std::string_view kZero = "0";
constexpr std::string_view kExponent = "E";
constexpr std::string_view kPlus = "+";

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}

constexpr int kMaxExponent = 308;

std::string GetRealNum(std::string_view num) {
    if (!Contains(num, kPoint) || !Contains(num, kExponent) || !Contains(num, kPlus)) return std::string(num);
    const size_t e = num.find(kExponent);
    std::string_view mantissa = num.substr(0, e);
    std::string_view exponentText = num.substr(e + kExponent.size());
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // No float or double has a larger exponent; such a text is no number of ours and is not expanded (an exponent
    // of a billion would be a billion zeros).
    if (exponent > kMaxExponent) return std::string(num);
    const size_t point = mantissa.find(kPoint);
    std::string out(mantissa.substr(0, point));
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    out += fraction;
    for (int i = static_cast<int>(fraction.size()); i < exponent; ++i) out += kZero;
    return out;
}

// A float's default text: the shortest form that reads back, exponent form from 1E+15 up.
std::string FloatText(float value) {
    char buf[48];
    const double magnitude = std::fabs(static_cast<double>(value));
    std::to_chars_result res{};
    if (magnitude >= 1e15)
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    else
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string text(buf, res.ptr);
    const size_t e = text.find('e');
    if (e != std::string::npos) {
        std::string exponent = text.substr(e + 1);
        const char sign = exponent.front() == '-' ? '-' : '+';
        if (exponent.front() == '+' || exponent.front() == '-') exponent.erase(0, 1);
        while (exponent.size() < 2) exponent.insert(0, "0");
        text = text.substr(0, e) + "E" + sign + exponent;
    }
    return text;
}

} // namespace

std::string Utils::NumberToUnit(float value) {
    return NumberToUnit(FloatText(value));
}

// Two decimals, cut, and a decimal comma written back as it came ("1234,5" -> "1,23K").
std::string Utils::NumberToUnit(std::string_view value) {
    std::string s = GetRealNum(value);
    const bool alternative = Contains(s, kAltPoint);
    if (alternative) s = ReplaceAll(std::move(s), kAltPoint, kPoint);
    std::string result = game::ShortNumberText(s, 2);
    if (alternative) result = ReplaceAll(std::move(result), kPoint, kAltPoint);
    return result;
}

} // namespace Tarnwick
