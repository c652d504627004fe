// Tweens: eases, exact end values, delays and loops, killing, targets that go, unscaled time, timelines.

#include "platform/engine/Tween.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// A component with a colour, as sprites and images have.
class Tinted : public plat::Component {
public:
    // Public, so that the getter and setter lambdas handed to the colour tweens can read and write
    // it through a captured pointer.
    plat::Color color = plat::Color::White();
};

} // namespace

// Checks each listed curve at a point inside its range against a hand-computed value, then at both
// ends. The in-out curves are sampled on both sides of the middle because each half has its own
// formula. InOutQuad gives 2 * 0.25^2 = 0.125 at a quarter, and 1 - 2 * 0.25^2 = 0.875 at three
// quarters.
TEST(Eases, EachCurveHasItsShape) {
    struct Case {
        plat::Ease ease;
        float at;
        float expected;
    };
    // OutBack is the one curve here whose expected value passes 1. With the usual overshoot
    // constant 1.70158, halfway gives 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975, so the
    // eased value itself must not be clamped to 1.
    const Case cases[] = {
        {plat::Ease::Linear, 0.25f, 0.25f},          {plat::Ease::InQuad, 0.5f, 0.25f},
        {plat::Ease::OutQuad, 0.5f, 0.75f},          {plat::Ease::InOutQuad, 0.25f, 0.125f},
        {plat::Ease::InOutQuad, 0.75f, 0.875f},      {plat::Ease::InCubic, 0.5f, 0.125f},
        {plat::Ease::OutCubic, 0.5f, 0.875f},        {plat::Ease::InOutCubic, 0.25f, 0.0625f},
        {plat::Ease::InOutCubic, 0.75f, 0.9375f},    {plat::Ease::OutBack, 0.5f, 1.0876975f},
        {plat::Ease::InSine, 0.5f, 0.29289322f},     {plat::Ease::OutSine, 0.5f, 0.70710677f},
        {plat::Ease::InOutSine, 0.25f, 0.14644662f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(plat::EaseValue(c.ease, c.at), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.at;
        // EXPECT_FLOAT_EQ allows four representable steps, which around zero is next to nothing,
        // so a curve must start on 0 in effect exactly. The end at 1 is given 1e-6 for rounding.
        EXPECT_FLOAT_EQ(plat::EaseValue(c.ease, 0.0f), 0.0f) << static_cast<int>(c.ease);
        EXPECT_NEAR(plat::EaseValue(c.ease, 1.0f), 1.0f, 1e-6f) << static_cast<int>(c.ease);
    }
    // Without the clamp the quadratic would return 2 * 2 = 4, and a tween sampled past its
    // duration would overshoot its target.
    EXPECT_FLOAT_EQ(plat::EaseValue(plat::Ease::InQuad, 2.0f), 1.0f) << "progress is clamped";
}

// Guards the rule that a finished tween writes its target value itself, not the result of start +
// (end - start) * progress. The targets are mostly fractions that binary floats can't hold
// exactly, and most durations don't fall on a whole frame (0.37 s is 22.2 frames at 60 a second),
// so interpolation alone could miss by a rounding step and fail the exact comparisons.
TEST(Tweens, EveryKindEndsOnItsExactTargetValue) {
    plat::Engine engine;
    auto* go = plat::GameObject::Create("piece");
    auto* parent = plat::GameObject::Create("board");
    // A parent scale other than 1 keeps local and world space apart: a local tween that went
    // through world space, or a world tween that ignored the parent, would land off by a factor of
    // 3.
    parent->transform()->SetLocalScale({3, 3, 1});
    go->transform()->SetParent(parent->transform(), false);
    auto* tint = go->AddComponent<Tinted>();
    float number = 0.1f;
    float value = -1.0f;
    const plat::Vector3 odd{0.1f, 0.7f, 0.3f};
    plat::Tween::LocalMove(go->transform(), odd, 0.37f).SetEase(plat::Ease::InQuad);
    plat::Tween::Scale(go->transform(), {0.3f, 0.3f, 1.0f}, 0.41f).SetEase(plat::Ease::OutBack);
    // Three full turns backwards. The angle must be kept as a running number: wrapped into one
    // turn, -1080 would read as 0 and the check below would fail.
    plat::Tween::LocalRotateZ(go->transform(), -1080.0f, 0.29f).SetEase(plat::Ease::OutQuad);
    // To is given no start value, so the getter is its one source for it: here 0.1, read from the
    // variable that the setter then overwrites.
    plat::Tween::To(
        tint, [&] { return number; }, [&](float v) { number = v; }, 0.7f, 0.33f);
    // The variable starts at -1, outside the tween's range of 0 to 1, so a setter that never ran
    // can't be mistaken for one that did. The null target shows that a value tween can run without
    // an object behind it.
    plat::Tween::Value(nullptr, 0.0f, 1.0f, 0.2f, [&](float v) { value = v; }).SetEase(plat::Ease::InOutSine);
    plat::Tween::ColorTo(
        tint, [tint] { return tint->color; }, [tint](plat::Color c) { tint->color = c; }, {0.2f, 0.4f, 0.6f, 0.8f},
        0.3f);
    // One second outlasts the longest tween above, 0.41 s, so every one of them has ended when the
    // values are compared.
    engine.RunFor(1.0);
    EXPECT_EQ(go->transform()->localPosition(), odd);
    EXPECT_EQ(go->transform()->localScale(), (plat::Vector3{0.3f, 0.3f, 1.0f}));
    EXPECT_EQ(go->transform()->localEulerAngles().z, -1080.0f);
    EXPECT_EQ(number, 0.7f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(tint->color, (plat::Color{0.2f, 0.4f, 0.6f, 0.8f}));
    // Ended tweens must leave the engine's count as well as stop moving things.
    EXPECT_EQ(engine.TweenCount(), 0u);

    // To stand at world x 1.1 under a parent scaled by 3, the mover needs a local x of about
    // 0.3667. Dividing and multiplying back may round, which is why the world position is compared
    // with a tolerance while the local targets above are compared exactly.
    auto* mover = plat::GameObject::Create("mover", parent->transform());
    plat::Tween::Move(mover->transform(), {1.1f, -2.3f, 0.0f}, 0.5f);
    // Starts from the colour that the earlier colour tween left, so the expected red, green and
    // blue are 0.2, 0.4 and 0.6, and alpha alone goes from 0.8 to 0.
    plat::Tween::Fade(
        tint, [tint] { return tint->color; }, [tint](plat::Color c) { tint->color = c; }, 0.0f, 0.5f);
    engine.RunFor(1.0);
    EXPECT_NEAR(mover->transform()->position().x, 1.1f, 1e-6f); // world, through the parent's scale
    EXPECT_NEAR(mover->transform()->position().y, -2.3f, 1e-6f);
    EXPECT_EQ(tint->color, (plat::Color{0.2f, 0.4f, 0.6f, 0.0f})) << "a fade changes alpha alone";
}

TEST(Tweens, ProgressFollowsTheEaseFromTheValueAtTheStart) {
    plat::Engine engine;
    // Fast-forward is off so that each of the counted frames is really stepped, and the values
    // read are those of ordinary frame-by-frame play.
    engine.SetFastForward(false);
    auto* go = plat::GameObject::Create("piece");
    // Set before the tween is made, since the tween takes its start from where the piece stands. A
    // start of 0 would leave nothing to move.
    go->transform()->SetLocalPosition({0, 10, 0});
    // The fall of a refilled piece: ease-in quadratic over 0.5 s.
    plat::Tween::LocalMove(go->transform(), {0, 0, 0}, 0.5f).SetEase(plat::Ease::InQuad);
    engine.RunFrames(15); // 0.25 s: a quarter of the way
    // Half the time has gone, and the quadratic ease turns 0.5 into 0.25, so the piece has fallen
    // 2.5 of its 10 units.
    EXPECT_NEAR(go->transform()->localPosition().y, 7.5f, 1e-4f);
    go->transform()->SetLocalPosition({0, 10, 0});
    // The default ease is out-quadratic.
    auto* other = plat::GameObject::Create("other");
    plat::Tween::LocalMove(other->transform(), {4, 0, 0}, 0.5f);
    engine.RunFrames(15);
    // Again half the time, but with the default ease: 1 - 0.5^2 = 0.75, and 0.75 * 4 = 3. A linear
    // default would give 2 here.
    EXPECT_NEAR(other->transform()->localPosition().x, 3.0f, 1e-4f);
}

// Three tweens whose ends are told apart by the frame number written into each entry. At 60 frames
// a second the delayed one ends after 0.5 + 0.5 s (frame 60), the yoyo after 4 * 0.25 s (also
// frame 60), and the restarting one after 3 * 0.25 s (frame 45).
TEST(Tweens, DelayLoopsAndCompletionOrder) {
    plat::Engine engine;
    std::vector<std::string> done;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    plat::Tween::Value(nullptr, 0.0f, 1.0f, 0.5f, [&](float v) { a = v; }).SetDelay(0.5f).OnComplete([&] {
        done.push_back("delayed@" + std::to_string(plat::Time::frameCount()));
    });
    plat::Tween::Value(nullptr, 0.0f, 1.0f, 0.25f, [&](float v) { b = v; })
        .SetLoops(4, plat::LoopType::Yoyo)
        .OnComplete([&] { done.push_back("yoyo@" + std::to_string(plat::Time::frameCount())); });
    plat::Tween::Value(nullptr, 0.0f, 1.0f, 0.25f, [&](float v) { c = v; })
        .SetLoops(3)
        .SetEase(plat::Ease::Linear)
        .OnComplete([&] { done.push_back("restart@" + std::to_string(plat::Time::frameCount())); });
    // 29 frames are about 0.483 s, just short of the 0.5 s delay.
    engine.RunFrames(29);
    EXPECT_EQ(a, 0.0f) << "still waiting its delay: not touched";
    engine.RunFrames(60);
    // Two tweens end on frame 60, and their callbacks must run in the order in which the tweens
    // were made: the delayed one first, then the yoyo. Each entry appears once, so completion is
    // reported for the whole tween and not for each loop.
    EXPECT_EQ(done, (std::vector<std::string>{"restart@45", "delayed@60", "yoyo@60"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f) << "an even number of yoyo loops ends where it began";
    // Each restarting loop runs from 0 to 1 again, so whatever the number of loops, the last one
    // leaves the value at 1.
    EXPECT_EQ(c, 1.0f);
}

TEST(Tweens, KillStopsOrCompletesAndATweenOnAGoneTargetStopsSilently) {
    plat::Engine engine;
    int completions = 0;
    float v = 0.0f;
    auto* go = plat::GameObject::Create("panel");
    // The id is a plain int that can be kept and asked about after the tween has ended, which the
    // IsActive check after the kill relies on.
    const int fadeIn =
        plat::Tween::Value(go, 0.0f, 1.0f, 0.4f, [&](float x) { v = x; }).OnComplete([&] { ++completions; }).id();
    engine.RunFrames(6);
    EXPECT_TRUE(plat::Tween::IsActive(fadeIn));
    plat::Tween::Kill(fadeIn);
    EXPECT_FALSE(plat::Tween::IsActive(fadeIn));
    // The value is read straight after the kill, 0.1 s into a 0.4 s tween, so it lies between the
    // two ends. A plain kill must leave it there: neither put back to 0 nor carried on to 1.
    const float stopped = v;
    engine.RunFor(1.0);
    EXPECT_EQ(v, stopped);
    EXPECT_EQ(completions, 0);

    auto t = plat::Tween::Value(go, 0.0f, 5.0f, 1.0f, [&](float x) { v = x; }).OnComplete([&] { ++completions; });
    // Killing with true, before a single frame has run, must write the end value and call the
    // completion inside this call, as both are checked with no frame in between.
    t.Kill(true);
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(completions, 1);

    // One tween has the transform as its target and the other the game object itself. Destroying
    // the object must stop both kinds.
    plat::Tween::LocalMove(go->transform(), {9, 9, 9}, 1.0f).OnComplete([&] { ++completions; });
    plat::Tween::Value(go, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).OnComplete([&] { ++completions; });
    engine.RunFrames(3);
    plat::Destroy(go);
    // Twice the length of the tweens, so either of them would have completed by now had it
    // survived its target. The count stays at the 1 left by the completing kill above.
    engine.RunFor(2.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.TweenCount(), 0u);

    auto* other = plat::GameObject::Create("other");
    plat::Tween::LocalMove(other->transform(), {1, 0, 0}, 1.0f);
    plat::Tween::Scale(other->transform(), {2, 2, 2}, 1.0f);
    // Matches on the target the tweens were made for, here the transform, and returns how many it
    // ended. With true it also places them at their ends at once, which the next check reads
    // without running a frame.
    EXPECT_EQ(plat::Tween::KillTweensOf(other->transform(), true), 2);
    EXPECT_EQ(other->transform()->localPosition(), (plat::Vector3{1, 0, 0}));
}

// The engine reuses ended tweens: a tween made after others ended, however they ended, has none of their
// settings, callbacks or values, and what their callbacks held is let go when they end.
TEST(Tweens, ATweenMadeAfterOthersEndedStartsFresh) {
    // The ways a tween can end that the loop below tries in turn, each with a new engine. The
    // outcome must be the same for all of them.
    enum class Leaves { Ends, Killed, KilledComplete, KilledByTarget, TargetGone, InASequence };
    const struct {
        Leaves how;
        const char* name;
    } cases[] = {
        {Leaves::Ends, "ends"},
        {Leaves::Killed, "killed"},
        {Leaves::KilledComplete, "killed, completing"},
        {Leaves::KilledByTarget, "killed with its target's tweens"},
        {Leaves::TargetGone, "its target destroyed"},
        {Leaves::InASequence, "ends in a sequence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Engine engine;
        auto* used = plat::GameObject::Create("used");
        // Counts living captures: each callback below holds a copy of this pointer, so its use
        // count falls back to 1 when the engine has released every one of them.
        auto held = std::make_shared<int>(0);
        int oldCalls = 0;
        // A capture too large to sit inside the tween, beside a small one.
        const std::array<double, 16> large{};
        plat::Transform* u = used->transform();
        // Between them these tweens set delay, loops, unscaled time, ease and both callbacks, so
        // that any setting carried over to a later tween would show. The handles stay in scope
        // until the end of the loop body, past the use-count check, so a handle must not itself
        // keep the callbacks alive.
        const plat::Tween made[] = {
            plat::Tween::Move(u, {4, 4, 0}, 0.3f)
                .SetDelay(0.2f)
                .SetLoops(3, plat::LoopType::Yoyo)
                .SetUnscaled()
                .SetEase(plat::Ease::Linear)
                .OnUpdate([held, &oldCalls] { ++oldCalls; })
                .OnComplete([held, large, &oldCalls] { oldCalls += 100 + static_cast<int>(large[0]); }),
            plat::Tween::Scale(u, {3, 3, 3}, 0.3f).SetEase(plat::Ease::InQuad).OnComplete([held] {}),
            plat::Tween::LocalRotateZ(u, 90.0f, 0.3f).SetLoops(2).OnUpdate([held] {}),
        };
        std::vector<int> ids;
        for (const auto& m : made) ids.push_back(m.id());
        // The sequence takes over tweens that have already been made. The longest, 0.2 s of delay
        // plus three loops of 0.3 s, placed at 0.1 s, ends at 1.2 s, well within the 3 s run
        // below.
        if (c.how == Leaves::InASequence) {
            auto seq = plat::Tween::NewSequence();
            for (const auto& m : made) seq.Insert(0.1f, m);
        }
        switch (c.how) {
        case Leaves::Ends: engine.RunFor(2.0); break;
        case Leaves::Killed:
            // Ten frames are about 0.167 s. The move is then still waiting out its 0.2 s delay
            // while the other two are partway through 0.3 s, so the ways of ending that follow
            // meet both waiting and running tweens.
            engine.RunFrames(10);
            for (int id : ids) plat::Tween::Kill(id);
            break;
        case Leaves::KilledComplete:
            engine.RunFrames(10);
            for (int id : ids) plat::Tween::Kill(id, true);
            break;
        case Leaves::KilledByTarget:
            engine.RunFrames(10);
            EXPECT_EQ(plat::Tween::KillTweensOf(used->transform()), 3);
            break;
        case Leaves::TargetGone:
            engine.RunFrames(10);
            plat::Destroy(used);
            break;
        case Leaves::InASequence: engine.RunFor(3.0); break;
        }
        // Gives an ending that takes hold on a later frame, such as a destroyed target's, time to
        // settle before the checks.
        engine.RunFrames(2);
        for (int id : ids) EXPECT_FALSE(plat::Tween::IsActive(id));
        EXPECT_EQ(engine.TweenCount(), 0u);
        EXPECT_EQ(held.use_count(), 1) << "the ended tweens' callbacks still hold their captures";
        // The old callbacks may rightly have run up to here, and how often depends on the way of
        // ending, so the later check compares with this count and not with zero.
        const int callsBefore = oldCalls;

        // Fresh tweens of every placing kind, with no setters: out-quadratic, no delay, once, on scaled time.
        auto* fresh = plat::GameObject::Create("fresh");
        plat::Transform* t = fresh->transform();
        t->SetPosition({1, 1, 0});
        const int move = plat::Tween::Move(t, {3, 1, 0}, 1.0f).id();
        plat::Tween::Scale(t, {2, 2, 2}, 1.0f);
        plat::Tween::LocalRotateZ(t, 40.0f, 1.0f);
        // Asked a second time because the new tweens now exist: if one took over an ended tween's
        // place, the old id must still not answer for it.
        for (int id : ids) EXPECT_FALSE(plat::Tween::IsActive(id)) << "an old id names a new tween";
        // Half speed exposes a leftover unscaled flag: such a tween would be finished after the
        // second that follows, where a scaled one is halfway.
        plat::Time::SetTimeScale(0.5f);
        engine.RunFor(1.0); // half a second of scaled time from the tweens' creation
        // Out-quadratic at one half is 0.75, so the checks expect x = 1 + 2 * 0.75 = 2.5, a scale
        // of 1.75 and a turn of 30 degrees.
        const float eased = plat::EaseValue(plat::Ease::OutQuad, 0.5f);
        EXPECT_NEAR(t->position().x, 1.0f + 2.0f * eased, 1e-3f);
        EXPECT_NEAR(t->position().y, 1.0f, 1e-6f);
        EXPECT_NEAR(t->localScale().x, 1.0f + eased, 1e-3f);
        EXPECT_NEAR(t->localEulerAngles().z, 40.0f * eased, 1e-2f);
        // Adds 0.55 s of scaled time, 1.05 s in all, just past the 1 s duration. A leftover delay
        // of 0.2 s or a leftover loop would keep the move active here.
        engine.RunFor(1.1);
        EXPECT_FALSE(plat::Tween::IsActive(move));
        EXPECT_EQ(t->position(), (plat::Vector3{3, 1, 0}));
        EXPECT_EQ(t->localScale(), (plat::Vector3{2, 2, 2}));
        EXPECT_EQ(oldCalls, callsBefore) << "an old callback ran for a new tween";
    }
}

TEST(Tweens, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    plat::Engine engine;
    float scaled = 0.0f;
    float unscaled = 0.0f;
    plat::Tween::Value(nullptr, 0.0f, 1.0f, 0.5f, [&](float x) { scaled = x; });
    plat::Tween::Value(nullptr, 0.0f, 1.0f, 0.5f, [&](float x) { unscaled = x; }).SetUnscaled();
    // Set after both tweens were made, so the scale has to be read as they run and not fixed at
    // creation. RunFor can't be counting scaled time, which stands still from here on.
    plat::Time::SetTimeScale(0.0f);
    engine.RunFor(1.0);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(scaled, 0.0f);
}

TEST(Tweens, ASequencePlacesTweensOnOneTimeline) {
    plat::Engine engine;
    auto* star = plat::GameObject::Create("star");
    // Starting at 0.5 and at 0 on z, away from the target of 1, makes each axis of the scale tween
    // show in the final check.
    star->transform()->SetLocalScale({0.5f, 0.5f, 0.0f});
    bool ended = false;
    auto seq = plat::Tween::NewSequence();
    seq.Insert(0.0f, plat::Tween::Path(star->transform(), {{1, 1, 0}, {2, 0, 0}}, 1.0f, true));
    seq.Insert(0.0f, plat::Tween::Scale(star->transform(), {1, 1, 1}, 1.0f));
    // Append places the turn after the latest end so far. Both inserted tweens run from 0 to 1.0
    // s, so the turn runs from 1.0 to 1.5 s, which is the duration expected below.
    seq.Append(plat::Tween::LocalRotateZ(star->transform(), -720.0f, 0.5f));
    seq.SetEase(plat::Ease::OutQuad).OnComplete([&] { ended = true; });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    // Even if the out-quadratic ease bends the whole timeline, a third of the way through becomes
    // 5/9, or 0.83 s of 1.5 s, still short of the turn's start at 1.0 s.
    engine.RunFor(0.5);
    EXPECT_EQ(star->transform()->localEulerAngles().z, 0.0f) << "the appended turn has not begun";
    EXPECT_GT(star->transform()->localPosition().x, 0.0f);
    engine.RunFor(1.1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(star->transform()->localPosition(), (plat::Vector3{2, 0, 0}));
    EXPECT_EQ(star->transform()->localScale(), (plat::Vector3{1, 1, 1}));
    EXPECT_EQ(star->transform()->localEulerAngles().z, -720.0f);
}

// Frames that fast-forward skips leave moves, paths and scales to be sampled once at the end of the skipping,
// unless a world-space one moves under a parent that another tween places: wherever a run stops, placements are
// what stepping every frame leaves, and a tween that calls back on update still gets every frame's call.
TEST(Tweens, FastForwardLeavesPlacementsWhereSteppingDoes) {
    // What can be observed at one stopping point. Two runs are held to be alike when each of their
    // snapshots compares equal.
    struct Seen {
        plat::Vector3 moved, pathed, scaled;
        int updates = 0;
        bool operator==(const Seen& o) const {
            return moved == o.moved && pathed == o.pathed && scaled == o.scaled && updates == o.updates;
        }
    };
    struct Run {
        std::vector<Seen> seen;
        int skipped = 0;
    };
    // Plays one fixed script, differing in nothing but the fast-forward switch, and returns what
    // was seen at each stop. The engine is local to the call, so the two runs never have engines
    // alive at the same time.
    auto run = [](bool fastForward) {
        Run out;
        plat::Engine engine;
        engine.SetFastForward(fastForward);
        auto* board = plat::GameObject::Create("board");
        board->transform()->SetLocalScale({1.5f, 1.5f, 1.0f});
        board->transform()->SetLocalEulerAngles({0, 0, 30});
        auto* piece = plat::GameObject::Create("piece", board->transform());
        auto* flyer = plat::GameObject::Create("flyer");
        int updates = 0;
        auto snapshot = [&] {
            out.seen.push_back({piece->transform()->position(), flyer->transform()->position(),
                                board->transform()->localScale(), updates});
        };
        // Stops at a frame number and not after a length of time, so both runs are compared at the
        // same frame and RunUntil's way of skipping is covered besides RunFrames and RunFor.
        auto runUntilFrame = [&](int frame) {
            engine.RunUntil([frame] { return plat::Time::frameCount() >= frame; }, 1000);
        };
        // The board scales while a piece moves on it.
        plat::Tween::Move(piece->transform(), {1.3f, -2.9f, 0.0f}, 0.9f).SetEase(plat::Ease::InQuad);
        plat::Tween::Path(flyer->transform(), {{1, 2, 0}, {-3, 1, 0}, {0.5f, -4, 0}}, 1.1f);
        // This is the case that can't be put off: the piece's world position is turned into a
        // local one through the board's scale, which changes every frame, so sampling the piece
        // once at the end could give another result.
        plat::Tween::Scale(board->transform(), {0.7f, 0.7f, 1.0f}, 1.3f).SetEase(plat::Ease::OutBack);
        // Frame 21 is 0.35 s, in the middle of all three tweens, so a stop has to bring postponed
        // placements up to date before they are read.
        engine.RunFrames(21);
        snapshot();
        runUntilFrame(38);
        snapshot();
        engine.RunFor(2.0);
        snapshot();
        // Only the pieces move.
        plat::Tween::Move(piece->transform(), {2.0f, 2.5f, 0.0f}, 1.0f).SetEase(plat::Ease::OutQuad);
        plat::Tween::Path(flyer->transform(), {{-1, 0, 0}, {2, 3, 0}}, 1.0f);
        // Taken after the board's tween has ended, so the difference counts just the stretch in
        // which nothing moves a parent.
        const int skippedBefore = engine.SkippedFrames();
        runUntilFrame(plat::Time::frameCount() + 27);
        snapshot();
        out.skipped = engine.SkippedFrames() - skippedBefore;
        // An update callback can't be postponed like a placement. 0.3 s is about 18 frames, and
        // each has to add a call, skipped or not.
        plat::Tween::Value(nullptr, 0.0f, 1.0f, 0.4f, [](float) {}).OnUpdate([&] { ++updates; });
        engine.RunFor(0.3);
        snapshot();
        engine.RunFor(2.0);
        snapshot();
        return out;
    };
    const Run stepped = run(false);
    const Run skipped = run(true);
    // Asserted and not merely expected, because the loop below indexes both lists by the length of
    // one.
    ASSERT_EQ(skipped.seen.size(), stepped.seen.size());
    for (size_t i = 0; i < stepped.seen.size(); ++i) EXPECT_TRUE(skipped.seen[i] == stepped.seen[i]) << i;
    EXPECT_GT(skipped.skipped, 20) << "moving pieces alone leave their frames to be skipped";
    // Index 4 is the snapshot taken 0.3 s after the callback was added. The check keeps the
    // comparison from passing with both runs at zero updates.
    EXPECT_GT(stepped.seen[4].updates, 15);
}

// A piece moved in world space that comes under a parent that another tween scales, while frames are being skipped
// (RunUntil's question moves it there), is placed from then on as stepping every frame places it: its move, made
// first, reads the parent's scale of the frame before.
TEST(Tweens, APieceMovedUnderAPlacedParentWhileFramesAreSkippedIsPlacedAsWhenStepping) {
    struct Run {
        plat::Vector3 world, local;
        int skipped = 0;
    };
    auto run = [](bool fastForward) {
        Run out;
        plat::Engine engine;
        engine.SetFastForward(fastForward);
        auto* piece = plat::GameObject::Create("piece");
        auto* board = plat::GameObject::Create("board");
        // The order of these two tweens matters: the move is updated before the board's scale, so
        // once the piece is under the board its local position is worked out from the scale the
        // board had one frame earlier.
        plat::Tween::Move(piece->transform(), {3.0f, -2.0f, 0.0f}, 2.0f);
        plat::Tween::Scale(board->transform(), {2.5f, 2.5f, 1.0f}, 2.0f);
        engine.RunFrames(2);
        engine.RunUntil(
            [&] {
                const int f = plat::Time::frameCount();
                // The test is for equality, so the question must be asked on every frame, skipped
                // ones included. Were frame 30 passed over without asking, the piece would never
                // change parents.
                if (f == 30) piece->transform()->SetParent(board->transform(), true);
                // Frame 90 is 1.5 s into tweens of 2 s, so the results are compared while both are
                // still moving and a frame's difference in scale would show.
                return f >= 90;
            },
            1000);
        out.world = piece->transform()->position();
        out.local = piece->transform()->localPosition();
        out.skipped = engine.SkippedFrames();
        return out;
    };
    const Run stepped = run(false);
    const Run skipped = run(true);
    EXPECT_EQ(skipped.world, stepped.world);
    // The local position is compared too, because it keeps the scale that was used to compute it,
    // which the world position alone would not tell.
    EXPECT_EQ(skipped.local, stepped.local);
    EXPECT_GT(skipped.skipped, 60) << "the frames are still passed over, sampled one by one after the move";
}

TEST(Tweens, TweensChangedWhileFramesAreSkippedRunAsWhenStepping) {
    // RunUntil's question changes the running tweens between skipped frames: a callback is added, a tween is
    // killed, its target goes, a new one starts, another is slowed. Each frame after that sees the change.
    struct Seen {
        plat::Vector3 a, b, c, d;
        int updates = 0;
        bool operator==(const Seen& o) const {
            return a == o.a && b == o.b && c == o.c && d == o.d && updates == o.updates;
        }
    };
    auto run = [](bool fastForward, int& skipped) {
        std::vector<Seen> seen;
        plat::Engine engine;
        engine.SetFastForward(fastForward);
        auto* a = plat::GameObject::Create("a");
        auto* b = plat::GameObject::Create("b");
        auto* c = plat::GameObject::Create("c");
        auto* d = plat::GameObject::Create("d");
        int updates = 0;
        plat::Tween ta = plat::Tween::Move(a->transform(), {4.0f, 0.0f, 0.0f}, 2.0f);
        plat::Tween tb = plat::Tween::Move(b->transform(), {0.0f, 4.0f, 0.0f}, 2.0f);
        plat::Tween::Move(c->transform(), {0.0f, 0.0f, 4.0f}, 2.0f);
        plat::Tween td = plat::Tween::Move(d->transform(), {4.0f, 4.0f, 0.0f}, 2.0f);
        // Turns false once its object is destroyed, which lets the snapshot put a zero vector in
        // place of an object that is gone. The raw pointer c would dangle from frame 30 on.
        plat::Ref<plat::GameObject> gone(c);
        engine.RunFrames(2);
        auto snapshot = [&] {
            seen.push_back({a->transform()->position(), b->transform()->position(),
                            gone ? gone->transform()->position() : plat::Vector3{}, d->transform()->position(),
                            updates});
        };
        engine.RunUntil(
            [&] {
                const int f = plat::Time::frameCount();
                // Added at frame 10 to a tween that lasts until frame 120, so by the stop at frame
                // 80 about 70 calls have come in, which the check for more than 60 relies on.
                if (f == 10) ta.OnUpdate([&] { ++updates; });
                if (f == 20) tb.Kill();
                if (f == 30) plat::DestroyImmediate(gone.Get());
                // Starts from where the kill at frame 20 left b and lasts 30 frames, so it is over
                // by about frame 70, before the first snapshot.
                if (f == 40) plat::Tween::Move(b->transform(), {-4.0f, 0.0f, 0.0f}, 0.5f);
                // Turns a running tween of 2 s into three legs of 2 s, there, back and there
                // again. It then ends around frame 360, inside the 5 s run that follows the stop
                // at frame 80.
                if (f == 50) td.SetLoops(3, plat::LoopType::Yoyo);
                return f >= 80;
            },
            1000);
        snapshot();
        engine.RunFor(5.0);
        snapshot();
        skipped = engine.SkippedFrames();
        return seen;
    };
    int steppedSkips = 0;
    int skippedSkips = 0;
    const std::vector<Seen> stepped = run(false, steppedSkips);
    const std::vector<Seen> skipped = run(true, skippedSkips);
    ASSERT_EQ(skipped.size(), stepped.size());
    for (size_t i = 0; i < stepped.size(); ++i) EXPECT_TRUE(skipped[i] == stepped[i]) << i;
    EXPECT_GT(stepped[0].updates, 60);
    EXPECT_GT(skippedSkips, 0);
}
