/*
 * Runs a callback once after a real-time delay, as a routine on the current engine's scheduler.
 */
#include "ads/AdTimer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineScheduler.h"

namespace Tarnwick {

namespace {

// Taken by value so that the coroutine frame owns the callback across the wait.
plat::Routine Wait(double seconds, std::function<void()> action) {
    co_await plat::WaitForSecondsRealtime(static_cast<float>(seconds));
    if (action) action();
}

} // namespace

void AdTimer::After(double seconds, std::function<void()> action) {
    plat::Engine::Current().scheduler().Start(Wait(seconds, std::move(action)), nullptr);
}

} // namespace Tarnwick
