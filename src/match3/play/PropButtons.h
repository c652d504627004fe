#pragma once
// PropButtons: the four prop buttons of the level screen over the prop inventory. Each button shows the normal
// icon with its stock once its prop is introduced (the "more" sign at 0, the amount circle above 0), or the lock
// icon and "0" before. A press of a button whose prop is not introduced does nothing; a press with an empty stock
// opens the get-prop panel through `openGetPropPanel`. On the level screen each button is a `PropButton` made
// from its template; the model then draws into it and takes its presses. Main thread.

#include "framework/EventDispatcher.h"
#include "match3/play/PropButton.h"
#include "match3/scene/ScenePorts.h"

#include "platform/engine/Ref.h"

#include <array>
#include <functional>
#include <string>

namespace game {

class GameData;
class GameScene;

class PropButtons final : public PropButtonsPort {
public:
    // Whether a prop's guide is complete (introduced); when not set, the guide flags' answer (every prop when
    // none are installed).
    std::function<bool(PropType)> guideComplete;
    // The get-prop panel for a prop the player has none of.
    std::function<void(PropType)> openGetPropPanel;
    // Runs first on every press (the prop guide's hook).
    std::function<void(PropType)> onBtn;
    // Runs after a use (the prop guide's hook).
    std::function<void(PropType)> usePropComplete;

    // Registers for "REFRESH_PROPNUM" + each prop's name; unregisters when destroyed.
    PropButtons();
    ~PropButtons() override;
    PropButtons(const PropButtons&) = delete;
    PropButtons& operator=(const PropButtons&) = delete;
    // The inventory counted and spent: `data`'s (not owned; outlives the buttons), the current game's when null.
    // Draws every button again.
    void SetGameData(GameData* data);
    // Every button drawn again from the inventory (also the answer to "REFRESH_PROPNUM" + the prop's name).
    void UpdateState();
    void UpdateState(PropType type);
    // The guided state: normal icon, "Free" shown, the rest hidden, "0".
    void SetGuideState(PropType type);
    // Lifts the button above the screen for the prop guide, or puts it back.
    void SetLifted(PropType type, bool lifted);
    // The four buttons as components of the level screen: copies of their template (resource 44) under `parent`
    // in the order Shovel, Rake, LawnMower, Basket, whose presses reach `scene`. False, after a logged error,
    // when the template cannot be made (the model then works without them).
    bool CreateButtons(plat::Transform* parent, GameScene& scene);
    // Destroys the button objects (a closed level); the model stays.
    void DestroyButtons();
    // The button component of a prop (null before CreateButtons or once it is gone).
    PropButton* Component(PropType type) const { return m_views[static_cast<size_t>(type)].Get(); }
    // A press: the hook, then the scene's prop mode when the prop is introduced. `propGuideActive` (or the prop
    // guide's own flag, also when the hook raised it) stops it.
    void OnPropBtnClick(PropType type, GameScene& scene, bool propGuideActive = false);

    const PropButtonState& Button(PropType type) const { return m_buttons[static_cast<size_t>(type)]; }
    // Whether the prop's guide has introduced it (a press before that does nothing).
    bool Introduced(PropType type) const;

    // The scene's port.
    int Count(PropType type) const override;
    void UseProp(PropType type) override;
    void OpenGetPropPanel(PropType type) override;
    // The button's centre on the board's camera (z 0); a row under the board while there are no buttons.
    plat::Vector3 WorldPosition(PropType type) const override;

private:
    GameData& Data() const;
    void OnRefreshPropNum(const EventObjects& objs);
    void Draw(PropType type);
    std::array<PropButtonState, kPropTypeCount> m_buttons;
    std::array<plat::Ref<PropButton>, kPropTypeCount> m_views;
    plat::Ref<GameScene> m_scene;
    GameData* m_data = nullptr;
};

} // namespace game
