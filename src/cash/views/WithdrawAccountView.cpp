#include "cash/views/WithdrawAccountView.h"

#include "cash/WithdrawMgr.h"
#include "cash/ports/GuideFlagsPort.h"
#include "cash/views/CashViewUtil.h"
#include "cash/views/CashViews.h"
#include "cash/views/WithDrawSprites.h"
#include "cash/views/WithdrawAccount.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/PanelManager.h"
#include "framework/ResourceManager.h"
#include "framework/SpriteManager.h"
#include "framework/ports/ToastPort.h"
#include "framework/util/GameTrackNameDef.h"
#include "framework/util/GameTrackUtil.h"
#include "framework/util/UtilText.h"

#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ToggleGroup.h"

namespace game {

namespace {

void ShowToast(const std::string& term) {
    if (ToastPort* toast = Toast::Get()) toast->Show(plat::Localization::Translate(term));
}

PrefabBinder* BindOf(BasePanel& panel, plat::GameObject* obj) {
    auto* b = obj ? obj->GetComponent<PrefabBinder>() : nullptr;
    if (b == nullptr) {
        plat::Log::Error(panel.panelName + ": the template has no PrefabBinder");
        b = panel.gameObject()->AddComponent<PrefabBinder>();
    }
    return b;
}

} // namespace

std::string TypedAccount(const PrefabBinder& binder) {
    const plat::InputField* input = binder.GetInputField("AccountInputField");
    return input ? input->text() : std::string();
}

// ---- Account of a known way -----------------------------------------------------------------------------------

WithdrawAccountView* WithdrawAccountView::CreateView(WithDrawTypes way, std::function<void(WithDrawTypes)> submit) {
    RegisterCashViewComponents();
    return PanelManager::instance().ShowPanel<WithdrawAccountView>(kPanelName, kResId, 0, {way, std::move(submit)});
}

void WithdrawAccountView::OnShow(plat::GameObject* obj) {
    m_binder = plat::Ref<PrefabBinder>(BindOf(*this, obj));
    ShowWayToggleSprite(*m_binder, "waysIcon", static_cast<int>(withDrawType));
    const plat::Ref<WithdrawAccountView> self(this);
    m_binder->SetBtnClick("Button_Submit", [self] {
        if (self) self->OnSubmit();
    });
    m_binder->SetBtnClick("Button_Cancel", [self] {
        if (self) self->OnCancel();
    });
}

bool WithdrawAccountView::OnSubmit() {
    const std::string account = TypedAccount(*m_binder);
    if (!Util::CheckAvailable(account, withDrawType)) {
        ShowToast("IncorrectAccountFormat");
        return false;
    }
    WithdrawMgr::SetAccount(account, withDrawType);
    const WithDrawTypes way = withDrawType;
    auto action = SubmitAction; // a copy: the action may open this dialog again with new arguments
    if (action) action(way);
    PanelManager::instance().HidePanel(kPanelName);
    return true;
}

void WithdrawAccountView::OnCancel() {
    PanelManager::instance().HidePanel(kPanelName);
}

// ---- Way chooser ----------------------------------------------------------------------------------------------

WithdrawAccountChoseView* WithdrawAccountChoseView::CreateView(std::function<void(WithDrawTypes)> submit) {
    RegisterCashViewComponents();
    return PanelManager::instance().ShowPanel<WithdrawAccountChoseView>(kPanelName, kResId, 0, {std::move(submit)});
}

void WithdrawAccountChoseView::OnShow(plat::GameObject* obj) {
    m_binder = plat::Ref<PrefabBinder>(BindOf(*this, obj));
    const TWCurrencyConfig* config = TWCurrencyConfig::Instance();
    currencyLocalization = config ? config->GetCurrencyLocalization() : nullptr;
    plat::GameObject* groupObj = BoundObject(*m_binder, "WithdrawWaysToggleGroup");
    plat::ToggleGroup* group = groupObj ? groupObj->GetComponent<plat::ToggleGroup>() : nullptr;
    if (currencyLocalization && groupObj) {
        for (const RedeemInfo& info : currencyLocalization->redeemInfos) {
            plat::GameObject* item =
                ResourceManager::instance().InstantiateGameObject(WithdrawWayToggle::kResId, groupObj->transform());
            if (item == nullptr) break;
            auto* toggle = item->GetComponent<WithdrawWayToggle>();
            if (toggle == nullptr) toggle = item->AddComponent<WithdrawWayToggle>();
            toggle->onChanged = [](int way) { withDrawType = static_cast<WithDrawTypes>(way); };
            toggle->Init(group, static_cast<int>(info.redeemType), info.redeemTypeToggleSprite);
        }
    }
    const plat::Ref<WithdrawAccountChoseView> self(this);
    m_binder->SetBtnClick("Button_Submit", [self] {
        if (self) self->OnSubmit();
    });
    m_binder->SetBtnClick("Button_Cancel", [self] {
        if (self) self->OnCancel();
    });
}

bool WithdrawAccountChoseView::OnSubmit() {
    const std::string account = TypedAccount(*m_binder);
    const WithDrawTypes way = withDrawType;
    if (!Util::CheckAvailable(account, way)) {
        ShowToast("IncorrectAccountFormat");
        return false;
    }
    WithdrawMgr::SetCashTodayWithdrawType(static_cast<int32_t>(way));
    EventDispatcher::instance().DispatchEvent(EventNameDef::REFRESH_CashTodayWithdrawItemTYPE);
    WithdrawMgr::SetAccount(account, way);
    SetGuideFlag(WithdrawGuideFlag::NewWithdrawGuideComplete);
    auto action = SubmitAction;
    if (action) action(way);
    PanelManager::instance().HidePanel(kPanelName);
    GameTrackUtil::GameTrack(GameTrackNameDef::paypal_accountfill, "result", ToString(way));
    return true;
}

void WithdrawAccountChoseView::OnCancel() {
    SetGuideFlag(WithdrawGuideFlag::NewWithdrawGuideComplete);
    PanelManager::instance().HidePanel(kPanelName);
}

void WithdrawAccountChoseView::OnHide() {
    EventDispatcher::instance().DispatchEvent(EventNameDef::GUIDER_WITHDRAW_BACK);
}

} // namespace game
