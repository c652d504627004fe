#pragma once
// AdTimer: one-shot timers of the ad layer on the engine's real-time clock (virtual when headless, so tests step
// through a 64-second retry in one call). The timer belongs to the current engine and dies with it.

#include <functional>

namespace Tarnwick {

class AdTimer {
public:
    // Runs `action` on the main thread on the first frame at or after `seconds` of real time from now.
    static void After(double seconds, std::function<void()> action);
};

} // namespace Tarnwick
