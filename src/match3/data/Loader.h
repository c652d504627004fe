#pragma once
// Loader: a scene component that makes the level manager from its template when none exists yet, so any scene can
// be the first one a run opens.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class Loader : public plat::Behaviour {
public:
    // The template of the level manager (an object carrying a `VelmothManager`).
    plat::Ref<plat::GameObject> gameManager;

    void Awake() override;
};

} // namespace game
