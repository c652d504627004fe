#include "rewards/BaseModuleCtrl.h"

#include "rewards/Internal.h"
#include "rewards/PersistentStorage.h"
#include "rewards/RecordJson.h"
#include "rewards/ValueMgr.h"

#include "platform/sys/Log.h"

#include <algorithm>

namespace Oriel {

namespace {

constexpr const char* kSpentMessage = "the module's uses are spent";
constexpr const char* kNotHeldMessage = "the rewards are not held back by this module";
constexpr const char* kBadTypesMessage = "the rewardTypes argument is not a list of integers";
constexpr const char* kBadListMessage = "the rewardInfos argument is not a list of rewards";

bool Contains(const RewardList& list, const RewardPtr& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

// Records of `a` that are also in `b`, by identity, in the order of `a`, each once.
RewardList Intersect(const RewardList& a, const RewardList& b) {
    RewardList out;
    for (const auto& r : a) {
        if (r && Contains(b, r) && !Contains(out, r)) out.push_back(r);
    }
    return out;
}

// Records of `a` that are not in `b`, by identity, in the order of `a`, each once.
RewardList Except(const RewardList& a, const RewardList& b) {
    RewardList out;
    for (const auto& r : a) {
        if (r && !Contains(b, r) && !Contains(out, r)) out.push_back(r);
    }
    return out;
}

template <typename T>
std::optional<T> ArgOf(const char* key, const ModuleArgs& args, std::optional<T> (*convert)(const ModuleArg&)) {
    const ModuleArg* v = GetArg(key, args);
    if (!v) return std::nullopt;
    return convert(*v);
}

} // namespace

BaseModuleCtrl::BaseModuleCtrl(const BaseModuleConfig& config, ValueMgr& valueMgr)
    : m_config(config), m_valueMgr(valueMgr) {
    m_moduleInfo = PersistentStorage::Load<ModuleInfo>(config.name);
    m_moduleInfo.name = config.name;
    m_moduleInfo.extraJson = config.extraJson.value_or("");
}

std::string BaseModuleCtrl::GetExtraJson() {
    return m_moduleInfo.extraJson;
}

bool BaseModuleCtrl::Exhausted() const {
    return m_config.total != -1 && m_moduleInfo.currentTimes >= m_config.total;
}

const AdConfig* BaseModuleCtrl::AdRow(int index) const {
    if (m_config.adConfigs.empty()) return nullptr;
    if (m_config.adIndependent) index = m_moduleInfo.adIndependentTimes;
    const long long prior = static_cast<long long>(m_config.adPriorConfigs.size());
    if (index >= 0 && index < prior) return &m_config.adPriorConfigs[static_cast<size_t>(index)];
    const long long n = static_cast<long long>(m_config.adConfigs.size());
    const long long slot = ((static_cast<long long>(index) - prior) % n + n) % n;
    return &m_config.adConfigs[static_cast<size_t>(slot)];
}

bool BaseModuleCtrl::RollFree(int index) {
    const AdConfig* row = AdRow(index);
    m_moduleInfo.isFree = row == nullptr || detail::Rng().Range(1, 101) <= row->freeRate;
    return m_moduleInfo.isFree;
}

void BaseModuleCtrl::RollMultipleAndInterstitial(int index) {
    const AdConfig* row = AdRow(index);
    if (row == nullptr) {
        m_moduleInfo.multiple = 0;
        m_moduleInfo.showIns = false;
        return;
    }
    const int roll1 = detail::Rng().Range(1, 101);
    const int roll2 = detail::Rng().Range(1, 101);
    m_moduleInfo.multiple = roll1 <= row->doubleRate ? 1.0f : 0.0f;
    m_moduleInfo.showIns = roll2 <= row->insRate;
}

bool BaseModuleCtrl::PrepareRequest(const ModuleArgs& args, ValueRequestBean& request, std::string& error) const {
    request.rewardTypes = m_config.rewardTypes;
    if (const ModuleArg* types = GetArg(ArgKey::kRewardTypes, args);
        types && !std::holds_alternative<std::monostate>(*types)) {
        const auto* list = std::get_if<std::vector<int>>(types);
        if (!list) {
            error = kBadTypesMessage;
            return false;
        }
        request.rewardTypes = *list;
    }
    request.discount = ArgOf<float>(ArgKey::kDiscount, args, ArgToFloat).value_or(1.0f);
    request.rewardId = ArgOf<int>(ArgKey::kRewardId, args, ArgToInt).value_or(-1);
    request.segmentLookUp = m_config.segmentLookUp ? &*m_config.segmentLookUp : nullptr;
    request.weightConfigs = m_config.weightConfigs ? &*m_config.weightConfigs : nullptr;
    return true;
}

FetchResponseBean BaseModuleCtrl::Fetch(const ModuleArgs& args) {
    FetchResponseBean response;
    ValueRequestBean request;
    if (!PrepareRequest(args, request, response.errMsg)) {
        plat::Log::Error("BaseModuleCtrl: fetch of \"" + m_config.name + "\": " + response.errMsg);
        return response;
    }
    const int timesBefore = m_moduleInfo.currentTimes;
    const int adTimesBefore = m_moduleInfo.adIndependentTimes;

    if (ArgOf<bool>(ArgKey::kRestart, args, ArgToBool).value_or(false)) {
        m_moduleInfo.currentTimes = 0;
        if (detail::DebugOn()) detail::DebugLog("BaseModuleCtrl: \"" + m_config.name + "\" restarts its count");
    }
    m_moduleInfo.totalTimes = m_config.total;
    m_moduleInfo.extraJson = m_config.extraJson.value_or("");

    if (!Exhausted()) {
        const int index = ArgOf<int>(ArgKey::kIndex, args, ArgToInt).value_or(m_moduleInfo.currentTimes);
        RollFree(index);
        RollMultipleAndInterstitial(index);
        if (m_config.isWithholding != 0) {
            request.isWithholding = true;
            if (m_pendingResponse && m_config.isWithholding == 1) {
                m_valueMgr.RemoveWithholding(m_withheldRewards);
                m_withheldRewards.clear();
            }
            m_pendingResponse = m_valueMgr.Fetch(request);
            m_moduleInfo.preReward = m_pendingResponse->rewardInfos;
            for (const auto& r : m_pendingResponse->rewardInfos) m_withheldRewards.push_back(r);
        }
    } else if (detail::DebugOn()) {
        detail::DebugLog("BaseModuleCtrl: \"" + m_config.name + "\" has used all " + std::to_string(m_config.total) +
                         " uses");
    }

    ModuleInfo snapshot = DeepCopy(m_moduleInfo);
    // The caller gets the very records the module holds back, so it can hand them back for settlement.
    if (m_pendingResponse) snapshot.preReward = m_pendingResponse->rewardInfos;
    response.moduleInfo = std::move(snapshot);
    response.success = true;
    if (detail::DebugOn())
        detail::DebugLog("BaseModuleCtrl: fetch \"" + m_config.name + "\" " + ToJson(response).dump());

    if (ArgOf<bool>(ArgKey::kMoveNext, args, ArgToBool).value_or(false)) {
        ++m_moduleInfo.currentTimes;
        ++m_moduleInfo.adIndependentTimes;
    }
    if (m_moduleInfo.currentTimes != timesBefore || m_moduleInfo.adIndependentTimes != adTimesBefore) Archive();
    return response;
}

SettleResponseBean BaseModuleCtrl::Settle(const ModuleArgs& args) {
    SettleResponseBean response;
    ValueRequestBean request;
    if (!PrepareRequest(args, request, response.errMsg)) {
        plat::Log::Error("BaseModuleCtrl: settlement of \"" + m_config.name + "\": " + response.errMsg);
        return response;
    }
    std::optional<RewardList> given;
    if (const ModuleArg* list = GetArg(ArgKey::kRewardList, args);
        list && !std::holds_alternative<std::monostate>(*list)) {
        const auto* rewards = std::get_if<RewardList>(list);
        if (!rewards) {
            response.errMsg = kBadListMessage;
            plat::Log::Error("BaseModuleCtrl: settlement of \"" + m_config.name + "\": " + response.errMsg);
            return response;
        }
        given = *rewards;
    }
    if (Exhausted()) {
        response.errMsg = kSpentMessage;
        return response;
    }
    const int index = ArgOf<int>(ArgKey::kIndex, args, ArgToInt).value_or(m_moduleInfo.currentTimes);
    RollMultipleAndInterstitial(index);
    RollFree(index);
    m_moduleInfo.totalTimes = m_config.total;
    ++m_moduleInfo.currentTimes;
    ++m_moduleInfo.adIndependentTimes;

    if (m_pendingResponse) {
        if (given) {
            // A list that names none of the held-back records is refused; otherwise the whole list is booked,
            // records the caller made itself included. Each record is booked once: a record repeated in the
            // list, or one this module booked at an earlier settlement, would otherwise be paid twice.
            const RewardList held = Intersect(*given, m_withheldRewards);
            if (held.empty()) {
                response.errMsg = kNotHeldMessage;
                --m_moduleInfo.currentTimes;
                --m_moduleInfo.adIndependentTimes;
                return response;
            }
            RewardList booked;
            for (const RewardPtr& r : Except(*given, {})) {
                if (!WasBooked(r)) booked.push_back(r);
            }
            NoteBooked(booked);
            request.rewardInfos = booked;
            m_pendingResponse->rewardInfos = Except(m_pendingResponse->rewardInfos, booked);
            m_withheldRewards = Except(m_withheldRewards, booked);
            request.receiptCode = m_pendingResponse->receiptCode;
            m_moduleInfo.preReward = m_pendingResponse->rewardInfos;
        } else {
            request.rewardInfos = m_withheldRewards;
            NoteBooked(m_withheldRewards);
            request.receiptCode = m_pendingResponse->receiptCode;
            m_withheldRewards.clear();
            m_pendingResponse.reset();
            m_moduleInfo.preReward.reset();
        }
    }
    ValueResponseBean value = m_valueMgr.Fetch(request);
    response.rewardInfos = value.rewardInfos;
    response.balanceInfos = std::move(value.balanceInfos);
    response.success = value.success;
    response.errMsg = value.errMsg;
    response.moduleInfo = DeepCopy(m_moduleInfo);
    Archive();
    if (detail::DebugOn()) {
        detail::DebugLog("BaseModuleCtrl: settle \"" + m_config.name + "\" " + ToJson(response).dump());
    }
    return response;
}

bool BaseModuleCtrl::WasBooked(const RewardPtr& reward) const {
    for (const auto& seen : m_bookedRewards)
        if (seen.lock() == reward) return true;
    return false;
}

void BaseModuleCtrl::NoteBooked(const RewardList& rewards) {
    // Records nobody holds any more cannot come back in a list: they are forgotten.
    std::erase_if(m_bookedRewards, [](const std::weak_ptr<RewardInfo>& r) { return r.expired(); });
    for (const RewardPtr& r : rewards)
        if (r) m_bookedRewards.push_back(r);
}

void BaseModuleCtrl::CleanWithholding(const std::optional<RewardList>& rewards) {
    if (m_withheldRewards.empty()) return;
    if (rewards) {
        m_valueMgr.RemoveWithholding(Intersect(m_withheldRewards, *rewards));
        m_withheldRewards = Except(m_withheldRewards, *rewards);
        if (m_pendingResponse) {
            m_pendingResponse->rewardInfos = Except(m_pendingResponse->rewardInfos, *rewards);
            m_moduleInfo.preReward = m_pendingResponse->rewardInfos;
            if (m_pendingResponse->rewardInfos.empty()) {
                m_pendingResponse.reset();
                m_moduleInfo.preReward.reset();
            }
        }
        return;
    }
    m_valueMgr.RemoveWithholding(m_withheldRewards);
    m_withheldRewards.clear();
    m_pendingResponse.reset();
    m_moduleInfo.preReward.reset();
}

void BaseModuleCtrl::Archive() {
    PersistentStorage::Save(m_config.name, m_moduleInfo);
}

void BaseModuleCtrl::ResetTimes(int lifeType) {
    if (lifeType == m_config.lifeType) m_moduleInfo.currentTimes = 0;
    Archive();
}

} // namespace Oriel
