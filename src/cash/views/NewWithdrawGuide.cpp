#include "cash/views/NewWithdrawGuide.h"

#include "cash/WithdrawMgr.h"
#include "cash/ports/GuideFlagsPort.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "cash/views/CashViewUtil.h"
#include "framework/BasePanel.h"
#include "framework/ResourceManager.h"
#include "framework/util/StringUtils.h"
#include "match3/data/GameData.h"
#include "match3/ports/GamePorts.h"

#include "platform/sys/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <memory>

namespace game {

namespace {

bool DailyCash() {
    return GameData::withdrawConfig.newWithdrawSwitch != 0;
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

// An overlay under `parent` whose text, finger and background follow the arguments; a tap on `button` removes it
// (once) and then runs `then`.
void Overlay(plat::Transform* parent, plat::GameObject* button, const std::string& text, plat::Vector3 textAt,
             bool finger, bool bg, std::function<void()> then) {
    GuideTipsUIPort* tips = GuideTipsUISlot::Get();
    if (tips == nullptr || parent == nullptr || button == nullptr) return;
    plat::GameObject* made = tips->CreateGuideUI(parent, [&](plat::GameObject* guide) {
        if (plat::GameObject* t = Child(guide, "text")) {
            t->SetActive(!text.empty());
            if (auto* label = t->GetComponent<plat::Text>()) label->SetText(text);
            t->transform()->SetPosition(textAt);
        }
        if (plat::GameObject* f = Child(guide, "finger")) {
            f->SetActive(finger);
            f->transform()->SetPosition(button->transform()->position());
        }
        if (plat::GameObject* b = Child(guide, "bg")) b->SetActive(bg);
    });
    if (made == nullptr) return;
    auto* btn = button->GetComponent<plat::Button>();
    if (btn == nullptr) return;
    auto done = std::make_shared<bool>(false);
    const plat::Ref<plat::GameObject> overlay(made);
    btn->onClick().AddListener([overlay, done, then = std::move(then)] {
        if (*done) return;
        *done = true;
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
    const plat::Vector3 at = button->transform()->position();
    finger->transform()->SetPosition(plat::Vector3{at.x + x, at.y + y, at.z});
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
    Overlay(button->transform(), button, "", plat::Vector3{}, false, true, {});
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
