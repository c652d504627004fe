/*
 * Connects the game to the cash screens: CashViews::Install registers the component types, puts a
 * CashViewScreens behind CashScreens and creates the spin-wheel settlement. Calls through the port
 * then go on to WithdrawMgr, the reward flight or a screen. The main-view methods find their nodes
 * by name through the panel's PrefabBinder and do nothing when the panel has none.
 * InitMainViewCards should run before CheckMainViewWithdrawGuide, which looks for the card it
 * places and for the slot it may have hidden.
 */
#include "cash/views/CashViews.h"

#include "cash/FlyReward.h"
#include "cash/ShowCurrencyItem.h"
#include "cash/WithdrawMgr.h"
#include "cash/views/BroadcastView.h"
#include "cash/views/CashTodayWithdrawItem.h"
#include "cash/views/CashViewUtil.h"
#include "cash/views/NewWithdrawGuide.h"
#include "cash/views/SpinWheelSettlement.h"
#include "cash/views/WithdrawAccount.h"
#include "cash/views/WithdrawItem.h"
#include "cash/views/WithdrawRecordView.h"
#include "cash/views/WithdrawState.h"
#include "cash/views/WithdrawView.h"

#include "framework/PrefabBinder.h"
#include "framework/ResourceManager.h"

#include "platform/assets/ComponentRegistry.h"

#include <memory>

