// Fast-forward: the same scenario stepped every frame and fast-forwarded gives the same journal, frame for frame.

#include "EngineTestSupport.h"

#include "platform/engine/Animator.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using engine_test::Journal;

namespace {

// The stamp puts the frame number and all three clocks into the line, to nine decimals. Comparing
// two journals as strings thus also compares when each thing happened, and a clock that drifted in
// skipped frames would show.
std::string Stamp(const std::string& what) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s f=%d t=%.9f u=%.9f r=%.9f", what.c_str(), plat::Time::frameCount(),
                  plat::Time::time(), plat::Time::unscaledTime(), plat::Time::realtimeSinceStartup());
    return buf;
}

class Relay : public plat::Behaviour {
public:
    explicit Relay(Journal* j) : m_journal(j) {}
    void OnAnimationEvent(const plat::AnimationEvent& e) override {
        // The event's string goes into the line, so the popup's "close" event is written as "event
        // close" with its stamp.
        m_journal->push_back(Stamp("event " + e.stringParameter));
    }
    Journal* m_journal;
};

// A level-like scene: timed steps, a slowed clock, real-time waits, tweens with completions, an animator, an
// operation completed later, and objects destroyed on the way.
class Director : public plat::Behaviour {
public:
    explicit Director(Journal* j) : m_journal(j) {}
    void Start() override {
        // Each routine runs to its first wait inside Start, and this order also decides who goes
        // first when several are due in one frame.
        StartCoroutine(Steps());
        StartCoroutine(Realtime());
        StartCoroutine(Loader());
    }
    plat::Routine Steps() {
        co_await plat::WaitForSeconds(0.75f);
        Note("win delay");
        plat::Time::SetTimeScale(0.5f);
        co_await plat::WaitForSeconds(1.0f); // two real seconds at half speed
        Note("slow step");
        plat::Time::SetTimeScale(1.0f);
        auto* piece = plat::GameObject::Create("piece");
        piece->transform()->SetLocalPosition({0, 5, 0});
        plat::Tween::LocalMove(piece->transform(), {0, 0, 0}, 0.4f)
            .SetEase(plat::Ease::InQuad)
            .OnComplete([this, piece] {
                Note("fell y=" + std::to_string(piece->transform()->localPosition().y));
                plat::Destroy(piece);
            });
        auto* fader = plat::GameObject::Create("fader");
        // With its delay this tween ends 0.3 + 2.0 = 2.3 s after it was set up, in the middle of
        // the popup's long wait below. Its completion has to wake a stretch in which no routine is
        // due.
        plat::Tween::Value(fader, 0.0f, 1.0f, 2.0f, [this](float v) { m_fade = v; }).SetDelay(0.3f).OnComplete([this] {
            Note("faded");
        });
        co_await plat::WaitForSeconds(0.1f);
        // Just 0.1 s of the 0.3 s delay has passed, so the value is still 0. A skip that started
        // the tween early would change this line.
        Note("fade at " + std::to_string(m_fade));
        co_await Nested();
        Note("after nested");
        auto* anim = plat::GameObject::Create("popup");
        auto c = std::make_shared<plat::AnimatorController>();
        plat::AnimationEvent e;
        // The event lies 0.45 s into the 0.5 s close clip. It fires after the trigger below and
        // within the last 1 s wait, so it reaches the journal before "done".
        e.time = 0.45f;
        e.stringParameter = "close";
        c->AddClip({"open", 1.0f, false, {}}).AddClip({"close", 0.5f, false, {e}});
        c->AddState("Open", "open").AddState("Close", "close").AddTriggerTransition("Open", "Close", "close");
        auto* animator = anim->AddComponent<plat::Animator>();
        animator->SetController(c);
        // The relay sits on the animator's own object in order to hear its clip events.
        anim->AddComponent<Relay>(m_journal);
        co_await plat::WaitForSeconds(2.5f);
        animator->SetTrigger("close");
        Note("trigger");
        co_await plat::WaitForSeconds(1.0f);
        Note("done");
        m_done = true;
    }
    plat::Routine Nested() {
        co_await plat::WaitForSecondsRealtime(0.33f);
        Note("nested real");
        // Three single-frame waits in a row leave no gap to skip, right after a real-time wait
        // that does.
        for (int i = 0; i < 3; ++i) co_await plat::NextFrame();
        Note("nested frames");
    }
    plat::Routine Realtime() {
        for (int i = 0; i < 4; ++i) {
            // These waits ignore the time scale. The ticks at about 1.3 s and 2.6 s fall into the
            // slowed stretch, which lasts from about 0.75 s to 2.75 s of real time.
            co_await plat::WaitForSecondsRealtime(1.3f);
            Note("real tick");
        }
    }
    plat::Routine Loader() {
        auto op = std::make_shared<plat::AsyncOperation>();
        // The operation is shared, so each routine holds its own reference and neither depends on
        // the other's frame for its lifetime.
        StartCoroutine(Complete(op));
        co_await *op;
        Note("loaded");
    }
    plat::Routine Complete(std::shared_ptr<plat::AsyncOperation> op) {
        // This is scaled time and crosses the slowed stretch: 1.75 s have passed at 2.75 s of real
        // time, and the remaining 0.45 s run at full speed, so it ends at about 3.2 s.
        co_await plat::WaitForSeconds(2.2f);
        op->Complete();
    }
    void Note(const std::string& what) { m_journal->push_back(Stamp(what)); }

