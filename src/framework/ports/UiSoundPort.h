#pragma once
// UiSoundPort: how framework components play a named sound (a button's click sound) through the game's audio
// manager, which lives above the framework. The audio manager installs it at start-up.

#include "framework/ports/PortSlot.h"

#include <string>

namespace game {

class UiSoundPort {
public:
    virtual ~UiSoundPort() = default;
    virtual void PlaySound(const std::string& soundName) = 0;
    // Stops the named sound when it plays; nothing otherwise.
    virtual void StopSound(const std::string& soundName) { (void)soundName; }
};

// Install point; with nothing installed the sounds are not played.
using UiSound = PortSlot<UiSoundPort>;

} // namespace game
