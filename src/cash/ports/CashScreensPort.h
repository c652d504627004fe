#pragma once
// CashScreensPort: what the boot, the main view and the Facebook reward call of the cash subsystem: the
// withdrawal bookkeeping of the boot's join, cash bookings, the reward flight, the withdrawal screen and the main
// view's cash pieces (status cards, cash-out ticker, first-withdrawal guide). The cash subsystem implements it;
// app/ installs it. With nothing installed the calls do nothing.

#include "framework/ports/PortSlot.h"

#include <functional>
#include <string>

namespace plat {
class GameObject;
}

namespace game {

class BasePanel;

class CashScreensPort {
public:
    virtual ~CashScreensPort() = default;
    // The boot's join, in this order.
    virtual void CheckWithdrawItemStatus() = 0;
    virtual void CheckCashTodayStatus() = 0;
    virtual void AddNotification() = 0;
    // A cash reward booked by a screen (counted by the daily-cash model).
    virtual void AddCash(double cash) = 0;
    // The reward flight of `amount` of reward type `type` into the balance widget.
    virtual void FlyReward(int type, double amount) = 0;
    // The withdrawal screen (the balance widget's tap for a cash user).
    virtual void OpenWithdrawView() = 0;
    // The main view's three cash steps, each called at its place in the view's set-up: the status card of the
    // model in force ("newWithdrawState" / "withdrawState"), the cash-out ticker ("broadcast"), and the daily-cash
    // model's first-withdrawal guide on its card.
    virtual void InitMainViewCards(BasePanel& mainView, bool isReward, bool newWithdrawSwitch) = 0;
    virtual void StartMainViewBroadcast(BasePanel& mainView, bool isReward) = 0;
    virtual void CheckMainViewWithdrawGuide(BasePanel& mainView, bool isReward, bool newWithdrawSwitch) = 0;
    // The first-withdrawal guide screen a new cash user sees before the first-play tutorial; `then` runs once the
    // screen has closed, or at once when it cannot open.
    virtual void OpenWithdrawGuide(std::function<void()> then) = 0;
};

using CashScreens = PortSlot<CashScreensPort>;

} // namespace game
