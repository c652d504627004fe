#pragma once
// LoadingPanel: the start-up panel, above every other panel (sorting order 20000), with one of six localised
// tips that its animation's "change" events rotate through. It comes from the packaged template
// "LoadingVertical" under the scene object "Canvas" and is not a panel of the panel manager. The main view's
// first showing finishes it. Main thread only.

#include "framework/PrefabBinder.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

#include <array>
#include <functional>
#include <string>

namespace game {

class LoadingPanel final : public plat::Behaviour {
public:
    static constexpr const char* kTemplate = "LoadingVertical";
    static constexpr int kSortingOrder = 20000;
    static constexpr std::array<const char*, 6> str_info = {
        "Initializing the game", "Connecting game service", "Loading game resources",
        "Initializing resources", "Generating game scene",  "Ready to enter the game"};

    // Loads and places the panel; `cb` runs on its first frame. Null when the template is missing (logged).
    static LoadingPanel* Create(std::function<void()> cb);
    // Finishes the live panel, if there is one.
    static void LoadingProgressFinish();
    // No effect.
    static void UpdateLoadingProgress(float) {}
    void UpdateProgress(float) {}
    // The live panel, or null once its object is gone.
    static LoadingPanel* panel() { return s_panel.Get(); }
    static void Reset() { s_panel = {}; }

    // "app_open_suc" at once, then the panel's object goes.
    void Finish();
    // The tip shown now (tests, the front ends).
    std::string CurrentTip() const;
    int index = 0;

    void Awake() override;
    void Start() override;

private:
    void OnAniEvent(const std::string& evt);
    void Show(int tip);

    static inline plat::Ref<LoadingPanel> s_panel;
    std::function<void()> m_cb;
    plat::Ref<plat::Text> text;
    plat::Ref<plat::GameObject> progress;
};

} // namespace game
