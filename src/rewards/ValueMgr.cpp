/*
 * Keeps a player's balances and turns requests into credited or held-back rewards. Fetch books the
 * records handed in or draws new ones through GenerateReward, which picks a type, an id and a
 * segment and moves on to another type while the amount is 0. Balance and held-back sums form the
 * committed amount, which selects the weight row and the segment of the next draw. Money is
 * divided by the exchange rate on the way in and multiplied on the way out, so stored balances
 * stay in base units.
 */
#include "rewards/ValueMgr.h"

#include "rewards/Internal.h"
#include "rewards/Languages.h"
#include "rewards/PersistentStorage.h"

#include "platform/sys/Log.h"

#include <algorithm>
#include <cmath>

namespace Oriel {

namespace {

const std::vector<SegmentConfig>* RowsOf(const SegmentLookUp* lookUp, int type) {
    if (!lookUp) return nullptr;
    const auto it = lookUp->find(type);
    if (it == lookUp->end() || it->second.empty()) return nullptr;
    return &it->second;
}

} // namespace

ValueMgr::ValueMgr(const ValueConfig& config, const std::string& country)
    : m_config(config), m_typeDict(config.typeConfigs) {
    // Both pointers lead into the manager's own copy of the configuration. A copied manager would
    // still point into the source object, so copying has to stay disabled.
    m_lookUp = &m_config.segmentLookUp;
    m_weights = &m_config.weightConfigs;
    for (auto& b : PersistentStorage::Load<BalanceList>()) m_balances.push_back(std::move(b));
    m_statements = PersistentStorage::Load<StatementList>();
    m_countryExchange = GetExchangeRate(country);
}

CountryExchange ValueMgr::GetExchangeRate(const std::string& country) {
    if (m_exchangeChosen) return m_countryExchange;
    const auto& rows = m_config.countryExchanges;
    auto find = [&](const std::string& code) -> const CountryExchange* {
        for (const auto& row : rows) {
            if (row.code.find(code) != std::string::npos) return &row;
        }
        return nullptr;
    };
    // An empty text is contained in every code and would match the first row, so an empty country
    // skips the search and leaves the choice to the device language.
    const CountryExchange* chosen = country.empty() ? nullptr : find(country);
    if (!chosen) chosen = find(Languages::GetLanguageCode(Languages::GetCurrentDeviceLanguage(true), false));
    if (!chosen && !rows.empty()) chosen = &rows.front();
    if (chosen) {
        m_countryExchange = *chosen;
    } else {
        m_countryExchange = CountryExchange{"", 1.0f, ""}; // unreachable with a checked configuration
    }
    m_exchangeChosen = true;
    return m_countryExchange;
}

bool ValueMgr::IsMoney(int type) {
    return GetTypeConfig(type).isExchange;
}

// Unlisted types go to the end, since PickWeighted uses positions in m_typeDict and the listed
// types must keep theirs. The result is a copy because a later append can move the vector's
// elements.
TypeConfig ValueMgr::GetTypeConfig(int type) {
    for (const auto& t : m_typeDict) {
        if (t.type == type) return t;
    }
    TypeConfig added;
    added.type = type;
    m_typeDict.push_back(added);
    return added;
}

// Even a read creates the entry, so checking an id's committed amount during a draw leaves a
// balance of 0 that later shows up in GetBalanceInfos and in the stored list.
BalanceInfo& ValueMgr::Entry(int type, int id) {
    for (auto& b : m_balances) {
        if (b.type == type && b.id == id) return b;
    }
    BalanceInfo added;
    added.type = type;
    added.id = id;
    m_balances.push_back(added);
    return m_balances.back();
}

BalanceInfo ValueMgr::GetBalanceInfo(int type, int id, bool convert) {
    BalanceInfo entry = Entry(type, id);
    if (convert && IsMoney(type)) {
        entry.amount *= m_countryExchange.exchangeRate;
        entry.currencySymbol = m_countryExchange.symbol;
    }
    return entry;
}

std::vector<BalanceInfo> ValueMgr::GetBalanceInfos() const {
    std::vector<BalanceInfo> out;
    out.reserve(m_balances.size());
    for (const auto& b : m_balances) {
        BalanceInfo copy = b;
        // The type is looked up by hand because IsMoney may add entries and cannot be called from
        // a const method.
        bool money = false;
        for (const auto& t : m_typeDict) {
            if (t.type == b.type) money = t.isExchange;
        }
        if (money) {
            copy.amount *= m_countryExchange.exchangeRate;
            copy.currencySymbol = m_countryExchange.symbol;
        }
        out.push_back(std::move(copy));
    }
    return out;
}

bool ValueMgr::StoreBalances() const {
    return PersistentStorage::Save(BalanceList(m_balances.begin(), m_balances.end()));
}

bool ValueMgr::AddToBalance(int type, int id, double amount) {
    BalanceInfo& entry = Entry(type, id);
    const Decimal sum = Decimal::FromDouble(entry.amount) + Decimal::FromDouble(amount);
    if (!sum.Valid()) {
        plat::Log::Error("ValueMgr: refused a credit that is not a finite amount within range, type " +
                         std::to_string(type) + " id " + std::to_string(id));
        return false;
    }
    const double before = entry.amount;
    entry.amount = sum.ToDouble();
    if (StoreBalances()) return true;
    // The ledger in memory stays what is on disk, so a restart cannot take back a credit the caller saw.
    entry.amount = before;
    return false;
}

double ValueMgr::GetWithheld(int type, int id) const {
    const auto it = m_withheld.find({type, id});
    return it == m_withheld.end() ? 0.0 : it->second.ToDouble();
}

// Held-back rewards count as if already paid, so uncollected draws still move the player to later
// segments. A balance of 8 with 3 held back gives 11, past a first segment that ends at 10.
Decimal ValueMgr::CommittedDecimal(int type, int id) {
    Decimal committed = Decimal::FromDouble(Entry(type, id).amount);
    const auto it = m_withheld.find({type, id});
    if (it != m_withheld.end()) committed = committed + it->second;
    return committed;
}

double ValueMgr::GetCommittedAmount(int type, int id) {
    return CommittedDecimal(type, id).ToDouble();
}

// Expects base units, unlike ReleaseWithheld, so Fetch calls it before converting the reward for
// display.
void ValueMgr::AddWithheld(const RewardInfo& reward) {
    const Decimal amount = Decimal::FromDouble(reward.amount);
    if (!amount.Valid()) return;
    Decimal& held = m_withheld[{reward.type, reward.id}];
    held = held + amount;
}

void ValueMgr::ReleaseWithheld(const RewardInfo& reward) {
    const auto it = m_withheld.find({reward.type, reward.id});
    if (it == m_withheld.end()) return;
    double amount = reward.amount;
    // The record carries display units, so money goes back to base units first: 10 shown at a rate
    // of 2 releases 5.
    if (IsMoney(reward.type)) amount /= m_countryExchange.exchangeRate;
    const Decimal left = it->second - Decimal::FromDouble(amount);
    if (!left.Valid()) return;
    // Never below 0: a release larger than what is held (a record released twice) must not lower later draws'
    // committed amount.
    it->second = left.IsNegative() ? Decimal() : left;
}

void ValueMgr::RemoveWithholding(const RewardList& rewards) {
    for (const auto& r : rewards) {
        if (r) ReleaseWithheld(*r);
    }
}

void ValueMgr::ApplyDiscount(RewardInfo& reward, const Decimal& discount) {
    const Decimal amount = (Decimal::FromDouble(reward.amount) * discount).Round(GetTypeConfig(reward.type).dotDigits);
    if (amount.Valid()) reward.amount = amount.ToDouble();
}

ValueResponseBean ValueMgr::Fetch(ValueRequestBean& request) {
    // A request's own tables are in force for this call only.
    if (request.segmentLookUp) {
        // While this is set, ComputeAmount falls back to the configuration's segments for a type
        // the request's table does not cover.
        m_savedLookUp = m_lookUp;
        m_lookUp = request.segmentLookUp;
    }
    const std::vector<TypeWeightConfig>* savedWeights = nullptr;
    if (request.weightConfigs) {
        savedWeights = m_weights;
        m_weights = request.weightConfigs;
    }

    ValueResponseBean response;
    const bool discounted = request.discount != 1.0f;
    const Decimal discount = Decimal::FromFloat(request.discount);
    const float rate = m_countryExchange.exchangeRate;
    bool booked = true;

    if (request.rewardInfos) {
        RewardList& list = *request.rewardInfos;
        std::erase(list, nullptr);
        // The release has to come before the division below, because ReleaseWithheld divides money
        // by the rate itself.
        if (!request.receiptCode.empty()) RemoveWithholding(list);
        for (auto& r : list) {
            if (IsMoney(r->type)) r->amount /= rate;
        }
        // Copies pointers, not records: request and response share each RewardInfo, so the
        // conversion at the end also brings the request's records back to display units.
        response.rewardInfos = list;
        if (discounted) {
            for (auto& r : list) ApplyDiscount(*r, discount);
        }
        // AddToBalance stands before booked in the expression, so the remaining rewards are still
        // credited after one has failed.
        for (auto& r : list) booked = AddToBalance(r->type, r->id, r->amount) && booked;
    } else {
        auto draw = [&](int type, int id) {
            auto reward = std::make_shared<RewardInfo>();
            GenerateReward(type, id, *reward);
            if (discounted) ApplyDiscount(*reward, discount);
            response.rewardInfos.push_back(reward);
            // A withheld draw leaves the balance alone. It is credited when the caller hands the
            // record back in rewardInfos with a receiptCode, which also ends the hold.
            if (request.isWithholding) {
                response.receiptCode = std::to_string(detail::Rng().Range(0, 99999));
                AddWithheld(*reward);
            } else {
                booked = AddToBalance(reward->type, reward->id, reward->amount) && booked;
            }
        };
        if (request.rewardTypes) {
            for (int type : *request.rewardTypes) draw(type, request.rewardId);
        } else {
            draw(-1, -1);
        }
    }
    response.balanceInfos = GetBalanceInfos();

    if (request.segmentLookUp) {
        m_lookUp = m_savedLookUp;
        m_savedLookUp = nullptr;
    }
    if (request.weightConfigs) m_weights = savedWeights;

    for (auto& r : response.rewardInfos) {
        if (IsMoney(r->type)) {
            r->amount *= rate;
            r->currencySymbol = m_countryExchange.symbol;
        }
    }
    response.success = booked;
    if (!booked) response.errMsg = "a credit could not be booked";
    return response;
}

void ValueMgr::GenerateReward(int type, int id, RewardInfo& reward) {
    reward = RewardInfo{};
    if (type == -1) type = PickRewardType();
    // One attempt for the starting type plus one for each listed type. With three listed types and
    // an unlisted start, the 4 attempts are the start, the third, the first and the second type.
    const size_t attempts = m_config.typeConfigs.size() + 1;
    for (size_t attempt = 0; attempt < attempts; ++attempt) {
        reward.type = type;
        // A type tried after another starts from id 0: an id picked for the earlier type may not exist here.
        if (attempt > 0) reward.id = 0;
        ComputeAmount(type, id, reward);
        if (reward.amount != 0) return;
        type = NextType(reward.type);
    }
    reward.amount = 0;
}

void ValueMgr::ComputeAmount(int type, int id, RewardInfo& reward) {
    reward.amount = 0;
    const std::vector<SegmentConfig>* rows = RowsOf(m_lookUp, type);
    if (!rows) rows = RowsOf(m_savedLookUp, type);
    if (!rows) {
        if (detail::DebugOn()) detail::DebugLog("ValueMgr: no segments for type " + std::to_string(type));
        return;
    }
    const TypeConfig tc = GetTypeConfig(type);
    if (tc.count != 1) {
        if (id == -1) id = PickId(type);
        reward.id = id;
        if (id == -1) {
            reward.id = 0;
            if (detail::DebugOn()) detail::DebugLog("ValueMgr: no id left to draw for type " + std::to_string(type));
            return;
        }
    }
    const Decimal committed = CommittedDecimal(type, reward.id);
    const SegmentConfig* current = nullptr;
    Decimal sum;
    // Totals add up to segment ends, and the first end above the committed amount wins. Totals of
    // 10, 20 and -1 give ends at 10 and 30, then a segment without end: exactly 10 falls in the
    // second, 30 in the third.
    for (const auto& row : *rows) {
        if (row.total == -1) {
            current = &row;
            break;
        }
        sum = sum + Decimal::FromDouble(row.total);
        if (committed < sum) {
            current = &row;
            break;
        }
    }
    if (!current) {
        if (detail::DebugOn()) {
            detail::DebugLog("ValueMgr: no segment for committed amount " + committed.ToString() + " of type " +
                             std::to_string(type));
        }
        return;
    }
    float a = static_cast<float>(current->average);
    if (current->difference != 0) {
        a = detail::Rng().Range(static_cast<float>(current->average - current->difference),
                                static_cast<float>(current->average + current->difference));
    }
    // The minimum is applied before rounding. An amount that rounds to 0 makes GenerateReward go
    // on to the next type.
    const float floored = std::max(tc.min, a);
    const Decimal amount = Decimal::FromFloat(floored).Round(tc.dotDigits);
    reward.amount = amount.Valid() ? amount.ToDouble() : 0.0;
}

int ValueMgr::PickId(int type) {
    const TypeConfig tc = GetTypeConfig(type);
    const std::vector<SegmentConfig>* rows = RowsOf(m_lookUp, type);
    std::vector<int> eligible;
    long long cap = 100;
    for (int id = 0; id < tc.count; ++id) {
        const int w = id < static_cast<int>(tc.idWeights.size()) ? tc.idWeights[id] : 0;
        const Decimal committed = CommittedDecimal(type, id);
        bool open = false;
        if (rows) {
            Decimal sum;
            for (const auto& row : *rows) {
                sum = sum + Decimal::FromDouble(row.total);
                if (committed < sum) {
                    open = true;
                    break;
                }
            }
        }
        if (open) {
            eligible.push_back(id);
        } else {
            // Spent ids take their weight out of the roll's range. Weights 50, 30 and 20 with id 0
            // spent leave a cap of 50 and rolls 0 to 49: up to 30 picks id 1, above that id 2.
            cap -= w;
        }
    }
    if (eligible.empty()) return -1;
    std::vector<long long> v(tc.idWeights.begin(), tc.idWeights.end());
    long long total = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (std::find(eligible.begin(), eligible.end(), static_cast<int>(i)) == eligible.end()) v[i] = 0;
        total += v[i];
    }
    if (total != 0) {
        const int roll = detail::Rng().Range(0, static_cast<int>(std::clamp<long long>(cap, INT32_MIN, INT32_MAX)));
        // A roll above the sum of the open weights goes to the even pick below, which can also
        // choose an open id that has no weight.
        if (roll <= total) {
            long long running = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                running += v[i];
                // Only an id with weight left can win; a roll of 0 would otherwise pick a spent id 0.
                if (running >= roll && v[i] > 0) return static_cast<int>(i);
            }
        }
    }
    return eligible[detail::Rng().Range(0, static_cast<int>(eligible.size()))];
}

