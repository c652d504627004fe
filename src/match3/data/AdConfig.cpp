/*
 * Reads the ad settings from module text and decides from them when a popup, a won level or a
 * login shows an ad. The MapFields overloads tie text keys to record fields, and the two readers
 * at the end start that mapping. The interstitial checks go through one rule: a begin level gates
 * a countdown kept in Prefs, so asking the question also changes the stored state. The login ad
 * keeps its own state there: a type drawn by weight, a flag that an ad was watched, and a day.
 */
#include "match3/data/AdConfig.h"
#include "match3/data/AdNameDef.h"

#include "match3/data/ModuleJson.h"

#include "platform/sys/Log.h"

#include <charconv>

namespace game {

using modulejson::Mapper;

// The quoted strings are the keys looked up in the module text, so renaming a field must leave its
// string as it is.
void MapFields(Mapper& m, ADInterval& r) {
    m("start", r.start)("interval", r.interval);
}
void MapFields(Mapper& m, GameEnter& r) {
    m("playBoosterBtn_video_begin", r.playBoosterBtn_video_begin)(
        "gameEnterCloseBtn_ins_begin", r.gameEnterCloseBtn_ins_begin)("gameEnterPlayBtn_ins_begin",
                                                                      r.gameEnterPlayBtn_ins_begin)(
        "gameEnterCloseBtn_insList", r.gameEnterCloseBtn_insList)("gameEnterPlayBtn_insList",
                                                                  r.gameEnterPlayBtn_insList);
}
void MapFields(Mapper& m, GameRetry& r) {
    m("playBoosterBtn_video_begin", r.playBoosterBtn_video_begin)(
        "gameEnterCloseBtn_ins_begin", r.gameEnterCloseBtn_ins_begin)("gameRetryPlayBtn_ins_begin",
                                                                      r.gameRetryPlayBtn_ins_begin)(
        "gameRetryCloseBtn_insList", r.gameRetryCloseBtn_insList)("gameRetryPlayBtn_insList",
                                                                  r.gameRetryPlayBtn_insList);
}
void MapFields(Mapper& m, GameLose& r) {
    m("playBtn_videoAndIns_begin", r.playBtn_videoAndIns_begin)("playBtn_videoOrIns_switch",
                                                                r.playBtn_videoOrIns_switch)(
        "gameLoseCloseBtn_ins_begin", r.gameLoseCloseBtn_ins_begin)("gameLoseCloseBtn_insList",
                                                                    r.gameLoseCloseBtn_insList);
}
void MapFields(Mapper& m, GetProp& r) {
    m("getPropCloseBtn_ins_begin", r.getPropCloseBtn_ins_begin)("getProp_insList", r.getProp_insList);
}
void MapFields(Mapper& m, LevelEndAd& r) {
    m("levelEndAd_ins_begin", r.levelEndAd_ins_begin)("levelEndAd_insList", r.levelEndAd_insList);
}
void MapFields(Mapper& m, LoginAd& r) {
    m("adSwitch", r.adSwitch)("loginWeight", r.loginWeight)("adType", r.adType)("playerAdType", r.playerAdType);
}
void MapFields(Mapper& m, ExtraAdConfig& r) {
    m("adSources", r.adSources)("priority", r.priority)("adType", r.adType)("URL", r.URL)("enterURL", r.enterURL)(
        "Switch", r.Switch)("rewardTime", r.rewardTime)("insTime", r.insTime)("enterCloseTime", r.enterCloseTime)(
        "beginDay", r.beginDay)("beginLevel", r.beginLevel);
}
void MapFields(Mapper& m, DailyAdControl& r) {
    m("day", r.day)("beginCount", r.beginCount)("countLimit", r.countLimit)("beginCountBR", r.beginCountBR)(
        "countLimitBR", r.countLimitBR)("beginCountID", r.beginCountID)("countLimitID", r.countLimitID);
}
void MapFields(Mapper& m, ExtraAdDailyControl& r) {
    m("woSouDailyAdControl", r.woSouDailyAdControl)("okSpinDailyAdControl", r.okSpinDailyAdControl);
}
void MapFields(Mapper& m, ADConfiguration& r) {
    m("gameEnter", r.gameEnter)("gameRetry", r.gameRetry)("gameLose", r.gameLose)("getProp", r.getProp)(
        "levelEndAd", r.levelEndAd)("loginAd", r.loginAd)("extraAdConfig", r.extraAdConfig)("extraAdDailyControl",
                                                                                            r.extraAdDailyControl);
}
void MapFields(Mapper& m, AdRewardConfiguration& r) {
    m("levelBegin", r.levelBegin);
}

// Rows must be sorted by rising `start`, because the walk ends at the first one above the level.
// With rows {1, 3} and {10, 2}, level 9 gives 3, level 10 gives 2 and level 0 gives 0.
int ADPlaneConfig::GetNewInterval(int curLevel, const std::vector<ADInterval>& rows) {
    int interval = 0;
    for (const auto& row : rows) {
        if (row.start > curLevel) break;
        interval = row.interval;
    }
    return interval;
}

bool CountdownDue(plat::Prefs& prefs, std::string_view key, int level, const std::vector<ADInterval>& rows) {
    // A key not stored yet reads as 0, so the first visit is due.
    const int c = prefs.GetInt(key, 0);
    // Below 0 counts as due: a negative interval once sent would otherwise switch the placement off for good.
    if (c <= 0) {
        // The interval is fixed here for the whole countdown; reaching a new row's level matters
        // only at the next restart. An interval of 2 gives one due visit, two that are not (2 to
        // 1, 1 to 0), then a due one again.
        prefs.SetInt(key, ADPlaneConfig::GetNewInterval(level, rows));
        return true;
    }
    prefs.SetInt(key, c - 1);
    return false;
}

namespace {

// The begin level is tested first so that visits below it leave the stored countdown untouched.
// Past that point every call counts as a visit, so a caller should ask once per visit and keep the
// answer.
bool Rule(int begin, int level, plat::Prefs& prefs, std::string_view key, const std::vector<ADInterval>& rows) {
    if (begin < 0 || level < begin) return false;
    return CountdownDue(prefs, key, level, rows);
}

} // namespace

bool GameEnter::PlayBtnNeedIns(int level, plat::Prefs& prefs) const {
    return Rule(gameEnterPlayBtn_ins_begin, level, prefs, kGameEnterPlayBtnNeedInsKey, gameEnterPlayBtn_insList);
}
bool GameEnter::CloseBtnNeedIns(int level, plat::Prefs& prefs) const {
    return Rule(gameEnterCloseBtn_ins_begin, level, prefs, kGameEnterCloseBtnNeedInsKey, gameEnterCloseBtn_insList);
}
bool GameEnter::PlayBoosterBtnNeedVideo(int level) const {
    return playBoosterBtn_video_begin >= 0 && level >= playBoosterBtn_video_begin;
}
bool GameRetry::PlayBtnNeedIns(int level, plat::Prefs& prefs) const {
    return Rule(gameRetryPlayBtn_ins_begin, level, prefs, kGameRetryPlayBtnNeedInsKey, gameRetryPlayBtn_insList);
}
bool GameRetry::CloseBtnNeedIns(int level, plat::Prefs& prefs) const {
    // Only the begin level has the entry popup's name; the key and the interval list are the retry
    // popup's own, so the two popups count down separately.
    return Rule(gameEnterCloseBtn_ins_begin, level, prefs, kGameRetryCloseBtnNeedInsKey, gameRetryCloseBtn_insList);
}
bool GameRetry::PlayBoosterBtnNeedVideo(int level) const {
    return playBoosterBtn_video_begin >= 0 && level >= playBoosterBtn_video_begin;
}
bool GameLose::CloseBtnNeedIns(int level, plat::Prefs& prefs) const {
    return Rule(gameLoseCloseBtn_ins_begin, level, prefs, kGameLoseCloseBtnNeedInsKey, gameLoseCloseBtn_insList);
}
bool GetProp::CloseBtnNeedIns(int level, plat::Prefs& prefs) const {
    return Rule(getPropCloseBtn_ins_begin, level, prefs, kGetPropCloseBtnNeedInsKey, getProp_insList);
}
bool LevelEndAd::CheckPassLevelAd(int level, bool isCashUser, plat::Prefs& prefs) const {
    // Leaving before the rule keeps a coin user's wins from using up the countdown.
    if (!isCashUser) return false;
    return Rule(levelEndAd_ins_begin, level, prefs, kCheckPassLevelAdKey, levelEndAd_insList);
}

// An existing key under `playerAdType` is kept, which makes the draw a one-time choice per player.
// A failed parse stores no type, so the next CheckLoginAdType tries again.
void LoginAd::InitLoginAdType(plat::Prefs& prefs, plat::RandomSource& random) const {
    if (!playerAdType.empty() && !prefs.HasKey(playerAdType)) {
        std::vector<int> weights;
        bool ok = !loginWeight.empty();
        size_t start = 0;
        while (ok) {
            const size_t end = loginWeight.find(',', start);
            const std::string_view piece =
                std::string_view(loginWeight).substr(start, end == std::string::npos ? std::string::npos : end - start);
            int w = 0;
            const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), w);
            // The whole piece must be one non-negative integer. "70, 30" fails on the space, which
            // from_chars doesn't skip, and "70," fails on the empty last piece.
            if (piece.empty() || ec != std::errc{} || ptr != piece.data() + piece.size() || w < 0) {
                ok = false;
                break;
            }
            weights.push_back(w);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (!ok) {
            plat::Log::Warning("adControl.loginAd: \"loginWeight\" is not a list of weights; login-ad type not drawn");
        } else {
            // Summed in 64 bits and capped, so large weights can't overflow the int bound passed
            // to Range.
            long long sum = 0;
            for (const int w : weights) sum += w;
            int r = random.Range(0, static_cast<int>(std::min<long long>(sum, INT32_MAX)));
            // The last index stands when the loop finds no match, as when all the weights are 0.
            int chosen = static_cast<int>(weights.size()) - 1;
            for (size_t i = 0; i < weights.size(); ++i) {
                // Subtracting passed weights lets each one be compared from zero. With "70,30", a
                // draw of 69 picks 0; a draw of 75 is not below 70, becomes 5, and picks 1.
                if (r < weights[i]) {
                    chosen = static_cast<int>(i);
                    break;
                }
                r -= weights[i];
            }
            // The index itself is the type. A third weight could store 2, for which
            // CheckLoginAdType answers false and GetAdName returns an empty name.
            prefs.SetInt(playerAdType, chosen);
        }
    }
    // Reached even when the type was already stored or could not be drawn.
    prefs.SetInt(kLoadingAdTypeKey, adType);
}


