#pragma once
// AnimationEventTrigger: the relay of an animated object's timeline events. Every animation event of the object
// reaches its one `aniEvent` action as the event's text; screens bind it by name and assign the action (a new
// assignment replaces the old one). Main thread only.

#include "platform/engine/Behaviour.h"

#include <functional>
#include <string>

namespace game {

class AnimationEventTrigger final : public plat::Behaviour {
public:
    std::function<void(const std::string&)> aniEvent;

    void OnAnimationEvent(const plat::AnimationEvent& event) override;
};

} // namespace game
