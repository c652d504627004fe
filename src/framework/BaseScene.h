#pragma once
// BaseScene: the base of the level scene. It keeps a stack of popups that the scene opens over the board, each
// on a darkening panel of its own that shares the panel manager's sorting counter, and a counter of game panels
// that other parts report as open over the level. While either is non-zero the board ignores taps.
// Main thread only.

#include "framework/Popup.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

class BaseScene : public plat::Behaviour {
public:
    // Alpha of a darkening panel once faded in, and the fade's length in seconds.
    static constexpr float kPanelAlpha = 0.859375f;
    static constexpr float kFadeTime = 0.2f;

    // The canvas popups are placed under.
    plat::Ref<plat::Canvas> canvas;
    // Game panels open over the level (raised and lowered by the in-level screen).
    int32_t currentPopupCount = 0;
    // Open popups and their darkening panels, last opened last; kept in step.
    std::vector<plat::Ref<plat::GameObject>> currentPopups;
    std::vector<plat::Ref<plat::GameObject>> currentPanels;

    using OnOpened = std::function<void(Popup*)>;
    // Opens the packaged template at `path` (loaded over the next frames) on a new darkening panel. The flag has
    // no effect: a panel is always made. A template that cannot be loaded is reported and nothing is opened.
    void OpenPopup(const std::string& path, OnOpened onOpened = {}, bool darkenBackground = true);
    // The same for resource `resId`, instantiated at once; the panel follows a frame later.
    void OpenPopup(int resId, OnOpened onOpened = {}, bool darkenBackground = true);
    // Takes the top popup off the stack and fades its panel out; when the fade ends the panel goes (a popup
    // still playing its closing animation is moved out of it first) and the counter steps back. No popup: nothing.
    void ClosePopup();
    // Closes the top popup through its own Close, when one is open.
    void CloseCurrentPopup();
    // Waits `seconds` of game time, then runs `action` when given.
    plat::Routine Delay(float seconds, std::function<void()> action);

    // True while a popup of the stack or a reported game panel is open (the board then ignores taps).
    bool HasOpenPopup() const { return currentPopupCount != 0 || !currentPopups.empty(); }

private:
    plat::Routine OpenFromPath(std::string path, OnOpened onOpened);
    plat::Routine OpenFromInstance(plat::Ref<plat::GameObject> instance, OnOpened onOpened);
    // Makes and pushes the darkening panel, ordered and fading in.
    plat::GameObject* MakePanel();
    void Place(plat::GameObject* popupObject, plat::GameObject* panel, const OnOpened& onOpened);
    plat::Routine Fade(plat::Ref<plat::Image> image, float target, float duration, std::function<void()> done);
};

} // namespace game
