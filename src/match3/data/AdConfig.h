#pragma once
// The "adControl" module: the placement records of the level popups with their stored countdowns, the level-end
// interstitial rule, the login ad record and the extra ad sources; and the "mainViewAdReward" module.
//
// A countdown rule shows an ad when its stored countdown is due (0, or below 0 after a negative interval was
// sent) and then restarts the countdown from the interval of the level; a begin level below 0 switches the rule
// off. A placement record missing from the module keeps begin levels of -1, so its rules answer false.
//
// Sections: 1. Intervals and the countdown  2. Placement records  3. Login ad and extra sources  4. Roots

#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace game {

// ---- 1. Intervals and the countdown --------------------------------------------------------------------------

// One row of a countdown table: from level `start` on, `interval` visits are skipped after each shown ad.
struct ADInterval {
    int32_t start = 0;
    int32_t interval = 0;
};

// The base of every placement record.
struct ADPlaneConfig {
    // Walks `rows` in order, stopping at the first row that starts above `curLevel`, and answers the interval of
    // the last row passed; 0 when none was passed.
    static int GetNewInterval(int curLevel, const std::vector<ADInterval>& rows);
};

// The countdown under `key`: when it is due, stores the interval of `level` and answers true; otherwise stores it
// minus one and answers false. A countdown below 0 counts as due.
bool CountdownDue(plat::Prefs& prefs, std::string_view key, int level, const std::vector<ADInterval>& rows);

// Stored countdown keys.
inline constexpr const char* kGameEnterPlayBtnNeedInsKey = "GameEnterPlayBtnNeedIns";
inline constexpr const char* kGameEnterCloseBtnNeedInsKey = "GameEnterCloseBtnNeedIns";
inline constexpr const char* kGameRetryPlayBtnNeedInsKey = "GameRetryPlayBtnNeedIns";
inline constexpr const char* kGameRetryCloseBtnNeedInsKey = "GameRetryCloseBtnNeedIns";
inline constexpr const char* kGameLoseCloseBtnNeedInsKey = "GameLoseCloseBtnNeedIns";
inline constexpr const char* kGetPropCloseBtnNeedInsKey = "GetPropCloseBtnNeedIns";
inline constexpr const char* kCheckPassLevelAdKey = "CheckPassLevelAd";

// ---- 2. Placement records ------------------------------------------------------------------------------------

// The level-start popup (also the bonus-level popup).
struct GameEnter : ADPlaneConfig {
    int32_t playBoosterBtn_video_begin = -1;
    int32_t gameEnterCloseBtn_ins_begin = -1;
    int32_t gameEnterPlayBtn_ins_begin = -1;
    std::vector<ADInterval> gameEnterCloseBtn_insList;
    std::vector<ADInterval> gameEnterPlayBtn_insList;

    bool PlayBtnNeedIns(int level, plat::Prefs& prefs) const;
    bool CloseBtnNeedIns(int level, plat::Prefs& prefs) const;
    // The booster-play button costs a rewarded video from `playBoosterBtn_video_begin` on (not a countdown).
    bool PlayBoosterBtnNeedVideo(int level) const;
};

// The retry popup. Its close rule's begin level is sent under the entry popup's key name.
struct GameRetry : ADPlaneConfig {
    int32_t playBoosterBtn_video_begin = -1;
    int32_t gameEnterCloseBtn_ins_begin = -1;
    int32_t gameRetryPlayBtn_ins_begin = -1;
    std::vector<ADInterval> gameRetryCloseBtn_insList;
    std::vector<ADInterval> gameRetryPlayBtn_insList;

    bool PlayBtnNeedIns(int level, plat::Prefs& prefs) const;
    bool CloseBtnNeedIns(int level, plat::Prefs& prefs) const;
    bool PlayBoosterBtnNeedVideo(int level) const;
};

// The loss popup.
struct GameLose : ADPlaneConfig {
    int32_t playBtn_videoAndIns_begin = -1; // from this level the continue button needs an ad; below 0 never
    int32_t playBtn_videoOrIns_switch = 0;  // 0: an interstitial, other values: a rewarded video
    int32_t gameLoseCloseBtn_ins_begin = -1;
    std::vector<ADInterval> gameLoseCloseBtn_insList;

    bool CloseBtnNeedIns(int level, plat::Prefs& prefs) const;
    bool PlayBtn_videoOrIns_switch() const { return playBtn_videoOrIns_switch != 0; }
};

