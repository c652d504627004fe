#pragma once
// CashToday: the state of one daily-cash period, stored as one element of the JSON array under
// "WITHDRAW_EVENYDAYCASH" (fields in this order, nested records as objects or null, the task as its number).

#include "cash/WithdrawTypes.h"
#include "match3/data/ModuleRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct CashToday {
    bool complete = false;                   // paid: the queue reached zero
    int64_t ticks = 0;                       // start, date-time ticks of the server clock; the record's identity
    int64_t cashoutTime = 0;                 // seconds of the collecting window
    double doubleAmount = 0.0;               // player's currency, earned while the multiplier task was open
    double noDoubleAmount = 0.0;             // player's currency, earned otherwise
    CashTodayTaskType taskType = CashTodayTaskType::None;
    int32_t passLevel = -1;                  // -1 until a Levels task is set
    int32_t targetPassLevel = 0;
    int32_t showAd = -1;                     // -1 until an Ads task is set
    int32_t targetShowAd = 0;
    int32_t people = 0;                      // queue length drawn when the queue began
    int32_t passLevelSubPeople = 0;          // queue reduction earned by passed levels
    int32_t lastpassLevelSubPeople = 0;      // the reduction before the last level's
    int32_t extraRewardTargetLevel = 0;      // level counter value the multiplier task must pass
    bool extraRewardTaskComplete = false;
    bool hasShowExtraRewardTaskComplete = false;
    double queueBeginTime = 0.0;             // server-clock Unix seconds; 0 while the queue has not begun
    int64_t completeBeginTime = 0;           // ticks of the (last) completion
    int32_t completeAdCount = 0;             // ads watched in the payment-problem state
    int32_t completeAdCountMax = 0;
    WithdrawNextDayCfg cfg;                  // the tier of the period's value
    std::optional<ExtraRewardMultiple> extraRewardMultiple;

    // Starts the queue: people drawn from the tier, the queue time now, the history red point on. The caller
    // stores the list.
    void SetQueueBegin();
};

// The JSON array text of `list`.
std::string WriteCashTodayList(const std::vector<CashToday>& list);

// Reads a stored list. A text that is no JSON array gives nullopt and `error`; an element that is not a period
// object is left out and named in `error` (the rest still reads). Member kinds are checked; absent members keep
// their defaults.
std::optional<std::vector<CashToday>> ReadCashTodayList(const std::string& text, std::string& error);

} // namespace game
