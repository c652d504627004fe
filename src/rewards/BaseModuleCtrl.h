#pragma once
// BaseModuleCtrl: the reward module. Counts uses per life period, rolls the free, double and interstitial
// outcomes from its ad rows, and for a withholding module draws the rewards at fetch and holds them back until a
// settlement books them or a cancellation releases them. The use counts are stored whenever they change, so a
// process that is killed loses none. Main thread only.

#include "rewards/IModule.h"
#include "rewards/Records.h"

#include <optional>

namespace Oriel {

class ValueMgr;

class BaseModuleCtrl final : public IModule {
public:
    // Loads the module's stored state; `valueMgr` must outlive the module.
    BaseModuleCtrl(const BaseModuleConfig& config, ValueMgr& valueMgr);

    std::string GetExtraJson() override;
    FetchResponseBean Fetch(const ModuleArgs& args) override;
    SettleResponseBean Settle(const ModuleArgs& args) override;
    void CleanWithholding(const std::optional<RewardList>& rewards) override;
    void Archive() override;
    void ResetTimes(int lifeType) override;

    const ModuleInfo& moduleInfo() const { return m_moduleInfo; }
    const RewardList& withheldRewards() const { return m_withheldRewards; }
    const BaseModuleConfig& moduleConfig() const { return m_config; }

private:
    bool Exhausted() const;
    const AdConfig* AdRow(int index) const;
    bool RollFree(int index);
    void RollMultipleAndInterstitial(int index);
    // Whether `reward` was booked by an earlier settlement of this module; NoteBooked records such bookings.
    bool WasBooked(const RewardPtr& reward) const;
    void NoteBooked(const RewardList& rewards);
    // Fills the parts of a value request that fetch and settlement share; false when an argument is malformed.
    bool PrepareRequest(const ModuleArgs& args, ValueRequestBean& request, std::string& error) const;

    BaseModuleConfig m_config;
    ValueMgr& m_valueMgr;
    std::optional<ValueResponseBean> m_pendingResponse;
    RewardList m_withheldRewards;
    std::vector<std::weak_ptr<RewardInfo>> m_bookedRewards; // records booked from the held-back ones or a list
    ModuleInfo m_moduleInfo;
};

} // namespace Oriel
