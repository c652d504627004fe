#pragma once
// CashTodayWithdrawItem: one row of the daily-cash model (resource 38) in the withdraw screen (periods not yet
// queued) and in the records (queued periods). It shows the period in one of the seven states, counts the
// cooldown down, offers the cash-out and starts the queue of a finished task. Main thread only.

#include "cash/CashToday.h"
#include "cash/WithdrawTypes.h"
#include "framework/CountryExchange.h"
#include "framework/EventDispatcher.h"
#include "framework/PrefabBinder.h"

#include "platform/engine/Behaviour.h"

namespace game {

class WithdrawAccount;

class CashTodayWithdrawItem final : public plat::Behaviour {
public:
    static constexpr int kResId = 38;

    CashToday withdrawInfo;
    plat::Ref<WithdrawAccount> account;
    int withDrawTypes = -1;
    WithdrawStatus withdrawStatus = WithdrawStatus::Locker;
    int64_t withdrawTime = 0; // end of the collecting window, ticks
    int curLevel = 1;
    float doubleValue = 1.0f;
    CountryExchange countryExchange;
    float LockerUpdateInterval = 1.0f;
    float QueueUpdateInterval = 5.0f;
    float updateIntervalCountTime = 0.0f;

    void Init(const CashToday& period, int way, WithdrawAccount* accountBar);
    void CheckStatus();
    void SetStatus(WithdrawStatus status);
    void SetSprite(int way);
    void CashOutOnClick();
    void RefreshAccount(int way);
    void CashOut();
    plat::GameObject* CashOutButton() const;

    void Update() override;
    void OnDestroy() override;

private:
    void OnWayChanged(const EventObjects& objs);
    void ShowCompleted();
    void FillQueue(int people);
    std::string Money(double value) const;
    plat::Ref<PrefabBinder> m_binder;
    bool m_listening = false;
};

} // namespace game
