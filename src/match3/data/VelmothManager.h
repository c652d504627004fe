#pragma once
// VelmothManager: the persistent level manager, kept across scenes. It holds the level being played and shown
// (`lastSelectedLevel`) and whether the last won level moved the counter on. The first manager made becomes
// `instance`; a second one destroys its own object. Main thread only.

#include "match3/core/GameConfiguration.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace game {

class VelmothManager : public plat::Behaviour {
public:
    static inline plat::Ref<VelmothManager> instance;

    GameConfiguration gameConfig;
    int lastSelectedLevel = 1;
    bool unlockedNextLevel = false;

    // Becomes the one manager (kept across scenes), takes the game configuration, builds the level table and
    // writes the sound, music and notification switches where they are absent.
    void Awake() override;
    void OnDestroy() override;
};

} // namespace game
