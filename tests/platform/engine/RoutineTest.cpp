// Routines: when each wait wakes, the order of routines due together, nesting, stopping and failures.

#include "EngineTestSupport.h"

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

using engine_test::Journal;

namespace {

// A behaviour to start routines on; the tests write the routines as lambdas over it.
class Host : public plat::Behaviour {};

// Call this after the test's engine is made. The object belongs to the engine current at that
// moment and goes with it.
Host* MakeHost(const char* name = "host") {
    return plat::GameObject::Create(name)->AddComponent<Host>();
}

// Records the frame on which each wait ended.
plat::Routine WaitThenNote(std::function<plat::Routine()> wait, int* frame) {
    // The function is taken by value, so its copy lives in the routine's frame for the whole wait.
    // The frame number is written after the wait, which lets a caller read an untouched -1 as "did
    // not wake".
    co_await wait();
    *frame = plat::Time::frameCount();
}

// Wrapping each kind of wait in a routine gives them one type, so a table can hold them side by
// side.
plat::Routine Seconds(float s) {
    co_await plat::WaitForSeconds(s);
}
plat::Routine Realtime(float s) {
    co_await plat::WaitForSecondsRealtime(s);
}
plat::Routine Frames(int n) {
    for (int i = 0; i < n; ++i) co_await plat::NextFrame();
}

// Counts the lives of a routine's local: made, and gone however its routine ended.
struct Life {
    int* alive;
    explicit Life(int* a) : alive(a) { ++*alive; }
    // A copy would lower the count without having raised it, so copying is ruled out.
    Life(const Life&) = delete;
    ~Life() { --*alive; }
};

// A routine of `Size` bytes of locals, filled from `seed`, that waits `frames` frames and then writes the sum
// of what it finds in them to `out` (the sum it wrote them with, unless something else wrote there meanwhile).
template <size_t Size> plat::Routine Filler(int seed, int frames, int* alive, long* out) {
    Life life(alive);
    // The array is used on both sides of the waits, so it has to be kept in the routine's frame.
    // With four-byte ints, a Size of 256 gives 64 values and 1024 gives 256.
    std::array<int, Size / sizeof(int)> locals;
    long written = 0;
    for (size_t i = 0; i < locals.size(); ++i) {
        locals[i] = seed + static_cast<int>(i);
        written += locals[i];
    }
    for (int f = 0; f < frames; ++f) co_await plat::NextFrame();
    long found = 0;
    for (int v : locals) found += v;
    *out = found - written;
}

} // namespace

// At 60 frames per second a wait of T wakes on the first frame at or after T, and never in the frame it began.
TEST(Routines, TimedWaitsWakeOnTheFirstFrameAtOrAfterTheirTime) {
    struct Case {
        const char* what;
        std::function<plat::Routine()> wait;
        int expectedFrame;
    };
    // As a float, 1/60 comes out slightly above the exact value, so the "one frame" case also
    // checks that rounding does not push the wake to frame 2. One ten-thousandth of a second more
    // is a real excess and does. A wait of 0 or less still costs one frame.
    const Case cases[] = {
        {"0 s", [] { return Seconds(0.0f); }, 1},
        {"negative", [] { return Seconds(-1.0f); }, 1},
        {"one frame", [] { return Seconds(1.0f / 60.0f); }, 1},
        {"a hair over one frame", [] { return Seconds(1.0f / 60.0f + 1e-4f); }, 2},
        {"1 s", [] { return Seconds(1.0f); }, 60},
        {"3 s", [] { return Seconds(3.0f); }, 180},
        {"0.35 s", [] { return Seconds(0.35f); }, 21},
        {"real 2 s", [] { return Realtime(2.0f); }, 120},
        {"next frame", [] { return Frames(1); }, 1},
        {"three frames", [] { return Frames(3); }, 3},
    };
    for (const auto& c : cases) {
        plat::Engine engine;
        // With fast-forward off each frame is stepped, so the table tests the waits themselves and
        // not the skipping.
        engine.SetFastForward(false);
        int woke = -1;
        MakeHost()->StartCoroutine(WaitThenNote(c.wait, &woke));
        EXPECT_EQ(woke, -1) << c.what << ": never inside StartCoroutine";
        // 400 frames go well past the longest case, 180, so a late wake shows as a wrong number
        // and not as -1.
        engine.RunFrames(400);
        EXPECT_EQ(woke, c.expectedFrame) << c.what;
    }
}

