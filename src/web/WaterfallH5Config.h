#pragma once
// WaterfallH5Config: the "H5adNewControl" module that drives every H5 page: four placements with their rules,
// the URL catalogue with hour windows, per ad type web-view options and daily and lifetime limits, and the icon
// pictures. Read once at start-up (FromJson), read-only afterwards. The placement rules' operations live in
// H5Controls.cpp, the URL choice in WaterFallH5Helper.
//
// Sections: 1. Enumerations  2. Catalogue records  3. Placement rules  4. The module

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace game {

// ---- 1. Enumerations ------------------------------------------------------------------------------------------

// The placements; their names are part of stored keys.
enum class WaterfallType { MaxReplace = 0, Enter = 1, EnterH5Game = 2, Pop = 3 };
const char* WaterfallTypeName(WaterfallType type);

enum class MaxAdType { None = 0, Video = 1, Ins = 2 };

// ---- 2. Catalogue records -------------------------------------------------------------------------------------

struct UrlsOrderConfig {
    std::string sortType;       // "user|country|channel"; an empty part matches anything
    std::vector<int> sortOrder; // h5ids, tried in this order (filled from "sort")

    // Fills sortOrder from comma-separated ids, read tolerantly; empty changes nothing.
    void SetSort(const std::string& sort);
    bool MatchSort(const std::string& userType, const std::string& country, const std::string& channel) const;
};

struct H5UrlConfig {
    int h5id = 0;
    std::string adType;
    std::string url; // {0} advertising id, {1} ad scene, {2} channel
    std::string iconType;
    int rewardTime = 0;
    int rewardSwitch = 0;
    std::vector<std::vector<int>> ranges; // hour windows [a, b)

    // Replaces ranges from "a#b&c#d"; empty changes nothing; false (ranges unchanged) when a part is not a number.
    bool SetRangeStr(const std::string& rangeStr);
    // A picture id drawn from iconType, or -1 when it is empty.
    int GetRandomIconType() const;
    // May this URL be used now (ad type configured and not blocked, current hour inside a window).
    bool IsUseable() const;
    // Whether `hour` lies in one of the windows.
    bool InHour(int hour) const;
};

struct AdTypeConfig {
    std::string adType;
    int openLinksInExternalBrowser = 0;
    int closeWithoutGAID = 0;
};

struct Pictures {
    int id = 0;
    std::string url;
};

struct AdLimit {
    std::string adType;
    std::string country;
    std::string channel;
    int dailyH5Limit = 0;
    int lifeTimeH5Limit = 0;

    bool IsMatch(const std::string& type, const std::string& userCountry, const std::string& userChannel) const;
};

// ---- 3. Placement rules ---------------------------------------------------------------------------------------

struct H5UrlChoice {
    std::optional<H5UrlConfig> url;
    bool success = false;
    MaxAdType fallback = MaxAdType::None;
};

// A stored day counter ("activeDays|count") under one key.
struct DayCounter {
    const char* key;
    int Read() const;          // today's count; a counter of another day is rewritten to today with 0
    void Write(int value) const; // today with `value`, or 1 when the stored day is not today
    void Increase() const { Write(Read() + 1); }
};

struct MaxReplaceControl {
    int beginDay = 0, beginLevel = 0, beginCount = 0, dailyLimit = 0, replaceType = 0;
    int firstinterval = 0, interval = 0, newSwitch = 0;
    std::vector<UrlsOrderConfig> maxReplaceControlUrlsOrder;

    static constexpr DayCounter todayShowSuccessCount{"MaxReplaceShowSuccessCount"};
    bool CheckNeedReplace(MaxAdType adType, std::optional<H5UrlConfig>& url) const;
};

// The rule shared by the two entrances (and, with its own keys, by the pop icons).
struct EnterH5Control {
    int beginDay = 0, beginLevel = 0, interval = 0, dailyLimit = 0, preLoadSwitch = 0;
    std::string reward;
    int showAd = 0;
    std::string showAdType;
    int newSwitch = 0;
    std::vector<UrlsOrderConfig> urlsOrder; // "enterUrlsOrder" / "enterH5GameOrder"

    WaterfallType type = WaterfallType::Enter;

    DayCounter TodayShowSuccessCount() const;
    const char* LastShowLevelKey() const;
    int LastShowLevel() const;
    void SetLastShowLevel(int level) const;
    bool CheckShow(std::optional<H5UrlConfig>& url) const;
    H5UrlChoice GetUrl(bool isPreGet) const;
    float GetReward() const;
};
using EnterH5GameControl = EnterH5Control;

struct OldFunc {
    int collideTimes = 0;
    std::string addRewardNum;
    float GetAddReward() const;
};

struct PopH5Control {
    int beginDay = 0, beginLevel = 0;
    std::string interval;
    int newDailyLimit = 0;
    std::string newCount;
    int oldDailyLimit = 0;
    std::string oldCount;
    OldFunc oldFunc;
    std::string reward;
    int showAd = 0;
    std::string showAdType;
    int newSwitch = 0;
    std::vector<UrlsOrderConfig> popUrlsOrder;

    static constexpr DayCounter todayShowSuccessCount{"PopShowSuccessCount"};
    int dailyLimit() const;
    bool CheckShow(std::optional<H5UrlConfig>& url) const;
    H5UrlChoice GetUrl(bool isPreGet) const;
    float GetReward() const;
    int GetCreateIconCount() const;
    int GetNextCreateCDTime() const;
};

// ---- 4. The module ------------------------------------------------------------------------------------------

struct WaterfallH5Config {
    MaxReplaceControl maxReplaceConfig;
    EnterH5Control enterH5Config;
    EnterH5GameControl enterH5GameConfig;
    PopH5Control popH5Config;
    std::vector<H5UrlConfig> Urls;
    std::vector<AdTypeConfig> adTypeConfig;
    std::vector<Pictures> pictures;
    std::vector<AdLimit> limit;

    // The module text mapped onto the record; a malformed entry is skipped and logged, an unreadable text gives
    // nothing (and `error` says why).
    static std::optional<WaterfallH5Config> FromJson(const std::string& text, std::string& error);
};

// Shared draws of the configuration texts.
namespace h5text {
// "min,max" -> a uniform float in [min, max] rounded to two decimals (halves to even); "" -> 0.
float DrawReward(const std::string& range);
// "n" -> n; "a,b" -> an integer in [a, b) (a when equal); malformed -> 0.
int DrawCount(const std::string& range);
// Tolerant integer (malformed -> 0) and strict integer (nullopt when malformed).
int ToIntTolerant(const std::string& text);
std::optional<int> ToIntStrict(const std::string& text);
std::vector<std::string> Split(const std::string& text, char sep);
} // namespace h5text

} // namespace game
