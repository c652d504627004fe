/*
 * Shortens a decimal text by moving its point, working on characters so that no floating-point
 * rounding enters. ShortNumberText picks the unit from the count of whole digits, then runs the
 * shifted text through CutDecimals and TrimDecimals. Cutting comes first because it can leave
 * zeros or a bare point, which trimming then removes.
 */
#include "framework/util/ShortNumber.h"

#include <algorithm>

namespace game {

std::string ShortNumberText(std::string_view text, int decimals) {
    const std::string s(text);
    const auto point = s.find('.');
    const std::string head = point == std::string::npos ? s : s.substr(0, point);
    const size_t length = head.size();
    if (length < 4) return TrimDecimals(CutDecimals(s, decimals));
    auto split = [&head](size_t digits) {
        return head.substr(0, head.size() - digits) + "." + head.substr(head.size() - digits);
    };
    if (length <= 6) return TrimDecimals(CutDecimals(split(3), decimals)) + "K";
    if (length <= 9) return TrimDecimals(CutDecimals(split(6), decimals)) + "M";
    // Recurses on the billions: 1234567890123 becomes 1234.567890123, whose four whole digits give
    // 1.23K before the B is added.
    return ShortNumberText(split(9), decimals) + "B";
}

std::string CutDecimals(std::string_view text, int n) {
    const auto first = text.find('.');
    if (first == std::string_view::npos) return std::string(text);
    const auto second = text.find('.', first + 1);
    const std::string_view decimals =
        text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    if (decimals.empty()) return std::string(text);
    // A negative n counts as 0, which leaves the bare point: 12.5 becomes "12.".
    const size_t keep = std::min(static_cast<size_t>(std::max(n, 0)), decimals.size());
    return std::string(text.substr(0, first)) + "." + std::string(decimals.substr(0, keep));
}

// The loop stops once the point is gone, so 10.00 shrinks to 10 and keeps its whole-number zero.
std::string TrimDecimals(std::string_view text) {
    std::string s(text);
    while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) s.pop_back();
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

} // namespace game
