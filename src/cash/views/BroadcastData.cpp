/*
 * Reads the ticker's settings from the module's JSON text, key by key, so that one unreadable
 * value does not discard the others. Scalars and "a,b" pairs pass through two small parsers that
 * return nullopt on failure, and the amount tables go to the row readers. The built-in text stands
 * in for a module text that is no object and for missing tables.
 */
#include "cash/views/BroadcastView.h"

#include "platform/sys/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace game {

namespace {

using Json = nlohmann::json;

// A finite number that fits a float, from a JSON number or its text.
std::optional<float> FloatOf(const Json& v) {
    double d = 0.0;
    if (v.is_number()) {
        d = v.get<double>();
    } else if (v.is_string()) {
        try {
            // stod reads a leading number and ignores the rest, so "3s" gives 3. It throws when
            // there is no number or the value is out of range, which the catch turns into nullopt.
            d = std::stod(v.get<std::string>());
        } catch (...) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // The bound also keeps the later casts to int within range.
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return std::nullopt;
    return static_cast<float>(d);
}

// "a,b" as (smaller, larger), each a finite number that fits a float.
std::optional<std::pair<float, float>> PairOf(const Json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string s = v.get<std::string>();
    const auto comma = s.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto a = FloatOf(Json(s.substr(0, comma)));
    const auto b = FloatOf(Json(s.substr(comma + 1)));
    if (!a || !b) return std::nullopt;
    // Sorting here means "20,10" still gives 10 as the minimum and 20 as the maximum, which the
    // random ranges rely on.
    return std::make_pair(std::min(*a, *b), std::max(*a, *b));
}

} // namespace

const char* BroadcastData::DefaultText() {
    return R"({"showTime":"3","timeInterval":"10,20","showItemCount":"3,5","waitTime":"3,5","beginLevel":"5",)"
           R"("withdrawNum":[{"usNum":500,"usWeight":"800"},{"usNum":1000,"usWeight":"200"},{"usNum":0,"usWeight":"0"}],)"
           R"("newWithdrawNum":[{"usNum":"300,1000","usWeight":"800"},{"usNum":"1000,2000","usWeight":"200"},)"
           R"({"usNum":"0","usWeight":"0"}]})";
}

BroadcastData BroadcastData::Read(const std::string& text) {
    BroadcastData d;
    // With exceptions off, a syntax error gives a discarded value, which is tested next together
    // with valid JSON of another kind.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        plat::Log::Error("withdrawTips: the module text is not a JSON object; defaults used");
        // The defaults replace j itself, so they run through the same key handling below as a
        // fetched text.
        j = Json::parse(DefaultText());
    }
    auto bad = [](const char* key) { plat::Log::Error(std::string("withdrawTips: \"") + key + "\" does not read; default kept"); };
    if (j.contains("showTime")) {
        if (auto f = FloatOf(j["showTime"])) d.withdrawShowTime = *f; else bad("showTime");
    }
    if (j.contains("beginLevel")) {
        // The cast cuts off the fraction: "5.9" gives level 5.
        if (auto f = FloatOf(j["beginLevel"])) d.beginLevel = static_cast<int>(*f); else bad("beginLevel");
    }
    if (j.contains("timeInterval")) {
        if (auto p = PairOf(j["timeInterval"])) std::tie(d.timeIntervalMin, d.timeIntervalMax) = *p; else bad("timeInterval");
    }
    if (j.contains("waitTime")) {
        if (auto p = PairOf(j["waitTime"])) std::tie(d.waitTimeMin, d.waitTimeMax) = *p; else bad("waitTime");
    }
    if (j.contains("showItemCount")) {
        if (auto p = PairOf(j["showItemCount"])) {
            d.showBroadcastCountMin = static_cast<int>(p->first);
            d.showBroadcastCountMax = static_cast<int>(p->second);
        } else {
            bad("showItemCount");
        }
    }
    // The default tables serve only for an absent key. A key that is present but holds no list
    // gives an empty table, and GetCash then returns its fixed fallback.
    const Json defaults = Json::parse(DefaultText());
    d.withdrawNum = ReadWithdrawNumRows(j.contains("withdrawNum") ? j["withdrawNum"] : defaults["withdrawNum"]);
    d.withdrawNextDayNum =
        ReadWithdrawNextDayNumRows(j.contains("newWithdrawNum") ? j["newWithdrawNum"] : defaults["newWithdrawNum"]);
    for (auto& row : d.withdrawNextDayNum)
        if (row.usNum != "0") row.InitData();
    return d;
}

} // namespace game
