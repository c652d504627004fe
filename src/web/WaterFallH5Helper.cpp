/*
 * Picks the H5 page a placement shows next. GetUrl takes the first order whose sort key fits the
 * player, then walks its ids in a ring from a stored index until IsUseable accepts an entry,
 * judging by advertising id, daily and lifetime counts and the hour. The index and the daily
 * counts live in Prefs as text stamped with the active day; the lifetime count is a plain integer.
 * GetUrl raises no count itself: SetDailyH5Limit and SetLifeTimeH5Limit do that.
 */
#include "web/WaterFallH5Helper.h"

#include "framework/GameLogger.h"
#include "platform/sys/AsciiCase.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"
#include "platform/vendor/WebPage.h"
#include "web/H5Env.h"
#include "web/WaterfallH5Manager.h"

#include <fmt/format.h>

namespace game {

namespace {

const WaterfallH5Config* Cfg() { return WaterfallH5Manager::Instance().config(); }

bool EmptyOrEqualNoCase(const std::string& part, const std::string& value) {
    return part.empty() || plat::AsciiEqualsIgnoreCase(part, value);
}

// "a|b" -> {a, b} read tolerantly.
std::pair<int, int> DayAndCount(const std::string& text) {
    const auto parts = h5text::Split(text, '|');
    // A missing second part counts as 0, so a bare "3" reads as day 3, count 0.
    return {h5text::ToIntTolerant(parts[0]), parts.size() > 1 ? h5text::ToIntTolerant(parts[1]) : 0};
}

std::string DailyKey(const std::string& adType) { return adType + "__dailyTime"; }
std::string LifeKey(const std::string& adType) { return adType + "_lifeTime"; }
std::string IndexKey(WaterfallType type) { return std::string(WaterfallTypeName(type)) + "WaterfallIdx"; }

} // namespace

// ---- Day counters and placement rules' shared pieces -------------------------------------------------------------

int DayCounter::Read() const {
    auto& prefs = plat::Prefs::Current();
    const auto [day, count] = DayAndCount(prefs.GetString(key, "0|0"));
    const int today = H5Env::activeDays();
    if (day == today) return count;
    // Reading also writes: "3|7" read on day 4 becomes "4|0" and answers 0, so an old count cannot
    // block today.
    prefs.SetString(key, std::to_string(today) + "|0");
    return 0;
}

void DayCounter::Write(int value) const {
    auto& prefs = plat::Prefs::Current();
    const auto [day, count] = DayAndCount(prefs.GetString(key, "0|0"));
    (void)count;
    const int today = H5Env::activeDays();
    // A record from another day restarts at 1 whatever `value` is: "3|7" with Write(8) on day 4
    // stores "4|1".
    prefs.SetString(key, std::to_string(today) + "|" + std::to_string(day == today ? value : 1));
}

// The parts are user type, country and channel; an empty or missing part fits everyone. "1|US"
// fits user type 1 in US or us on every channel, while "||x" looks at the channel alone. The user
// type is compared exactly, the other two without regard to ASCII case.
bool UrlsOrderConfig::MatchSort(const std::string& userType, const std::string& country,
                                const std::string& channel) const {
    if (sortType.empty()) return true;
    const auto parts = h5text::Split(sortType, '|');
    const std::string user = parts[0];
    const std::string c = parts.size() > 1 ? parts[1] : std::string();
    const std::string ch = parts.size() > 2 ? parts[2] : std::string();
    return (user.empty() || user == userType) && EmptyOrEqualNoCase(c, country) && EmptyOrEqualNoCase(ch, channel);
}

bool AdLimit::IsMatch(const std::string& type, const std::string& userCountry, const std::string& userChannel) const {
    // The ad type must match exactly; an empty country or channel in the row fits everyone.
    return adType == type && EmptyOrEqualNoCase(country, userCountry) && EmptyOrEqualNoCase(channel, userChannel);
}

bool H5UrlConfig::IsUseable() const {
    const AdTypeConfig* config = WaterFallH5Helper::GetAdTypeConfig(adType);
    if (config == nullptr) {
        GameLogger::Log("没有" + adType + "配置");
        return false;
    }
    if (WaterFallH5Helper::CheckAdTypeLimit(*config)) return false;
    return InHour(H5Env::hour());
}

// ---- The walk -----------------------------------------------------------------------------------------------------

int WaterFallH5Helper::UserType(int newSwitch) { return newSwitch == 0 || H5Env::activeDays() < 2 ? 1 : 0; }

std::optional<H5UrlConfig> WaterFallH5Helper::GetUrl(WaterfallType type, const std::vector<UrlsOrderConfig>& orders,
                                                     int newSwitch, bool isPreGet) {
    const int userType = UserType(newSwitch);
    const std::string country = H5Env::country();
    const std::string channel = H5Env::channel();
    GameLogger::Log("newSwitch:" + std::to_string(newSwitch));
    GameLogger::Log("当前类型：" + fmt::format("{0}|{1}|{2}", userType, country, channel));
    const UrlsOrderConfig* order = GetMatchUrls(orders, userType, country, channel);
    if (order == nullptr) {
        GameLogger::Log("没有匹配的瀑布流 ");
        return std::nullopt;
    }
    const auto& ids = order->sortOrder;
    const int n = static_cast<int>(ids.size());
    int s = GetWaterFallIndex(userType, type);
    // A stored index may lie beyond a list that has become shorter; the walk then starts at the
    // top.
    if (s >= n || s < 0) s = 0;
    for (int tries = 0; tries < n; ++tries) {
        const int id = ids[static_cast<size_t>(s)];
        // Advanced before the entry is tested, so s is already the place after the pick when it is
        // stored. With ids {5, 7, 9} and index 2, id 9 is tried and, if usable, index 0 is kept.
        s = s + 1 >= n ? 0 : s + 1;
        const H5UrlConfig* entry = GetUrlConfigById(id);
        if (entry != nullptr && entry->IsUseable()) {
            // A pre-get does not move the index on, so a real request after it on the same day
            // starts from the same entry.
            if (!isPreGet) SetWaterFallIndex(userType, type, s);
            GameLogger::Log(std::string(WaterfallTypeName(type)) + "-" + entry->adType);
            return *entry;
        }
    }
    GameLogger::Log("没有可用链接");
    return std::nullopt;
}

const UrlsOrderConfig* WaterFallH5Helper::GetMatchUrls(const std::vector<UrlsOrderConfig>& orders, int userType,
                                                       const std::string& country, const std::string& channel) {
    const std::string user = std::to_string(userType);
    for (const auto& o : orders)
        if (o.MatchSort(user, country, channel)) return &o;
    return nullptr;
}

int WaterFallH5Helper::GetWaterFallIndex(int userType, WaterfallType type) {
    auto& prefs = plat::Prefs::Current();
    const auto parts = h5text::Split(prefs.GetString(IndexKey(type), "0|0|0"), '|');
    const int storedUser = h5text::ToIntTolerant(parts[0]);
    const int storedDay = parts.size() > 1 ? h5text::ToIntTolerant(parts[1]) : 0;
    const int index = parts.size() > 2 ? h5text::ToIntTolerant(parts[2]) : 0;
    const int today = H5Env::activeDays();
    // The index holds for one user type on one day; a change in either starts the list from the
    // top and stores that at once, even for a pre-get.
    if (storedUser == userType && storedDay == today) return index;
    SetWaterFallIndex(userType, type, 0);
    return 0;
}

void WaterFallH5Helper::SetWaterFallIndex(int userType, WaterfallType type, int index) {
    plat::Prefs::Current().SetString(IndexKey(type), std::to_string(userType) + "|" +
                                                         std::to_string(H5Env::activeDays()) + "|" +
                                                         std::to_string(index));
}

// The pointer leads into the manager's config and must not outlive it; of duplicate ids the first
// is found.
const H5UrlConfig* WaterFallH5Helper::GetUrlConfigById(int h5id) {
    if (const auto* cfg = Cfg())
        for (const auto& u : cfg->Urls)
            if (u.h5id == h5id) return &u;
    return nullptr;
}

const AdTypeConfig* WaterFallH5Helper::GetAdTypeConfig(const std::string& adType) {
    if (const auto* cfg = Cfg())
        for (const auto& a : cfg->adTypeConfig)
            if (a.adType == adType) return &a;
    return nullptr;
}

// True means blocked. A limit of -1 is no limit, and reaching a limit already blocks: a daily
// limit of 3 lets counts 0 to 2 through.
bool WaterFallH5Helper::CheckAdTypeLimit(const AdTypeConfig& config) {
    if (H5Env::gaid().empty() && config.closeWithoutGAID == 1) {
        GameLogger::Log("不满足GAID");
        return true;
    }
    const auto [daily, lifetime] = GetAdTypeLimit(config.adType);
    if (daily == -1 && lifetime == -1) return false;
    if (daily != -1 && GetDailyH5Limit(config.adType) >= daily) {
        GameLogger::Log("不满足日上限");
        return true;
    }
    if (lifetime != -1 && GetLifeTimeH5Limit(config.adType) >= lifetime) {
        GameLogger::Log("不满足终身上限");
        return true;
    }
    return false;
}

std::array<int, 2> WaterFallH5Helper::GetAdTypeLimit(const std::string& adType) {
    const std::string country = H5Env::country();
    const std::string channel = H5Env::channel();
    if (const auto* cfg = Cfg())
        for (const auto& row : cfg->limit)
            if (row.IsMatch(adType, country, channel)) return {row.dailyH5Limit, row.lifeTimeH5Limit};
    // No matching row means blocked, not unlimited: against a limit of 0 even a count of 0 has
    // reached it.
    return {0, 0};
}

int WaterFallH5Helper::GetDailyH5Limit(const std::string& adType) {
    // Kept in a named string because the counter is built from its pointer, which must stay valid
    // through Read.
    const std::string key = DailyKey(adType);
    return DayCounter{key.c_str()}.Read();
}

void WaterFallH5Helper::SetDailyH5Limit(const std::string& adType) {
    const std::string key = DailyKey(adType);
    DayCounter{key.c_str()}.Increase();
}

// Answers the count so far, not the limit, and has no day stamp, so a new day does not restart it.
int WaterFallH5Helper::GetLifeTimeH5Limit(const std::string& adType) {
    return plat::Prefs::Current().GetInt(LifeKey(adType), 0);
}

void WaterFallH5Helper::SetLifeTimeH5Limit(const std::string& adType) {
    plat::Prefs::Current().SetInt(LifeKey(adType), GetLifeTimeH5Limit(adType) + 1);
}

MaxAdType WaterFallH5Helper::GetMaxAdType(int showAd, const std::string& showAdType) {
    if (showAd == 0) return MaxAdType::None;
    std::vector<int> weights;
    for (const auto& part : h5text::Split(showAdType, ',')) {
        const auto w = h5text::ToIntStrict(part);
        // One unreadable or negative weight spoils the whole list and gives Video.
        if (!w || *w < 0) {
            GameLogger::LogError("H5 showAdType is not a list of weights: " + showAdType);
            return MaxAdType::Video;
        }
        weights.push_back(*w);
    }
    long long sum = 0;
    // Summed in 64 bits and capped at INT32_MAX below, so large weights cannot overflow the range
    // of the draw.
    for (const int w : weights) sum += w;
    const int r = sum > 0 ? plat::Random::Shared().Range(0, static_cast<int>(std::min<long long>(sum, INT32_MAX))) : 0;
    // The first weight stands for Ins, the rest together for Video: with "30,70" an r of 29 gives
    // Ins and 30 gives Video. When the weights sum to 0, r is 0, which is not below a first weight
    // of 0, so Video results.
    return r < weights[0] ? MaxAdType::Ins : MaxAdType::Video;
}

std::optional<std::string> WaterFallH5Helper::FormatUrl(const std::string& format, const std::string& gaid,
                                                        const std::string& adScene, const std::string& channel) {
    try {
        // The template is known only at run time, so fmt checks it here: {0} is gaid, {1} adScene,
        // {2} channel. A {3} has no argument, throws and ends as an empty result. Percent encoding
        // keeps a character such as & inside a value from splitting the query.
        return fmt::format(fmt::runtime(format), plat::PercentEncode(gaid), plat::PercentEncode(adScene),
                           plat::PercentEncode(channel));
    } catch (const std::exception& e) {
        GameLogger::LogError(std::string("H5 URL template cannot be formatted: ") + e.what());
        return std::nullopt;
    }
}

} // namespace game
