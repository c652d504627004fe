#include "framework/fx/AnimationEventTrigger.h"

#include "platform/engine/AnimatorController.h"

namespace game {

void AnimationEventTrigger::OnAnimationEvent(const plat::AnimationEvent& event) {
    if (!aniEvent) return;
    // A copy: the action may replace itself (a panel that rebinds on its next show).
    auto action = aniEvent;
    action(event.stringParameter);
}

} // namespace game
