#pragma once
// The main view's withdrawal cards. WithdrawState ("withdrawState", per-tier model) shows the one tier most worth
// showing: a queued tier first, else the tier in its task, else the first tier collecting. CashTodayWithdrawState
// ("newWithdrawState", daily-cash model) shows the one period most worth showing, counts a passed level's queue
// reduction down and flies a completed multiplier into the amount. A tap on either opens the withdraw screen;
// both re-choose on "REFRESH_WITHDRAWSTATUS". With nothing to show a card shows none of its state panels.
// Main thread only.

#include "cash/CashToday.h"
#include "cash/WithdrawTypes.h"
#include "framework/CountryExchange.h"
#include "framework/EventDispatcher.h"
#include "framework/PrefabBinder.h"
#include "match3/data/ModuleRecords.h"

#include "platform/engine/Behaviour.h"

#include <optional>

namespace game {

class ShowCurrencyItem;

class WithdrawState final : public plat::Behaviour {
public:
    static constexpr int kResId = 172;

    std::optional<WithdrawInfo> curInfo;
    WithdrawStatus withdrawStatus = WithdrawStatus::Locker;
    int curLevel = 1;
    double curCash = 0.0;
    bool hasInit = false;
    double taskRemainTime = 0.0;
    float taskUpdateInterval = 1.0f;
    float queueUpdateInterval = 5.0f;
    float updateIntervalCountTime = 0.0f;

    void Init();
    void InitStatus(const EventObjects& objs = {});
    void SetStatus(WithdrawStatus status, const WithdrawInfo& tier);
    void SetSprite(int way);
    void Update() override;
    void OnDestroy() override;

private:
    plat::Ref<PrefabBinder> m_binder;
    bool m_listening = false;
};

class CashTodayWithdrawState final : public plat::Behaviour {
public:
    static constexpr int kResId = 173;

    std::optional<CashToday> curInfo;
    WithdrawStatus withdrawStatus = WithdrawStatus::Locker;
    int curLevel = 1;
    double curCash = 0.0;
    bool hasInit = false;
    CountryExchange countryExchange;
    int64_t withdrawTime = 0;
    std::optional<CashToday> Text_DoubleFlyInfo;
    float queueUpdateInterval = 5.0f;
    float InprogressUpdateInterval = 5.0f;
    float updateIntervalCountTime = 0.0f;

    plat::Ref<ShowCurrencyItem> currencyItem; // the main view's balance widget

    // Keeps the balance widget; false (and the card hidden) at level 1 or below.
    bool Init(ShowCurrencyItem* balance);
    // Binds the children: the animation relay, the all-ways picture and the tap that opens the withdraw screen.
    void InitComponent();
    void InitStatus(const EventObjects& objs = {});
    void SetStatus(WithdrawStatus status, const CashToday& period);
    void AniEvent(const std::string& msg);
    // The multiplier text's animation relay: "StartFly" starts the flight of `Text_DoubleFlyInfo`.
    void Text_DoubleFlyAnimEvent(const std::string& msg);
    void SetSprite(int way);
    void Update() override;
    void OnDestroy() override;

private:
    void CountDownQueue();
    void DoubleNumFly(const CashToday& period);
    void RewardAmountRoll(const CashToday& period);
    std::string Money(double value) const;
    plat::Ref<PrefabBinder> m_binder;
    bool m_listening = false;
};

} // namespace game
