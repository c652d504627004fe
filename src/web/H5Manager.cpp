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

namespace {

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
        reader.ranges.clear();
    }
    return reader.ranges;
}

std::vector<H5Url> Urls(const json& j, const char* key, const char* timesKey) {
    std::vector<H5Url> out;
    for (const json* e : Objects(j, key)) {
        H5Url u;
        u.id = Int(*e, "id");
        u.adType = Str(*e, "adType");
        u.url = Str(*e, "url");
        u.weight = Int(*e, "weight");
        u.closeWithoutGAID = Bool(*e, "closeWithoutGAID");
        u.rewardTime = Int(*e, "rewardTime");
        u.openLinksInExternalBrowser = Bool(*e, "openLinksInExternalBrowser");
        for (const json* t : Objects(*e, timesKey)) {
            ActivityTimes a;
            a.country = Str(*t, "country");
            a.ranges = Ranges(*t, "ranges", "rangeStr");
            a.dailyH5Limit = Int(*t, "dailyH5Limit");
            a.lifeTimeH5Limit = Int(*t, "lifeTimeH5Limit");
            u.activityTimes.emplace(a.country, std::move(a));
        }
        out.push_back(std::move(u));
    }
    return out;
}

} // namespace

std::optional<H5Configuration> H5Configuration::FromJson(const std::string& text, std::string& error) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = root.is_discarded() ? "not JSON" : "not a record";
        return std::nullopt;
    }
    H5Configuration cfg;
    for (const json* e : Objects(root, "insAdH5Control")) {
        InsAdH5Control c;
        c.country = Str(*e, "country");
        c.ranges = Ranges(*e, "ranges", "time");
        c.adType = Str(*e, "adType");
        c.url = Str(*e, "url");
        c.beginDay = Int(*e, "beginDay");
        c.beginLevel = Int(*e, "beginLevel");
        c.beginCount = Int(*e, "beginCount");
        c.firstinterval = Int(*e, "firstinterval");
        c.firstcountLimit = Int(*e, "firstcountLimit");
        c.interval = Int(*e, "interval");
        c.countLimit = Int(*e, "countLimit");
        c.insTime = Int(*e, "insTime");
        c.openLinksInExternalBrowser = Bool(*e, "openLinksInExternalBrowser");
        cfg.insAdH5Control.push_back(std::move(c));
    }
    const json& en = Obj(root, "enterH5Config");
    auto& e = cfg.enterH5Config;
    e.beginDay = Int(en, "beginDay");
    e.beginLevel = Int(en, "beginLevel");
    e.enterUrls = Urls(en, "enterUrls", "enterActivityTimes");
    e.adType = Str(en, "adType");
    e.url = Str(en, "url");
    e.closeWithoutGAID = Bool(en, "closeWithoutGAID");
    e.interval = Int(en, "interval");
    e.limit = Int(en, "limit");
    e.rewardTime = Int(en, "rewardTime");
    e.reward = Str(en, "reward");
    e.showAd = Bool(en, "showAd");
    e.showAdType = Str(en, "showAdType");
    const json& po = Obj(root, "popH5Config");
    auto& p = cfg.popH5Config;
    p.beginDay = Int(po, "beginDay");
    p.beginLevel = Int(po, "beginLevel");
    p.popUrls = Urls(po, "popUrls", "popActivityTimes");
    p.adType = Str(po, "adType");
    p.url = Str(po, "url");
    p.closeWithoutGAID = Bool(po, "closeWithoutGAID");
    p.interval = Str(po, "interval");
    p.limit = Int(po, "limit");
    p.count = Str(po, "count");
    p.rewardTime = Int(po, "rewardTime");
    p.reward = Str(po, "reward");
    p.showAd = Bool(po, "showAd");
    p.showAdType = Str(po, "showAdType");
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

void H5Manager::Init() {
    showInsH5Count = 0;
    std::string error;
    h5Cfg = H5Configuration::FromJson(H5Env::module(kModuleLegacy), error);
    if (!h5Cfg) GameLogger::LogError(std::string(kModuleLegacy) + " cannot be read: " + error);
}

} // namespace game