TEST(Routines, TimeScaleZeroFreezesScaledWaitsButNotRealtimeOnes) {
    plat::Engine engine;
    int scaled = -1;
    int real = -1;
    auto* host = MakeHost();
    host->StartCoroutine(WaitThenNote([] { return Seconds(1.0f); }, &scaled));
    host->StartCoroutine(WaitThenNote([] { return Realtime(1.0f); }, &real));
    plat::Time::SetTimeScale(0.0f);
    // Five seconds are 300 frames. The real wait ends on frame 60, while the scaled one has used
    // up none of its second; it needs 60 more frames once the scale is back at 1, hence 360.
    engine.RunFor(5.0);
    EXPECT_EQ(scaled, -1);
    EXPECT_EQ(real, 60);
    plat::Time::SetTimeScale(1.0f);
    engine.RunFor(1.0);
    EXPECT_EQ(scaled, 300 + 60);
}

TEST(Routines, RoutinesDueInOneFrameRunInTheOrderTheyWereStarted) {
    Journal j;
    plat::Engine engine;
    auto* host = MakeHost();
    // A lambda's captures stay in the lambda object and are not copied into the routine's frame.
    // It therefore has to be a named local that lives until its routines are done, not a
    // temporary.
    auto note = [&j](const char* name, float first, float second) -> plat::Routine {
        co_await plat::WaitForSeconds(first);
        j.push_back(std::string(name) + "@" + std::to_string(plat::Time::frameCount()));
        co_await plat::WaitForSeconds(second);
        j.push_back(std::string(name) + "@" + std::to_string(plat::Time::frameCount()));
    };
    // All three are due on frame 60 and then on frame 120, whatever their waits were.
    host->StartCoroutine(note("a", 1.0f, 1.0f));
    // This one wakes at frame 30 and begins its second wait before "a" and "c" begin theirs at 60.
    // It still runs between them on frame 120, because the order follows the start of the routine
    // and not of the wait.
    host->StartCoroutine(note("b", 0.5f, 1.5f));
    host->StartCoroutine(note("c", 1.0f, 1.0f));
    // The first run stops one frame short of b's wake, so the split between the two runs must not
    // shift it.
    engine.RunFrames(29);
    engine.RunFrames(200);
    EXPECT_EQ(j, (Journal{"b@30", "a@60", "c@60", "a@120", "b@120", "c@120"}));
}

TEST(Routines, ANestedRoutineRunsInlineAndHandsBackItsFailure) {
    Journal j;
    plat::Engine engine;
    testing_support::LogCapture log;
    auto* host = MakeHost();
    auto child = [&j](bool fail) -> plat::Routine {
        j.push_back("child start");
        co_await plat::NextFrame();
        if (fail) throw std::runtime_error("child failed");
        j.push_back("child end");
    };
    // The child lambda is captured by value, so the parent lambda carries its own copy.
    auto parent = [&j, child](bool fail) -> plat::Routine {
        j.push_back("parent start");
        try {
            co_await child(fail);
            j.push_back("parent after child@" + std::to_string(plat::Time::frameCount()));
        } catch (const std::runtime_error& e) {
            j.push_back(std::string("parent caught ") + e.what());
        }
    };
    host->StartCoroutine(parent(false));
    host->StartCoroutine(parent(true));
    // Both parents and their children have already run up to the first NextFrame inside
    // StartCoroutine, one after the other.
    EXPECT_EQ(j, (Journal{"parent start", "child start", "parent start", "child start"}));
    engine.Tick();
    // A finished child hands over to its parent in the same frame, so the parent goes on at frame
    // 1 without an extra wait. The second child's exception comes out of the co_await and is
    // caught there, so the log stays empty.
    EXPECT_EQ(j, (Journal{"parent start", "child start", "parent start", "child start", "child end",
                          "parent after child@1", "parent caught child failed"}));
    EXPECT_EQ(engine.RoutineCount(), 0u);
    EXPECT_FALSE(log.Contains("Routine ended"));
}

