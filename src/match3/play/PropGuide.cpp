#include "match3/play/PropGuide.h"

#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/VelmothManager.h"
#include "match3/panels/PropUnlockView.h"
#include "match3/play/PropButtons.h"
#include "match3/ports/GamePorts.h"
#include "match3/scene/GameScene.h"

#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace game {

// The guide under way: its prop, the scene and buttons it works on, the overlay on screen, and whether the guided
// use is awaited. Each game's context holds its own.
struct PropGuideRun {
    std::optional<PropType> prop;
    plat::Ref<GameScene> scene;
    PropButtons* buttons = nullptr;
    plat::Ref<plat::GameObject> guide;
    plat::Ref<plat::GameObject> arrow;
    bool active = false;
};

namespace {

using Running = PropGuideRun;

// The current game's guide, made on first use.
Running& State() {
    std::shared_ptr<PropGuideRun>& run = GameContext::Current().propGuide;
    if (!run) run = std::make_shared<PropGuideRun>();
    return *run;
}

// The current game's guide, or null when no game is current or it never started one.
Running* StateOrNull() {
    GameContext* game = GameContext::CurrentOrNull();
    return game ? game->propGuide.get() : nullptr;
}

int CurrentLevel() {
    return VelmothManager::instance ? VelmothManager::instance->lastSelectedLevel : 1;
}

bool GuideComplete(PropType type) {
    const PropGuideFlagsPort* flags = PropGuideFlags::Get();
    return !flags || flags->CheckPropGuideComplete(type);
}

plat::GameObject* Child(plat::GameObject* guide, const char* name) {
    plat::Transform* t = guide ? guide->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void Show(plat::GameObject* guide, const char* name, bool on) {
    if (auto* c = Child(guide, name)) c->SetActive(on);
}

void DestroyGuide(Running& r) {
    if (auto* arrow = r.arrow.Get()) plat::Destroy(arrow);
    if (auto* guide = r.guide.Get()) plat::Destroy(guide);
    r.arrow = nullptr;
    r.guide = nullptr;
}

void Step3(PropType type);

float ButtonWidth(const PropButton& button) {
    const auto* rect = dynamic_cast<const plat::RectTransform*>(button.transform());
    return rect ? rect->GetWorldRect().width : 1.0f;
}

// The player pressed the lifted button: one free prop, prop mode, and the finger on the board.
void Step2(PropType pressed) {
    Running& r = State();
    if (!r.prop || pressed != *r.prop || !r.buttons || !r.scene) return;
    const PropType type = *r.prop;
    GameContext::Current().data.AddPropAmount(type, 1, false);
    r.buttons->SetLifted(type, false);
    DestroyGuide(r);
    r.buttons->onBtn = nullptr;
    r.scene->OnPropButtonPressed(type);
    r.active = true;
    if (GuideTipsUIPort* ui = GuideTipsUISlot::Get()) {
        plat::Transform* parent = r.scene->transform();
        r.guide = ui->CreateGuideUI(parent, [](plat::GameObject* guide) {
            for (const char* hidden : {"text", "arrow", "bg"}) Show(guide, hidden, false);
            Show(guide, "finger", true);
            if (auto* finger = Child(guide, "finger")) finger->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        });
    }
    r.buttons->usePropComplete = [](PropType used) { Step3(used); };
}

// The guided prop was used (the button has taken the free prop and marked the guide complete).
void Step3(PropType used) {
    Running& r = State();
    if (!r.prop || used != *r.prop) return;
    const PropType type = *r.prop;
    r.active = false;
    DestroyGuide(r);
    if (r.buttons) r.buttons->usePropComplete = nullptr;
    GameContext::Current().data.AddPropAmount(
        type, GameContext::Current().data.gameConfiguration.GetInitialPropCount(type), true);
    EventDispatcher::instance().DispatchEvent(EventNameDef::RefreshPropNum(PropTypeName(type)));
    r = Running{};
}

} // namespace

std::optional<PropType> PropGuide::UnlockedProp(int level) {
    for (const auto& row : GameContext::Current().data.gameConfiguration.propUnlockLevel) {
        if (row.unlockLevel != level) continue;
        if (row.proType < 0 || row.proType >= kPropTypeCount) return std::nullopt;
        const auto type = static_cast<PropType>(row.proType);
        if (GuideComplete(type)) return std::nullopt;
        return type;
    }
    return std::nullopt;
}

bool PropGuide::CheckPropUnlock() {
    const auto type = UnlockedProp(CurrentLevel());
    if (!type) return false;
    return PropUnlockView::CreateView(*type) != nullptr;
}

bool PropGuide::CheckGameView(plat::Transform* screen, GameScene& scene, PropButtons& buttons) {
    const auto type = UnlockedProp(CurrentLevel());
    if (!type) return false;
    GuideTipsUIPort* ui = GuideTipsUISlot::Get();
    if (!ui) {
        plat::Log::Warning("PropGuide: no guide overlay; the prop guide is left for later");
        return false;
    }
    PropButton* button = buttons.Component(*type);
    if (!button) {
        // "Prop guide: no PropButton found for the prop"; the guide stops there.
        GameLogger::LogWarning("检查道具引导，没找到对应PropButton按钮");
        return false;
    }
    Reset();
    Running& r = State();
    r.prop = *type;
    r.scene = &scene;
    r.buttons = &buttons;
    // The arrow points at the button itself.
    const plat::Vector3 at = button->ScreenPosition();
    const float step = ButtonWidth(*button);
    buttons.SetLifted(*type, true);
    std::string tip = plat::Localization::Translate(kTipTerm);
    if (const size_t p = tip.find("{0}"); p != std::string::npos) tip.replace(p, 3, PropTypeName(*type));
    plat::GameObject* arrowObject = nullptr;
    r.guide = ui->CreateGuideUI(screen, [&tip, &arrowObject, at, step, button](plat::GameObject* guide) {
        if (auto* text = Child(guide, "text")) {
            text->SetActive(true);
            if (auto* t = text->GetComponent<plat::Text>()) t->SetText(tip);
        }
        Show(guide, "finger", false);
        Show(guide, "bg", true);
        if (auto* arrow = Child(guide, "arrow")) {
            arrowObject = arrow;
            // Mirrored, a step left of the button (a button's width on the screen canvas, whose units are
            // pixels), as the button's child so it follows the button.
            arrow->SetActive(true);
            if (button) arrow->transform()->SetParent(button->transform(), true);
            arrow->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
            arrow->transform()->SetPosition({at.x - step, at.y, at.z});
        }
    });
    if (!r.guide) {
        if (arrowObject) plat::Destroy(arrowObject);
        buttons.SetLifted(*type, false);
        r = Running{};
        return false;
    }
    r.arrow = arrowObject;
    buttons.SetGuideState(*type);
    buttons.onBtn = [](PropType pressed) { Step2(pressed); };
    return true;
}

bool PropGuide::GameViewPropGuideActive() {
    const Running* r = StateOrNull();
    return r && r->active;
}

void PropGuide::Reset() {
    Running* run = StateOrNull();
    if (!run) return;
    Running& r = *run;
    DestroyGuide(r);
    if (r.buttons) {
        if (r.prop) r.buttons->SetLifted(*r.prop, false);
        r.buttons->onBtn = nullptr;
        r.buttons->usePropComplete = nullptr;
    }
    r = Running{};
}

} // namespace game
