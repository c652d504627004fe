#pragma once
// Components that send analytics events authored on screen templates instead of written in code: a view's life
// (ViewTrack), a button's clicks (ButtonObjectExtension, which also plays the button's sound) and a toggle's
// switches (ToggleObjectExtension). Events go out queued through GameTrackUtil. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Button.h"

#include <string>

namespace game {

// Each pair is an event name and its parameters as a JSON object text (may be empty); an empty name sends nothing.
class ViewTrack final : public plat::Behaviour {
public:
    std::string startTrack, startTrackValue;
    std::string onEnableTrack, onEnableTrackValue;
    std::string onDisable, onDisableValue;
    std::string onDestroyTrack, onDestroyTrackValue;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class ButtonObjectExtension final : public plat::Behaviour {
public:
    std::string btnAudioName;
    std::string ClickTrack;
    std::string ClickTrackValue;
    plat::Ref<plat::Button> btn;

    // Takes the button on its object and listens to its clicks.
    void Start() override;
    // The click event (when ClickTrack is set), then the sound (when btnAudioName is set).
    void OnClick();
};

class ToggleObjectExtension final : public plat::Behaviour {
public:
    std::string toggleTrack;
    bool init = false;

    // Bound to the toggle's value notices; the first (the toggle's initial value) only sets init, later ones
    // send toggleTrack with "switch" = "on" or "off".
    void GameTrack(bool on);
    // Hands the toggle's initial value to GameTrack, then listens to its changes.
    void Start() override;
};

} // namespace game