TEST(Routines, AnEscapingExceptionEndsThatRoutineOnlyAndIsLogged) {
    plat::Engine engine;
    testing_support::LogCapture log;
    int survivor = -1;
    auto* host = MakeHost("faulty host");
    // This lambda is a temporary that is gone before the routine resumes. That works because it
    // captures nothing the routine could reach for later.
    host->StartCoroutine([]() -> plat::Routine {
        co_await plat::NextFrame();
        throw std::runtime_error("bad step");
    }());
    // Started behind the failing routine, this one is still waiting when the exception is thrown
    // on frame 1, and must wake on frame 2 as usual.
    host->StartCoroutine(WaitThenNote([] { return Frames(2); }, &survivor));
    engine.RunFrames(3);
    EXPECT_TRUE(log.Contains("Routine ended by an exception (on faulty host): bad step"));
    EXPECT_EQ(survivor, 2);
}

TEST(Routines, StoppingWorksFromOutsideAndFromInside) {
    Journal j;
    plat::Engine engine;
    auto* host = MakeHost();
    // The handle is filled in when StartCoroutine returns. The routine reads it after its first
    // NextFrame, so by then it is set.
    plat::RoutineHandle self;
    auto selfStopping = [&]() -> plat::Routine {
        co_await plat::NextFrame();
        // A routine that stops itself is not cut off in the middle of a step: it goes on to its
        // next co_await and does not come back from there.
        host->StopCoroutine(self);
        j.push_back("after stop request");
        co_await plat::NextFrame();
        j.push_back("never");
    };
    self = host->StartCoroutine(selfStopping());
    auto other = host->StartCoroutine(Frames(5));
    EXPECT_TRUE(self.IsRunning());
    // Stopping from outside takes effect in the call, without a tick.
    host->StopCoroutine(other);
    EXPECT_FALSE(other.IsRunning());
    engine.RunFrames(3);
    EXPECT_EQ(j, (Journal{"after stop request"}));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(engine.RoutineCount(), 0u);

    // A handle from another behaviour is left alone.
    auto* stranger = MakeHost("stranger");
    auto theirs = stranger->StartCoroutine(Frames(5));
    // A behaviour can stop just the routines it started itself; a handle from another owner is
    // ignored.
    host->StopCoroutine(theirs);
    EXPECT_TRUE(theirs.IsRunning());
}

// The frames of routines that ended, were stopped or died with their owner serve the next routines: each new
// one finds only its own locals, and every local of the old ones was destroyed once.
TEST(Routines, RoutinesStartedAfterOthersWentKeepToTheirOwnLocals) {
    plat::Engine engine;
    int alive = 0;
    // One slot for each of the 4 * 16 routines. The vector is not resized later, so the pointers
    // into it stay valid, and -1 marks a routine that did not reach its end.
    std::vector<long> drift(64, -1);
    for (int round = 0; round < 4; ++round) {
        auto* host = MakeHost("host");
        std::vector<plat::RoutineHandle> started;
        for (int k = 0; k < 16; ++k) {
            long* out = &drift[static_cast<size_t>(round * 16 + k)];
            // The seeds differ for each routine, so values left over from another one would change
            // the sum.
            const int seed = round * 1000 + k * 10;
            // Odd k gives a small frame with a wait of one to three frames, even k a large one
            // with a wait of two. Mixing sizes and lifetimes makes old frames available in a
            // changing order.
            started.push_back(k % 2 ? host->StartCoroutine(Filler<256>(seed, 1 + k % 3, &alive, out))
                                    : host->StartCoroutine(Filler<1024>(seed, 2 + k % 2, &alive, out)));
        }
        // Some are stopped while they wait, the rest end by themselves or die with the host.
        for (size_t k = 0; k < started.size(); k += 4) host->StopCoroutine(started[k]);
        // In each round k = 0, 4, 8 and 12 have been stopped, and the ten others due by frame 2
        // finish here. The two with three-frame waits, k = 5 and 11, are still waiting when their
        // host is destroyed.
        engine.RunFrames(2);
        plat::Destroy(host->gameObject());
        engine.RunFrames(1);
        // Stopping a routine or losing its owner must run the destructors of its locals just as a
        // normal end does.
        EXPECT_EQ(alive, 0) << "round " << round;
        EXPECT_EQ(engine.RoutineCount(), 0u);
    }
    int finished = 0;
    for (long d : drift) {
        if (d == -1) continue; // stopped, or gone with its host, before it read its locals back
        EXPECT_EQ(d, 0) << "a routine found locals it did not write";
        ++finished;
    }
    // This makes sure the loop above compared real results: ten per round finish, 40 in all, so
    // the bound leaves plenty of room.
    EXPECT_GT(finished, 8);
}

