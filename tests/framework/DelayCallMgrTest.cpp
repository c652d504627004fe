// Delayed calls: tags that replace and cancel, frame-boundary timing, time scale, failures, the manager's life.

#include "framework/DelayCallMgr.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using game::DelayCallMgr;

namespace {

using Journal = std::vector<std::string>;

// Builds a callback that logs its label with the frame it runs on, such as "a@60"; the frame is
// read when the callback runs, not when Note is called. The journal is captured by reference, so
// the tests declare it before the engine and it outlives any pending call.
std::function<void()> Note(Journal& j, std::string what) {
    return [&j, what] { j.push_back(what + "@" + std::to_string(plat::Time::frameCount())); };
}

} // namespace

// A replaced call that was still alive would have added "a@180", which falls within the six
// seconds run here.
TEST(DelayCallMgr, ANewerCallUnderTheSameTagReplacesThePendingOneAndRestartsTheDelay) {
    Journal j;
    plat::Engine engine;
    DelayCallMgr::instance()->Call("t", 3.0f, Note(j, "a"));
    engine.RunFor(1.0);
    DelayCallMgr::instance()->Call("t", 3.0f, Note(j, "b"));
    engine.RunFor(5.0);
    EXPECT_EQ(j, (Journal{"b@240"})); // three seconds after the second call, at frame 60
}

TEST(DelayCallMgr, CallsRunOnTheFirstFrameTheirDelayHasElapsedAndNeverInsideCall) {
    struct Case {
        float delay;
        int frame;
    };
    // At 60 frames a second 0.1 seconds is 6 frames. Zero and negative delays still wait for the
    // first frame, so a caller can rely on its own code finishing before the callback starts.
    const Case cases[] = {{0.0f, 1}, {-2.0f, 1}, {0.1f, 6}, {1.0f, 60}, {2.0f, 120}};
    for (const auto& c : cases) {
        Journal j;
        // A new engine for each case starts the frame count again, so the expected frames count
        // from the call.
        plat::Engine engine;
        DelayCallMgr::instance()->Call(c.delay, Note(j, "x"));
        EXPECT_TRUE(j.empty()) << c.delay;
        engine.RunFor(3.0);
        EXPECT_EQ(j, (Journal{"x@" + std::to_string(c.frame)})) << c.delay;
    }
}

// Cancelling removes the table entry at once, but a call that simply runs leaves its entry behind.
// A tag found in the table therefore does not mean that a call is still pending.
TEST(DelayCallMgr, CancelStopsAPendingCallAndForgetsARunOne) {
    Journal j;
    plat::Engine engine;
    auto* mgr = DelayCallMgr::instance();
    mgr->Call("closeBtnShow", 2.0f, Note(j, "shown"));
    mgr->Call("buttonCloseHide", 3.0f, Note(j, "hidden"));
    mgr->Call(1.0f, Note(j, "untagged"));
    engine.RunFor(1.0);
    mgr->Cancel("closeBtnShow");
    mgr->Cancel("showfinger"); // never called: nothing happens
    EXPECT_EQ(mgr->table().count("closeBtnShow"), 0u);
    engine.RunFor(3.0);
    EXPECT_EQ(j, (Journal{"untagged@60", "hidden@180"}));
    EXPECT_EQ(mgr->table().count("buttonCloseHide"), 1u) << "an entry stays after its call ran";
    mgr->Cancel("buttonCloseHide");
    // Empty although an untagged call was made too, so that one leaves no entry behind.
    EXPECT_TRUE(mgr->table().empty());
    EXPECT_EQ(j.size(), 2u);
}

