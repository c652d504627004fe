#pragma once
// The enumerations the withdrawal models and screens share, stored and compared as int32, with their text forms.

#include "framework/RewardTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The state a withdrawal row or card shows.
enum class WithdrawStatus : int32_t {
    Locker = 0,
    Inprogress = 1,
    Task = 2,
    Queue = 3,
    Completed = 4,
    Reject = 5,
    Completedagain = 6,
};

// The task a daily-cash cash-out sets.
enum class CashTodayTaskType : int32_t {
    None = 0,
    Ads = 1,
    Levels = 2,
};

// The name of a value ("Paypal", "Ads", "Queue"); a number without a name gives its digits.
std::string ToString(WithDrawTypes value);
std::string ToString(WithdrawStatus value);
std::string ToString(CashTodayTaskType value);

// The payout way of a name ("CashApp" ... "Livin", "None"); nullopt for any other text.
std::optional<WithDrawTypes> WithDrawTypesFromName(std::string_view name);

} // namespace game
