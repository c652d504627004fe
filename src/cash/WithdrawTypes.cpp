/*
 * Converts the withdrawal enumerations to text, and payout way names back to values. Payout ways
 * use one table for both directions; the other two enumerations find their name by position.
 */
#include "cash/WithdrawTypes.h"

#include <array>
#include <utility>

namespace game {

namespace {

// Stored as pairs because the values start at -1, so a position in this table is not the value.
constexpr std::array<std::pair<int, const char*>, 8> kWayNames{{
    {-1, "None"}, {0, "CashApp"}, {1, "Paypal"}, {2, "Pagbank"}, {3, "Pix"}, {4, "DANA"}, {5, "OVO"}, {6, "Livin"},
}};
// The order must follow the enumerators from 0 up, as the value itself is the index.
constexpr std::array<const char*, 7> kStatusNames{"Locker",    "Inprogress", "Task",          "Queue",
                                                  "Completed", "Reject",     "Completedagain"};
constexpr std::array<const char*, 3> kTaskNames{"None", "Ads", "Levels"};

template <size_t N> std::string Indexed(const std::array<const char*, N>& names, int value) {
    if (value >= 0 && static_cast<size_t>(value) < N) return names[static_cast<size_t>(value)];
    return std::to_string(value);
}

} // namespace

std::string ToString(WithDrawTypes value) {
    for (const auto& [v, name] : kWayNames)
        if (v == static_cast<int>(value)) return name;
    return std::to_string(static_cast<int>(value));
}

std::string ToString(WithdrawStatus value) {
    return Indexed(kStatusNames, static_cast<int>(value));
}

std::string ToString(CashTodayTaskType value) {
    return Indexed(kTaskNames, static_cast<int>(value));
}

// Matches case exactly. The digits ToString gives for an unnamed value do not read back.
std::optional<WithDrawTypes> WithDrawTypesFromName(std::string_view name) {
    for (const auto& [v, n] : kWayNames)
        if (name == n) return static_cast<WithDrawTypes>(v);
    return std::nullopt;
}

} // namespace game
