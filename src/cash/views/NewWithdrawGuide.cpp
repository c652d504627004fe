#include "cash/views/NewWithdrawGuide.h"

#include "cash/WithdrawMgr.h"
#include "cash/ports/GuideFlagsPort.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "cash/views/CashViewUtil.h"
#include "framework/BasePanel.h"
#include "framework/ResourceManager.h"
#include "framework/util/StringUtils.h"
#include "framework/util/UGUIExtension.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/ports/GamePorts.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
#include "platform/sys/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <memory>

namespace game {

namespace {

bool DailyCash() {
    return GameContext::Current().data.withdrawConfig.newWithdrawSwitch != 0;
}

// Steps 1 to 3: the daily-cash model, the account step not done, level 2.
bool AccountStepDue() {
    return DailyCash() && !GetGuideFlag(WithdrawGuideFlag::NewWithdrawGuideComplete) && CashLevelCounter() == 2;
}

plat::GameObject* Child(plat::GameObject* parent, const char* name) {
    if (parent == nullptr) return nullptr;
    plat::Transform* t = parent->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// The pressable button of `obj`: shown and interactable, else null.
plat::Button* Pressable(plat::GameObject* obj) {
    auto* btn = obj ? obj->GetComponent<plat::Button>() : nullptr;
    return btn && obj->activeInHierarchy() && btn->interactable() ? btn : nullptr;
}

// A world point as the overlay's point that shows there (the overlay's units are screen pixels). Without a camera
// (the cash screens have none of their own) the world's origin is the screen's centre, at 100 pixels a unit.
plat::Vector3 WorldToOverlay(plat::Vector3 world) {
    constexpr float kPixelsPerUnit = 100.0f;
    if (const plat::Camera* camera = plat::Camera::main()) {
        const plat::Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y, 0.0f};
    }
    return {static_cast<float>(plat::Screen::width()) / 2.0f + world.x * kPixelsPerUnit,
            static_cast<float>(plat::Screen::height()) / 2.0f + world.y * kPixelsPerUnit, 0.0f};
}

// Where a finger points at `obj`: the object itself, or, while it is hidden, its nearest shown ancestor.
plat::Vector3 FingerAt(plat::GameObject* obj) {
    plat::Transform* t = obj->transform();
    while (t->parent() != nullptr && !t->gameObject()->activeInHierarchy()) t = t->parent();
    return t->position();
}

// An overlay under `parent` whose text, finger and background follow the arguments. `button` is lifted above it
// and a tap on it lowers the button again, removes the overlay and then runs `then`. When the button cannot be
// pressed now (its panel is hidden in the row's present state), the overlay's background takes the tap instead,
// so the guide never leaves the player under an overlay with nothing to press.
void Overlay(plat::Transform* parent, plat::GameObject* button, const std::string& text, plat::Vector3 textAt,
             bool finger, bool bg, std::function<void()> then) {
    GuideTipsUIPort* tips = GuideTipsUISlot::Get();
    if (tips == nullptr || parent == nullptr || button == nullptr) return;
    plat::GameObject* made = tips->CreateGuideUI(parent, [&](plat::GameObject* guide) {
        if (plat::GameObject* t = Child(guide, "text")) {
            t->SetActive(!text.empty());
            if (auto* label = t->GetComponent<plat::Text>()) label->SetText(text);
            t->transform()->SetPosition(WorldToOverlay(textAt));
        }
        if (plat::GameObject* f = Child(guide, "finger")) {
            f->SetActive(finger);
            f->transform()->SetPosition(FingerAt(button));
        }
        if (plat::GameObject* a = Child(guide, "arrow")) a->SetActive(false);
        if (plat::GameObject* b = Child(guide, "bg")) b->SetActive(bg);
    });
    if (made == nullptr) return;
    const plat::Ref<plat::GameObject> overlay(made);
    plat::Button* target = Pressable(button);
    if (target != nullptr) {
        UGUIExtension::LiftAbove(button, true, NewWithdrawGuide::kRaisedOrder);
        const plat::Ref<plat::GameObject> lifted(button);
        UGUIExtension::OnceOnClick(target, [overlay, lifted, then = std::move(then)] {
            if (plat::GameObject* b = lifted.Get()) UGUIExtension::LiftAbove(b, false, 0);
            if (plat::GameObject* o = overlay.Get()) plat::Destroy(o);
            if (then) then();
        });
        return;
    }
    plat::GameObject* back = Child(made, "bg");
    if (back == nullptr) back = made;
    back->SetActive(true);
    auto* tap = back->GetComponent<plat::Button>();
    if (tap == nullptr) tap = back->AddComponent<plat::Button>();
    UGUIExtension::OnceOnClick(tap, [overlay, then = std::move(then)] {
        if (plat::GameObject* o = overlay.Get()) plat::Destroy(o);
        if (then) then();
    });
}

} // namespace

bool NewWithdrawGuide::HasFinger(const plat::GameObject* button) {
    return button != nullptr && button->transform()->Find(kFingerName) != nullptr;
}

bool NewWithdrawGuide::CreateGuideFinger(plat::GameObject* button, float x, float y) {
    if (button == nullptr || HasFinger(button)) return false;
    plat::GameObject* finger = ResourceManager::instance().InstantiateGameObject(kFingerResId, button->transform());
    if (finger == nullptr) finger = plat::CreateUIObject(kFingerName); // no finger art: a bare marker
    finger->transform()->SetParent(button->transform(), false);
    finger->SetName(kFingerName);
    // The offset is in world units, as the guide's other placements are.
    const plat::Vector3 at = button->transform()->position();
    const plat::Vector3 d = WorldToOverlay({x, y, 0.0f}) - WorldToOverlay({});
    finger->transform()->SetPosition(plat::Vector3{at.x + d.x, at.y + d.y, at.z});
    if (auto* btn = button->GetComponent<plat::Button>()) {
        const plat::Ref<plat::GameObject> held(finger);
        auto once = std::make_shared<bool>(false);
        btn->onClick().AddListener([held, once] {
            if (*once) return;
            *once = true;
            if (plat::GameObject* f = held.Get()) plat::Destroy(f);
        });
    }
    return true;
}

void NewWithdrawGuide::CheckNewWithdrawGuide1(BasePanel* screen, plat::GameObject* button) {
    if (!CashServices().IsCashUser() || !AccountStepDue() || screen == nullptr) return;
    Overlay(screen->transform(), button, "", plat::Vector3{}, true, true, {});
}

void NewWithdrawGuide::CheckNewWithdrawGuide2(BasePanel* screen, plat::GameObject* button, int level,
                                              float multiplier, std::function<void()> then) {
    if (!AccountStepDue() || screen == nullptr) return;
    const std::string text = FormatTerm("If you reach Level {0} your balance will be doubled by {1} times",
                                        {std::to_string(level), DecimalText(multiplier)});
    Overlay(screen->transform(), button, text, plat::Vector3{0.0f, -2.0f, 0.0f}, true, true, std::move(then));
}

void NewWithdrawGuide::CheckNewWithdrawGuide2(BasePanel* screen, plat::GameObject* button, double amount,
                                              std::function<void()> then) {
    (void)amount; // the term is shown as it is
    if (!AccountStepDue() || screen == nullptr) return;
    Overlay(screen->transform(), button, plat::Localization::Translate("CashTodayGuideTips2"), plat::Vector3{}, true,
            true, std::move(then));
}

void NewWithdrawGuide::CheckNewWithdrawGuide3(BasePanel* screen, plat::GameObject* button) {
    if (!AccountStepDue() || screen == nullptr || button == nullptr) return;
    GuideTipsUIPort* tips = GuideTipsUISlot::Get();
    auto* btn = button->GetComponent<plat::Button>();
    if (tips == nullptr || btn == nullptr) return;
    plat::GameObject* arrow = nullptr;
    plat::GameObject* made = tips->CreateGuideUI(button->transform(), [&](plat::GameObject* guide) {
        if (plat::GameObject* t = Child(guide, "text")) t->SetActive(false);
        if (plat::GameObject* f = Child(guide, "finger")) f->SetActive(false);
        if (plat::GameObject* b = Child(guide, "bg")) b->SetActive(true);
        arrow = Child(guide, "arrow");
    });
    if (made == nullptr) return;
    if (arrow != nullptr) {
        // Beside the button, mirrored so that it points back at it.
        arrow->SetActive(true);
        arrow->transform()->SetParent(button->transform(), false);
        arrow->transform()->SetLocalPosition(kArrowOffset);
        arrow->transform()->SetLocalScale(plat::Vector3{-1.0f, 1.0f, 1.0f});
    }
    UGUIExtension::LiftAbove(button, true, kRaisedOrder);
    struct Held {
        plat::Ref<plat::GameObject> overlay, arrow, button;
    };
    auto held = std::make_shared<Held>(Held{made, arrow, button});
    // The button's own listener opens the way chooser; this one only takes the guide away again.
    UGUIExtension::OnceOnClick(btn, [held] {
        if (plat::GameObject* b = held->button.Get()) UGUIExtension::LiftAbove(b, false, 0);
        if (plat::GameObject* a = held->arrow.Get()) plat::Destroy(a);
        if (plat::GameObject* o = held->overlay.Get()) plat::Destroy(o);
    });
}

void NewWithdrawGuide::CheckNewWithdrawGuide4(plat::GameObject* button) {
    if (!DailyCash() || GetGuideFlag(WithdrawGuideFlag::NewWithdrawBackComplete)) return;
    SetGuideFlag(WithdrawGuideFlag::NewWithdrawBackComplete);
    CreateGuideFinger(button, 0.5f, -0.5f);
}

void NewWithdrawGuide::CheckNewWithdrawGuide5(plat::GameObject* button) {
    if (!DailyCash() || !GetGuideFlag(WithdrawGuideFlag::NewWithdrawGuideComplete) ||
        GetGuideFlag(WithdrawGuideFlag::NewWithdrawComplete))
        return;
    CreateGuideFinger(button, 0.0f, -0.5f);
}

void NewWithdrawGuide::CheckNewWithdrawGuideFirstRedPoint(plat::GameObject* button) {
    if (GetGuideFlag(WithdrawGuideFlag::NewWithdrawFirstRedComplete)) return;
    if (!WithdrawMgr::GetShowRedPoint()) return;
    SetGuideFlag(WithdrawGuideFlag::NewWithdrawFirstRedComplete);
    CreateGuideFinger(button, 0.6f, -0.6f);
}

} // namespace game
