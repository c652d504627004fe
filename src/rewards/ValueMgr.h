#pragma once
// ValueMgr: the value service's ledger and amount generator. It keeps the balances per (type, id), draws every
// reward amount from segment tables that shrink rewards as the player's committed amount grows, chooses types
// and ids by weights, holds drawn rewards back for the reward modules, converts money between base units and the
// player's display currency, and stores the balances after every credit. One instance per login; main thread.
//
// Money sums, discounts and roundings are exact decimal arithmetic (Decimal); every draw comes from the shared
// random service, so a scripted source reproduces each one.

#include "rewards/Decimal.h"
#include "rewards/Records.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Oriel {

class ValueMgr {
public:
    // Loads the stored balances and statements and chooses the exchange row of `country`.
    ValueMgr(const ValueConfig& config, const std::string& country);
    ValueMgr(const ValueMgr&) = delete;
    ValueMgr& operator=(const ValueMgr&) = delete;

    // The chosen row once chosen, whatever the argument; else the first row whose code contains the country,
    // else the one containing the device language code, else the first row.
    CountryExchange GetExchangeRate(const std::string& country);
    // The entry of (type, id), created with 0 when missing. With `convert` a copy in display units.
    BalanceInfo GetBalanceInfo(int type, int id, bool convert);
    // Copies of all entries in display units, in order of creation.
    std::vector<BalanceInfo> GetBalanceInfos() const;
    // Books the rewards the request hands in, or draws new ones. The handed-in records are changed in place and
    // are in display units again when this returns. Fails only when a credit was refused or could not be stored.
    ValueResponseBean Fetch(ValueRequestBean& request);
    // Releases the held-back amounts of the given rewards (display units).
    void RemoveWithholding(const RewardList& rewards);

    // ---- internals, public for the modules and for tests ----
    TypeConfig GetTypeConfig(int type);
    // Held back for (type, id), base units.
    double GetWithheld(int type, int id) const;
    // Balance plus held back, base units.
    double GetCommittedAmount(int type, int id);
    // Adds `amount` (base units) to the balance in decimal and stores the list. False (logged, balance unchanged)
    // for an amount that is not finite or out of range, or when the list could not be stored.
    bool AddToBalance(int type, int id, double amount);
    void AddWithheld(const RewardInfo& reward);
    void ReleaseWithheld(const RewardInfo& reward);
    void GenerateReward(int type, int id, RewardInfo& reward);
    void ComputeAmount(int type, int id, RewardInfo& reward);
    int PickId(int type);
    int PickRewardType();
    int PickWeighted(const std::vector<int>& weights);
    int NextType(int type) const;

    const CountryExchange& countryExchange() const { return m_countryExchange; }
    const std::vector<StatementInfo>& statements() const { return m_statements; }

private:
    bool IsMoney(int type);
    Decimal CommittedDecimal(int type, int id);
    BalanceInfo& Entry(int type, int id);
    bool StoreBalances() const;
    void ApplyDiscount(RewardInfo& reward, const Decimal& discount);

    ValueConfig m_config;
    std::vector<TypeConfig> m_typeDict; // the listed types in order, then defaults added on first use
    std::deque<BalanceInfo> m_balances; // stable references while entries are added
    std::vector<StatementInfo> m_statements;
    CountryExchange m_countryExchange;
    bool m_exchangeChosen = false;
    // Held back per (type, id) pair, base units; never below 0.
    std::map<std::pair<int, int>, Decimal> m_withheld;
    // The tables in force: a request's own tables during its Fetch, else the configuration's.
    const SegmentLookUp* m_lookUp = nullptr;
    const SegmentLookUp* m_savedLookUp = nullptr;
    const std::vector<TypeWeightConfig>* m_weights = nullptr;
};

} // namespace Oriel
