#include "cash/views/WithdrawAccount.h"

#include "cash/WithdrawMgr.h"
#include "cash/views/CashViewUtil.h"
#include "cash/views/WithDrawSprites.h"
#include "cash/views/WithdrawAccountView.h"
#include "framework/SpriteManager.h"

#include "platform/sys/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace game {

// ---- Account bar ----------------------------------------------------------------------------------------------

void WithdrawAccount::Init() {
    m_binder = plat::Ref<PrefabBinder>(GetComponent<PrefabBinder>());
    if (!m_binder) m_binder = plat::Ref<PrefabBinder>(gameObject()->AddComponent<PrefabBinder>());
    const plat::Ref<WithdrawAccount> self(this);
    m_binder->SetBtnClick("Button_AccountsRevise", [self] {
        if (self) self->OnAccountsReviseClicked();
    });
}

plat::Button* WithdrawAccount::button() const {
    return m_binder ? dynamic_cast<plat::Button*>(m_binder->GetObj("Button_AccountsRevise")) : nullptr;
}

void WithdrawAccount::UpdateWithDrawType(int way) {
    withDrawTypes = way;
    if (!m_binder) Init();
    const std::string account = way < 0 ? std::string() : WithdrawMgr::GetAccount(static_cast<WithDrawTypes>(way));
    SetTextIfBound(*m_binder, "Text_Accounts", account);
    SetTextIfBound(*m_binder, "Text_ButtonAccounts", plat::Localization::Translate(account.empty() ? "Enter" : "Revise"));
    SetSprite(way);
}

void WithdrawAccount::SetSprite(int way) {
    if (m_binder) ShowWayToggleSprite(*m_binder, "Image_Accounts", way);
}

void WithdrawAccount::OnAccountsReviseClicked() {
    const plat::Ref<WithdrawAccount> self(this);
    auto shown = [self](WithDrawTypes way) {
        if (self) self->UpdateWithDrawType(static_cast<int>(way));
    };
    if (withDrawTypes < 0) {
        WithdrawAccountChoseView::CreateView(shown);
    } else {
        WithdrawAccountView::CreateView(static_cast<WithDrawTypes>(withDrawTypes), shown);
    }
}

// ---- Per-tier tab ---------------------------------------------------------------------------------------------

plat::Toggle* WithdrawWay::toggle() const {
    return GetComponent<plat::Toggle>();
}

void WithdrawWay::Init(plat::GameObject* container, int way, plat::ScrollRect* scroll, std::function<void(int)> action) {
    Withdrawitems = plat::Ref<plat::GameObject>(container);
    withDrawType = way;
    scrollRect = plat::Ref<plat::ScrollRect>(scroll);
    clickAction = std::move(action);
    if (container) pos = container->transform()->position();
    plat::Toggle* t = toggle();
    if (t == nullptr) t = gameObject()->AddComponent<plat::Toggle>();
    if (plat::Transform* up = transform()->parent())
        if (auto* group = up->gameObject()->GetComponentInParent<plat::ToggleGroup>()) t->SetGroup(group);
    if (auto* caption = GetComponentInChildren<plat::Text>(true)) caption->SetText(ToString(static_cast<WithDrawTypes>(way)));
    const plat::Ref<WithdrawWay> self(this);
    t->onValueChanged().AddListener([self](bool on) {
        if (self) self->OnValueChanged(on);
    });
}

void WithdrawWay::OnValueChanged(bool on) {
    if (auto* caption = GetComponentInChildren<plat::Text>(true))
        caption->SetColor(on ? labelSelectColor : labelUnselectColor);
    if (plat::GameObject* container = Withdrawitems.Get()) {
        container->transform()->SetPosition(pos);
        container->SetActive(on);
        if (on && scrollRect) scrollRect->SetContent(container->GetComponent<plat::RectTransform>());
    }
    if (on && clickAction) clickAction(withDrawType);
}

// ---- Way chooser toggle ---------------------------------------------------------------------------------------

plat::Toggle* WithdrawWayToggle::toggle() const {
    return GetComponent<plat::Toggle>();
}

void WithdrawWayToggle::Init(plat::ToggleGroup* group, int way, const std::string& icon) {
    withDrawType = way;
    plat::Toggle* t = toggle();
    if (t == nullptr) t = gameObject()->AddComponent<plat::Toggle>();
    if (auto* binder = GetComponent<PrefabBinder>()) {
        if (auto* image = dynamic_cast<plat::Image*>(binder->GetObj("Image_WayIcon")))
            SpriteManager::instance().SetSprite(image, icon);
        SetTextIfBound(*binder, "Text_WayName", ToString(static_cast<WithDrawTypes>(way))); // beside its logo
        SetActiveIfBound(*binder, "CheckmarkTick", t->isOn());
    }
    const plat::Ref<WithdrawWayToggle> self(this);
    t->onValueChanged().AddListener([self](bool on) {
        if (self) self->ToggleValueChanged(on);
    });
    if (group) t->SetGroup(group); // a toggle switched off while joining reports it like any change
}

void WithdrawWayToggle::ToggleValueChanged(bool on) {
    if (auto* binder = GetComponent<PrefabBinder>()) SetActiveIfBound(*binder, "CheckmarkTick", on);
    if (onChanged) onChanged(withDrawType);
}

} // namespace game
