#pragma once
// CloverBombLine: the component of the colour bomb's line effect. A line flies for 0.9 / `speed` seconds; the
// board sets the line's particle start speed and lifetime from it when it aims the line. Main thread.

#include "platform/engine/Behaviour.h"

namespace game {

class CloverBombLine final : public plat::Behaviour {
public:
    float speed = 1.0f;
};

} // namespace game
