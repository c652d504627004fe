/*
 * Turns the text of one configuration module into typed records. Init fetches the text through
 * H5Env and hands it to FromJson, which reads plain members with the generated ReadMembers and the
 * nested lists with Urls and Ranges. Bad members fall back to defaults; text that is not a JSON
 * object fails as a whole, leaving h5Cfg empty and an error in the log.
 */
#include "web/H5Env.h"
#include "web/H5Manager.h"

#include "framework/GameLogger.h"
#include "sdk/device/SDK.h"
#include "web/WaterfallH5Config.h"
#include "web/H5Json.h"
#include "web/WebConstants.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace game {

using nlohmann::json;
using namespace h5json;

// The member names are also the JSON keys, so renaming a field changes what is read. Lists such as
// `ranges` or `enterUrls` are left out because Take has overloads for int, bool and text only.
H5_RECORD_JSON(ActivityTimes, country, dailyH5Limit, lifeTimeH5Limit)
H5_RECORD_JSON(H5Url, id, adType, url, weight, closeWithoutGAID, rewardTime, openLinksInExternalBrowser)
H5_RECORD_JSON(InsAdH5Control, country, adType, url, beginDay, beginLevel, beginCount, firstinterval, firstcountLimit,
               interval, countLimit, insTime, openLinksInExternalBrowser)
H5_RECORD_JSON(EnterH5Config, beginDay, beginLevel, adType, url, closeWithoutGAID, interval, limit, rewardTime, reward,
               showAd, showAdType)
H5_RECORD_JSON(PopH5Config, beginDay, beginLevel, adType, url, closeWithoutGAID, interval, limit, count, rewardTime,
               reward, showAd, showAdType)

namespace {

// Entries of the list go in first, then the text is read into the same reader. Non-integers are
// skipped, and an entry that is no array still adds an empty one: [[8,12],"x"] gives {8,12} and
// {}.
std::vector<std::vector<int>> Ranges(const json& j, const char* listKey, const char* textKey) {
    H5UrlConfig reader; // the waterfall's reading of "a#b&c#d"
    if (const auto it = j.find(listKey); it != j.end() && it->is_array())
        for (const auto& pair : *it) {
            std::vector<int> entry;
            if (pair.is_array())
                for (const auto& v : pair)
                    if (v.is_number_integer()) entry.push_back(static_cast<int>(v.get<long long>()));
            reader.ranges.push_back(std::move(entry));
        }
    if (!reader.SetRangeStr(Str(j, textKey))) {
        GameLogger::LogError(std::string(kModuleLegacy) + ": an unreadable hour range was dropped");
        // An unreadable text drops the list entries too, not just its own part.
        reader.ranges.clear();
    }
    return reader.ranges;
}

std::vector<H5Url> Urls(const json& j, const char* key, const char* timesKey) {
    std::vector<H5Url> out;
    for (const json* e : Objects(j, key)) {
        H5Url u;
        ReadMembers(*e, u);
        for (const json* t : Objects(*e, timesKey)) {
            ActivityTimes a;
            ReadMembers(*t, a);
            a.ranges = Ranges(*t, "ranges", "rangeStr");
            // emplace keeps the first record of a country; a later duplicate is ignored.
            u.activityTimes.emplace(a.country, std::move(a));
        }
        out.push_back(std::move(u));
    }
    return out;
}

} // namespace

std::optional<H5Configuration> H5Configuration::FromJson(const std::string& text, std::string& error) {
    // With exceptions off, a parse error gives a discarded value instead of a throw.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = root.is_discarded() ? "not JSON" : "not a record";
        return std::nullopt;
    }
    H5Configuration cfg;
    for (const json* e : Objects(root, "insAdH5Control")) {
        InsAdH5Control c;
        ReadMembers(*e, c);
        c.ranges = Ranges(*e, "ranges", "time");
        cfg.insAdH5Control.push_back(std::move(c));
    }
    // A missing section reads as an empty record, so its fields end up 0, false or empty.
    const json& en = Obj(root, "enterH5Config");
    ReadMembers(en, cfg.enterH5Config);
    cfg.enterH5Config.enterUrls = Urls(en, "enterUrls", "enterActivityTimes");
    const json& po = Obj(root, "popH5Config");
    ReadMembers(po, cfg.popH5Config);
    cfg.popH5Config.popUrls = Urls(po, "popUrls", "popActivityTimes");
    return cfg;
}

H5Manager& H5Manager::instance() {
    static std::unique_ptr<H5Manager> holder;
    if (!holder) holder = std::make_unique<H5Manager>();
    return *holder;
}

void H5Manager::Reset() {
    auto& m = instance();
    m.h5Cfg.reset();
    m.showInsH5Count = 0;
    m.showInsInterval = 99;
}

// Leaves showInsInterval as it is; Reset is what brings it back to 99.
void H5Manager::Init() {
    showInsH5Count = 0;
    std::string error;
    h5Cfg = H5Configuration::FromJson(H5Env::module(kModuleLegacy), error);
    if (!h5Cfg) GameLogger::LogError(std::string(kModuleLegacy) + " cannot be read: " + error);
}

} // namespace game
