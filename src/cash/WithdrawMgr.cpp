/*
 * Keeps two withdrawal models in the preferences and moves both along. A tier is a configuration
 * row whose progress lives in separate preference keys: debit, level task with a deadline, people
 * queue, completion. A daily-cash period is a record in one kept list: it collects cash, is cashed
 * out, gets a drawn task, queues and completes. Cash, level and ad events push the periods on,
 * while the tick chain checks deadlines and empty queues. Changes to a period reach the
 * preferences through StoreCashDayData(). CashOut(), AddCash() and the tick's checks change
 * nothing until the clock is synced.
 */
#include "cash/WithdrawMgr.h"

#include "cash/WithdrawConfigOps.h"
#include "cash/WithdrawSettings.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "framework/DelayCallMgr.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/TimeUtil.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/VelmothManager.h"

#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace game {

namespace {

constexpr int64_t S = plat::DateTime::kTicksPerSecond;
// Generations of the tick and reminder chains: a chain whose generation is no longer current ends at its next
// step, so a second start replaces a chain instead of doubling it (delayed calls are untagged: a step re-arms
// from inside its own call).
int s_tickGeneration = 0;
int s_reminderGeneration = 0;

// The kept period list; empty optional until first read.
std::optional<std::vector<CashToday>>& Kept() {
    static std::optional<std::vector<CashToday>> list;
    return list;
}

plat::Prefs& P() {
    return plat::Prefs::Current();
}

// Goes through the current game context at each call; do not keep the reference across a change of
// context.
const WithdrawConfig& Config() {
    return GameContext::Current().data.withdrawConfig;
}

// A live manager's lastSelectedLevel takes precedence over the stored next level. Tiers compare
// with it strictly: a tier of level 20 is passed once this reads 21.
int LevelCounter() {
    if (auto* manager = VelmothManager::instance.Get()) return manager->lastSelectedLevel;
    return GameData::StoredNextLevel();
}

// For head counts: a queue that has lost more people than it had reads 0, never a negative number.
int32_t ClampInt32(long long v) {
    if (v < 0) return 0;
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// Adds in 64 bits, so a sum beyond int32 is seen and held at the limit instead of wrapping.
int32_t AddClamped(int32_t a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// ceil(forward x n) with the product in single precision.
long long ForwardReduction(float forward, int32_t n) {
    const float product = forward * static_cast<float>(n);
    if (!std::isfinite(product)) return 0;
    // Rounding up lets a small queue still move: a forward of 0.25 with 30 people left gives 7.5,
    // so 8 leave; with one left, that one leaves.
    return static_cast<long long>(std::ceil(product));
}

// The single-precision amount in its general form with at most seven significant digits ("10", "2.5", "0.99").
std::string AmountText(float amount) {
    // The text becomes part of the preference keys, so a change of format would cut stored tiers
    // off from their progress.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(amount));
    return buffer;
}

// fmt writes the shortest text that reads back as the same double, so a queue time survives being
// stored and read by ReadDouble().
std::string DoubleText(double value) {
    return fmt::format("{}", value);
}

std::optional<double> ReadDouble(const std::string& text) {
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// `ticks` is the period's start in clock ticks, `cashoutTime` its length in seconds; S converts.
int64_t PeriodEnd(const CashToday& p) {
    return p.ticks + p.cashoutTime * S;
}

// The game clock reads 1970 until a login has synced it, and after a failed login it stays so for the whole run.
// Nothing here starts, moves or judges a deadline, queue or period by such a clock: those operations do nothing
// (logged, with `what`; silently when `what` is null) until a synced run.
bool ClockUnsynced(const char* what) {
    if (TimeUtil::IsSynced()) return false;
    if (what != nullptr) plat::Log::Warning(std::string("Withdraw: the game clock is not synced; ") + what);
    return true;
}

} // namespace

// Leaves the saving to the caller and takes the time from the game clock, so callers check the
// clock first and store the list afterwards. The period's cfg must be set by then, since the head
// count is drawn from it.
void CashToday::SetQueueBegin() {
    people = RandomPeopleCount(cfg);
    queueBeginTime = WithdrawMgr::NowUnixSeconds();
    WithdrawMgr::SetShowRedPoint(true);
}

// ---- 1. Shared settings ----------------------------------------------------------------------------------------

std::string WithdrawMgr::GetAccount(WithDrawTypes way) {
    // One account per payout way: the key is the way's name followed by the suffix.
    return P().GetString(ToString(way) + WithdrawSettings::kAccountSuffix, "");
}

void WithdrawMgr::SetAccount(const std::string& account, WithDrawTypes way) {
    P().SetString(ToString(way) + WithdrawSettings::kAccountSuffix, account);
}

int32_t WithdrawMgr::GetCashTodayWithdrawType() {
    return P().GetInt(WithdrawSettings::kCashTodayWithdrawType, static_cast<int>(WithDrawTypes::None));
}

void WithdrawMgr::SetCashTodayWithdrawType(int32_t way) {
    P().SetInt(WithdrawSettings::kCashTodayWithdrawType, way);
}

bool WithdrawMgr::GetShowRedPoint() {
    return P().GetInt(WithdrawSettings::kShowRedPoint, 0) != 0;
}

void WithdrawMgr::SetShowRedPoint(bool show) {
    P().SetInt(WithdrawSettings::kShowRedPoint, show ? 1 : 0);
    plat::Log::Info(std::string("Withdraw: showRedPoint = ") + (show ? "1" : "0"));
}

// ---- 2. Per-tier model -----------------------------------------------------------------------------------------

std::string WithdrawMgr::TierKey(const WithdrawInfo& info) {
    return AmountText(info.amount) + "-" + std::to_string(info.type) + "-" + std::to_string(info.withDrawTypes);
}

// Leaves out the payout way, unlike TierKey(). The cashed-out flag stored under it is therefore
// shared by the tiers of one amount and type.
std::string WithdrawMgr::TierAmountKey(const WithdrawInfo& info) {
    return AmountText(info.amount) + "-" + std::to_string(info.type);
}

// Despite the name this is a yes or no: whether the tier has been cashed out and not reset since.
// CashOut() sets it, ClearWithDraw() clears it, and the status checks read it as the start of the
// task.
bool WithdrawMgr::GetWithdrawType(const WithdrawInfo& info) {
    return P().GetInt(WithdrawSettings::kBeginTime + TierKey(info), 0) != 0;
}

void WithdrawMgr::SetWithdrawType(const WithdrawInfo& info, bool begun) {
    P().SetInt(WithdrawSettings::kBeginTime + TierKey(info), begun ? 1 : 0);
}

bool WithdrawMgr::GetComplete(const WithdrawInfo& info) {
    return P().GetInt(WithdrawSettings::kComplete + TierKey(info), 0) != 0;
}

void WithdrawMgr::SetComplete(const WithdrawInfo& info, bool complete) {
    P().SetInt(WithdrawSettings::kComplete + TierKey(info), complete ? 1 : 0);
}

bool WithdrawMgr::GetIsInTask(const WithdrawInfo& info) {
    return P().GetInt(WithdrawSettings::kIsInTask + TierKey(info), 0) != 0;
}

void WithdrawMgr::SetIsInTask(const WithdrawInfo& info, bool inTask) {
    P().SetInt(WithdrawSettings::kIsInTask + TierKey(info), inTask ? 1 : 0);
}

int32_t WithdrawMgr::GetPassLevelSubPeople(const WithdrawInfo& info) {
    return P().GetInt(WithdrawSettings::kPassLevelsSubPeople + TierKey(info), 0);
}

void WithdrawMgr::SetPassLevelSubPeople(const WithdrawInfo& info, int32_t people) {
    P().SetInt(WithdrawSettings::kPassLevelsSubPeople + TierKey(info), people);
}

bool WithdrawMgr::GetCurrencyType(const WithdrawInfo& info) {
    return P().GetInt(WithdrawSettings::kCashOut + TierAmountKey(info), 0) != 0;
}

void WithdrawMgr::SetCurrencyType(const WithdrawInfo& info, bool cashedOut) {
    P().SetInt(WithdrawSettings::kCashOut + TierAmountKey(info), cashedOut ? 1 : 0);
}

// Stored to the whole second, in quotes and under the invariant culture, so a change of device
// language does not alter how it is written or read.
void WithdrawMgr::SetWithdrawTaskEndTime(const WithdrawInfo& info) {
    const plat::DateTime end = TimeUtil::GetRealDateTime().AddSeconds(info.taskTime);
    const std::string text = "\"" + end.ToString("yyyy-MM-dd'T'HH:mm:ss", plat::Culture::Invariant()) + "\"";
    P().SetString(WithdrawSettings::kTaskEndTime + TierKey(info), text);
}

void WithdrawMgr::ClearWithdrawTaskEndTime(const WithdrawInfo& info) {
    P().SetString(WithdrawSettings::kTaskEndTime + TierKey(info), WithdrawSettings::kNoTaskEndTime);
}

// nullopt stands both for no deadline and for one that does not parse; the second case is logged.
std::optional<plat::DateTime> WithdrawMgr::GetWithdrawTaskEndTime(const WithdrawInfo& info) {
    std::string text = P().GetString(WithdrawSettings::kTaskEndTime + TierKey(info), WithdrawSettings::kNoTaskEndTime);
    if (text == WithdrawSettings::kNoTaskEndTime) return std::nullopt;
    // Accepts the text with or without the quotes that the setter writes.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    auto parsed = plat::DateTime::Parse(text, plat::Culture::Invariant());
    if (!parsed) plat::Log::Error("Withdraw: the task deadline of tier " + TierKey(info) + " does not read");
    return parsed;
}

void WithdrawMgr::SetQueueBeginTime(const WithdrawInfo& info) {
    P().SetString(WithdrawSettings::kQueueTime + TierKey(info), DoubleText(NowUnixSeconds()));
}

void WithdrawMgr::ClearQueueBeginTime(const WithdrawInfo& info) {
    P().SetString(WithdrawSettings::kQueueTime + TierKey(info), "0");
}

// 0 means the tier is not queued. An unreadable text gives 0 too, so for a begun tier whose level
// is passed the next check starts the queue again from the present.
double WithdrawMgr::GetQueueBeginTime(const WithdrawInfo& info) {
    const std::string text = P().GetString(WithdrawSettings::kQueueTime + TierKey(info), "0");
    const auto v = ReadDouble(text);
    if (!v) {
        plat::Log::Error("Withdraw: the queue time of tier " + TierKey(info) + " does not read; 0 used");
        return 0.0;
    }
    return *v;
}

double WithdrawMgr::GetQueueSeconds(const WithdrawInfo& info) {
    return NowUnixSeconds() - GetQueueBeginTime(info);
}

// Returns 0 for a tier that has not queued as well as for an empty queue, so callers test
// GetQueueBeginTime() before taking 0 as finished. Otherwise it is the starting count less both
// reductions: 200 people, 37 gone by time and 8 by levels leave 155.
int32_t WithdrawMgr::GetPeople(const WithdrawInfo& info) {
    if (GetQueueBeginTime(info) == 0.0) return 0;
    const float q = static_cast<float>(GetQueueSeconds(info));
    const long long timeSub = QueueTimeReduction(SecondReduces(info), q, true);
    const int32_t levelSub = GetPassLevelSubPeople(info);
    plat::Log::Info(fmt::format("Withdraw: tier {} people {} time reduction {} level reduction {} elapsed {}",
                                 TierKey(info), info.people, timeSub, levelSub, q));
    return ClampInt32(static_cast<long long>(info.people) - levelSub - timeSub);
}

// Puts the tier back to its state before the cash-out, so it can be cashed out again. It moves no
// money; FailWithdrawTask() books the refund before calling it.
void WithdrawMgr::ClearWithDraw(const WithdrawInfo& info) {
    SetCurrencyType(info, false);
    SetWithdrawType(info, false);
    SetPassLevelSubPeople(info, 0);
    ClearQueueBeginTime(info);
    ClearWithdrawTaskEndTime(info);
    SetIsInTask(info, false);
    SetComplete(info, false);
}

void WithdrawMgr::FailWithdrawTask(const WithdrawInfo& info) {
    // The refund comes first: a tier whose refund is not booked stays as it is and is tried again at the next
    // check, so the debited amount is never lost.
    if (!Services().IncreaseCash(static_cast<double>(info.amount))) {
        plat::Log::Error("Withdraw: the refund of tier " + TierKey(info) + " was not booked; tried again later");
        return;
    }
    ClearWithDraw(info);
}

// The checks run before money moves, and the debit before the flags, so a refused debit leaves the
// tier untouched. On success the tier is begun, has a deadline and is in its task.
bool WithdrawMgr::CashOut(const WithdrawInfo& info) {
    const double amount = static_cast<double>(info.amount);
    // The negated form also refuses NaN.
    if (!(amount > 0.0)) {
        plat::Log::Error("Withdraw: tier " + TierKey(info) + " has no positive amount");
        return false;
    }
    if (GetWithdrawType(info) || GetComplete(info)) return false;
    if (ClockUnsynced("no cash-out: its task deadline needs the server's time")) return false;
    if (Services().CashBalance() < amount) return false;
    if (!Services().IncreaseCash(-amount)) {
        plat::Log::Error("Withdraw: the debit of tier " + TierKey(info) + " was not booked; nothing changed");
        return false;
    }
    SetCurrencyType(info, true);
    SetWithdrawType(info, true);
    SetWithdrawTaskEndTime(info);
    SetIsInTask(info, true);
    // If the level was passed beforehand, the queue starts at once and does not wait for the next
    // tick.
    if (info.level < LevelCounter() && GetQueueBeginTime(info) == 0.0) SetQueueBeginTime(info);
    return true;
}

// The order of the tests decides: a locked level hides the other states, and completion outranks
// the begun flag, which stays set after completion. Queue or Task follows from the level alone,
// not from the stored queue time.
WithdrawStatus WithdrawMgr::GetWithdrawStatus(const WithdrawInfo& info) {
    const int c = LevelCounter();
    if (c < info.unlockLevel) return WithdrawStatus::Locker;
    if (GetComplete(info)) return WithdrawStatus::Completed;
    if (!GetWithdrawType(info)) return WithdrawStatus::Inprogress;
    return info.level < c ? WithdrawStatus::Queue : WithdrawStatus::Task;
}

void WithdrawMgr::CheckWithdrawItemStatus() {
    if (ClockUnsynced("the tiers' deadlines and queues are not checked")) return;
    const int counter = LevelCounter();
    const plat::DateTime now = TimeUtil::GetRealDateTime();
    for (const auto& info : Config().withdrawList) {
        if (GetComplete(info) || !GetWithdrawType(info)) continue;
        const bool queued = GetQueueBeginTime(info) != 0.0;
        // The level is passed, so the deadline no longer matters; what remains is to make sure a
        // queue runs.
        if (info.level < counter) {
            if (!queued) SetQueueBeginTime(info);
            continue;
        }
        // A tier that is already queueing keeps its place even if the level counter now reads
        // lower.
        if (queued) continue;
        // A deadline that does not read is taken as passed: the tier is reset and its amount given back.
        const auto end = GetWithdrawTaskEndTime(info);
        if (!end || TimeUtil::DiffSeconds(now, *end) <= 0.0) FailWithdrawTask(info);
    }
}

// The share is taken from the people still waiting now, so it shrinks as the queue does. Time
// aside, a forward of 0.25 takes 8 of 30 people at one call and 6 of the remaining 22 at the next.
void WithdrawMgr::SetAllPassLevelSubPeople() {
    for (const auto& info : Config().withdrawList) {
        if (GetComplete(info) || GetQueueBeginTime(info) == 0.0) continue;
        const int32_t n = GetPeople(info);
        SetPassLevelSubPeople(info, AddClamped(GetPassLevelSubPeople(info), ForwardReduction(info.forward, n)));
    }
}

// Takes the same number from each running queue, whatever its length; GetPeople() stops at 0.
void WithdrawMgr::SetAllPassLevelSubPeople(int n) {
    for (const auto& info : Config().withdrawList) {
        if (GetComplete(info) || GetQueueBeginTime(info) == 0.0) continue;
        SetPassLevelSubPeople(info, AddClamped(GetPassLevelSubPeople(info), n));
    }
}

// Converts the player's currency back to base units: 10 at a rate of 4 is 2.5. An unusable rate
// returns the amount unconverted.
double WithdrawMgr::GetRealAmount(const WithdrawInfo& info) {
    const double rate = static_cast<double>(PlayerExchangeRate());
    if (!(rate > 0.0) || !std::isfinite(rate)) return static_cast<double>(info.amount);
    return static_cast<double>(info.amount) / rate;
}

// ---- 3. Daily-cash model ---------------------------------------------------------------------------------------

bool WithdrawMgr::IsCashTodayOn() {
    return Config().newWithdrawSwitch != 0;
}

// The length of a grid step in seconds. 0 signals a refused configuration; callers must test for
// it, because they divide by this value.
int64_t WithdrawMgr::GetWithdrawTimeInterval() {
    if (Config().multipleWithdrawSwitch != 1) return 86400;
    if (Config().multiple <= 0) {
        plat::Log::Error("Withdraw: a period length (multiple) of " + std::to_string(Config().multiple) +
                         " seconds is refused");
        return 0;
    }
    return Config().multiple;
}

// How long a new period collects before it can be cashed out. In the short-period mode the first
// period has a length of its own; otherwise both kinds last 86400 seconds.
int64_t WithdrawMgr::GetCashoutCD(bool isBeginDay) {
    if (Config().multipleWithdrawSwitch != 1) return 86400;
    const int64_t cd = isBeginDay ? Config().firstMultipleWithdrawTime : Config().multiple;
    if (cd <= 0) {
        plat::Log::Error("Withdraw: a cooldown of " + std::to_string(cd) + " seconds is refused");
        return 0;
    }
    return cd;
}

// Reads the preference once and then serves the kept list, so edits through the reference are seen
// by later callers. Adding or erasing elements invalidates references into it.
std::vector<CashToday>& WithdrawMgr::GetCashDayData() {
    auto& kept = Kept();
    if (!kept) {
        const std::string text = P().GetString(WithdrawSettings::kEveryDayCash, "[]");
        std::string error;
        auto list = ReadCashTodayList(text, error);
        if (!error.empty()) {
            // The text as it was is kept aside before anything is stored over it.
            plat::Log::Error("Withdraw: " + error + "; the stored text is kept under " +
                             WithdrawSettings::kEveryDayCashUnread);
            P().SetString(WithdrawSettings::kEveryDayCashUnread, text);
        }
        // A failed read still fills the optional, so the bad text is not parsed and logged again
        // at the next call.
        kept = list ? std::move(*list) : std::vector<CashToday>{};
    }
    return *kept;
}

void WithdrawMgr::SetCashDayData(std::vector<CashToday> list) {
    Kept() = std::move(list);
    StoreCashDayData();
}

void WithdrawMgr::StoreCashDayData() {
    P().SetString(WithdrawSettings::kEveryDayCash, WriteCashTodayList(GetCashDayData()));
}

// The origin is the end of the first period and the zero point of the grid for later ones. It is
// kept as text because ticks need 64 bits; 0 means none is set.
int64_t WithdrawMgr::GetBeginCashDayTicks() {
    const std::string text = P().GetString(WithdrawSettings::kBeginCashDayTicks, "0");
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) {
        plat::Log::Error("Withdraw: the grid origin does not read; 0 used");
        return 0;
    }
    return v;
}

void WithdrawMgr::SetBeginCashDayTicks(int64_t ticks) {
    P().SetString(WithdrawSettings::kBeginCashDayTicks, std::to_string(ticks));
}

// Strictly later than the end. AddCash() still counts cash at the end itself, so no instant allows
// both.
bool WithdrawMgr::CanCashOut(const CashToday& period) {
    return NowTicks() > PeriodEnd(period);
}

// The multiplier counts once its level task is marked complete. With doubleAmount 4, a multiplier
// of 2.5 and noDoubleAmount 1 the value is 11; before that it is 5.
double WithdrawMgr::GetCashTodayValue(const CashToday& period) {
    double m = 1.0;
    if (period.extraRewardMultiple && period.extraRewardTaskComplete)
        m = static_cast<double>(period.extraRewardMultiple->value);
    return period.doubleAmount * m + period.noDoubleAmount;
}

double WithdrawMgr::GetQueueSeconds(const CashToday& period) {
    return NowUnixSeconds() - period.queueBeginTime;
}

// As for a tier, 0 also means not queued. The elapsed time stays in double precision here.
int32_t WithdrawMgr::GetPeople(const CashToday& period) {
    if (period.queueBeginTime == 0.0) return 0;
    const double q = GetQueueSeconds(period);
    const long long sub = QueueTimeReduction(SecondReduces(period.cfg), q, false);
    plat::Log::Info(fmt::format("Withdraw: period {} people {} time reduction {} level reduction {}", period.ticks,
                                 period.people, sub, period.passLevelSubPeople));
    return ClampInt32(static_cast<long long>(period.people) - sub - period.passLevelSubPeople);
}

// Periods are matched by their start ticks, which act as the key. A caller may pass an element of
// the list itself; then only the storing is left to do.
void WithdrawMgr::UpdateCashTodayInfo(const CashToday& period) {
    auto& list = GetCashDayData();
    for (auto& element : list) {
        if (element.ticks == period.ticks) {
            if (&element != &period) element = period;
            break;
        }
    }
    StoreCashDayData();
}

void WithdrawMgr::SetComplete(CashToday& period) {
    if (ClockUnsynced("a daily-cash period is not completed")) return;
    period.complete = true;
    period.completeBeginTime = NowTicks();
    const double x = Config().newWithdrawextraRewardSwitch != 0 ? period.doubleAmount : period.noDoubleAmount;
    if (Config().adValue > 0.0 && std::isfinite(Config().adValue)) {
        // How often adValue fits into the amount: 7.5 with an adValue of 3 is 2.5, rounded to 2,
        // while 10.5 gives 3.5, rounded to 4.
        const double ads = std::nearbyint(x / Config().adValue); // halves to even
        // Limited before the cast, since converting a double that is out of range is undefined.
        period.completeAdCountMax = ClampInt32(static_cast<long long>(std::max(0.0, std::min(ads, 2147483647.0))));
        plat::Log::Info("Withdraw: completeAdCountMax " + std::to_string(period.completeAdCountMax));
    } else {
        plat::Log::Error("Withdraw: adValue " + DoubleText(Config().adValue) +
                         " is refused; the payment-problem count is left as it was");
    }
    UpdateCashTodayInfo(period);
}

// Adds to the newest period while it is open, otherwise opens a new one. A call with 0 has a use:
// CheckCashTodayStatus() relies on it to open a due period and to refresh the tier.
void WithdrawMgr::AddCash(double cash) {
    if (!IsCashTodayOn()) return;
    // The balance itself is booked elsewhere; only the daily-cash period's count of it waits for a synced clock.
    if (ClockUnsynced("the cash is not counted into a daily-cash period")) return;
    if (!std::isfinite(cash)) {
        plat::Log::Error("Withdraw: a cash amount that is not a number is refused");
        return;
    }
    auto& list = GetCashDayData();
    const int64_t now = NowTicks();
    // Newest by start time, not by place in the list.
    CashToday* newest = nullptr;
    for (auto& p : list)
        if (newest == nullptr || p.ticks > newest->ticks) newest = &p;
    CashToday* period = nullptr;
    if (newest != nullptr && now <= PeriodEnd(*newest)) {
        // Cash that comes in under a pending multiplier is kept apart, so that the multiplier
        // later applies to that part alone.
        if (newest->extraRewardMultiple && !newest->extraRewardTaskComplete)
            newest->doubleAmount += cash;
        else
            newest->noDoubleAmount += cash;
        period = newest;
    } else {
        const int64_t interval = GetWithdrawTimeInterval();
        const bool first = list.empty();
        const int64_t cooldown = GetCashoutCD(first);
        if (interval <= 0 || cooldown <= 0) return; // refused and logged above
        CashToday p;
        bool withMultiplier = false;
        if (first) {
            p.ticks = now;
            p.cashoutTime = cooldown;
            // The end of the first period becomes the grid origin, so later periods line up with
            // it.
            SetBeginCashDayTicks(PeriodEnd(p));
            withMultiplier = Config().newWithdrawextraRewardSwitch != 0;
        } else {
            const int64_t origin = GetBeginCashDayTicks();
            // Whole intervals since the origin, truncated toward zero (a clock before the origin counts 0).
            const long long k = (now - origin) / S / interval;
            // With an interval of 86400 and a clock 90000 seconds past the origin, k is 1 and the
            // period starts 86400 seconds after the origin, not at the present moment. Intervals
            // in which this was not called are skipped and get no period.
            p.ticks = origin + interval * k * S;
            p.cashoutTime = cooldown;
            withMultiplier = Config().newWithdrawextraRewardSwitch != 0 && Config().firstSwitch == 0;
        }
        std::optional<ExtraRewardMultiple> multiplier;
        if (withMultiplier) multiplier = GetExtraRewardMultiple(Config());
        if (multiplier) {
            p.doubleAmount = cash;
            p.extraRewardMultiple = multiplier;
            // The target is relative to the present counter: a multiplier level of 5 at counter 20
            // gives 25, which is met once the counter exceeds 25.
            p.extraRewardTargetLevel = AddClamped(multiplier->level, LevelCounter());
        } else {
            p.noDoubleAmount = cash;
        }
        list.push_back(std::move(p));
        period = &list.back();
    }
    // The tier follows the amount, so it is chosen again after each addition. A period that is
    // alone in the list uses the first-period rows.
    const double value = GetCashTodayValue(*period);
    auto cfg = list.size() == 1 ? GetFirstNewWithdrawCfg(Config(), value) : GetNormalNewWithdrawCfg(Config(), value);
    if (cfg) period->cfg = *cfg;
    StoreCashDayData();
}

void WithdrawMgr::CheckCashTodayStatus() {
    if (!IsCashTodayOn()) return;
    if (ClockUnsynced("the daily-cash periods are not checked")) return;
    auto& list = GetCashDayData();
    if (!list.empty()) {
        const int64_t now = NowTicks();
        // Backwards, so that an erase does not shift the elements still to be visited.
        for (size_t i = list.size(); i-- > 0;) {
            CashToday period = list[i];
            if (now >= PeriodEnd(period) && period.doubleAmount + period.noDoubleAmount == 0.0) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                continue; // nothing of it is left to complete
            }
            CashToday& p = list[i];
            // The queue test goes first because GetPeople() returns 0 for a period without a
            // queue.
            if (!p.complete && p.queueBeginTime > 0.0 && GetPeople(p) <= 0) SetComplete(p);
            if (p.complete && p.completeAdCountMax == 0) SetComplete(p);
        }
    }
    StoreCashDayData();
    // Comes after the clean-up because an emptied list makes AddCash() open the new period as a
    // first one, with a new grid origin.
    AddCash(0.0);
}

void WithdrawMgr::AddLevel() {
    if (!IsCashTodayOn()) return;
    for (auto& p : GetCashDayData()) {
        // Once the queue has begun the task is over, and further levels do not count toward it.
        if (p.queueBeginTime != 0.0) continue;
        if (p.taskType == CashTodayTaskType::Levels) p.passLevel = AddClamped(p.passLevel, 1);
        if (p.passLevel >= p.targetPassLevel && !ClockUnsynced("a finished task's queue waits")) p.SetQueueBegin();
    }
    StoreCashDayData();
}

// An ad counts for a period in one of two ways: toward its task before the queue, or toward
// clearing the payment problem once the period is complete and the newStateTime delay is over.
// Between the two it counts for nothing.
void WithdrawMgr::AddAd() {
    if (!IsCashTodayOn()) return;
    const int64_t now = NowTicks();
    const int64_t problemAfter = static_cast<int64_t>(Config().newStateTime) * S;
    for (auto& p : GetCashDayData()) {
        if (p.queueBeginTime == 0.0) {
            if (p.taskType == CashTodayTaskType::Ads) p.showAd = AddClamped(p.showAd, 1);
            if (p.showAd >= p.targetShowAd && !ClockUnsynced("a finished task's queue waits")) p.SetQueueBegin();
        } else if (!ClockUnsynced(nullptr) && p.complete && p.completeAdCount < p.completeAdCountMax &&
                   p.completeBeginTime + problemAfter < now) {
            ++p.completeAdCount;
        }
    }
    // Stored before anyone is told, so a screen that reads the preferences sees the step.
    StoreCashDayData();
    EventDispatcher::instance().DispatchEvent(EventNameDef::REFRESH_WITHDRAWSTATUS);
}

// First the queues move, then the multiplier tasks are judged. A queue found empty completes here
// without waiting for the tick.
void WithdrawMgr::PassLevelCheckCashTodayStatus() {
    if (!IsCashTodayOn()) return;
    if (ClockUnsynced("the daily-cash queues are not moved by the level")) return;
    auto& list = GetCashDayData();
    for (auto& p : list) {
        if (p.complete || p.queueBeginTime == 0.0) continue;
        const int32_t n = GetPeople(p);
        plat::Log::Info(fmt::format("Withdraw: period {} people {} forward {}", p.ticks, n, p.cfg.forward));
        if (n <= 0) {
            SetComplete(p);
            continue;
        }
        // The total before this level is kept beside the new one.
        p.lastpassLevelSubPeople = p.passLevelSubPeople;
        p.passLevelSubPeople = AddClamped(p.passLevelSubPeople, ForwardReduction(p.cfg.forward, n));
    }
    if (Config().newWithdrawextraRewardSwitch != 0) {
        const int L = LevelCounter();
        for (auto& p : list) {
            if (p.queueBeginTime != 0.0 || p.extraRewardTaskComplete || !p.extraRewardMultiple || CanCashOut(p))
                continue;
            if (Config().multipleWithdrawSwitch != 1) {
                p.extraRewardTaskComplete = p.extraRewardTargetLevel < L;
                if (p.extraRewardTaskComplete) {
                    // The plain amount is booked elsewhere, so only the surplus is credited here:
                    // 4 at a multiplier of 2.5 adds 6.
                    const float factor = p.extraRewardMultiple->value - 1.0f;
                    if (!Services().IncreaseCash(p.doubleAmount * static_cast<double>(factor)))
                        plat::Log::Error("Withdraw: the multiplier credit was not booked");
                }
            } else if (p.extraRewardTargetLevel < L) {
                const auto& chain = Config().multipleWithdrawConfig;
                if (chain.empty()) {
                    plat::Log::Error("Withdraw: multipleWithdrawConfig is empty; the multiplier stays");
                    continue;
                }
                const float factor = p.extraRewardMultiple->value - 1.0f;
                const double bonus = p.doubleAmount * static_cast<double>(factor);
                if (!Services().IncreaseCash(bonus)) plat::Log::Error("Withdraw: the multiplier credit was not booked");
                // In this mode the bonus is folded into doubleAmount, 4 becoming 10, and
                // extraRewardTaskComplete stays false. GetCashTodayValue() thus counts the bonus
                // once, and the next multiplier in the chain builds on 10.
                p.doubleAmount += bonus;
                const ExtraRewardMultiple* next = nullptr;
                // The successor is the entry whose type is one higher; when there is none, the
                // last entry of the chain is used.
                for (const auto& e : chain)
                    if (e.type == p.extraRewardMultiple->type + 1) next = &e;
                if (next == nullptr) next = &chain.back();
                p.extraRewardMultiple = *next;
                p.extraRewardTargetLevel = AddClamped(next->level, L);
            }
        }
    }
    StoreCashDayData();
}

void WithdrawMgr::AddNotification() {
    ArmNotification(++s_reminderGeneration);
}

// Books a reminder for the next grid boundary and arms itself again just after it. An early return
// ends the chain until AddNotification() is called anew.
void WithdrawMgr::ArmNotification(int generation) {
    if (generation != s_reminderGeneration) return;
    if (!IsCashTodayOn()) return;
    if (ClockUnsynced("no withdrawal reminder")) return;
    const int64_t origin = GetBeginCashDayTicks();
    if (origin <= 0) return;
    const int64_t interval = GetWithdrawTimeInterval();
    if (interval <= 0) return;
    const int64_t now = NowTicks();
    // Truncated toward zero: less than one interval before the origin counts as 0, so the next boundary is one
    // interval past the origin; exactly one interval before it (the first period's creation) it is the origin.
    const long long k = (now - origin) / S / interval;
    // For an interval of 86400 and a clock 90000 seconds past the origin, k is 1, the boundary
    // lies 172800 seconds after the origin and the delay is 82800.
    const int64_t next = origin + interval * (k + 1) * S;
    const long long delay = (next - now) / S;
    auto& services = Services();
    services.AddNotification(WithdrawSettings::kReminderId + services.UserKey(), static_cast<float>(delay),
                             plat::Localization::Translate(WithdrawSettings::kReminderTitle),
                             plat::Localization::Translate(WithdrawSettings::kReminderBody), "",
                             [](bool success, const std::string& error) {
                                 plat::Log::Info(fmt::format(WithdrawSettings::kReminderLog, success, error));
                             });
    // One second past the boundary, so that the next step works out the following interval and not
    // the same one again.
    DelayCallMgr::instance()->Call(static_cast<float>(delay + 1), [generation] { ArmNotification(generation); });
}

// Looks the period up by its ticks and works on the kept element, since the argument may be an
// outdated copy. A period passes only in the state Ready, and the debit is booked before a task is
// drawn, so a refused debit leaves the period as it was.
bool WithdrawMgr::CashOutCashToday(const CashToday& period) {
    if (!IsCashTodayOn()) return false;
    if (ClockUnsynced("no daily-cash cash-out")) return false;
    auto& list = GetCashDayData();
    auto it = std::find_if(list.begin(), list.end(), [&](const CashToday& p) { return p.ticks == period.ticks; });
    if (it == list.end() || GetCashTodayState(*it) != CashTodayState::Ready) return false;
    const double value = GetCashTodayValue(*it);
    if (!(value >= 0.0)) return false;
    // Whole cents, as the row's button compares them: a balance a cent short is refused. The same money held
    // in single precision by the period and in double by the balance can differ by a fraction of a cent; that
    // fraction is not debited below 0.
    const double balance = Services().CashBalance();
    if (std::round(balance * 100.0) < std::round(value * 100.0)) return false;
    // With a value of 10.004 and a balance of 10.00 both round to 1000 cents; 10.00 is debited.
    if (!Services().IncreaseCash(-std::min(value, balance))) {
        plat::Log::Error("Withdraw: the debit of a daily-cash period was not booked; nothing changed");
        return false;
    }
    SetTask(*it);
    return true;
}

// Draws the task type and then its target from the period's own tier, so cfg must be settled by
// now. Progress starts at 0 for the drawn type.
void WithdrawMgr::SetTask(CashToday& period) {
    const int type = RandomCashTodayTaskType(Config());
    period.taskType = static_cast<CashTodayTaskType>(type);
    if (period.taskType == CashTodayTaskType::Levels) {
        period.passLevel = 0;
        period.targetPassLevel = RandomLevelCount(period.cfg);
    } else if (period.taskType == CashTodayTaskType::Ads) {
        period.showAd = 0;
        period.targetShowAd = RandomAdCount(period.cfg);
    }
    UpdateCashTodayInfo(period);
}

// Without a task the answer is false, whatever the counters hold.
bool WithdrawMgr::IsTaskFinished(const CashToday& period) {
    switch (period.taskType) {
    case CashTodayTaskType::Ads:
        return period.showAd >= period.targetShowAd;
    case CashTodayTaskType::Levels:
        return period.passLevel >= period.targetPassLevel;
    default:
        return false;
    }
}

// Works the state out from the fields, latest stage first, because earlier fields stay set: a
// completed period still has its queue time and task type. With a newStateTime of 600, a completed
// period reads Completed for 600 seconds, then PaymentProblem until enough ads are counted, then
// CompletedAgain.
CashTodayState WithdrawMgr::GetCashTodayState(const CashToday& p) {
    if (p.complete) {
        const int64_t problemAfter = p.completeBeginTime + static_cast<int64_t>(Config().newStateTime) * S;
        if (NowTicks() <= problemAfter) return CashTodayState::Completed;
        return p.completeAdCount < p.completeAdCountMax ? CashTodayState::PaymentProblem
                                                        : CashTodayState::CompletedAgain;
    }
    if (p.queueBeginTime > 0.0) return CashTodayState::Queue;
    if (p.taskType != CashTodayTaskType::None) return CashTodayState::Task;
    return CanCashOut(p) ? CashTodayState::Ready : CashTodayState::Collecting;
}

void WithdrawMgr::RemoveCashTodayInfo(const CashToday& period) {
    auto& list = GetCashDayData();
    // Copied out because `period` may refer to an element of the list; after the erase such a
    // reference must not be used.
    const int64_t ticks = period.ticks;
    auto it = std::find_if(list.begin(), list.end(), [&](const CashToday& p) { return p.ticks == ticks; });
    if (it != list.end()) list.erase(it);
    StoreCashDayData();
}

bool WithdrawMgr::IsBeginCashDay() {
    return GetBeginCashDayTicks() > 0;
}

// Moves each start back by the period's own length, so its end becomes its former start. The ticks
// are also the key, so copies taken before this no longer match.
void WithdrawMgr::SubTime() {
    for (auto& p : GetCashDayData()) p.ticks -= p.cashoutTime * S;
    StoreCashDayData();
}

void WithdrawMgr::SetTimeToNear() {
    auto& list = GetCashDayData();
    // Chosen so that start plus length falls 20 seconds from now; only the last element is moved.
    if (!list.empty()) list.back().ticks = NowTicks() + 20 * S - list.back().cashoutTime * S;
    StoreCashDayData();
}

// Changes the starting count, not a reduction, so the count may go below 0; GetPeople() clamps the
// result.
void WithdrawMgr::SubQueuePeople(int n) {
    for (auto& p : GetCashDayData()) p.people = AddClamped(p.people, -static_cast<long long>(n));
    StoreCashDayData();
}

// ---- 4. Clock and tick -----------------------------------------------------------------------------------------

int64_t WithdrawMgr::NowTicks() {
    // Ticks measure the periods and Unix seconds the queues; the two must not be mixed.
    return TimeUtil::GetRealDateTime().ticks;
}

double WithdrawMgr::NowUnixSeconds() {
    return TimeUtil::GetRealTimeStamp();
}

// Calling it again replaces the running chain, which also serves to change the pace. Zero,
// negative and NaN lengths are refused before the running chain is touched.
void WithdrawMgr::StartTick(float seconds) {
    if (!(seconds > 0.0f)) {
        plat::Log::Error("Withdraw: a tick of " + std::to_string(seconds) + " seconds is refused");
        return;
    }
    ScheduleTick(seconds, ++s_tickGeneration);
}

// The chain is a row of one-shot calls: the next one is armed after the work is done, with the
// same generation.
void WithdrawMgr::ScheduleTick(float seconds, int generation) {
    DelayCallMgr::instance()->Call(seconds, [seconds, generation] {
        if (generation != s_tickGeneration) return;
        if (ClockUnsynced(nullptr)) {
            ScheduleTick(seconds, generation); // ticks on; with no resync in a run, it keeps doing nothing
            return;
        }
        // Goes first so that a tier whose level was passed since the last tick gets its queue
        // before the completion test. That test skips tiers without a queue time, for which
        // GetPeople() would return 0.
        CheckWithdrawItemStatus();
        for (const auto& info : Config().withdrawList)
            if (!GetComplete(info) && GetQueueBeginTime(info) != 0.0 && GetPeople(info) <= 0) SetComplete(info, true);
        CheckCashTodayStatus();
        ScheduleTick(seconds, generation);
    });
}

// The pending call still fires, finds its generation outdated and ends without arming another.
void WithdrawMgr::StopTick() {
    ++s_tickGeneration;
}

// ---- 5. Tests --------------------------------------------------------------------------------------------------

void WithdrawMgr::Reset() {
    // Drops the list from memory only; the stored text stays and is read again on next use.
    Kept().reset();
    ++s_tickGeneration;
    ++s_reminderGeneration;
}

WithdrawServicesPort& WithdrawMgr::Services() {
    return CashServices();
}

} // namespace game
