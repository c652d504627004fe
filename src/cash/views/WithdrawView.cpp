/*
 * Fills the cash-out screen from stored state and keeps it current while it is open. CreateView
 * updates the tiers and shows the panel; OnShow binds the buttons and the account bar, then builds
 * either the daily-cash rows or the tabs with their per-tier rows; the event handlers later redo
 * the balance or the rows. DailyCash picks the model and is asked again at each row refresh. The
 * handlers reach their controls through m_binder, so OnShow must have run before them, and it sets
 * withdrawAccount before it builds the rows and tabs that use it.
 */
#include "cash/views/WithdrawView.h"

#include "cash/WithdrawMgr.h"
#include "cash/ports/GuideFlagsPort.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "cash/views/CashTodayWithdrawItem.h"
#include "cash/views/CashViewUtil.h"
#include "cash/views/CashViews.h"
#include "cash/views/NewWithdrawGuide.h"
#include "cash/views/WithdrawAccount.h"
#include "cash/views/WithdrawItem.h"
#include "cash/views/WithdrawRecordView.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/PanelManager.h"
#include "framework/ResourceManager.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextExtension.h"
#include "framework/util/UtilText.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"

#include "sdk/device/SDK.h"

#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace game {

WithdrawView* WithdrawView::CreateView() {
    RegisterCashViewComponents();
    // Comes before ShowPanel because CreateTierItems filters its rows by the tier status that this
    // check brings up to date.
    WithdrawMgr::CheckWithdrawItemStatus();
    return PanelManager::instance().ShowPanel<WithdrawView>(kPanelName, kResId, 0);
}

bool WithdrawView::DailyCash() const {
    return GameContext::Current().data.withdrawConfig.newWithdrawSwitch != 0;
}

void WithdrawView::OnShow(plat::GameObject* obj) {
    m_binder = plat::Ref<PrefabBinder>(obj ? obj->GetComponent<PrefabBinder>() : nullptr);
    if (!m_binder) {
        plat::Log::Error("WithdrawView: the template has no PrefabBinder");
        // An empty binder stands in for the missing one, because the handlers and row builders
        // dereference m_binder without testing it.
        m_binder = plat::Ref<PrefabBinder>(gameObject()->AddComponent<PrefabBinder>());
    }
    const PrefabBinder& b = *m_binder;
    const plat::Ref<WithdrawView> self(this);
    // Turns a member function into a click callback. The callback holds a Ref and tests it at
    // click time, so a click that arrives after the view is gone does nothing.
    auto on = [self](void (WithdrawView::*method)()) {
        return [self, method] {
            if (self) (self.Get()->*method)();
        };
    };
    b.SetBtnClick("Button_back", on(&WithdrawView::OnBackClicked));
    b.SetBtnClick("Button_contact", on(&WithdrawView::OnContactClicked));
    b.SetBtnClick("Button_info", on(&WithdrawView::OnInfoClicked));
    b.SetBtnClick("Button_history", on(&WithdrawView::OnHistoryClicked));
    b.SetBtnClick("Button_InstructionsContactUs", on(&WithdrawView::OnContactClicked));
    b.SetBtnClick("Button_InstructionsClose", on(&WithdrawView::OnInstructionsCloseClicked));
    NewWithdrawGuide::CheckNewWithdrawGuideFirstRedPoint(BoundObject(b, "Button_history"));
    plat::GameObject* bar = BoundObject(b, "withdrawAccount");
    WithdrawAccount* account = bar ? bar->GetComponent<WithdrawAccount>() : nullptr;
    // A bar without the component gets one here. With no bar in the template, account stays null,
    // and the rows are then initialised with a null account.
    if (bar && account == nullptr) account = bar->AddComponent<WithdrawAccount>();
    withdrawAccount = plat::Ref<WithdrawAccount>(account);
    if (account) account->Init();
    SetActiveIfBound(b, "redpoint", WithdrawMgr::GetShowRedPoint());
    WithdrawMgr::CheckCashTodayStatus();
    // Called directly because BasePanel::Show runs RegisterEvent after OnShow, so a
    // REFRESH_BALANCE sent before then does not reach this view.
    RefreshBalance();
    if (DailyCash()) {
        if (account) account->UpdateWithDrawType(WithdrawMgr::GetCashTodayWithdrawType());
        SetActiveIfBound(b, "ScrollView_Ways", false);
        SetActiveIfBound(b, "ScrollView_Withdrawitems", false);
        SetActiveIfBound(b, "ScrollView_CashTodayWithdrawitems", true);
        const bool guideDone = GetGuideFlag(WithdrawGuideFlag::NewWithdrawGuideComplete);
        const bool firstDone = GetGuideFlag(WithdrawGuideFlag::NewWithdrawComplete);
        // Two stored flags choose the guide. With both set, the rows come without one; with only
        // guideDone set, the first row's button gets guide 5; with guideDone unset, guide 2 runs
        // whatever firstDone says.
        if (guideDone && firstDone) {
            CreateCashTodayItems(false, false);
        } else if (guideDone) {
            GameLogger::Log("NewWithdrawComplete");
            CreateCashTodayItems(true, true);
        } else {
            CreateCashTodayItems(true, false);
        }
        return;
    }
    CreateWithdrawWays();
    SetActiveIfBound(b, "ScrollView_Ways", true);
    SetActiveIfBound(b, "ScrollView_Withdrawitems", true);
    SetActiveIfBound(b, "ScrollView_CashTodayWithdrawitems", false);
    CreateTierItems("CashAppWithdrawitems", static_cast<int>(WithDrawTypes::CashApp));
    CreateTierItems("PaypalWithdrawitems", static_cast<int>(WithDrawTypes::Paypal));
}

