/*
 * Asks the player for a rating and acts on the first button pressed. All three buttons go through
 * TakePress, which claims the showing and starts the closing animation; the star buttons then do
 * their own work. The animation's event comes back through AnimEvent, which hides the panel.
 */
#include "screens/PraiseGuidanceView.h"

#include "framework/PanelManager.h"
#include "framework/fx/AnimationEventTrigger.h"
#include "platform/engine/Animator.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Prefs.h"
#include "screens/CommonTips.h"
#include "screens/MainView.h"
#include "screens/ScreenUtil.h"
#include "sdk/device/PhoneInfoWrapper.h"

namespace game {

void PraiseGuidanceView::CreateView() {
    PanelManager::instance().ShowPanel<PraiseGuidanceView>(std::string(kPanelName), kResId, 0);
}

void PraiseGuidanceView::CloseView() {
    PanelManager::instance().HidePanel(kPanelName);
}

void PraiseGuidanceView::OnShow(plat::GameObject*) {
    // Cleared on each showing, or a panel shown again would ignore its buttons.
    onBtn = false;
    PrefabBinder* binder = screens::Binder(*this);
    if (binder == nullptr) return;
    plat::Ref<PraiseGuidanceView> self(this);
    auto call = [self](void (PraiseGuidanceView::*m)()) {
        return [self, m] {
            if (self) (self.Get()->*m)();
        };
    };
    if (auto* relay = binder->GetObj<AnimationEventTrigger>("animEventTrigger")) {
        relay->aniEvent = [self](const std::string& evt) {
            if (self) self->AnimEvent(evt);
        };
    }
    binder->SetBtnClick("Button_OneToFourStar", call(&PraiseGuidanceView::Button_OneToFourStar));
    binder->SetBtnClick("Button_FiveStar", call(&PraiseGuidanceView::Button_FiveStarClick));
    binder->SetBtnClick("Button_close", call(&PraiseGuidanceView::Button_CloseClick));
}

// Returns true for the first press only. The panel may already be hidden when it returns, so the
// callers use no members afterwards.
bool PraiseGuidanceView::TakePress() {
    if (onBtn) return false;
    onBtn = true;
    PrefabBinder* binder = screens::Binder(*this);
    plat::Animator* animator = binder ? binder->GetAnimator("animator") : nullptr;
    if (animator != nullptr) {
        animator->SetTrigger("close");
    } else {
        CloseView(); // a template without its animation closes at once
    }
    return true;
}

void PraiseGuidanceView::Button_FiveStarClick() {
    if (!TakePress()) return;
    // MainView::CheckPraiseGuidance tests for exactly this value before it looks at the limit.
    plat::Prefs::Current().SetInt(MainView::kLifeTimeLimitKey, -1);
    Tarnwick::PhoneInfoWrapper::ShowAppReview();
}

void PraiseGuidanceView::Button_OneToFourStar() {
    // The stored count stays as it is, so the popup can return at a later level until the limit is
    // reached.
    if (!TakePress()) return;
    CommonTips::CreateView(plat::Localization::Translate("PraiseGuidance"));
}

void PraiseGuidanceView::Button_CloseClick() {
    TakePress();
}

void PraiseGuidanceView::AnimEvent(const std::string& evt) {
    if (evt == "close") CloseView();
}

} // namespace game
