/*
 * Hands `fps` to the engine once, when the component starts.
 */
#include "match3/data/SetFps.h"

#include "platform/engine/Application.h"

namespace game {

void SetFps::Start() {
    plat::Application::SetTargetFrameRate(fps);
}

} // namespace game
