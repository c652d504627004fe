/*
 * Works out how long the loop may sleep: the three-argument Wait() decides from plain numbers, and
 * the two-argument one collects those numbers from the engine, the queues and the simulated ad.
 * The object remembers one thing between frames, the time of the last change.
 */
#include "app/terminal/TerminalPacing.h"

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"
#include "platform/engine/TweenManager.h"
#include "platform/vendor/AdNetworkSim.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

double FramePacing::Wait(bool changed, bool input, const Due& due) {
    // The negative start value makes the first call count as a change.
    if (changed || input || m_changedAt < 0.0) m_changedAt = due.realtimeNow;
    if (due.busy || due.realtimeNow - m_changedAt < kRest) return 0.0;
    double wait = kLongestWait;
    // Game time stands still at a time scale of 0: its wakes are not due then.
    if (due.timeScale > 0.0 && std::isfinite(due.scaled)) wait = std::min(wait, (due.scaled - due.time) / due.timeScale);
    if (std::isfinite(due.realtime)) wait = std::min(wait, due.realtime - due.realtimeNow);
    // Less than a frame away: the next frame comes at the engine's rate anyway.
    const double frame = 1.0 / std::max(plat::Engine::Current().options().targetFrameRate, 1.0);
    // A wake already past gives a negative wait, which also ends as 0.
    return wait < frame ? 0.0 : wait;
}

double FramePacing::Wait(bool changed, bool input) {
    plat::Engine& engine = plat::Engine::Current();
    double tweenScaled = std::numeric_limits<double>::infinity();
    double tweenUnscaled = std::numeric_limits<double>::infinity();
    engine.tweens().NextDue(tweenScaled, tweenUnscaled);
    const double scale = plat::Time::timeScale();
    Due due{};
    due.time = plat::Time::time();
    due.timeScale = scale;
    due.realtimeNow = plat::Time::realtimeSinceStartup();
    due.scaled = std::min(engine.scheduler().NextScaledWake(), tweenScaled);
    due.realtime = engine.scheduler().NextRealtimeWake();
    if (const auto ad = plat::AdNetworkSim::Showing()) {
        const double left = ad->closesAt - due.realtimeNow;
        // With 3.4 s left the display shows 4 and changes at closesAt - 3, which is 0.4 s away.
        if (left > 0.0) due.realtime = std::min(due.realtime, ad->closesAt - (std::ceil(left) - 1.0));
    }
    // An unscaled tween's moment, in real time from now.
    if (std::isfinite(tweenUnscaled))
        due.realtime = std::min(due.realtime, due.realtimeNow + (tweenUnscaled - plat::Time::unscaledTime()));
    due.busy = plat::MainThreadQueue::Pending() > 0 || plat::ExternalWork::Pending() > 0;
    return Wait(changed, input, due);
}

} // namespace game
