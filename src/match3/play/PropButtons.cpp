/*
 * Keeps what each prop button shows as a plain state and mirrors it into the button objects when
 * the screen has them. Amounts come from the game data; a refresh event, a used prop or new game
 * data recomputes the state, and Draw then pushes it to the view. Presses travel the other way,
 * from the button through OnPropBtnClick to an optional hook and then to the scene. The model
 * works the same without views, which come with CreateButtons and go with DestroyButtons.
 */
#include "match3/play/PropButtons.h"

#include "framework/EventNameDef.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/GameUtil.h"
#include "match3/play/PropGuide.h"
#include "match3/ports/GamePorts.h"
#include "match3/scene/GameScene.h"

#include "framework/ResourceManager.h"
#include "platform/engine/Camera.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"

namespace game {

// One handler is registered under each prop's own event name. The dispatcher is given `this`, so
// the destructor has to unregister the same names.
PropButtons::PropButtons() {
    for (int i = 0; i < kPropTypeCount; ++i) {
        m_buttons[static_cast<size_t>(i)].propType = static_cast<PropType>(i);
        EventDispatcher::instance().Register(EventNameDef::RefreshPropNum(PropTypeName(static_cast<PropType>(i))), this,
                                             &PropButtons::OnRefreshPropNum);
    }
    UpdateState();
}

void PropButtons::SetGameData(GameData* data) {
    m_data = data;
    UpdateState();
}

// Until SetGameData supplies a table the current game's data is used; the constructor's own
// UpdateState already depends on this.
GameData& PropButtons::Data() const {
    return m_data ? *m_data : GameContext::Current().data;
}

PropButtons::~PropButtons() {
    // The buttons' presses reach this model; they must not outlive it.
    DestroyButtons();
    for (int i = 0; i < kPropTypeCount; ++i)
        EventDispatcher::instance().Unregister(EventNameDef::RefreshPropNum(PropTypeName(static_cast<PropType>(i))),
                                               this, &PropButtons::OnRefreshPropNum);
}

// Redrawing all four buttons is what one prop's refresh needs too, and keeps a single handler.
void PropButtons::OnRefreshPropNum(const EventObjects&) {
    UpdateState();
}

void PropButtons::UpdateState() {
    for (int i = 0; i < kPropTypeCount; ++i) UpdateState(static_cast<PropType>(i));
}

// An introduced prop shows either the "more" sign or the amount: 0 gives the sign, 3 gives the
// circle with "3". One not yet introduced gets the "_02" icon and no badge, whatever its amount.
// `lifted` is left alone, so a refresh does not drop a raised button.
void PropButtons::UpdateState(PropType type) {
    PropButtonState& b = m_buttons[static_cast<size_t>(type)];
    const int amount = Data().GetPropAmount(type);
    const std::string icon = GameUtil::GetPropIcon(static_cast<int>(type));
    if (Introduced(type)) {
        b.icon = icon;
        b.freeGroup = false;
        b.moreGroup = amount == 0;
        b.amountGroup = amount > 0;
        b.amountText = std::to_string(amount);
    } else {
        b.icon = icon + "_02";
        b.freeGroup = b.moreGroup = b.amountGroup = false;
        b.amountText = "0";
    }
    Draw(type);
}

// The "Free" look lasts only until the next UpdateState for this prop, which computes the badges
// afresh.
void PropButtons::SetGuideState(PropType type) {
    PropButtonState& b = m_buttons[static_cast<size_t>(type)];
    b.icon = GameUtil::GetPropIcon(static_cast<int>(type));
    b.freeGroup = true;
    b.moreGroup = b.amountGroup = false;
    b.amountText = "0";
    Draw(type);
}

void PropButtons::SetLifted(PropType type, bool lifted) {
    m_buttons[static_cast<size_t>(type)].lifted = lifted;
    Draw(type);
}

void PropButtons::Draw(PropType type) {
    if (PropButton* view = Component(type)) view->Show(m_buttons[static_cast<size_t>(type)]);
}

// Harmless when there are no buttons, so CreateButtons and the destructor can both call it first.
void PropButtons::DestroyButtons() {
    for (auto& view : m_views) {
        if (auto* v = view.Get()) {
            // The object lives to the end of the frame; a press meanwhile must not reach this model.
            if (auto* b = v->button()) b->onClick().RemoveAllListeners();
            plat::Destroy(v->gameObject());
        }
        view = nullptr;
    }
}

// Replaces any earlier buttons. If the template fails midway it returns false and the buttons
// already made stay until the next DestroyButtons.
bool PropButtons::CreateButtons(plat::Transform* parent, GameScene& scene) {
    DestroyButtons();
    m_scene = &scene;
    for (int i = 0; i < kPropTypeCount; ++i) {
        const auto type = static_cast<PropType>(i);
        plat::GameObject* object = ResourceManager::instance().InstantiateGameObject(PropButton::kResId, parent);
        if (!object) {
            plat::Log::Error("PropButtons: the prop button template cannot be made");
            return false;
        }
        object->SetName("PropButton_" + std::string(PropTypeName(type)));
        auto* view = object->GetComponent<PropButton>();
        if (!view) view = object->AddComponent<PropButton>();
        view->Init(type, [this, type] {
            // The scene is held as a checked reference, so a press after the scene is destroyed
            // does nothing.
            if (auto* s = m_scene.Get()) OnPropBtnClick(type, *s);
        });
        // Stored before UpdateState, whose Draw needs the view to write the first state into it.
        m_views[static_cast<size_t>(i)] = view;
        UpdateState(type);
    }
    return true;
}

// The guideComplete hook decides when it is set; otherwise the flags port does, and with neither
// every prop counts as introduced.
bool PropButtons::Introduced(PropType type) const {
    if (guideComplete) return guideComplete(type);
    const PropGuideFlagsPort* flags = PropGuideFlags::Get();
    return !flags || flags->CheckPropGuideComplete(type);
}

// The hook hears every press, even one that is then held back from the scene because a prop guide
// is active or the prop is not introduced.
void PropButtons::OnPropBtnClick(PropType type, GameScene& scene, bool propGuideActive) {
    if (onBtn) {
        // The hook may clear itself (the guide's press step does); it runs from a copy.
        const auto hook = onBtn;
        hook(type);
    }
    if (propGuideActive || PropGuide::GameViewPropGuideActive() || !Introduced(type)) return;
    scene.OnPropButtonPressed(type);
}

int PropButtons::Count(PropType type) const {
    return Data().GetPropAmount(type);
}

// The guide is marked complete before the closing UpdateState, so where the flags port decides,
// the button is redrawn as introduced with its reduced amount. The hook runs from a copy, so it
// may clear or replace itself.
void PropButtons::UseProp(PropType type) {
    Data().AddPropAmount(type, -1, true);
    if (PropGuideFlagsPort* flags = PropGuideFlags::Get(); flags && !flags->CheckPropGuideComplete(type))
        flags->SetPropGuideComplete(type);
    if (usePropComplete) {
        const auto hook = usePropComplete;
        hook(type);
    }
    UpdateState(type);
}

void PropButtons::OpenGetPropPanel(PropType type) {
    if (openGetPropPanel) openGetPropPanel(type);
}

plat::Vector3 PropButtons::WorldPosition(PropType type) const {
    const PropButton* view = Component(type);
    const plat::Camera* camera = plat::Camera::main();
    if (view && camera) {
        // The button stands on the screen canvas (pixels); the board's objects live in the camera's units.
        const plat::Vector3 screen = view->ScreenPosition();
        // The depth of 10 reaches the plane z = 0 from a camera at z = -10, where LevelSession
        // puts its own; z is then set to 0 exactly. Without a view or camera the fallback below
        // spaces the props two units apart, at x = -3, -1, 1 and 3 for types 0 to 3.
        plat::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
        world.z = 0.0f;
        return world;
    }
    // Without the screen's buttons they stand in a row under the board.
    return {-3.0f + 2.0f * static_cast<float>(type), -6.0f, 0.0f};
}

} // namespace game