// The get-prop panel.
struct GetProp : ADPlaneConfig {
    int32_t getPropCloseBtn_ins_begin = -1;
    std::vector<ADInterval> getProp_insList;

    bool CloseBtnNeedIns(int level, plat::Prefs& prefs) const;
};

// The interstitial after a won level.
struct LevelEndAd : ADPlaneConfig {
    int32_t levelEndAd_ins_begin = -1;
    std::vector<ADInterval> levelEndAd_insList;

    // Never for a coin user; otherwise the countdown "CheckPassLevelAd" from the begin level on.
    bool CheckPassLevelAd(int level, bool isCashUser, plat::Prefs& prefs) const;
};

// ---- 3. Login ad and extra sources ---------------------------------------------------------------------------

struct LoginAd {
    int32_t adSwitch = 0;
    std::string loginWeight;                   // weights per login-ad type, "70,30"
    int32_t adType = 0;                        // copied to "LoadingAdType"
    std::string playerAdType = "playerAdType"; // the stored key of the player's login-ad type

    // Draws the player's login-ad type once (weighted by `loginWeight`) and stores `adType` under "LoadingAdType".
    // Weights that are not integers leave the type undrawn (logged).
    void InitLoginAdType(plat::Prefs& prefs, plat::RandomSource& random) const;
    // Whether the game shows a login ad now: only for a cash user with `adSwitch` 1 and "LoginAd" "1" (so never
    // at the first start); type 1 also needs a day (`today`, "yyyy-MM-dd" of the server clock) other than
    // "LoginDay", which the first check of a type-1 player sets to today. Draws the type when none is stored.
    bool CheckLoginAdType(plat::Prefs& prefs, plat::RandomSource& random, bool isCashUser,
                          const std::string& today) const;
    // The login ad's placement by the stored type and "LoadingAdType" (1: the rewarded names); empty for a type
    // other than 0 and 1.
    std::string GetAdName(const plat::Prefs& prefs) const;
    // The login ad was watched: "LoginAd" = "1", and for type 1 "LoginDay" = `today`.
    void ShowAdSuccess(plat::Prefs& prefs, const std::string& today) const;
    // The stored type, -1 when none is drawn.
    int StoredType(const plat::Prefs& prefs) const;
};

// Stored keys of the login ad.
inline constexpr const char* kLoginAdKey = "LoginAd";
inline constexpr const char* kLoginDayKey = "LoginDay";
inline constexpr const char* kLoadingAdTypeKey = "LoadingAdType";

struct ExtraAdConfig {
    std::string adSources;
    int32_t priority = 0;
    std::string adType;
    std::string URL;
    std::string enterURL;
    int32_t Switch = 0;
    float rewardTime = 0.0f;
    float insTime = 0.0f;
    float enterCloseTime = 0.0f;
    int32_t beginDay = 0;
    int32_t beginLevel = 0;
};

struct DailyAdControl {
    int32_t day = 0;
    int32_t beginCount = 0;
    int32_t countLimit = 0;
    int32_t beginCountBR = 0;
    int32_t countLimitBR = 0;
    int32_t beginCountID = 0;
    int32_t countLimitID = 0;
};

struct ExtraAdDailyControl {
    std::vector<DailyAdControl> woSouDailyAdControl;
    std::vector<DailyAdControl> okSpinDailyAdControl;

    // Applies the language overrides: "id" takes the ID pair, "pt-BR" the BR pair, other languages keep theirs.
    void InitData(std::string_view languageCode);
};

// ---- 4. Roots ------------------------------------------------------------------------------------------------

// The root of "adControl".
struct ADConfiguration {
    GameEnter gameEnter;
    GameRetry gameRetry;
    GameLose gameLose;
    GetProp getProp;
    LevelEndAd levelEndAd;
    LoginAd loginAd;
    std::vector<ExtraAdConfig> extraAdConfig;
    ExtraAdDailyControl extraAdDailyControl;
};

// "mainViewAdReward".
struct AdRewardConfiguration {
    int32_t levelBegin = 0; // first level at which the main view shows the ad-reward button
};

// Module readers: the default record (logged) when the text is unusable; a member of the wrong kind is logged and
// keeps its default.
ADConfiguration ReadADConfiguration(const std::string& text);
AdRewardConfiguration ReadAdRewardConfiguration(const std::string& text);

} // namespace game