TEST(Routines, RoutinesDieWithTheirOwner) {
    struct Case {
        const char* what;
        std::function<void(plat::GameObject*)> kill;
        // False for the two kinds of removal that wait for the end of the frame. There the handle
        // still runs after the call.
        bool diesAtOnce;
    };
    const Case cases[] = {
        {"deactivated", [](plat::GameObject* go) { go->SetActive(false); }, true},
        {"parent deactivated", [](plat::GameObject* go) { go->transform()->parent()->gameObject()->SetActive(false); },
         true},
        {"destroyed", [](plat::GameObject* go) { plat::Destroy(go); }, false},
        {"destroyed at once", [](plat::GameObject* go) { plat::DestroyImmediate(go); }, true},
        {"component removed", [](plat::GameObject* go) { plat::Destroy(go->GetComponent<Host>()); }, false},
    };
    for (const auto& c : cases) {
        plat::Engine engine;
        auto* parent = plat::GameObject::Create("parent");
        auto* go = plat::GameObject::Create("go", parent->transform());
        int woke = -1;
        // The wait is two frames long, so even an owner that lasts until the end of the next frame
        // is gone before the routine would wake.
        auto handle = go->AddComponent<Host>()->StartCoroutine(WaitThenNote([] { return Frames(2); }, &woke));
        c.kill(go);
        EXPECT_EQ(handle.IsRunning(), !c.diesAtOnce) << c.what;
        engine.RunFrames(3);
        EXPECT_FALSE(handle.IsRunning()) << c.what;
        EXPECT_EQ(woke, -1) << c.what;
    }
}

TEST(Routines, AnInactiveObjectStartsNoRoutine) {
    plat::Engine engine;
    testing_support::LogCapture log;
    auto* host = MakeHost("sleeper");
    host->gameObject()->SetActive(false);
    // The start is refused with a log line, and the caller gets a handle that reads as not
    // running.
    const auto handle = host->StartCoroutine(Frames(1));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.Contains("game object 'sleeper' is inactive"));
}

TEST(Routines, ConditionWaitsAreCheckedEachFrameInStartOrder) {
    Journal j;
    plat::Engine engine;
    bool flag = false;
    auto* host = MakeHost();
    auto waiter = [&]() -> plat::Routine {
        // The condition holds the flag by reference, so each check sees what the raiser has
        // written up to that point in the frame.
        plat::WaitUntil raised([&flag] { return flag; });
        co_await raised;
        j.push_back("until@" + std::to_string(plat::Time::frameCount()));
        plat::WaitWhile held([&flag] { return flag; });
        co_await held;
        j.push_back("while@" + std::to_string(plat::Time::frameCount()));
    };
    auto raiser = [&]() -> plat::Routine {
        co_await plat::WaitForSeconds(0.05f); // frame 3
        flag = true;
        // The raiser lowers the flag on frame 4, again ahead of the waiter's check. Started the
        // other way round, the waiter would see each change one frame later.
        co_await plat::NextFrame();
        flag = false;
    };
    host->StartCoroutine(raiser()); // started first: its step on frame 3 comes before the waiter's check
    host->StartCoroutine(waiter());
    engine.RunFrames(10);
    EXPECT_EQ(j, (Journal{"until@3", "while@4"}));

    bool ready = true;
    int woke = -1;
    auto already = [&]() -> plat::Routine {
        plat::WaitUntil wait([&ready] { return ready; });
        co_await wait; // true at once: no frame passes
        woke = plat::Time::frameCount();
    };
    host->StartCoroutine(already());
    // The routine ran to its end inside StartCoroutine, so it saw frame 10, the last one stepped.
    EXPECT_EQ(woke, 10);
}

