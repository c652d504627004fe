#pragma once
// Operations on the withdrawal configuration of module "common": integer-range draws, queue segment lists, the
// daily-cash tier look-up, the multiplier hand-out and the task-type draw. The records themselves belong to the
// game data holder (GameData::withdrawConfig). Main thread only.
//
// A text that is not in its format ("min,max", "t,a,b|...", "wA,wB") is logged once per call and read as the
// nearest safe value (0, an empty list, weight 0); no operation here divides by a value it has not checked.

#include "match3/data/ModuleRecords.h"

#include "platform/sys/Random.h"

#include <optional>
#include <vector>

namespace game {

// One queue segment: until `t` seconds since the queue began, `a` people leave every `b` seconds.
struct QueueSegment {
    int t = 0;
    int a = 0;
    int b = 0;
};

// The random stream the withdrawal models draw from.
plat::RandomSource& WithdrawRandom();

// A uniform integer in the range text "min,max", both ends included (min when equal). 0 and a log line when the
// text is no range; a range written backwards is read in order.
int RandomRange(const std::string& rangeText, const char* what, plat::RandomSource& random = WithdrawRandom());
inline int RandomLevelCount(const WithdrawNextDayCfg& cfg) {
    return RandomRange(cfg.level, "level");
}
inline int RandomAdCount(const WithdrawNextDayCfg& cfg) {
    return RandomRange(cfg.adCount, "adCount");
}
inline int RandomPeopleCount(const WithdrawNextDayCfg& cfg) {
    return RandomRange(cfg.people, "people");
}

// The segments of a "t,a,b|t,a,b" text in the order written; a piece with fewer than three integers is logged and
// left out.
std::vector<QueueSegment> ParseSecondReduces(const std::string& text);
inline std::vector<QueueSegment> SecondReduces(const WithdrawInfo& info) { return ParseSecondReduces(info.secondReduces); }
inline std::vector<QueueSegment> SecondReduces(const WithdrawNextDayCfg& cfg) {
    return ParseSecondReduces(cfg.secondReduce);
}

// The people a queue has lost after `elapsed` seconds: each segment removes a/b people per second while it lasts,
// the last segment's rate goes on for ever, every part truncated toward zero on its own. With `singlePrecision`
// the elapsed time and every product are single precision (the per-tier queues); otherwise the running and
// trailing parts are double precision (the daily-cash queues). A segment with b <= 0 is logged and removes no one.
long long QueueTimeReduction(const std::vector<QueueSegment>& segments, double elapsed, bool singlePrecision);

// The tier of `list` for `amount` in the player's currency: amount / `exchangeRate` in base units; the row before
// the first row whose amount is above that, else the last row (also when the first row is already above). nullopt
// for an empty list. A rate that is zero, negative or not a number is logged and read as 1.
std::optional<WithdrawNextDayCfg> FindNewWithdrawCfg(const std::vector<WithdrawNextDayCfg>& list, double amount,
                                                     float exchangeRate);
// The look-ups in the first-period and later-period lists with the player's exchange rate.
std::optional<WithdrawNextDayCfg> GetFirstNewWithdrawCfg(const WithdrawConfig& config, double amount);
std::optional<WithdrawNextDayCfg> GetNormalNewWithdrawCfg(const WithdrawConfig& config, double amount);

// The player's exchange rate (display units per base unit) from the installed country exchange source; 1 when
// none is installed.
float PlayerExchangeRate();

// The next multiplier for a new period: the first of `multipleWithdrawConfig` in the short-period mode, else the
// entries of `newExtraRewardMultipleList` in turn, the position kept under "ExtraRewardMutipleListIndex". nullopt
// (logged) when the list it needs is empty.
std::optional<ExtraRewardMultiple> GetExtraRewardMultiple(const WithdrawConfig& config);

// The task a cash-out sets, drawn with the weights of `taskAdSwitch` (Ads, Levels): the position, counted from 1,
// of the weight that takes a draw from 1 to the sum below zero; 1 when none does. A weight that is not an integer,
// or negative, is logged and read as 0.
int RandomCashTodayTaskType(const WithdrawConfig& config, plat::RandomSource& random = WithdrawRandom());

} // namespace game