int LoginAd::StoredType(const plat::Prefs& prefs) const {
    if (playerAdType.empty() || !prefs.HasKey(playerAdType)) return -1;
    return prefs.GetInt(playerAdType, -1);
}

bool LoginAd::CheckLoginAdType(plat::Prefs& prefs, plat::RandomSource& random, bool isCashUser,
                               const std::string& today) const {
    if (!isCashUser || adSwitch != 1) return false;
    if (StoredType(prefs) < 0) InitLoginAdType(prefs, random);
    const bool entered = prefs.GetString(kLoginAdKey, "0") == "1";
    // Read again because the draw above may have just stored a type; if it failed, -1 lands in the
    // default case.
    switch (StoredType(prefs)) {
    case 0:
        return entered;
    case 1:
        // Setting today on the first check makes the comparison below fail until the day changes.
        // The test is for a different day, not a later one.
        if (!prefs.HasKey(kLoginDayKey)) prefs.SetString(kLoginDayKey, today);
        return entered && prefs.GetString(kLoginDayKey) != today;
    default:
        return false;
    }
}

// Doesn't draw a type, so it needs one stored beforehand, as CheckLoginAdType does. With no
// "LoadingAdType" stored, the video names are used.
std::string LoginAd::GetAdName(const plat::Prefs& prefs) const {
    const bool video = prefs.GetInt(kLoadingAdTypeKey, 1) == 1;
    switch (StoredType(prefs)) {
    case 0:
        return video ? AdNameDef::video_ad_nextlogin : AdNameDef::ins_ad_nextlogin;
    case 1:
        return video ? AdNameDef::video_ad_nextdaylogin : AdNameDef::ins_ad_nextdaylogin;
    default:
        return {};
    }
}

