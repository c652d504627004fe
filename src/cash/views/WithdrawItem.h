#pragma once
// WithdrawItem: one row of the per-tier model (resource 23) in the withdraw screen (tiers of one payout way) and in
// the records (tiers whose queue has started). It shows the tier's state (Locker, Inprogress, Task, Queue,
// Completed), offers the cash-out, counts the task time down and completes the tier when its queue is empty.
// Main thread only.

#include "cash/WithdrawTypes.h"
#include "framework/PrefabBinder.h"
#include "match3/data/ModuleRecords.h"

#include "platform/engine/Behaviour.h"

namespace game {

class WithdrawAccount;

class WithdrawItem final : public plat::Behaviour {
public:
    static constexpr int kResId = 23;

    WithdrawInfo withdrawInfo;
    plat::Ref<WithdrawAccount> account; // the screen's account bar; empty in the records
    int withDrawTypes = 0;
    WithdrawStatus withdrawStatus = WithdrawStatus::Locker;
    double taskRemainTime = 604800.0; // seconds
    int curLevel = 1;
    float taskUpdateInterval = 1.0f;
    float queueUpdateInterval = 5.0f;
    float updateIntervalCountTime = 0.0f;

    void Init(const WithdrawInfo& info, int way, WithdrawAccount* accountBar);
    void CheckStatus();
    void SetStatus(WithdrawStatus status);
    void SetSprite(int way);
    void CashOutOnClick();
    void RefreshAccount(int way);
    void CashOut();

    void Update() override;

private:
    void FillQueue(int people, int nextLevel);
    void FillTask(double seconds);
    plat::Ref<PrefabBinder> m_binder;
};

} // namespace game
