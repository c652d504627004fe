#pragma once
// CashViews: the cash screens' side of the ports. Install() puts the screens behind CashScreensPort (the boot's
// withdrawal bookkeeping, cash bookings, the reward flight, the withdraw screen and the main view's cash pieces)
// and keeps the spin-wheel settlement that a won level opens. Main thread only.

#include "cash/ports/CashScreensPort.h"
#include "match3/ports/GamePorts.h"

namespace game {

// Adds the cash screens' component types to the template registry. Idempotent.
void RegisterCashViewComponents();

// CashScreensPort over WithdrawMgr, the reward flight and the cash screens.
class CashViewScreens final : public CashScreensPort {
public:
    void CheckWithdrawItemStatus() override;
    void CheckCashTodayStatus() override;
    void AddNotification() override;
    void AddCash(double cash) override;
    void FlyReward(int type, double amount) override;
    void OpenWithdrawView() override;
    void InitMainViewCards(BasePanel& mainView, bool isReward, bool newWithdrawSwitch) override;
    void StartMainViewBroadcast(BasePanel& mainView, bool isReward) override;
    void CheckMainViewWithdrawGuide(BasePanel& mainView, bool isReward, bool newWithdrawSwitch) override;
    void OpenWithdrawGuide(std::function<void()> then) override;
};

class CashViews {
public:
    CashViews() = delete;
    // Registers the screens' component types, installs CashViewScreens into CashScreens and makes the spin-wheel
    // settlement the level end hands a won level to.
    static void Install();
    // Uninstalls both.
    static void Reset();
    // The settlement a won level opens; null before Install.
    static SpinWheelSettlementPort* SpinWheel();
};

} // namespace game
