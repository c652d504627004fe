#pragma once
// PropButton: one prop's button on the level screen, made from its template (resource 44) under the screen's
// "BoosterButtons" node. It shows what the prop buttons' model holds for its prop (icon, amount circle, "more"
// sign, "Free" badge, amount text) and hands its presses to the model. The template's PrefabBinder names the
// controls: "Button", "BoosterIcon", "BoosterAmountCircle", "MoreIcon", "Free", "Text_Amount". Main thread.

#include "match3/core/Types.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace game {

// What one prop button shows.
struct PropButtonState {
    PropType propType = PropType::Shovel;
    std::string icon;
    bool amountGroup = false; // "BoosterAmountCircle"
    bool moreGroup = false;   // "MoreIcon"
    bool freeGroup = false;   // "Free"
    std::string amountText = "0";
    // Lifted above the screen by the prop guide (its own canvas with order 2100 over the guide's overlay).
    bool lifted = false;
};

class PropButton final : public plat::Behaviour {
public:
    // The resource id of the button's template.
    static constexpr int kResId = 44;
    // The sorting order of a lifted button.
    static constexpr int kLiftedOrder = 2100;

    PropType propType = PropType::Shovel;

    // Binds the template's controls and sends every click to `onClick`.
    void Init(PropType type, std::function<void()> onClick);
    // Writes `state` into the controls.
    void Show(const PropButtonState& state);
    // The button's centre in screen pixels (its world position under the root canvas).
    plat::Vector3 ScreenPosition() const;

    plat::Button* button() const { return m_button.Get(); }

private:
    void SetLifted(bool lifted);

    plat::Ref<plat::Button> m_button;
    plat::Ref<plat::Image> m_icon;
    plat::Ref<plat::GameObject> m_amountGroup;
    plat::Ref<plat::GameObject> m_moreGroup;
    plat::Ref<plat::GameObject> m_freeGroup;
    plat::Ref<plat::Text> m_amountText;
    bool m_lifted = false;
};

} // namespace game
