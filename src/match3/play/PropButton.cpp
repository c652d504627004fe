/*
 * Binds the controls of one prop button by name and copies a given state into them. Init has to
 * run before Show, because Show skips every control that was not found. The button decides nothing
 * itself: presses leave through the callback given to Init.
 */
#include "match3/play/PropButton.h"

#include "framework/PrefabBinder.h"
#include "framework/SpriteManager.h"
#include "framework/util/UGUIExtension.h"

#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

void PropButton::Init(PropType type, std::function<void()> onClick) {
    propType = type;
    auto* binder = gameObject()->GetComponent<PrefabBinder>();
    if (!binder) {
        plat::Log::Error("PropButton: the template has no PrefabBinder");
        return;
    }
    m_button = binder->GetObj<plat::Button>("Button");
    // A template may carry its Button on the root object instead of naming it in the binder.
    if (!m_button) m_button = gameObject()->GetComponent<plat::Button>();
    m_icon = binder->GetObj<plat::Image>("BoosterIcon");
    m_amountGroup = binder->GetGameObject("BoosterAmountCircle");
    m_moreGroup = binder->GetGameObject("MoreIcon");
    m_freeGroup = binder->GetGameObject("Free");
    m_amountText = binder->GetObj<plat::Text>("Text_Amount");
    if (m_freeGroup) m_freeGroup->SetActive(false);
    // Listeners add up, so a second Init on the same object would report each press twice.
    if (m_button && onClick) m_button->onClick().AddListener(std::move(onClick));
}

void PropButton::Show(const PropButtonState& state) {
    if (m_icon) SpriteManager::instance().SetSprite(m_icon.Get(), state.icon);
    if (m_amountGroup) m_amountGroup->SetActive(state.amountGroup);
    if (m_moreGroup) m_moreGroup->SetActive(state.moreGroup);
    if (m_freeGroup) m_freeGroup->SetActive(state.freeGroup);
    if (m_amountText) m_amountText->SetText(state.amountText);
    // Show runs on every redraw, so the canvas is touched only when the lifted state really
    // changes.
    if (state.lifted != m_lifted) SetLifted(state.lifted);
}

void PropButton::SetLifted(bool lifted) {
    m_lifted = lifted;
    // Its own canvas over the guide's overlay, with a raycaster so it still takes the press; put back, it draws
    // and takes taps with the screen again.
    UGUIExtension::LiftAbove(gameObject(), lifted, kLiftedOrder);
}

// Uses the middle of the rectangle, since the transform's position follows the pivot: x 100 and
// width 80 give 140.
plat::Vector3 PropButton::ScreenPosition() const {
    if (auto* rect = dynamic_cast<plat::RectTransform*>(transform())) {
        const plat::Rect r = rect->GetWorldRect();
        return {r.x + r.width / 2.0f, r.y + r.height / 2.0f, 0.0f};
    }
    return transform()->position();
}

} // namespace game
