#pragma once
// AnimationEventTrigger: the relay of an animated object's timeline events. The events named after the sound,
// vibration and analytics operations below run them with the event's text; every other event reaches the one
// `aniEvent` action as the event's text (screens bind it by name and assign the action; a new assignment
// replaces the old one). Main thread only.

#include "platform/engine/Behaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class AnimationEventTrigger final : public plat::Behaviour {
public:
    std::function<void(const std::string&)> aniEvent;
    std::vector<std::string> clips; // sound names for PlayRangeSound

    void OnAnimationEvent(const plat::AnimationEvent& event) override;

    // Hands `msg` to aniEvent when one is set.
    void AniMsgStr(const std::string& msg);
    // One clip: plays it; two or more: one of all but the last, uniformly; none: a warning.
    void PlayRangeSound();
    // Plays the sound through the game's audio.
    void PlaySound(const std::string& name);
    // One vibration of the device (counted in `vibrations`: there is no vibrator here).
    void PlayVibrate();
    // A queued analytics event with that name and no parameters.
    void GameTrack(const std::string& eventName);

    static inline int vibrations = 0;
};

} // namespace game
