#pragma once
// CloverBombLine: the component of the colour bomb's line effect. A line flies for 0.9 / `speed` seconds; the
// board sets the line's particle start speed and lifetime from it when it aims the line. A plain component
// without hooks, so lending a line from its pool does not pass it through the engine's enable and disable steps.
// Main thread.

#include "platform/engine/Component.h"

namespace game {

class CloverBombLine final : public plat::Component {
public:
    float speed = 1.0f;
};

} // namespace game