TEST(DelayCallMgr, ClearStopsTaggedAndUntaggedCalls) {
    Journal j;
    plat::Engine engine;
    auto* mgr = DelayCallMgr::instance();
    mgr->Call("a", 1.0f, Note(j, "a"));
    mgr->Call(1.0f, Note(j, "b"));
    mgr->Clear();
    engine.RunFor(2.0);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(mgr->table().empty());
    // The waiting coroutines themselves are stopped, not just their callbacks dropped.
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

// The delay counts scaled time while RunFor keeps stepping frames. At scale 2 a frame adds 2/60 of
// a second, so the one second delay needs 30 frames.
TEST(DelayCallMgr, ThePendingCallWaitsWhileTheTimeScaleIsZero) {
    Journal j;
    plat::Engine engine;
    DelayCallMgr::instance()->Call("t", 1.0f, Note(j, "a"));
    plat::Time::SetTimeScale(0.0f);
    engine.RunFor(10.0);
    EXPECT_TRUE(j.empty());
    plat::Time::SetTimeScale(2.0f);
    engine.RunFor(1.0);
    EXPECT_EQ(j, (Journal{"a@630"})); // 600 frozen frames, then 30 frames at double speed
}

// The argument is given when the call is made and handed to the callback when the delay ends. With
// a null callback no table entry is made.
TEST(DelayCallMgr, TheTypedFormHandsItsArgumentOver) {
    plat::Engine engine;
    std::string got;
    DelayCallMgr::instance()->Call<std::string>(
        "typed", 0.5f, [&got](std::string s) { got = s; }, std::string("PASS_LEVEL"));
    DelayCallMgr::instance()->Call<int>("nothing", 0.5f, std::function<void(int)>{}, 1);
    EXPECT_FALSE(DelayCallMgr::instance()->table().contains("nothing")) << "a null callback does nothing";
    engine.RunFor(1.0);
    EXPECT_EQ(got, "PASS_LEVEL");
}

// The throwing call and "next" fall due on the same frame, 60, so this shows that the error stops
// neither the rest of that frame nor later calls.
TEST(DelayCallMgr, AThrowingCallbackEndsOnlyItsOwnCall) {
    Journal j;
    plat::Engine engine;
    testing_support::LogCapture log;
    auto* mgr = DelayCallMgr::instance();
    mgr->Call(1.0f, [] { throw std::runtime_error("reminder failed"); });
    mgr->Call(1.0f, Note(j, "next"));
    mgr->Call(2.0f, Note(j, "later"));
    engine.RunFor(3.0);
    EXPECT_TRUE(log.Contains("reminder failed"));
    EXPECT_EQ(j, (Journal{"next@60", "later@120"}));
}

// While the callback runs, its tag may still have an entry, and calling again under that tag must
// replace it without ending the new wait. Each wait starts from the frame of the callback, giving
// steps of 60.
TEST(DelayCallMgr, ACallbackCanReArmItsOwnTag) {
    Journal j;
    plat::Engine engine;
    auto* mgr = DelayCallMgr::instance();
    int left = 3;
    std::function<void()> again = [&] {
        j.push_back("icon@" + std::to_string(plat::Time::frameCount()));
        if (--left > 0) mgr->Call("AdPopCreate", 1.0f, again);
    };
    mgr->Call("AdPopCreate", 1.0f, again);
    // Five seconds is 300 frames, enough for an unwanted fourth run at frame 240 to show up.
    engine.RunFor(5.0);
    EXPECT_EQ(j, (Journal{"icon@60", "icon@120", "icon@180"}));
}

// The instance is created on demand, so a pointer to it must not be kept across the destruction of
// its object or an engine reset. Both calls use the same tag and delay: a surviving first call
// would add "lost@60" to the journal.
TEST(DelayCallMgr, TheManagerComesBackAfterItsObjectIsDestroyedAndItsCallsDieWithIt) {
    Journal j;
    plat::Engine engine;
    auto* first = DelayCallMgr::instance();
    EXPECT_EQ(first->gameObject()->name(), "DelayCallMgr");
    EXPECT_EQ(DelayCallMgr::instance(), first);
    first->Call("t", 1.0f, Note(j, "lost"));
    plat::Destroy(first->gameObject());
    auto* second = DelayCallMgr::instance();
    EXPECT_NE(second, first);
    second->Call("t", 1.0f, Note(j, "kept"));
    engine.RunFor(2.0);
    EXPECT_EQ(j, (Journal{"kept@60"}));
    plat::Engine::Reset();
    EXPECT_NE(DelayCallMgr::instance(), nullptr) << "a fresh manager after a reset";
}