    Journal* m_journal;
    float m_fade = 0.0f;
    bool m_done = false;
};

struct Outcome {
    Journal journal;
    int frames = 0;
    int skipped = 0;
    bool untilHeld = false;
};

Outcome RunScenario(bool fastForward) {
    // The result is declared before the engine because the director writes into its journal
    // through a raw pointer.
    Outcome out;
    plat::Engine engine;
    engine.SetFastForward(fastForward);
    auto* director = plat::GameObject::Create("director")->AddComponent<Director>(&out.journal);
    // The condition can change only in a frame where Steps runs. The returned flag is kept because
    // two runs cut short at the same point could still have equal journals.
    out.untilHeld = engine.RunUntil([director] { return director->m_done; }, 100000);
    out.journal.push_back(Stamp("until"));
    // The routines are finished by now, so this is an idle tail, and the "end" stamp checks the
    // clocks after it.
    engine.RunFor(3.0);
    out.journal.push_back(Stamp("end"));
    out.frames = plat::Time::frameCount();
    out.skipped = engine.SkippedFrames();
    return out;
}

} // namespace

TEST(FastForward, GivesTheSameResultsAsSteppingEveryFrame) {
    const Outcome stepped = RunScenario(false);
    const Outcome skipped = RunScenario(true);
    EXPECT_TRUE(stepped.untilHeld);
    EXPECT_TRUE(skipped.untilHeld);
    EXPECT_EQ(stepped.skipped, 0);
    EXPECT_GT(skipped.skipped, stepped.frames / 2) << "most frames of this scene have nothing to do";
    EXPECT_EQ(skipped.frames, stepped.frames);
    // The sizes must agree before the loop indexes both journals.
    ASSERT_EQ(skipped.journal.size(), stepped.journal.size());
    for (size_t i = 0; i < stepped.journal.size(); ++i) EXPECT_EQ(skipped.journal[i], stepped.journal[i]) << i;
    // This guards against two journals that match because little happened in either; the full
    // scene writes 18 lines.
    EXPECT_GE(stepped.journal.size(), 14u);
}

TEST(FastForward, ABehaviourThatUpdatesKeepsEveryFrameRunning) {
    struct Ticker : plat::Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    plat::Engine engine;
    auto* ticker = plat::GameObject::Create("t")->AddComponent<Ticker>();
    engine.RunFor(1.0);
    // One second is 60 frames, and each of them has to call Update, so none may be skipped.
    EXPECT_EQ(ticker->updates, 60);
    EXPECT_EQ(engine.SkippedFrames(), 0);
    ticker->SetEnabled(false);
    engine.RunFor(1.0);
    // Skipped frames still count: the second run moves the frame number from 60 to 120 like the
    // first.
    EXPECT_EQ(plat::Time::frameCount(), 120);
    EXPECT_GT(engine.SkippedFrames(), 0);
}

TEST(FastForward, WorkOutsideTheFrameLoopHoldsItOff) {
    plat::Engine engine;
    // A behaviour without an Update of its own does not hold skipping off.
    plat::GameObject::Create("quiet")->AddComponent<plat::Behaviour>();
    engine.RunFor(0.5);
    const int before = engine.SkippedFrames();
    EXPECT_GT(before, 0);
    {
        plat::ExternalWork request; // a request in flight on a worker thread
        // The move hands the pending mark over. Both objects are destroyed at the end of this
        // block, yet the mark must be given back once, or the count below would not return to 0.
        plat::ExternalWork moved = std::move(request);
        engine.RunFor(1.0);
        EXPECT_EQ(engine.SkippedFrames(), before);
    }
    EXPECT_EQ(plat::ExternalWork::Pending(), 0);
    engine.RunFor(1.0);
    EXPECT_GT(engine.SkippedFrames(), before);
}
