// The terminal front end's pacing: frames follow at the engine's rate while the screen changes, a key comes or
// work is due; once the screen has rested, the loop waits for the player until the next thing due, and never
// longer than its bound.

#include "app/terminal/TerminalPacing.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

TEST(FramePacing, WaitsOnlyAtRestAndUntilTheNextThingDue) {
    plat::Engine::Reset();
    struct Case {
        const char* what;
        bool changed, input, busy;
        double restedFor; // seconds since the last change
        double scaledIn, timeScale, realtimeIn;
        double wait;
    };
    constexpr double kMost = FramePacing::kLongestWait;
    const Case cases[] = {
        {"the screen changed", true, false, false, 1.0, kNone, 1.0, kNone, 0.0},
        {"a key came", false, true, false, 1.0, kNone, 1.0, kNone, 0.0},
        {"work handed to the main thread", false, false, true, 1.0, kNone, 1.0, kNone, 0.0},
        {"the screen has not rested yet", false, false, false, FramePacing::kRest / 2, kNone, 1.0, kNone, 0.0},
        {"nothing due: the bound", false, false, false, 1.0, kNone, 1.0, kNone, kMost},
        {"a routine wake in game time", false, false, false, 1.0, 0.05, 1.0, kNone, 0.05},
        {"game time at half speed", false, false, false, 1.0, 0.03, 0.5, kNone, 0.06},
        {"game time stopped", false, false, false, 1.0, 0.03, 0.0, kNone, kMost},
        {"a real-time wake", false, false, false, 1.0, kNone, 1.0, 0.04, 0.04},
        {"due within a frame: no wait", false, false, false, 1.0, 0.01, 1.0, kNone, 0.0},
        {"due long after: the bound", false, false, false, 1.0, 30.0, 1.0, 60.0, kMost},
    };
    for (const Case& c : cases) {
        FramePacing pacing;
        const double now = 100.0;
        FramePacing::Due due{kNone, kNone, 50.0, 1.0, now - c.restedFor, false};
        ASSERT_EQ(pacing.Wait(true, false, due), 0.0) << c.what; // the last change
        due.realtimeNow = now;
        due.busy = c.busy;
        due.timeScale = c.timeScale;
        due.scaled = due.time + c.scaledIn;
        due.realtime = now + c.realtimeIn;
        EXPECT_NEAR(pacing.Wait(c.changed, c.input, due), c.wait, 1e-9) << c.what;
    }
}

plat::Routine WaitAWhile(double seconds, bool& done) {
    co_await plat::WaitForSeconds(static_cast<float>(seconds));
    done = true;
}

// Read from the engine: a routine's wake bounds the wait, so the frame that runs it comes on time.
TEST(FramePacing, ARoutinesWakeFromTheEngineBoundsTheWait) {
    plat::Engine::Reset();
    plat::Engine& engine = plat::Engine::Current();
    bool done = false;
    engine.scheduler().Start(WaitAWhile(0.3, done), nullptr);
    FramePacing pacing;
    EXPECT_EQ(pacing.Wait(true, false), 0.0);
    engine.RunFor(0.2);
    const double wait = pacing.Wait(false, false);
    EXPECT_GT(wait, 0.0);
    EXPECT_LE(wait, 0.3 - plat::Time::time() + 1e-6);
    EXPECT_LE(wait, FramePacing::kLongestWait);
    EXPECT_FALSE(done);
    plat::Engine::Reset();
}

} // namespace
} // namespace game