void LoginAd::ShowAdSuccess(plat::Prefs& prefs, const std::string& today) const {
    const int type = StoredType(prefs);
    if (type != 0 && type != 1) return;
    prefs.SetString(kLoginAdKey, "1");
    // Moving the day to today holds back the next type 1 ad until another day; type 0 has no such
    // limit.
    if (type == 1) prefs.SetString(kLoginDayKey, today);
}

// Overwrites the base pair in place, so a later call with another language can't bring the
// original values back. Codes must match exactly: "pt" alone changes nothing. An override field
// left at its default 0 replaces the base value too.
void ExtraAdDailyControl::InitData(std::string_view languageCode) {
    for (auto* list : {&woSouDailyAdControl, &okSpinDailyAdControl}) {
        for (auto& d : *list) {
            if (languageCode == "id") {
                d.beginCount = d.beginCountID;
                d.countLimit = d.countLimitID;
            } else if (languageCode == "pt-BR") {
                d.beginCount = d.beginCountBR;
                d.countLimit = d.countLimitBR;
            }
        }
    }
}

// No language is passed in, so ExtraAdDailyControl::InitData is a separate call on the result.
ADConfiguration ReadADConfiguration(const std::string& text) {
    return modulejson::MapModule<ADConfiguration>("adControl", text);
}

AdRewardConfiguration ReadAdRewardConfiguration(const std::string& text) {
    return modulejson::MapModule<AdRewardConfiguration>("mainViewAdReward", text);
}

} // namespace game
