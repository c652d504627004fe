#pragma once
// WaterFallH5Helper: the waterfall's URL choice. A placement takes the first URL order that fits the player
// (user type, country, channel) and walks it in rotation from its stored position, skipping URLs whose ad type is
// unconfigured, blocked by the advertising-id rule or by its daily or lifetime limit, or outside its hours. It
// also keeps the per ad type counters the web-view panel raises when a page opens. Main thread only.

#include "web/WaterfallH5Config.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace game {

class WaterFallH5Helper {
public:
    WaterFallH5Helper() = delete;

    static int UserType(int newSwitch);
    static std::optional<H5UrlConfig> GetUrl(WaterfallType type, const std::vector<UrlsOrderConfig>& orders,
                                             int newSwitch, bool isPreGet);
    static const UrlsOrderConfig* GetMatchUrls(const std::vector<UrlsOrderConfig>& orders, int userType,
                                               const std::string& country, const std::string& channel);
    static int GetWaterFallIndex(int userType, WaterfallType type);
    static void SetWaterFallIndex(int userType, WaterfallType type, int index);
    static const H5UrlConfig* GetUrlConfigById(int h5id);
    static const AdTypeConfig* GetAdTypeConfig(const std::string& adType);
    // True = blocked.
    static bool CheckAdTypeLimit(const AdTypeConfig& config);
    static std::array<int, 2> GetAdTypeLimit(const std::string& adType);
    static int GetDailyH5Limit(const std::string& adType);
    static void SetDailyH5Limit(const std::string& adType);
    static int GetLifeTimeH5Limit(const std::string& adType);
    static void SetLifeTimeH5Limit(const std::string& adType);
    static MaxAdType GetMaxAdType(int showAd, const std::string& showAdType);

    // `format` with {0}, {1}, {2} replaced by the percent-encoded values; a malformed template is logged and
    // gives nothing.
    static std::optional<std::string> FormatUrl(const std::string& format, const std::string& gaid,
                                                const std::string& adScene, const std::string& channel);
};

} // namespace game
