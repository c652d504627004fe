#pragma once
// The withdraw screen's account pieces. WithdrawAccount is the payout account bar ("withdrawAccount"): the stored
// account of the way shown, its caption and picture, and the button that opens the account dialogs. WithdrawWay
// is one tab of the per-tier model (resource 24) and WithdrawWayToggle one payout-way choice of the way chooser
// (resource 49). Accounts are stored on the device only and never written to the log. Main thread only.

#include "cash/WithdrawTypes.h"
#include "framework/PrefabBinder.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

#include <functional>

namespace plat {
class Button;
class ScrollRect;
class Toggle;
class ToggleGroup;
} // namespace plat

namespace game {

class WithdrawAccount final : public plat::Behaviour {
public:
    int withDrawTypes = -1; // the way shown; -1 (None) when none is chosen

    // Binds the bar's controls and its button.
    void Init();
    // Shows the way's stored account (empty when none), the term "Enter" without one and "Revise" with one, and
    // the way's toggle picture (none for -1).
    void UpdateWithDrawType(int way);
    // Way -1: the way chooser; else the account dialog of the way. Either dialog's submit shows the way here.
    void OnAccountsReviseClicked();
    void SetSprite(int way);
    plat::Button* button() const;

private:
    plat::Ref<PrefabBinder> m_binder;
};

class WithdrawWay final : public plat::Behaviour {
public:
    static constexpr int kResId = 24;
    plat::Color labelSelectColor{1.0f, 1.0f, 1.0f, 1.0f};
    plat::Color labelUnselectColor{0.6f, 0.6f, 0.6f, 1.0f};
    plat::Ref<plat::GameObject> Withdrawitems; // its row container
    plat::Ref<plat::ScrollRect> scrollRect;
    int withDrawType = 0;
    plat::Vector3 pos;
    std::function<void(int)> clickAction;

    // Records the container's position, joins the toggle group above it and captions itself with the way's name.
    void Init(plat::GameObject* container, int way, plat::ScrollRect* scroll, std::function<void(int)> action);
    void OnValueChanged(bool on);
    plat::Toggle* toggle() const;
};

class WithdrawWayToggle final : public plat::Behaviour {
public:
    static constexpr int kResId = 49;
    int withDrawType = 0;
    std::function<void(int)> onChanged; // the chooser's static way follows every change

    void Init(plat::ToggleGroup* group, int way, const std::string& icon);
    void ToggleValueChanged(bool on);
    plat::Toggle* toggle() const;
};

} // namespace game