// The committed cash amount picks the first row with a negative limit or a limit above it, else
// the last row. With limits 50, 100 and -1, exactly 50 already uses the second row.
int ValueMgr::PickRewardType() {
    const Decimal committed = CommittedDecimal(static_cast<int>(RewardType::Cash), 0);
    const auto& rows = *m_weights;
    if (rows.empty()) return PickWeighted({});
    const TypeWeightConfig* chosen = &rows.back();
    for (const auto& row : rows) {
        if (row.limit < 0 || Decimal::FromDouble(row.limit) > committed) {
            chosen = &row;
            break;
        }
    }
    return PickWeighted(chosen->weights);
}

// A weight belongs to the type at the same position in m_typeDict; a position past its end gives
// type 0.
int ValueMgr::PickWeighted(const std::vector<int>& weights) {
    long long total = 0;
    for (int w : weights) total += w;
    auto typeAt = [&](size_t index) { return index < m_typeDict.size() ? m_typeDict[index].type : 0; };
    if (total == 0) return typeAt(static_cast<size_t>(detail::Rng().Range(0, static_cast<int>(weights.size()))));
    // Rolls start at 1, so a weight of 0 cannot win. Weights 2, 0 and 3 give rolls 1 to 5: 1 and 2
    // pick position 0, the others position 2.
    const int roll = detail::Rng().Range(1, static_cast<int>(std::clamp<long long>(total + 1, INT32_MIN, INT32_MAX)));
    long long running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running >= roll) return typeAt(i);
    }
    return 0;
}

// Walks the configured list, not m_typeDict, so types that GetTypeConfig added are not visited. An
// unlisted type leads to the last listed one.
int ValueMgr::NextType(int type) const {
    const auto& list = m_config.typeConfigs;
    if (list.empty()) return type;
    for (size_t i = 0; i < list.size(); ++i) {
        // After the last type the walk starts again at the first, so every type gets its turn.
        if (list[i].type == type) return list[(i + 1) % list.size()].type;
    }
    return list.back().type;
}

} // namespace Oriel