TEST(Routines, AsyncOperationsAndOtherRoutinesCanBeAwaited) {
    Journal j;
    plat::Engine engine;
    auto* host = MakeHost();
    auto op = std::make_shared<plat::AsyncOperation>();
    auto loader = [&, op]() -> plat::Routine {
        // Completion does not resume the routine on the spot. Complete is called after frame 2,
        // and the wait ends in the next frame that runs, 3; by then progress has gone from 0.5 to
        // 1.
        co_await *op;
        j.push_back("loaded@" + std::to_string(plat::Time::frameCount()) + " " + std::to_string(op->progress()));
    };
    host->StartCoroutine(loader());
    const auto slow = host->StartCoroutine(Frames(4));
    auto follower = [&j, slow]() -> plat::Routine {
        // The awaited routine ends on frame 4, and the one waiting for its handle goes on a frame
        // later. A child awaited directly hands over in the same frame.
        co_await slow;
        j.push_back("after slow@" + std::to_string(plat::Time::frameCount()));
    };
    host->StartCoroutine(follower());
    engine.RunFrames(2);
    op->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(op->progress(), 0.5f);
    op->Complete(); // between frames 2 and 3
    engine.RunFrames(4);
    EXPECT_EQ(j, (Journal{"loaded@3 1.000000", "after slow@5"}));
    bool heard = false;
    op->OnCompleted([&heard] { heard = true; });
    EXPECT_TRUE(heard) << "a listener added after completion runs at once";
}

TEST(Routines, ManyRoutinesStayInStartOrderAcrossFrames) {
    plat::Engine engine;
    std::vector<int> order;
    auto* host = MakeHost();
    auto step = [&order](int id) -> plat::Routine {
        for (int i = 0; i < 3; ++i) {
            co_await plat::NextFrame();
            order.push_back(id);
        }
    };
    for (int id = 0; id < 50; ++id) host->StartCoroutine(step(id));
    engine.RunFrames(3);
    // 50 routines take 3 steps each, and the loop below indexes the result.
    ASSERT_EQ(order.size(), 150u);
    // Each frame must repeat the ids 0 to 49 in the same order, so position 50 holds id 0 again
    // and position 149 holds 49.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i % 50)) << i;
}

TEST(Routines, ARoutineThatDestroysItsOwnObjectEndsSafely) {
    plat::Engine engine;
    Journal j;
    auto* host = MakeHost("doomed");
    auto self = [&j, host]() -> plat::Routine {
        co_await plat::NextFrame();
        // After this call `host` must not be touched. The routine's own frame has to outlive its
        // owner until the next wait, since the code still reads `j` from it.
        plat::DestroyImmediate(host->gameObject());
        j.push_back("still running");
        co_await plat::NextFrame(); // stops here: its owner is gone
        j.push_back("never");
    };
    host->StartCoroutine(self());
    engine.RunFrames(3);
    EXPECT_EQ(j, (Journal{"still running"}));
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST(Routines, AHandleFromAnEngineThatIsGoneNeverNamesARoutineOfTheNextOne) {
    plat::RoutineHandle old;
    {
        plat::Engine engine;
        // Both this routine and the fresh one below are the first of their engine. A handle that
        // held no more than a number counted anew by each engine would match the wrong routine.
        old = MakeHost()->StartCoroutine(Frames(5));
        EXPECT_TRUE(old.IsRunning());
    }
    plat::Engine engine;
    const auto fresh = MakeHost()->StartCoroutine(Frames(5));
    EXPECT_TRUE(fresh.IsRunning());
    EXPECT_FALSE(old.IsRunning());
    // The handles must also compare as different, not just differ in whether they run.
    EXPECT_FALSE(old == fresh);
}