void WithdrawView::RegisterEvent() {
    auto& bus = EventDispatcher::instance();
    bus.Register(EventNameDef::REFRESH_BALANCE, this, &WithdrawView::RefreshBalance);
    bus.Register(EventNameDef::REFRESH_WITHDRAWITEMS, this, &WithdrawView::RefreshWithdrawItems);
    bus.Register(EventNameDef::GUIDER_WITHDRAW_BACK, this, &WithdrawView::CheckGuideBack);
}

// Mirrors RegisterEvent name by name. An event added there needs its line here too, since Hide
// destroys the panel object and the bus was given a pointer to this view.
void WithdrawView::UnregisterEvent() {
    auto& bus = EventDispatcher::instance();
    bus.Unregister(EventNameDef::REFRESH_BALANCE, this, &WithdrawView::RefreshBalance);
    bus.Unregister(EventNameDef::REFRESH_WITHDRAWITEMS, this, &WithdrawView::RefreshWithdrawItems);
    bus.Unregister(EventNameDef::GUIDER_WITHDRAW_BACK, this, &WithdrawView::CheckGuideBack);
}

void WithdrawView::OnBackClicked() {
    PanelManager::instance().HidePanel(kPanelName);
}

void WithdrawView::OnContactClicked() {
    Tarnwick::SDK::SendEmail(supportMailAddress, "", "");
}

void WithdrawView::OnInfoClicked() {
    SetActiveIfBound(*m_binder, "Instructions", true);
}

void WithdrawView::OnInstructionsCloseClicked() {
    SetActiveIfBound(*m_binder, "Instructions", false);
}

void WithdrawView::OnHistoryClicked() {
    // The stored flag is cleared along with the dot because OnShow sets the dot from that flag;
    // hiding the dot alone would let it return at the next opening.
    WithdrawMgr::SetShowRedPoint(false);
    SetActiveIfBound(*m_binder, "redpoint", false);
    WithdrawRecordView::CreateView();
}

void WithdrawView::RefreshBalance(const EventObjects&) {
    // The balance is read afresh from the cash services at each call, so the event's arguments are
    // ignored. The exchange country's code then decides between the unit form and the
    // digit-grouped form.
    cash = CashServices().CashBalance();
    const bool shortForm = CashCountryExchange().code == Util::kShortFormCountry;
    SetTextIfBound(*m_binder, "Text_Amount",
                   shortForm ? TextExtension::NumberToUnit(cash) : StringUtils::ThousandthDigit(cash, 2));
}

void WithdrawView::CheckGuideBack(const EventObjects&) {
    NewWithdrawGuide::CheckNewWithdrawGuide4(BoundObject(*m_binder, "Button_back"));
}

void WithdrawView::CreateWithdrawWays() {
    plat::GameObject* content = BoundObject(*m_binder, "WaysContent");
    plat::GameObject* scrollObj = BoundObject(*m_binder, "ScrollView_Withdrawitems");
    auto* scroll = scrollObj ? scrollObj->GetComponent<plat::ScrollRect>() : nullptr;
    if (content == nullptr) return;
    const plat::Ref<WithdrawView> self(this);
    // Both tabs share this callback, which passes the chosen way on to the account bar. It tests
    // the view and the bar when it runs, as either may be absent by then.
    auto showWay = [self](int way) {
        if (self && self->withdrawAccount) self->withdrawAccount->UpdateWithDrawType(way);
    };
    WithdrawWay* first = nullptr;
    // The order here is the order of the tabs, and the first entry is the one selected at opening.
    // Each container name must match the one OnShow and RefreshWithdrawItems pass to
    // CreateTierItems for the same way.
    const std::pair<WithDrawTypes, const char*> ways[] = {{WithDrawTypes::CashApp, "CashAppWithdrawitems"},
                                                          {WithDrawTypes::Paypal, "PaypalWithdrawitems"}};
    for (const auto& [way, container] : ways) {
        plat::GameObject* tab = ResourceManager::instance().InstantiateGameObject(WithdrawWay::kResId, content->transform());
        if (tab == nullptr) return;
        auto* w = tab->GetComponent<WithdrawWay>();
        if (w == nullptr) w = tab->AddComponent<WithdrawWay>();
        w->Init(BoundObject(*m_binder, container), static_cast<int>(way), scroll, showWay);
        if (first == nullptr) first = w;
    }
    // The toggle is switched on silently and its handler is then called by hand, so the handler
    // runs whatever state the template's toggle was saved in.
    if (first && first->toggle()) {
        first->toggle()->SetIsOnWithoutNotify(true);
        first->OnValueChanged(true);
    }
}

