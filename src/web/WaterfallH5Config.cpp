/*
 * Turns the module's JSON text into a WaterfallH5Config and holds the small text parsers its
 * records use. FromJson reads each section through the member tables, then adds by hand what the
 * tables leave out: URL orders, hour windows and the placement type. A list entry that is no
 * object is skipped, while a text that is no JSON object at all gives no configuration. Reward,
 * count and icon texts stay strings after loading, because the draws run on them later and each
 * call can give a new value.
 */
#include "web/WaterfallH5Config.h"

#include "framework/GameLogger.h"
#include "platform/sys/Random.h"
#include "web/H5Json.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace game {

using nlohmann::json;
using namespace h5json;

const char* WaterfallTypeName(WaterfallType type) {
    switch (type) {
    case WaterfallType::MaxReplace: return "MaxReplace";
    case WaterfallType::Enter: return "Enter";
    case WaterfallType::EnterH5Game: return "EnterH5Game";
    case WaterfallType::Pop: return "Pop";
    }
    return "MaxReplace";
}

// ---- Texts ------------------------------------------------------------------------------------------------------

namespace h5text {

// Gives at least one part even for an empty text, which is why callers read parts[0] without a
// check. Empty parts are kept: "4,,9" gives "4", "" and "9".
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (true) {
        const auto at = text.find(sep, pos);
        parts.push_back(text.substr(pos, at == std::string::npos ? std::string::npos : at - pos));
        if (at == std::string::npos) break;
        pos = at + 1;
    }
    return parts;
}

