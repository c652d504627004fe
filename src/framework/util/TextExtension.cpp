/*
 * Turns numbers and number texts into the short form by bringing them to one plain decimal text
 * first. The numeric overloads format in the current culture and hand over to the text overload,
 * which unifies the separator, expands an exponent through GetRealNum and lets ShortNumberText
 * group and cut. CombineFloatTemp and NumberTrimTemp stand apart from that path and keep the
 * separator they find.
 */
#include "framework/util/TextExtension.h"

#include "framework/util/ShortNumber.h"
#include "platform/sys/Culture.h"

#include <algorithm>
#include <charconv>

namespace game {

// In a comma culture 1234.5 arrives as "1234,5", is read as 1234.5 and ends as "1.23K".
std::string TextExtension::NumberToUnit(double value) {
    return NumberToUnit(plat::FormatG(value, plat::Culture::Current()));
}

std::string TextExtension::NumberToUnit(float value) {
    return NumberToUnit(plat::FormatG(value, plat::Culture::Current()));
}

std::string TextExtension::NumberToUnit(std::string_view text, int /*unused*/) {
    // The comma is made a point before the exponent is written out, so that a comma culture's exponent text
    // (1,234568E+07) expands like a point culture's instead of being cut at its first digit.
    std::string s(text);
    std::replace(s.begin(), s.end(), splitOther, splitNormal);
    s = GetRealNum(s);
    // Two decimals, cut: 1234 is "1.23K".
    return ShortNumberText(s, 2);
}

std::string TextExtension::GetRealNum(std::string_view text) {
    const auto point = text.find('.');
    const auto exponent = text.find('E');
    // Expansion needs a point, a plus sign and an E after the point; a form such as 1E+07 or
    // 1.5E-05 comes back as it was.
    if (point == std::string_view::npos || exponent == std::string_view::npos ||
        text.find('+') == std::string_view::npos || exponent < point) {
        return std::string(text);
    }
    const std::string_view head = text.substr(0, point);
    const std::string_view decimals = text.substr(point + 1, exponent - point - 1);
    std::string_view power = text.substr(exponent + 1);
    if (!power.empty() && power.front() == '+') power.remove_prefix(1);
    int e = 0;
    const auto [end, ec] = std::from_chars(power.data(), power.data() + power.size(), e);
    // The whole rest after E must be a number from 0 to 400; the upper limit also bounds how many
    // zeros can be appended.
    if (ec != std::errc() || end != power.data() + power.size() || e < 0 || e > 400) return std::string(text);
    std::string result(head);
    result += decimals;
    // The decimals already fill some of the places the exponent asks for: 1.234568E+07 has six, so
    // one zero is added and the result is 12345680.
    const int zeros = e - static_cast<int>(decimals.size());
    if (zeros > 0) result.append(static_cast<size_t>(zeros), '0');
    return result;
}

std::string TextExtension::CombineFloatTemp(std::string_view text, int n) {
    // A comma anywhere wins over a point, so "1,234.5" is split at the comma and with n = 2 gives
    // "1,23".
    const char separator = text.find(splitOther) != std::string_view::npos ? splitOther : splitNormal;
    const auto first = text.find(separator);
    if (first == std::string_view::npos) return std::string(text);
    const auto second = text.find(separator, first + 1);
    const std::string_view head = text.substr(0, first);
    // Decimals end at a second separator, so "1.2.3" yields 2 as its decimals.
    const std::string_view decimals =
        text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    if (decimals.empty()) return std::string(text);
    const size_t keep = std::min(static_cast<size_t>(std::max(n, 0)), decimals.size());
    return std::string(head) + separator + std::string(decimals.substr(0, keep));
}

std::string TextExtension::NumberTrimTemp(std::string_view text) {
    const char separator = text.find(splitOther) != std::string_view::npos ? splitOther : splitNormal;
    std::string s(text);
    // Once the separator itself is popped the loop ends, which protects the zeros of the whole
    // part: "20,00" becomes "20".
    while (s.find(separator) != std::string::npos && !s.empty() && (s.back() == '0' || s.back() == separator)) {
        s.pop_back();
    }
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

} // namespace game
