#pragma once
// SetFps: a scene component that asks the engine for `fps` frames per second when it starts.

#include "platform/engine/Behaviour.h"

namespace game {

class SetFps : public plat::Behaviour {
public:
    int fps = 60;

    void Start() override;
};

} // namespace game
