/*
 * Holds the records that H5Configuration::FromJson fills and the manager that owns the result. The
 * records are held by value, so dropping h5Cfg frees the whole tree. Plain fields share their
 * names with the JSON keys, and their initialisers match what the readers give for a missing key.
 */
#pragma once
// H5Manager: the older H5 manager, still started at boot. It reads the "H5adControl" module into its records;
// nothing in the game reads them afterwards. Main thread only.

#include "framework/Manager.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct ActivityTimes {
    std::string country;
    // Inner lists have no guaranteed length: skipped values can leave one with fewer than two
    // numbers.
    std::vector<std::vector<int>> ranges;
    int dailyH5Limit = 0;
    int lifeTimeH5Limit = 0;
};

struct H5Url {
    int id = 0;
    std::string adType, url;
    int weight = 0;
    bool closeWithoutGAID = false;
    std::map<std::string, ActivityTimes> activityTimes; // by country
    int rewardTime = 0;
    bool openLinksInExternalBrowser = false;
};

struct InsAdH5Control {
    std::string country;
    std::vector<std::vector<int>> ranges;
    std::string adType, url;
    int beginDay = 0, beginLevel = 0, beginCount = 0, firstinterval = 0, firstcountLimit = 0, interval = 0,
        countLimit = 0, insTime = 0;
    bool openLinksInExternalBrowser = false;
};

struct EnterH5Config {
    int beginDay = 0, beginLevel = 0;
    std::vector<H5Url> enterUrls;
    std::string adType, url;
    bool closeWithoutGAID = false;
    int interval = 0, limit = 0, rewardTime = 0;
    std::string reward;
    bool showAd = false;
    std::string showAdType;
};

struct PopH5Config {
    int beginDay = 0, beginLevel = 0;
    std::vector<H5Url> popUrls;
    std::string adType, url;
    bool closeWithoutGAID = false;
    // Text here, unlike the int in EnterH5Config; a JSON number is accepted too, so 30 is kept as
    // "30".
    std::string interval;
    int limit = 0;
    std::string count;
    int rewardTime = 0;
    std::string reward;
    bool showAd = false;
    std::string showAdType;
};

struct H5Configuration {
    std::vector<InsAdH5Control> insAdH5Control;
    EnterH5Config enterH5Config;
    PopH5Config popH5Config;

    // Empty on failure, with the reason in `error`; on success `error` is left untouched.
    static std::optional<H5Configuration> FromJson(const std::string& text, std::string& error);
};

class H5Manager final : public Manager {
public:
    static H5Manager& instance();
    static void Reset();

    void Init();

    // Empty before Init and after a failed read, so test it before use.
    std::optional<H5Configuration> h5Cfg;
    int showInsH5Count = 0;
    int showInsInterval = 99;
};

} // namespace game
