/*
 * Turns the list of daily-cash periods into JSON text and back. Writing builds each object member
 * by member in a fixed order; reading binds the same names through a Mapper, so the names in
 * WriteCashTodayList and MapPeriod must stay equal or a value is lost on the next load. Damage is
 * tolerated per element: an oversized text or one that is no array fails as a whole, while a bad
 * element is skipped.
 */
#include "cash/CashToday.h"

#include "match3/data/ModuleJson.h"

#include <nlohmann/json.hpp>

namespace game {

using modulejson::Mapper;

// The module records' own field mappings (the game data holder's).
void MapFields(Mapper& m, WithdrawNextDayCfg& r);
void MapFields(Mapper& m, ExtraRewardMultiple& r);

namespace {

// The stored list is bounded: a period is added per day (or per short period) that earned something.
constexpr size_t kMaxStoredText = 8u << 20;

// The task passes through a plain int32_t because the stored form is its number; the caller casts
// it back to the enum. A new stored member of CashToday needs an entry here and one in
// WriteCashTodayList.
void MapPeriod(Mapper& m, CashToday& r, int32_t& taskType) {
    // "extraRewardMutiple" keeps the spelling of the periods already stored.
    m("complete", r.complete)("ticks", r.ticks)("cashoutTime", r.cashoutTime)("doubleAmount", r.doubleAmount)(
        "noDoubleAmount", r.noDoubleAmount)("taskType", taskType)("passLevel", r.passLevel)(
        "targetPassLevel", r.targetPassLevel)("showAd", r.showAd)("targetShowAd", r.targetShowAd)("people", r.people)(
        "passLevelSubPeople", r.passLevelSubPeople)("lastpassLevelSubPeople", r.lastpassLevelSubPeople)(
        "extraRewardTargetLevel", r.extraRewardTargetLevel)("extraRewardTaskComplete", r.extraRewardTaskComplete)(
        "hasShowExtraRewardTaskComplete", r.hasShowExtraRewardTaskComplete)("queueBeginTime", r.queueBeginTime)(
        "completeBeginTime", r.completeBeginTime)("completeAdCount", r.completeAdCount)(
        "completeAdCountMax", r.completeAdCountMax)("cfg", r.cfg)("extraRewardMutiple", r.extraRewardMultiple);
}

// ordered_json keeps members in insertion order, where the library's plain json would sort them by
// name.
nlohmann::ordered_json CfgJson(const WithdrawNextDayCfg& c) {
    nlohmann::ordered_json j;
    j["amount"] = c.amount;
    j["level"] = c.level;
    j["adCount"] = c.adCount;
    j["people"] = c.people;
    j["secondReduce"] = c.secondReduce;
    j["forward"] = c.forward;
    return j;
}

} // namespace

std::string WriteCashTodayList(const std::vector<CashToday>& list) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& r : list) {
        nlohmann::ordered_json j;
        j["complete"] = r.complete;
        j["ticks"] = r.ticks;
        j["cashoutTime"] = r.cashoutTime;
        j["doubleAmount"] = r.doubleAmount;
        j["noDoubleAmount"] = r.noDoubleAmount;
        j["taskType"] = static_cast<int32_t>(r.taskType);
        j["passLevel"] = r.passLevel;
        j["targetPassLevel"] = r.targetPassLevel;
        j["showAd"] = r.showAd;
        j["targetShowAd"] = r.targetShowAd;
        j["people"] = r.people;
        j["passLevelSubPeople"] = r.passLevelSubPeople;
        j["lastpassLevelSubPeople"] = r.lastpassLevelSubPeople;
        j["extraRewardTargetLevel"] = r.extraRewardTargetLevel;
        j["extraRewardTaskComplete"] = r.extraRewardTaskComplete;
        j["hasShowExtraRewardTaskComplete"] = r.hasShowExtraRewardTaskComplete;
        j["queueBeginTime"] = r.queueBeginTime;
        j["completeBeginTime"] = r.completeBeginTime;
        j["completeAdCount"] = r.completeAdCount;
        j["completeAdCountMax"] = r.completeAdCountMax;
        j["cfg"] = CfgJson(r.cfg);
        if (r.extraRewardMultiple) {
            nlohmann::ordered_json e;
            e["type"] = r.extraRewardMultiple->type;
            e["level"] = r.extraRewardMultiple->level;
            e["value"] = r.extraRewardMultiple->value;
            j["extraRewardMutiple"] = e; // the stored spelling
        } else {
            // An explicit null keeps the set of members the same in each stored period.
            j["extraRewardMutiple"] = nullptr;
        }
        array.push_back(std::move(j));
    }
    return array.dump();
}

std::optional<std::vector<CashToday>> ReadCashTodayList(const std::string& text, std::string& error) {
    error.clear();
    // Checked before parsing, so an oversized text costs no parse. The limit is 8 * 1,048,576 =
    // 8,388,608 bytes, and a text of exactly that size is still read.
    if (text.size() > kMaxStoredText) {
        error = "the stored period list is larger than " + std::to_string(kMaxStoredText) + " bytes";
        return std::nullopt;
    }
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing, and the next test turns it into nullopt. An empty array passes and gives an empty
    // list without an error.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        error = "the stored period list is not a JSON array";
        return std::nullopt;
    }
    std::vector<CashToday> list;
    list.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_object()) {
            // For [{}, 5, {}, null] the error becomes "period 1 is not an object; period 3 is not
            // an object" and two periods are returned, so an index in the result can differ from
            // the stored one. The result still holds a value then; only the error text tells of
            // the loss.
            error += (error.empty() ? "" : "; ") + ("period " + std::to_string(i) + " is not an object");
            continue;
        }
        CashToday r;
        int32_t taskType = 0;
        Mapper m(j[i], "WITHDRAW_EVENYDAYCASH[" + std::to_string(i) + "]");
        MapPeriod(m, r, taskType);
        r.taskType = static_cast<CashTodayTaskType>(taskType);
        list.push_back(std::move(r));
    }
    return list;
}

} // namespace game