// The whole text must be one number apart from blanks around it: " 12 " gives 12, while "12a" and
// "" give nothing.
std::optional<int> ToIntStrict(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return std::nullopt;
    const std::string t = text.substr(b, e - b);
    errno = 0;
    char* stop = nullptr;
    const long v = std::strtol(t.c_str(), &stop, 10);
    // ERANGE catches what overflows long; the two comparisons catch values that fit a long but not
    // an int, where long is the wider type.
    if (*stop != '\0' || errno == ERANGE || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

int ToIntTolerant(const std::string& text) { return ToIntStrict(text).value_or(0); }

namespace {
// Nothing but blanks may follow the number. Infinities and NaN, which strtod itself accepts as
// text, are turned down along with overflow.
std::optional<double> ToDouble(const std::string& text) {
    const std::string t = text;
    char* stop = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &stop);
    while (*stop != '\0' && std::isspace(static_cast<unsigned char>(*stop))) ++stop;
    if (stop == t.c_str() || *stop != '\0' || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}
} // namespace

// A single number serves as both ends, so "2" gives 2; parts after the second are ignored. An
// unreadable end is logged and pays 0, an empty text pays 0 without a log line.
float DrawReward(const std::string& range) {
    if (range.empty()) return 0.0f;
    const auto parts = Split(range, ',');
    const auto lo = ToDouble(parts[0]);
    const auto hi = parts.size() > 1 ? ToDouble(parts[1]) : lo;
    if (!lo || !hi) {
        GameLogger::LogError("H5 reward range is not two numbers: " + range);
        return 0.0f;
    }
    // The rounding below works in double: a draw of 0.125 becomes 12.5, then 12, then 0.12.
    const float v = plat::Random::Shared().Default().Range(static_cast<float>(*lo), static_cast<float>(*hi));
    // Two decimals, halves to even.
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
}

// The upper end is left out: "2,5" draws 2, 3 or 4. An empty text gives 0 silently, other
// unreadable texts give 0 and a log line.
int DrawCount(const std::string& range) {
    const auto parts = Split(range, ',');
    const auto lo = ToIntStrict(parts[0]);
    if (!lo) {
        if (!range.empty()) GameLogger::LogError("H5 count is not a number: " + range);
        return 0;
    }
    if (parts.size() < 2) return *lo;
    const auto hi = ToIntStrict(parts[1]);
    if (!hi) {
        GameLogger::LogError("H5 count range is not two numbers: " + range);
        return 0;
    }
    // Covers equal and reversed ends, so "5,2" gives 5 and Range below gets a span with at least
    // one value.
    if (*hi <= *lo) return *lo;
    return plat::Random::Shared().Range(*lo, *hi);
}

} // namespace h5text

// ---- Records --------------------------------------------------------------------------------------------------

void UrlsOrderConfig::SetSort(const std::string& sort) {
    if (sort.empty()) return;
    // An unreadable id is kept as 0 rather than dropped: "3,x,7" gives {3, 0, 7}, so the ids after
    // it keep their positions.
    sortOrder.clear();
    for (const auto& part : h5text::Split(sort, ',')) sortOrder.push_back(h5text::ToIntTolerant(part));
}

bool H5UrlConfig::SetRangeStr(const std::string& rangeStr) {
    if (rangeStr.empty()) return true;
    // Built aside and moved in at the end, so a bad part leaves ranges untouched. "8#12&18#24"
    // gives {8, 12} and {18, 24}. A piece with a single number is accepted here, but InHour passes
    // over it.
    std::vector<std::vector<int>> parsed;
    for (const auto& piece : h5text::Split(rangeStr, '&')) {
        std::vector<int> entry;
        for (const auto& part : h5text::Split(piece, '#')) {
            const auto v = h5text::ToIntStrict(part);
            if (!v) return false;
            entry.push_back(*v);
        }
        parsed.push_back(std::move(entry));
    }
    ranges = std::move(parsed);
    return true;
}

int H5UrlConfig::GetRandomIconType() const {
    if (iconType.empty()) return -1;
    const auto parts = h5text::Split(iconType, ',');
    // The upper bound is exclusive, so i is a valid index; "4,9" draws 0 or 1. An unreadable id
    // comes back as 0, not as the -1 of an empty list.
    const int i = plat::Random::Shared().Range(0, static_cast<int>(parts.size()));
    return h5text::ToIntTolerant(parts[static_cast<size_t>(i)]);
}

bool H5UrlConfig::InHour(int hour) const {
    // With {22, 6} no hour fits, since it would have to be at least 22 and below 6; a span over
    // midnight takes two windows, 22 to 24 and 0 to 6. Without windows the answer is false at any
    // hour.
    for (const auto& r : ranges)
        if (r.size() >= 2 && r[0] <= hour && hour < r[1]) return true;
    return false;
}

// ---- Mapping ----------------------------------------------------------------------------------------------------

H5_RECORD_JSON(UrlsOrderConfig, sortType)
H5_RECORD_JSON(MaxReplaceControl, beginDay, beginLevel, beginCount, dailyLimit, replaceType, firstinterval, interval,
               newSwitch)
H5_RECORD_JSON(EnterH5Control, beginDay, beginLevel, interval, dailyLimit, preLoadSwitch, reward, showAd, showAdType,
               newSwitch)
H5_RECORD_JSON(OldFunc, collideTimes, addRewardNum)
H5_RECORD_JSON(PopH5Control, beginDay, beginLevel, interval, newDailyLimit, newCount, oldDailyLimit, oldCount, reward,
               showAd, showAdType, newSwitch)
H5_RECORD_JSON(H5UrlConfig, h5id, adType, url, iconType, rewardTime, rewardSwitch)
H5_RECORD_JSON(AdTypeConfig, adType, openLinksInExternalBrowser, closeWithoutGAID)
H5_RECORD_JSON(Pictures, id, url)
H5_RECORD_JSON(AdLimit, adType, country, channel, dailyH5Limit, lifeTimeH5Limit)

namespace {

// Calls f for the objects of one list member, in their order in the text. A missing key or a value
// that is no array counts as an empty list and is not logged; `what` serves the log text alone.
template <class F> void EachObject(const json& j, const char* key, const char* what, F&& f) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    for (const auto& e : *it) {
        if (!e.is_object()) {
            GameLogger::LogError(std::string("H5adNewControl: skipped an entry of ") + what + " that is not a record");
            continue;
        }
        f(e);
    }
}

// The records of a list member read by their member table, in order; an entry that is no record is logged and
// skipped.
template <class R> void ReadList(const json& j, const char* key, std::vector<R>& out) {
    // The element is added first and then filled in place, so R needs a default constructor.
    EachObject(j, key, key, [&](const json& e) { ReadMembers(e, out.emplace_back()); });
}

std::vector<UrlsOrderConfig> Orders(const json& j, const char* key) {
    std::vector<UrlsOrderConfig> out;
    EachObject(j, key, key, [&](const json& e) {
        UrlsOrderConfig o;
        ReadMembers(e, o);
        // The member table of this record maps sortType alone; the ids arrive as one text under
        // "sort" and have to go through SetSort.
        o.SetSort(Str(e, "sort"));
        out.push_back(std::move(o));
    });
    return out;
}

// Both entrances share one record. They differ in the JSON name of their order list and in type,
// which is set here and not read from the text.
EnterH5Control Enter(const json& j, const char* ordersKey, WaterfallType type) {
    EnterH5Control c;
    ReadMembers(j, c);
    c.urlsOrder = Orders(j, ordersKey);
    c.type = type;
    return c;
}

} // namespace

