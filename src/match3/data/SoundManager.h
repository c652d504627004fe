#pragma once
// SoundManager: the level kit's sound player, one per process, kept across scenes. Its sound operations do
// nothing: the game's sound goes through the audio manager of the screens. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace game {

class SoundManager : public plat::Behaviour {
public:
    static inline plat::Ref<SoundManager> instance;

    // The first manager becomes `instance` and keeps its object across scenes; a later one removes itself (only
    // the component: it may sit on an object that carries other work, such as the boot object).
    void Awake() override;
    void OnDestroy() override;

    // Do nothing.
    void AddSounds(const std::vector<std::string>& names);
    void RemoveSounds(const std::vector<std::string>& names);
    void PlaySound(const std::string& name, bool loop);
};

// PlaySound: the kit's play-a-named-sound component; `Play` does nothing.
class PlaySound : public plat::Behaviour {
public:
    void Play(const std::string& name);
};

} // namespace game
