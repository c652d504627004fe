#pragma once
// The records of the reward value service: the value configuration (what the configuration text holds), the
// reward and balance entries it hands out, the per-module state, the request and response records and the
// completion callbacks.
//
// Sections: 1. Configuration records  2. Rewards and balances  3. Module state  4. Requests and responses
//           5. Login result and callbacks
//
// Units: inside the value engine money amounts are base units; every record handed out carries display units
// (base units times the player's exchange rate). Rewards are compared by identity (RewardPtr), never by value:
// a module recognises a reward it handed out only when it gets the same record back.

#include "framework/RewardTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Oriel {

// ---- 1. Configuration records ----------------------------------------------------------------------------------

// One row of a type's amount table.
struct SegmentConfig {
    double average = 0;    // amount of one reward while this segment is current
    double total = 0;      // length of the segment in committed base units; -1 marks an open-ended segment
    double difference = 0; // half-width of the random spread around `average`
    int type = 0;          // the reward type the row belongs to
};

// Reward type -> that type's segment rows in text order.
using SegmentLookUp = std::map<int, std::vector<SegmentConfig>>;

struct TypeConfig {
    int dotDigits = 0;          // decimal places amounts of this type are rounded to
    bool isExchange = false;    // money: held in base units, shown times the exchange rate
    int type = 0;               // reward type number (8 cash, 0 coins)
    float min = 0;              // smallest amount one drawn reward pays
    std::string name;           // a label
    int count = 0;              // number of ids 0..count-1; 1 means no id draw
    std::vector<int> idWeights; // weight of id i at index i
};

// Chooses a reward type when a request names none.
struct TypeWeightConfig {
    double limit = 0;         // applies while the committed cash amount is below this; negative: no bound
    std::vector<int> weights; // weight of the i-th entry of typeConfigs
};

struct CountryExchange {
    std::string code;       // codes served by this row; matches when it contains the country or language code
    float exchangeRate = 0; // display units per base unit
    std::string symbol;     // currency symbol written before money amounts
};

struct USDExchange {
    int type = 0;
    float exchangeRate = 0;
};

struct ValueConfig {
    std::vector<TypeWeightConfig> weightConfigs;
    std::vector<CountryExchange> countryExchanges; // the first row is the fallback
    std::vector<USDExchange> usdExchanges;
    std::vector<TypeConfig> typeConfigs; // the type order of the weighted draw and of the next-type walk
    SegmentLookUp segmentLookUp;         // built from the text's segmentConfigs
};

// One advertisement outcome row; rates are percentages compared with a draw from 1 to 100.
struct AdConfig {
    int freeRate = 0;
    int doubleRate = 0;
    int insRate = 0;
};

// One reward module.
struct BaseModuleConfig {
    std::string name;
    int total = 0;                               // uses per life period; -1 unlimited
    int lifeType = 0;                            // 1: the use count returns to 0 at each new day
    std::optional<std::vector<int>> rewardTypes; // one reward per entry; -1: choose by the weight rows
    int isWithholding = 0; // 0 pay at settlement; else draw at fetch and hold back; 1: a fetch releases the last
    std::optional<std::string> extraJson;       // the text of the module's extraJson value; nullopt when it has none
    bool adIndependent = false;                 // ad rows indexed by the module's own ad counter
    std::vector<AdConfig> adConfigs;            // taken cyclically by use index
    std::vector<AdConfig> adPriorConfigs;       // taken once each, in order, before adConfigs
    std::optional<SegmentLookUp> segmentLookUp; // the module's own segments
    std::optional<std::vector<TypeWeightConfig>> weightConfigs; // the module's own weight rows
};

struct ServerConfig {
    ValueConfig valueConfig;
    std::vector<BaseModuleConfig> moduleConfigs;
};

// ---- 2. Rewards and balances -----------------------------------------------------------------------------------

// The reward type numbers the game uses: the framework's one enumeration, named here for the value service.
using RewardType = game::RewardType;

struct RewardInfo {
    int type = 0;
    double amount = 0;
    int id = 0;
    std::string currencySymbol; // set on money amounts handed out; empty otherwise
};

using RewardPtr = std::shared_ptr<RewardInfo>;
using RewardList = std::vector<RewardPtr>;

// Makes a new reward record.
inline RewardPtr MakeReward(int type, double amount, int id) {
    auto r = std::make_shared<RewardInfo>();
    r->type = type;
    r->amount = amount;
    r->id = id;
    return r;
}

// The balance of one (type, id) pair.
struct BalanceInfo : RewardInfo {};

struct StatementInfo : RewardInfo {
    std::string date;
};

// ---- 3. Module state -------------------------------------------------------------------------------------------

// The stored state of one reward module and the result of its last roll.
struct ModuleInfo {
    int totalTimes = 0;   // the module's total at the last fetch or settlement
    int currentTimes = 0; // uses in the current life period
    float multiple = 0;   // 1 when the last roll offers the doubled reward
    bool isFree = false;  // the last roll needs no advertisement
    bool showIns = false; // the last roll asks for an interstitial
    std::string extraJson;
    std::optional<RewardList> preReward; // rewards drawn in advance and held back (display units)
    std::string errMsg;
    std::string name;
    int adIndependentTimes = 0; // the module's own ad counter; never reset
};

// A copy whose preReward holds copies of the records (not the same records).
ModuleInfo DeepCopy(const ModuleInfo& info);

// ---- 4. Requests and responses ---------------------------------------------------------------------------------

// A request to the value engine. The override tables are borrowed from a module's configuration for the length
// of one call.
struct ValueRequestBean {
    float discount = 1;
    std::optional<RewardList> rewardInfos;       // rewards handed in to be booked; nullopt: draw new ones
    std::optional<std::vector<int>> rewardTypes; // types to draw; nullopt: one reward of a weighted type
    int rewardId = 0;                            // id to draw for several-id types; -1: choose one
    bool isWithholding = false;
    std::string receiptCode; // non-empty: the booked rewards were held back and are released now
    const SegmentLookUp* segmentLookUp = nullptr;
    const std::vector<TypeWeightConfig>* weightConfigs = nullptr;
};

struct BaseResponseBean {
    bool success = false;
    std::string errMsg;
};

struct ValueResponseBean : BaseResponseBean {
    std::string receiptCode;
    RewardList rewardInfos;
    std::vector<BalanceInfo> balanceInfos;
};

struct FetchResponseBean : BaseResponseBean {
    std::optional<ModuleInfo> moduleInfo;
};

struct SettleResponseBean : BaseResponseBean {
    std::optional<ModuleInfo> moduleInfo;
    RewardList rewardInfos;
    std::vector<BalanceInfo> balanceInfos;
};

// ---- 5. Login result and callbacks -----------------------------------------------------------------------------

struct UserInfo {
    std::string uid;
    std::vector<BalanceInfo> balanceInfos;
    std::string languageCode;
    std::string currencySymbol;
};

using OnLoginCompleted = std::function<void(bool success, const std::string& error, const UserInfo& user)>;
using OnFetchCompleted = std::function<void(const FetchResponseBean& response)>;
using OnSettleCompleted = std::function<void(const SettleResponseBean& response)>;

} // namespace Oriel