namespace game {

namespace {

void InstallViewComponents() {
    plat::ComponentRegistry::Register<SpinWheelSector>("SpinWheelSector", {});
    plat::ComponentRegistry::Register<WithdrawAccount>("WithdrawAccount", {});
    plat::ComponentRegistry::Register<WithdrawWay>("WithdrawWay", {});
    plat::ComponentRegistry::Register<WithdrawWayToggle>("WithdrawWayToggle", {});
    plat::ComponentRegistry::Register<WithdrawItem>("WithdrawItem", {});
    plat::ComponentRegistry::Register<CashTodayWithdrawItem>("CashTodayWithdrawItem", {});
    plat::ComponentRegistry::Register<WithdrawState>("WithdrawState", {});
    plat::ComponentRegistry::Register<CashTodayWithdrawState>("CashTodayWithdrawState", {});
}

// The function-local static is built on first use, so it does not depend on the initialisation
// order of other source files. It is returned by reference because Install and Reset replace its
// content.
std::shared_ptr<SpinWheelSettlementView>& SpinWheelHeld() {
    static std::shared_ptr<SpinWheelSettlementView> held;
    return held;
}

} // namespace

void RegisterCashViewComponents() {
    RegisterCashComponents();
    plat::ComponentRegistry::AddInstaller(&InstallViewComponents);
}

void CashViewScreens::CheckWithdrawItemStatus() {
    WithdrawMgr::CheckWithdrawItemStatus();
}

void CashViewScreens::CheckCashTodayStatus() {
    WithdrawMgr::CheckCashTodayStatus();
}

void CashViewScreens::AddNotification() {
    WithdrawMgr::AddNotification();
}

void CashViewScreens::AddCash(double cash) {
    WithdrawMgr::AddCash(cash);
}

// The cast does not check the number, so the caller must pass the value of a RewardType. The port
// carries no starting point, so the flight gets the zero vector.
void CashViewScreens::FlyReward(int type, double amount) {
    game::FlyReward::Fly(static_cast<RewardType>(type), plat::Vector3{0.0f, 0.0f, 0.0f}, amount, {});
}

void CashViewScreens::OpenWithdrawView() {
    WithdrawView::CreateView();
}

void CashViewScreens::OpenWithdrawGuide(std::function<void()> then) {
    WithdrawGuideView::CreateView(std::move(then));
}

namespace {
PrefabBinder* MainViewBinder(BasePanel& mainView) {
    return mainView.gameObject() ? mainView.gameObject()->GetComponent<PrefabBinder>() : nullptr;
}
} // namespace

void CashViewScreens::StartMainViewBroadcast(BasePanel& mainView, bool isReward) {
    auto* binder = MainViewBinder(mainView);
    if (binder == nullptr) return;
    // The ticker on "broadcast": its template is placed there once, then it runs for a cash user.
    if (plat::GameObject* broadcast = BoundObject(*binder, "broadcast")) {
        // A PrefabBinder below the node is the sign that the template is already there; without
        // this test a repeated call would stack a second ticker on it.
        if (isReward && broadcast->GetComponentInChildren<PrefabBinder>(true) == nullptr)
            ResourceManager::instance().InstantiateGameObject(BroadcastView::kResId, broadcast->transform());
        BroadcastView::CreateView(broadcast->transform(), isReward);
    }
}

void CashViewScreens::InitMainViewCards(BasePanel& mainView, bool isReward, bool newWithdrawSwitch) {
    auto* binder = MainViewBinder(mainView);
    if (binder == nullptr) return;
    // The card of the model in force, from its template on its node (the main view shows the node).
    if (isReward) {
        const char* node = newWithdrawSwitch ? "newWithdrawState" : "withdrawState";
        if (plat::GameObject* slot = BoundObject(*binder, node)) {
            plat::GameObject* card = nullptr;
            // Looks for a card from an earlier call first, so that a repeated call starts the same
            // card again and does not add another one.
            for (int i = 0; i < slot->transform()->childCount() && card == nullptr; ++i) {
                plat::GameObject* child = slot->transform()->GetChild(i)->gameObject();
                if (child->GetComponent<WithdrawState>() || child->GetComponent<CashTodayWithdrawState>()) card = child;
            }
            if (card == nullptr)
                card = ResourceManager::instance().InstantiateGameObject(
                    newWithdrawSwitch ? CashTodayWithdrawState::kResId : WithdrawState::kResId, slot->transform());
            // The component found on the card decides which Init runs, not the switch, so a card
            // that was already in the slot is started as what it is. The balance item is optional
            // here and may be passed as null.
            if (auto* daily = card ? card->GetComponent<CashTodayWithdrawState>() : nullptr) {
                plat::GameObject* currency = BoundObject(*binder, "Currency");
                auto* balance = currency ? currency->GetComponentInChildren<ShowCurrencyItem>(true) : nullptr;
                // A daily card that cannot start takes its whole slot out of view; the guide check
                // reads this same flag through activeSelf.
                if (!daily->Init(balance)) slot->SetActive(false);
            } else if (auto* tier = card ? card->GetComponent<WithdrawState>() : nullptr) {
                tier->Init();
            }
        }
    }
}

void CashViewScreens::CheckMainViewWithdrawGuide(BasePanel& mainView, bool isReward, bool newWithdrawSwitch) {
    auto* binder = MainViewBinder(mainView);
    if (binder == nullptr || !isReward || !newWithdrawSwitch) return;
    // The first-withdrawal guide's first step points at the daily-cash card, whose own button opens the withdraw
    // screen; only at a card that shows (its slot is hidden when the card could not start).
    plat::GameObject* slot = BoundObject(*binder, "newWithdrawState");
    if (slot == nullptr || !slot->activeSelf()) return;
    for (int i = 0; i < slot->transform()->childCount(); ++i) {
        plat::GameObject* child = slot->transform()->GetChild(i)->gameObject();
        if (child->GetComponent<CashTodayWithdrawState>() != nullptr) {
            NewWithdrawGuide::CheckNewWithdrawGuide1(&mainView, child);
            return;
        }
    }
}

// The component types are registered before the screens become reachable, so a template opened
// through the port can find its types. A repeated call replaces the held settlement.
void CashViews::Install() {
    RegisterCashViewComponents();
    CashScreens::Install(std::make_shared<CashViewScreens>());
    SpinWheelHeld() = std::make_shared<SpinWheelSettlementView>();
}

// Drops the screens, the broadcast state and the settlement, after which SpinWheel returns null.
// The component types stay registered.
void CashViews::Reset() {
    CashScreens::Reset();
    BroadcastView::Reset();
    SpinWheelHeld().reset();
}

// The pointer is not owning: fetch it again after Reset or another Install, since both let go of
// the object behind it.
SpinWheelSettlementPort* CashViews::SpinWheel() {
    return SpinWheelHeld().get();
}

} // namespace game
