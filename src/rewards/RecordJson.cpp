/*
 * Converts the reward records to JSON and back, and makes independent copies of module state.
 * Writers build whole objects; readers fill an existing record member by member, leaving absent
 * members at the value they had, so records saved without a newer member still load. The first
 * member that does not fit stops the reading and puts its name in the error text. After a failure
 * the record may be partly filled and should be dropped.
 */
#include "rewards/RecordJson.h"

#include <cmath>

namespace Oriel {

namespace {

using json = nlohmann::json;

// A null pointer is written as JSON null, so the other entries keep their positions.
json RewardListJson(const RewardList& list) {
    json a = json::array();
    for (const auto& r : list) a.push_back(r ? ToJson(*r) : json());
    return a;
}

// Member readers: a missing member keeps the default; a member of the wrong type is an error.
bool Int(const json& j, const char* key, int& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    // Tested at 64 bits because a direct read as int would silently narrow: 4294967297 would turn
    // into 1.
    if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX) {
        error = std::string(key) + " is not an integer";
        return false;
    }
    out = it->get<int>();
    return true;
}

bool Double(const json& j, const char* key, double& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    // Whole numbers are accepted too, so an amount stored as 5 reads as 5.0.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        error = std::string(key) + " is not a number";
        return false;
    }
    out = it->get<double>();
    return true;
}

bool Float(const json& j, const char* key, float& out, std::string& error) {
    // Starts from the current value, so a missing member passes through unchanged: every float
    // survives the trip through double exactly.
    double d = out;
    if (!Double(j, key, d, error)) return false;
    out = static_cast<float>(d);
    return true;
}

bool Bool(const json& j, const char* key, bool& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) {
        error = std::string(key) + " is not a boolean";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool String(const json& j, const char* key, std::string& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) {
        error = std::string(key) + " is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

} // namespace

json ToJson(const RewardInfo& r) {
    json j = {{"type", r.type}, {"amount", r.amount}, {"id", r.id}};
    // Left out when empty; on reading, the absent member then keeps the record's own default.
    if (!r.currencySymbol.empty()) j["currencySymbol"] = r.currencySymbol;
    return j;
}

json ToJson(const StatementInfo& s) {
    // The cast selects the RewardInfo overload. Without it the call would pick this same function
    // and recurse without end.
    json j = ToJson(static_cast<const RewardInfo&>(s));
    j["date"] = s.date;
    return j;
}

json ToJson(const ModuleInfo& m) {
    json j = {{"totalTimes", m.totalTimes},
              {"currentTimes", m.currentTimes},
              {"multiple", m.multiple},
              {"isFree", m.isFree},
              {"showIns", m.showIns},
              {"extraJson", m.extraJson},
              {"errMsg", m.errMsg},
              {"name", m.name},
              {"adIndependentTimes", m.adIndependentTimes}};
    // An absent list becomes null and an empty one becomes [], so the two stay distinct when
    // FromJson reads them back.
    j["preReward"] = m.preReward ? RewardListJson(*m.preReward) : json();
    return j;
}

json ToJson(const FetchResponseBean& r) {
    return {
        {"success", r.success}, {"errMsg", r.errMsg}, {"moduleInfo", r.moduleInfo ? ToJson(*r.moduleInfo) : json()}};
}

json ToJson(const SettleResponseBean& r) {
    json balances = json::array();
    for (const auto& b : r.balanceInfos) balances.push_back(ToJson(b));
    return {{"success", r.success},
            {"errMsg", r.errMsg},
            {"moduleInfo", r.moduleInfo ? ToJson(*r.moduleInfo) : json()},
            {"rewardInfos", RewardListJson(r.rewardInfos)},
            {"balanceInfos", balances}};
}

json ToJson(const CountryExchange& c) {
    return {{"code", c.code}, {"exchangeRate", c.exchangeRate}, {"symbol", c.symbol}};
}

bool FromJson(const json& j, RewardInfo& r, std::string& error) {
    if (!j.is_object()) {
        error = "a reward is not an object";
        return false;
    }
    // The && chain stops at the first failure, so `error` describes that member and later ones are
    // not read.
    return Int(j, "type", r.type, error) && Double(j, "amount", r.amount, error) && Int(j, "id", r.id, error) &&
           String(j, "currencySymbol", r.currencySymbol, error);
}

bool FromJson(const json& j, BalanceInfo& r, std::string& error) {
    // Reads the RewardInfo members only; as in the other derived readers, the cast keeps the
    // overload from calling itself.
    return FromJson(j, static_cast<RewardInfo&>(r), error);
}

bool FromJson(const json& j, StatementInfo& s, std::string& error) {
    return FromJson(j, static_cast<RewardInfo&>(s), error) && String(j, "date", s.date, error);
}

bool FromJson(const json& j, ModuleInfo& m, std::string& error) {
    if (!j.is_object()) {
        error = "not an object";
        return false;
    }
    if (!(Int(j, "totalTimes", m.totalTimes, error) && Int(j, "currentTimes", m.currentTimes, error) &&
          Float(j, "multiple", m.multiple, error) && Bool(j, "isFree", m.isFree, error) &&
          Bool(j, "showIns", m.showIns, error) && String(j, "extraJson", m.extraJson, error) &&
          String(j, "errMsg", m.errMsg, error) && String(j, "name", m.name, error) &&
          Int(j, "adIndependentTimes", m.adIndependentTimes, error))) {
        return false;
    }
    const auto it = j.find("preReward");
    // Absent and null both mean no list, and any list already in `m` is cleared, unlike the plain
    // members, which keep their value when absent.
    if (it == j.end() || it->is_null()) {
        m.preReward.reset();
        return true;
    }
    if (!it->is_array()) {
        error = "preReward is not a list";
        return false;
    }
    // Collected apart and moved in only once every entry has been read, so a bad entry leaves
    // `m.preReward` as it was, although the members above have already been overwritten.
    RewardList list;
    for (const auto& e : *it) {
        auto r = std::make_shared<RewardInfo>();
        if (!FromJson(e, *r, error)) return false;
        list.push_back(std::move(r));
    }
    m.preReward = std::move(list);
    return true;
}

ModuleInfo DeepCopy(const ModuleInfo& info) {
    // A plain copy duplicates the list but shares the reward objects behind its pointers. Each
    // non-null entry is therefore replaced by its own copy below, so changing an amount in one
    // record does not show in the other.
    ModuleInfo copy = info;
    if (copy.preReward) {
        for (auto& r : *copy.preReward) {
            if (r) r = std::make_shared<RewardInfo>(*r);
        }
    }
    return copy;
}

} // namespace Oriel