std::optional<WaterfallH5Config> WaterfallH5Config::FromJson(const std::string& text, std::string& error) {
    // The false turns exceptions off: bad text gives a discarded value, which the next line tests.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = root.is_discarded() ? "not JSON" : "not a record";
        return std::nullopt;
    }
    WaterfallH5Config cfg;
    {
        const json& m = Obj(root, "maxReplaceConfig");
        auto& c = cfg.maxReplaceConfig;
        ReadMembers(m, c);
        c.maxReplaceControlUrlsOrder = Orders(m, "maxReplaceControlUrlsOrder");
    }
    cfg.enterH5Config = Enter(Obj(root, "enterH5Config"), "enterUrlsOrder", WaterfallType::Enter);
    cfg.enterH5GameConfig = Enter(Obj(root, "enterH5GameConfig"), "enterH5GameOrder", WaterfallType::EnterH5Game);
    {
        const json& p = Obj(root, "popH5Config");
        auto& c = cfg.popH5Config;
        ReadMembers(p, c);
        ReadMembers(Obj(p, "oldFunc"), c.oldFunc);
        c.popUrlsOrder = Orders(p, "popUrlsOrder");
    }
    EachObject(root, "Urls", "Urls", [&](const json& e) {
        H5UrlConfig u;
        ReadMembers(e, u);
        // Windows can come as number arrays in "ranges" or as text in "rangeStr". The text is
        // applied second and, when not empty, replaces the arrays.
        if (const auto it = e.find("ranges"); it != e.end() && it->is_array()) {
            for (const auto& pair : *it) {
                if (!pair.is_array()) continue;
                std::vector<int> entry;
                for (const auto& v : pair)
                    if (v.is_number_integer()) entry.push_back(static_cast<int>(v.get<long long>()));
                u.ranges.push_back(std::move(entry));
            }
        }
        if (!u.SetRangeStr(Str(e, "rangeStr"))) {
            // An entry whose windows cannot be read is never usable rather than usable at the wrong hours.
            GameLogger::LogError("H5adNewControl: URL " + std::to_string(u.h5id) + " has an unreadable rangeStr");
            u.ranges.clear();
        }
        cfg.Urls.push_back(std::move(u));
    });
    ReadList(root, "adTypeConfig", cfg.adTypeConfig);
    ReadList(root, "pictures", cfg.pictures);
    ReadList(root, "limit", cfg.limit);
    return cfg;
}

} // namespace game
