#pragma once
// The records of the configuration modules "star" (star settlement), "pass" (win settlement) and "common"
// (withdrawal configuration), as the game data holder keeps them. The screens and the withdrawal models read them;
// the few operations here are the ones the records carry themselves.
//
// Sections: 1. "star"  2. "pass"  3. "common"  4. Readers

#include "match3/data/AdConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// ---- 1. "star" -----------------------------------------------------------------------------------------------

// The floating reward icons of the main screen.
struct AdPopConfig {
    int32_t popSwitch = 0;
    int32_t beginLevel = 0;
    std::string time;         // "a,b": seconds before a wave
    std::string count;        // "a" or "a,b": icons per wave
    std::string rewardWeight; // "x,y": cash per icon in base units
    int32_t adType = 0;       // 0 interstitial, 1 rewarded

    // The three draws; nullopt when the text does not hold the numbers it should (whole numbers of 0 or more,
    // amounts of 0 or more), which leaves the icons off.
    // Seconds before a wave: a uniform whole number from a up to b, b excluded (a when b is not above a).
    std::optional<int> GetNextCreateCDTime(plat::RandomSource& random) const;
    // Icons per wave: a, or a whole number from a up to b, b excluded.
    std::optional<int> GetCreateIconCount(plat::RandomSource& random) const;
    // Cash per icon in base units: uniform from x to y, both included.
    std::optional<float> GetReward(plat::RandomSource& random) const;
    // All three texts read.
    bool Valid() const;
};

inline constexpr const char* kStarSettlementCloseBtnNeedInsKey = "StarSettlementCloseBtnNeedIns";

struct StarSettlementConfig : ADPlaneConfig {
    float multiple = 0.0f; // from this star multiple on, the claim needs a rewarded video
    std::vector<ADInterval> starSettlementCloseBtn_insList;
    AdPopConfig popConfig;

    bool ClaimBtnNeedAd(float starMultiple) const { return starMultiple >= multiple; }
    // The close button's countdown; it has no begin level.
    bool CloseBtnNeedIns(int level, plat::Prefs& prefs) const {
        return CountdownDue(prefs, kStarSettlementCloseBtnNeedInsKey, level, starSettlementCloseBtn_insList);
    }
};

// ---- 2. "pass" -----------------------------------------------------------------------------------------------

// A weighted entry: `AdWeight` when the spin costs a video, `noAdWeight` otherwise.
struct RandomList {
    int32_t AdWeight = 0;
    int32_t noAdWeight = 0;
};

struct DoubleInfo : RandomList {
    int32_t id = 0;
    int32_t rewardValue = 0; // the sector's starting multiplier
};

struct StarAddDoubleInfoItem : RandomList {
    int32_t rewardValue = 0;
};

struct StarAddDoubleInfo : RandomList {
    int32_t id = 0;
    std::string rewardValueArray; // "value,weight|value,weight"

    // One item per "value,weight" pair: `rewardValue` = value, `noAdWeight` = weight; a malformed pair is logged
    // and left out.
    std::vector<StarAddDoubleInfoItem> RewardValueArray() const;
};

inline constexpr const char* kGameWinSpinBtnNeedInsKey = "GameWinSpinBtnNeedIns";
inline constexpr const char* kGameWinCloseBtnNeedInsKey = "GameWinCloseBtnNeedIns";

struct GameWinAdControl : ADPlaneConfig {
    int32_t spinBtn_video_begin = 0;
    int32_t CloseBtn_ins_begin = 0;
    std::vector<ADInterval> SpinBtn_videoList;
    std::vector<ADInterval> CloseBtn_insList;

    // From the begin level on (a begin below 0 does not switch these off), the countdowns of the two buttons.
    bool SpinBtnNeedVideo(int level, plat::Prefs& prefs) const;
    bool CloseBtnNeedIns(int level, plat::Prefs& prefs) const;
};

struct GameWinConfig {
    std::vector<DoubleInfo> baseRewardList;
    std::vector<StarAddDoubleInfo> star1MultipleList;
    std::vector<StarAddDoubleInfo> star2MultipleList;
    std::vector<StarAddDoubleInfoItem> star3MultipleList;
    GameWinAdControl adControl;
};

// ---- 3. "common" ---------------------------------------------------------------------------------------------

// One payout tier of the per-tier model.
struct WithdrawInfo {
    float amount = 0.0f;
    int32_t withDrawTypes = 0;
    int32_t type = 0;
    int32_t unlockLevel = 0;
    int32_t level = 0;
    double taskTime = 0.0; // seconds
    int32_t people = 0;
    std::string secondReduces; // "t,a,b|t,a,b"
    float forward = 0.0f;
    std::string redeemType;
    int32_t duration = 0;
};

// One tier of the daily-cash model.
struct WithdrawNextDayCfg {
    float amount = 0.0f; // lower bound, base units
    std::string level;   // "min,max"
    std::string adCount; // "min,max"
    std::string people;  // "min,max"
    std::string secondReduce;
    float forward = 0.0f;
};

struct ExtraRewardMultiple {
    int32_t type = 0;
    int32_t level = 0;
    float value = 0.0f;
};

inline constexpr const char* kWithdrawTricksKey = "withdrawTricks";

struct WithdrawConfig {
    std::vector<WithdrawInfo> withdrawList;
    int32_t newWithdrawSwitch = 0; // 0 per-tier model, other values the daily-cash model
    int32_t newWithdrawextraRewardSwitch = 0;
    int32_t firstSwitch = 0;
    std::vector<ExtraRewardMultiple> newExtraRewardMultipleList;
    std::string taskAdSwitch; // weights "Ads,Levels"
    std::vector<WithdrawNextDayCfg> firstNewWithdrawList;
    std::vector<WithdrawNextDayCfg> normalNewWithdrawList;
    int32_t newStateTime = 0; // seconds
    double adValue = 0.0;
    int32_t multipleWithdrawSwitch = 0;
    int32_t firstMultipleWithdrawTime = 0; // seconds
    int32_t multiple = 0;                  // seconds
    std::vector<ExtraRewardMultiple> multipleWithdrawConfig;
};

// The first switch an installation ever received stays in force: stored under "withdrawTricks" on the first run,
// written back over the record's switch on every later one.
void ApplyWithdrawTricks(WithdrawConfig& config, plat::Prefs& prefs);

// ---- 4. Readers ----------------------------------------------------------------------------------------------

StarSettlementConfig ReadStarSettlementConfig(const std::string& text);
GameWinConfig ReadGameWinConfig(const std::string& text);
// `mapped` tells whether the text was usable (a missing module must not fix the installation's switch).
WithdrawConfig ReadWithdrawConfig(const std::string& text, bool* mapped = nullptr);

} // namespace game