void WithdrawView::CreateTierItems(const std::string& containerName, int way) {
    plat::GameObject* container = BoundObject(*m_binder, containerName);
    if (container == nullptr) return;
    for (const WithdrawInfo& tier : GameContext::Current().data.withdrawConfig.withdrawList) {
        // Example for the test below: a tier with GetCurrencyType false gets a row whatever its
        // other state. With it true, the row stays only while GetWithdrawType is also true and the
        // queue time is exactly 0.0; a queue time of 500.0 drops it.
        if (tier.withDrawTypes != way) continue;
        // A cashed-out tier stays during its task and leaves once its queue starts.
        if (WithdrawMgr::GetCurrencyType(tier) &&
            !(WithdrawMgr::GetWithdrawType(tier) && WithdrawMgr::GetQueueBeginTime(tier) == 0.0))
            continue;
        plat::GameObject* row = ResourceManager::instance().InstantiateGameObject(WithdrawItem::kResId, container->transform());
        if (row == nullptr) return;
        auto* item = row->GetComponent<WithdrawItem>();
        if (item == nullptr) item = row->AddComponent<WithdrawItem>();
        item->Init(tier, way, withdrawAccount.Get());
    }
}

plat::GameObject* WithdrawView::CreateCashTodayItems(bool guide, bool cashOutGuide) {
    plat::GameObject* container = BoundObject(*m_binder, "NextDayWithdrawitems");
    if (container == nullptr) return nullptr;
    CashTodayWithdrawItem* firstItem = nullptr;
    const int way = WithdrawMgr::GetCashTodayWithdrawType();
    // A copy: a row's check may start a queue and store the list again.
    const std::vector<CashToday> periods = WithdrawMgr::GetCashDayData();
    for (const CashToday& period : periods) {
        // A queue time of 0.0 means that the period has not been queued yet; any other value
        // leaves it out. If all periods are queued, firstItem stays null and no guide starts.
        if (period.queueBeginTime != 0.0) continue;
        plat::GameObject* row =
            ResourceManager::instance().InstantiateGameObject(CashTodayWithdrawItem::kResId, container->transform());
        if (row == nullptr) break;
        auto* item = row->GetComponent<CashTodayWithdrawItem>();
        if (item == nullptr) item = row->AddComponent<CashTodayWithdrawItem>();
        item->Init(period, way, withdrawAccount.Get());
        if (firstItem == nullptr) firstItem = item;
    }
    // The guide points at the first row's button, so it needs at least one row. Without a guide or
    // a row the method ends here.
    if (!guide || firstItem == nullptr) return firstItem ? firstItem->gameObject() : nullptr;
    plat::GameObject* button = firstItem->CashOutButton();
    if (cashOutGuide) {
        NewWithdrawGuide::CheckNewWithdrawGuide5(button);
    } else {
        const CashToday& record = firstItem->withdrawInfo;
        const plat::Ref<WithdrawView> self(this);
        // Follow-up handed to guide 2, which leads on to guide 3 at the account bar's button. It
        // may run after this method has returned, so it holds a Ref and checks the view, bar and
        // button again.
        auto next = [self] {
            if (self && self->withdrawAccount && self->withdrawAccount->button())
                NewWithdrawGuide::CheckNewWithdrawGuide3(self.Get(), self->withdrawAccount->button()->gameObject());
        };
        // extraRewardMultiple may be empty, so it is tested before its value is read. When set,
        // guide 2 receives the target level and the multiple; otherwise it receives the plain
        // amount.
        if (record.extraRewardMultiple) {
            NewWithdrawGuide::CheckNewWithdrawGuide2(this, button, record.extraRewardTargetLevel,
                                                     record.extraRewardMultiple->value, next);
        } else {
            NewWithdrawGuide::CheckNewWithdrawGuide2(this, button, record.noDoubleAmount, next);
        }
    }
    return firstItem->gameObject();
}

void WithdrawView::ClearChildren(const std::string& containerName) {
    plat::GameObject* container = BoundObject(*m_binder, containerName);
    if (container == nullptr) return;
    plat::Transform* t = container->transform();
    // Walks from the last child to the first, so the indexes still to visit stay valid even if a
    // child leaves the list at once. With three rows it takes 2, 1, 0.
    for (int i = t->childCount() - 1; i >= 0; --i) plat::Destroy(t->GetChild(i)->gameObject());
}

void WithdrawView::RefreshWithdrawItems(const EventObjects&) {
    if (DailyCash()) {
        ClearChildren("NextDayWithdrawitems");
        // Both flags are false so that a refresh rebuilds the rows without starting a guide again.
        // The tabs and the account bar are left as they are.
        CreateCashTodayItems(false, false);
    } else {
        ClearChildren("CashAppWithdrawitems");
        ClearChildren("PaypalWithdrawitems");
        CreateTierItems("CashAppWithdrawitems", static_cast<int>(WithDrawTypes::CashApp));
        CreateTierItems("PaypalWithdrawitems", static_cast<int>(WithDrawTypes::Paypal));
    }
}

} // namespace game
