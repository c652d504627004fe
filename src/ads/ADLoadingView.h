#pragma once
// ADLoadingView: the overlay with a seconds countdown that a unit puts in front of the game before it shows an
// ad of a controlled network (ThrottleConfig.showLoading > 0). It counts down on scaled game time, runs the
// unit's show step when it reaches 0, and removes itself 0.3 s later. Nothing keeps or cancels it. Main thread
// only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

#include <functional>

namespace Tarnwick {

class ADLoadingView final : public plat::Behaviour {
public:
    // The packaged resource of the overlay.
    static constexpr const char* kResourceName = "LoadingCanvas";

    // A new overlay in the current scene counting `duration` seconds, then `completeAction`.
    static void Show(int duration, std::function<void()> completeAction);
    // Sets the countdown and its completion (before the first frame).
    void Layout(int duration, std::function<void()> completeAction);
    // Registers the component type for templates (once).
    static void RegisterComponent();

    void Start() override;
    int duration() const { return m_duration; }

    plat::Ref<plat::Text> m_timeText;

private:
    plat::Routine CountDown();

    int m_duration = 0;
    std::function<void()> m_completeAction;
};

} // namespace Tarnwick
