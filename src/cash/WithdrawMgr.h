#pragma once
// WithdrawMgr: the two withdrawal models of the game and the settings the withdrawal screens share. Static; main
// thread only. No withdrawal reaches a payment service: the only money movements are credits and debits of the
// cash balance in the value service; tiers, periods, tasks and queues are local state in the preferences,
// advanced by the server clock, won levels and watched advertisements.
//
// Sections: 1. Shared settings  2. Per-tier model  3. Daily-cash model  4. Clock and tick  5. Tests
//
// Which model is in force comes from GameData::withdrawConfig.newWithdrawSwitch (0: per tier, else daily cash).
// The daily-cash entry operations do nothing while it is 0. Values the models would divide by (`multiple` in
// the short-period mode, `adValue`, a segment width) are refused with a log line when zero or negative; the
// state is then left as it was.

#include "cash/CashToday.h"
#include "cash/WithdrawTypes.h"
#include "match3/data/ModuleRecords.h"

#include "platform/sys/Culture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class WithdrawServicesPort;

// The states a daily-cash period passes through.
enum class CashTodayState {
    Collecting,
    Ready,
    Task,
    Queue,
    Completed,
    PaymentProblem,
    CompletedAgain,
};

class WithdrawMgr {
public:
    WithdrawMgr() = delete;

    // ---- 1. Shared settings ----

    // The payout account stored for a way (way name + "Account"); empty when none.
    static std::string GetAccount(WithDrawTypes way);
    static void SetAccount(const std::string& account, WithDrawTypes way);
    // The payout way of daily-cash withdrawals; -1 (None) by default.
    static int32_t GetCashTodayWithdrawType();
    static void SetCashTodayWithdrawType(int32_t way);
    // The red point of the withdrawal history button.
    static bool GetShowRedPoint();
    static void SetShowRedPoint(bool show);

    // ---- 2. Per-tier model ----

    // Starts the queue of every begun tier whose task level has been passed; resets (and refunds) a tier whose
    // task deadline has passed before that. First hook of a won level; also at start-up and screen opening.
    static void CheckWithdrawItemStatus();
    // Every queued tier loses ceil(forward x people ahead) people. Second hook of a won level.
    static void SetAllPassLevelSubPeople();
    // Adds n to the level reduction of every uncompleted queued tier.
    static void SetAllPassLevelSubPeople(int n);
    // Cash-out of a tier: debits `amount` from the cash balance and, only when the debit is booked, begins the
    // tier (task deadline now + taskTime; the queue at once when the task level is already passed). False, with
    // nothing changed, when the balance is below the amount or the debit fails.
    static bool CashOut(const WithdrawInfo& info);
    // The tier's state for the level counter (Locker, Completed, Inprogress, Queue, Task).
    static WithdrawStatus GetWithdrawStatus(const WithdrawInfo& info);
    // People still ahead of the tier; 0 when its queue has not begun.
    static int32_t GetPeople(const WithdrawInfo& info);
    // Unix seconds now minus the stored queue time.
    static double GetQueueSeconds(const WithdrawInfo& info);
    // Resets every stored value of the tier.
    static void ClearWithDraw(const WithdrawInfo& info);
    // Resets a tier whose task failed and gives back the amount its cash-out debited.
    static void FailWithdrawTask(const WithdrawInfo& info);
    static void SetWithdrawTaskEndTime(const WithdrawInfo& info);
    static void ClearWithdrawTaskEndTime(const WithdrawInfo& info);
    // The stored deadline; nullopt when none is stored or it does not read (logged).
    static std::optional<plat::DateTime> GetWithdrawTaskEndTime(const WithdrawInfo& info);
    static void SetQueueBeginTime(const WithdrawInfo& info);
    static void ClearQueueBeginTime(const WithdrawInfo& info);
    // The stored queue time in Unix seconds; 0 when none.
    static double GetQueueBeginTime(const WithdrawInfo& info);
    static bool GetWithdrawType(const WithdrawInfo& info);
    static void SetWithdrawType(const WithdrawInfo& info, bool begun);
    static bool GetComplete(const WithdrawInfo& info);
    static void SetComplete(const WithdrawInfo& info, bool complete);
    static bool GetIsInTask(const WithdrawInfo& info);
    static void SetIsInTask(const WithdrawInfo& info, bool inTask);
    static int32_t GetPassLevelSubPeople(const WithdrawInfo& info);
    static void SetPassLevelSubPeople(const WithdrawInfo& info, int32_t people);
    // The cashed-out flag of the tier's amount and type on any payout way.
    static bool GetCurrencyType(const WithdrawInfo& info);
    static void SetCurrencyType(const WithdrawInfo& info, bool cashedOut);
    // The tier's amount in base units (amount / exchange rate; the amount itself for an unusable rate).
    static double GetRealAmount(const WithdrawInfo& info);
    // "<amount>-<type>-<withDrawTypes>" and "<amount>-<type>": the tier's key suffixes.
    static std::string TierKey(const WithdrawInfo& info);
    static std::string TierAmountKey(const WithdrawInfo& info);

    // ---- 3. Daily-cash model ----

    // Whether the daily-cash model is in force.
    static bool IsCashTodayOn();
    // Adds `cash` (player's currency) to the current period, or opens one on the grid.
    static void AddCash(double cash);
    // An advertisement was watched: Ads tasks and payment-problem counters advance; raises
    // "REFRESH_WITHDRAWSTATUS".
    static void AddAd();
    // A level was won: Levels tasks advance. Third hook of a won level.
    static void AddLevel();
    // A level was won: queues shorten, empty ones complete, multiplier tasks are checked. Fourth hook.
    static void PassLevelCheckCashTodayStatus();
    // Removes ended empty periods, completes empty queues, then makes sure a period is collecting.
    static void CheckCashTodayStatus();
    // Schedules the reminder for the end of the current interval, and itself again one second after.
    static void AddNotification();
    // Cash-out of a ready period: debits its value when the balance holds it in whole cents (never below 0), then
    // draws and sets the task. False, with nothing changed, when the period is not ready, the balance is short or the
    // debit fails.
    static bool CashOutCashToday(const CashToday& period);
    // Draws and sets the task of the period (a cash-out has debited it).
    static void SetTask(CashToday& period);
    // Whether the period's task is done; a period without a task has none done.
    static bool IsTaskFinished(const CashToday& period);
    // The period's state now.
    static CashTodayState GetCashTodayState(const CashToday& period);
    // The window has ended: now is strictly after ticks + cashoutTime.
    static bool CanCashOut(const CashToday& period);
    // People still ahead in the period's queue; 0 before it begins.
    static int32_t GetPeople(const CashToday& period);
    static double GetQueueSeconds(const CashToday& period);
    // doubleAmount x multiplier (when its task is done) + noDoubleAmount.
    static double GetCashTodayValue(const CashToday& period);
    // Marks the period paid and sets the ads its payment-problem state will ask for.
    static void SetComplete(CashToday& period);
    // Replaces the list element with the same ticks by `period` and stores the list.
    static void UpdateCashTodayInfo(const CashToday& period);
    // The kept list (read from the preferences on first use). The reference stays valid until the next call that
    // adds or removes periods.
    static std::vector<CashToday>& GetCashDayData();
    static void SetCashDayData(std::vector<CashToday> list);
    static int64_t GetBeginCashDayTicks();
    static void SetBeginCashDayTicks(int64_t ticks);
    // The interval of the period grid and the cooldowns, in seconds; 0 (logged) for an unusable `multiple`.
    static int64_t GetWithdrawTimeInterval();
    static int64_t GetCashoutCD(bool isBeginDay);

    // Maintenance operations.
    static void RemoveCashTodayInfo(const CashToday& period);
    static bool IsBeginCashDay();
    static void SubTime();
    static void SetTimeToNear();
    static void SubQueuePeople(int n);

    // ---- 4. Clock and tick ----

    // The server clock: date-time ticks (whole seconds) and Unix seconds.
    static int64_t NowTicks();
    static double NowUnixSeconds();
    // Runs CheckWithdrawItemStatus and CheckCashTodayStatus every `seconds` of game time through the delayed-call
    // manager, so that deadlines and queues move on while nothing else happens (and the headless engine's
    // fast-forward sees the next step). Replaces a running tick.
    static void StartTick(float seconds = 1.0f);
    static void StopTick();

    // ---- 5. Tests ----

    // Forgets the kept list (the next read goes to the preferences) and ends the tick and reminder chains.
    static void Reset();

private:
    static WithdrawServicesPort& Services();
    static void StoreCashDayData();
    static void ScheduleTick(float seconds, int generation);
    static void ArmNotification(int generation);
};

} // namespace game
