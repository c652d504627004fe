// The frame loop: hook order, end-of-frame destruction, time, notices and teardown.

#include "EngineTestSupport.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/sys/Clock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

using engine_test::Journal;
using engine_test::Recorder;
using engine_test::Stepper;

namespace {

// Writes one line per frame step it sees, so the order of the steps inside one frame shows.
class PhaseProbe : public plat::Behaviour {
public:
    explicit PhaseProbe(Journal* j) : m_journal(j) {}
    void Start() override {
        // The line is written before the routine starts, because StartCoroutine runs Loop inline
        // up to its first wait.
        m_journal->push_back("Start");
        StartCoroutine(Loop());
    }
    void Update() override { m_journal->push_back("Update"); }
    void LateUpdate() override { m_journal->push_back("LateUpdate"); }
    plat::Routine Loop() {
        // One turn of the loop covers one frame. NextFrame resumes between Update and LateUpdate,
        // WaitForEndOfFrame resumes after LateUpdate of that same frame, and the following
        // NextFrame waits for the frame after. Nothing is written ahead of the first wait, so the
        // frame of Start shows neither line.
        for (;;) {
            co_await plat::NextFrame();
            m_journal->push_back("Routine");
            co_await plat::WaitForEndOfFrame();
            m_journal->push_back("EndOfFrame");
        }
    }
    Journal* m_journal;
};

} // namespace

TEST(EngineFrame, StepsRunInTheirOrderWithinAFrame) {
    // Locals are destroyed in reverse order, so a journal declared before the engine outlives the
    // behaviours that hold a raw pointer to it.
    Journal j;
    plat::Engine engine;
    auto* go = plat::GameObject::Create("probe");
    go->AddComponent<PhaseProbe>(&j);
    plat::MainThreadQueue::Enqueue([&] { j.push_back("Queue"); });
    engine.Tick(); // frame 1: queue, Start, Update, (routine waits for frame 2), LateUpdate
    engine.Tick(); // frame 2
    plat::MainThreadQueue::Enqueue([&] { j.push_back("Queue"); });
    engine.Tick(); // frame 3
    // Frame 1 gives the first four entries, frame 2 the next four and frame 3 the last five, with
    // the second queued action at its head.
    const Journal expected = {"Queue",      "Start", "Update", "LateUpdate", "Update",     "Routine",   "LateUpdate",
                              "EndOfFrame", "Queue", "Update", "Routine",    "LateUpdate", "EndOfFrame"};
    EXPECT_EQ(j, expected);
}

TEST(EngineFrame, AwakeAndOnEnableRunAtOnceAndStartOnTheNextFrame) {
    Journal j;
    plat::Engine engine;
    auto* go = plat::GameObject::Create("a");
    go->AddComponent<Recorder>(&j, true);
    // Both hooks ran inside AddComponent: no frame has been stepped yet, so the frame stamp is 0.
    EXPECT_EQ(j, (Journal{"a.Awake@0", "a.OnEnable@0"}));
    engine.Tick();
    // The second tick would show a repeated Start as an extra "a.Start@2".
    engine.Tick();
    EXPECT_EQ(j, (Journal{"a.Awake@0", "a.OnEnable@0", "a.Start@1"}));
}

TEST(EngineFrame, AnInactiveObjectWakesOnlyWhenActivatedAndStartsOnlyOnce) {
    Journal j;
    plat::Engine engine;
    auto* go = plat::GameObject::Create("a");
    // The object has to be inactive before the component is added, otherwise Awake and OnEnable
    // would run inside AddComponent.
    go->SetActive(false);
    go->AddComponent<Recorder>(&j);
    engine.Tick();
    EXPECT_TRUE(j.empty());
    go->SetActive(true);
    engine.Tick();
    // Switching off and on between two ticks gives one OnDisable and one OnEnable, but no second
    // Awake or Start.
    go->SetActive(false);
    go->SetActive(true);
    engine.Tick();
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}));
}

TEST(EngineFrame, DisablingABehaviourStopsItsUpdatesButNotItsRoutines) {
    Journal j;
    plat::Engine engine;
    // The struct adds a routine to Stepper, so one journal shows both the update hooks and the
    // routine's steps.
    struct Counter : Stepper {
        using Stepper::Stepper;
        plat::Routine Tick() {
            for (;;) {
                co_await plat::NextFrame();
                Note("Routine");
            }
        }
    };
    auto* go = plat::GameObject::Create("a");
    auto* c = go->AddComponent<Counter>(&j);
    engine.Tick();
    // Started after the first tick, the routine is parked at NextFrame here, and its first note
    // falls in the second tick.
    c->StartCoroutine(c->Tick());
    j.clear();
    c->SetEnabled(false);
    engine.Tick();
    // OnDisable is written by SetEnabled itself. The tick then adds the routine's step but neither
    // Update nor LateUpdate. Deactivating the whole object is different: that ends its routines.
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.Routine"}));
}

// What a destroyed panel's hide hooks see: in the frame of Destroy the object, its children and their Refs are
// all still there; at the end of the frame all of them go together.
TEST(EngineFrame, DestroyTakesEffectAtTheEndOfTheFrame) {
    Journal j;
    plat::Engine engine;
    auto* panel = plat::GameObject::Create("panel");
    auto* button = plat::GameObject::Create("button", panel->transform());
    button->AddComponent<Recorder>(&j);
    const plat::Ref<plat::GameObject> panelRef(panel);
    const plat::Ref<Recorder> buttonRecorder(button->GetComponent<Recorder>());
    // This tick gets Start out of the way, so that after the clear the journal can only hold what
    // the destruction causes.
    engine.Tick();
    j.clear();

    // Destroy just marks the tree. Refs, child lookup and the search by name still answer, and no
    // hook has run until the next tick reaches its end.
    plat::Destroy(panel);
    EXPECT_TRUE(panelRef);
    EXPECT_TRUE(buttonRecorder);
    EXPECT_EQ(panel->transform()->Find("button"), button->transform());
    EXPECT_EQ(plat::GameObject::Find("button"), button);
    EXPECT_TRUE(j.empty());

    engine.Tick();
    EXPECT_FALSE(panelRef);
    // A Ref to an object that is gone compares equal to nullptr as well as testing false.
    EXPECT_EQ(panelRef, nullptr);
    EXPECT_EQ(buttonRecorder, nullptr);
    // Only the child carries a recorder, so these two lines show that destroying the parent runs
    // the hooks of its children too.
    EXPECT_EQ(j, (Journal{"button.OnDisable", "button.OnDestroy"}));
    EXPECT_EQ(plat::GameObject::Find("button"), nullptr);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(EngineFrame, DestroyImmediateAndComponentDestroy) {
    Journal j;
    plat::Engine engine;
    auto* go = plat::GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(&j);
    const plat::Ref<Recorder> ref(r);
    // Removing a component has two stages: GetComponent stops finding it at once, while a Ref
    // keeps it until the tick has ended.
    plat::Destroy(static_cast<plat::Component*>(r));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "a component marked for removal is no longer found";
    EXPECT_TRUE(ref);
    engine.Tick();
    EXPECT_FALSE(ref);
    // The component left is the transform, which belongs to the object for as long as it lives;
    // the request to remove it below is refused with a log line.
    EXPECT_EQ(go->componentCount(), 1);

    testing_support::LogCapture log;
    plat::Destroy(static_cast<plat::Component*>(go->transform()));
    EXPECT_TRUE(log.Contains("cannot be removed"));

    const plat::Ref<plat::GameObject> goRef(go);
    // No tick is needed here: the Ref is already empty when the call returns.
    plat::DestroyImmediate(go);
    EXPECT_FALSE(goRef);
}

TEST(EngineFrame, HooksThatThrowAreLoggedAndTheFrameGoesOn) {
    Journal j;
    plat::Engine engine;
    testing_support::LogCapture log;
    struct Faulty : plat::Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    plat::GameObject::Create("bad")->AddComponent<Faulty>();
    // This object is made after the faulty one, and the check looks for its LateUpdate, a later
    // step of the same frame. Finding it shows that the exception stopped neither the Update step
    // nor the steps behind it.
    plat::GameObject::Create("good")->AddComponent<Stepper>(&j);
    engine.Tick();
    EXPECT_TRUE(log.Contains("Update of 'bad' failed: boom"));
    EXPECT_NE(std::find(j.begin(), j.end(), "good.LateUpdate"), j.end());
}

// A hook that removes its own object at once and then throws is logged without reading the object that is gone,
// whichever hook it is.
TEST(EngineFrame, AHookThatRemovesItsObjectAndThrowsIsLoggedSafely) {
    struct SelfRemoving : plat::Behaviour {
        std::string hook;
        void Fail(const char* here) {
            // The member is compared before the object is removed. After DestroyImmediate the code
            // uses the argument alone, which points to a string literal, because `this` may no
            // longer be valid. The early return also matters when removal runs OnDisable during
            // another hook's case: the names differ, so nothing is thrown there.
            if (hook != here) return;
            plat::DestroyImmediate(gameObject());
            throw std::runtime_error(std::string("gone in ") + here);
        }
        void Start() override { Fail("Start"); }
        void Update() override { Fail("Update"); }
        void LateUpdate() override { Fail("LateUpdate"); }
        void OnDisable() override { Fail("OnDisable"); }
        void OnApplicationPause(bool) override { Fail("OnApplicationPause"); }
    };
    for (const char* hook : {"Start", "Update", "LateUpdate", "OnDisable", "OnApplicationPause"}) {
        plat::Engine engine;
        testing_support::LogCapture log;
        plat::GameObject* object = plat::GameObject::Create("doomed");
        // The hook is chosen before the first tick, since Start, Update and LateUpdate would
        // otherwise run with nothing to match.
        object->AddComponent<SelfRemoving>()->hook = hook;
        const plat::Ref<plat::GameObject> ref(object);
        engine.Tick();
        // Start, Update and LateUpdate have already fired inside the tick, and for them `object`
        // now dangles. It is used here just in the OnDisable case, where the object is still
        // alive; the pause case goes through the engine.
        if (std::string(hook) == "OnDisable") object->SetActive(false);
        if (std::string(hook) == "OnApplicationPause") engine.NotifyPause(true);
        EXPECT_FALSE(ref) << hook;
        // The message says "an object it removed" where the usual one quotes the object's name,
        // because that name can't be read any more.
        EXPECT_TRUE(log.Contains(std::string(hook) + " of an object it removed failed: gone in " + hook)) << hook;
        // One more frame shows that the loop carries on after the removal.
        engine.Tick();
    }
}

TEST(EngineFrame, TimeScaleShapesScaledTimeOnly) {
    plat::Engine engine;
    // Scaled time goes 0.5 at scale 1, then +0 at scale 0, then 0.25 * 2 = +0.5, which makes 1.0.
    // Unscaled time adds 0.5 + 0.25 + 0.25 = 1.0. The steps are powers of two, so the sums are
    // exact and can be compared as such.
    engine.Tick(0.5);
    plat::Time::SetTimeScale(0.0f);
    engine.Tick(0.25);
    plat::Time::SetTimeScale(2.0f);
    engine.Tick(0.25);
    EXPECT_EQ(plat::Time::frameCount(), 3);
    EXPECT_DOUBLE_EQ(plat::Time::time(), 1.0);
    EXPECT_FLOAT_EQ(plat::Time::deltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(plat::Time::unscaledTime(), 1.0);
    EXPECT_FLOAT_EQ(plat::Time::unscaledDeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(plat::Time::realtimeSinceStartup(), 1.0);
    EXPECT_FLOAT_EQ(plat::Time::timeScale(), 2.0f);
    // A negative scale is stored as 0, so scaled time can stand still but not run backwards.
    plat::Time::SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(plat::Time::timeScale(), 0.0f);
}

TEST(EngineFrame, RealTimeFollowsTheInstalledClock) {
    plat::Engine engine;
    ASSERT_NE(engine.virtualClock(), nullptr);
    EXPECT_EQ(&plat::Clock::Source(), engine.virtualClock());
    engine.virtualClock()->Advance(2.0); // real time that passes outside any frame
    // Real time reads the clock directly and moves without a frame. Unscaled time adds up frame
    // steps, so at the end it is 1.0 while real time is 2.0 + 1.0 = 3.0.
    EXPECT_DOUBLE_EQ(plat::Time::realtimeSinceStartup(), 2.0);
    engine.RunFor(1.0);
    EXPECT_NEAR(plat::Time::realtimeSinceStartup(), 3.0, 1e-9); // 60 summed steps
    EXPECT_NEAR(plat::Time::unscaledTime(), 1.0, 1e-9);
}

TEST(EngineFrame, NoticesReachEveryBehaviourOnAnActiveObject) {
    Journal j;
    plat::Engine engine;
    plat::GameObject::Create("a")->AddComponent<Recorder>(&j);
    // A disabled behaviour still hears the notices; what counts is whether its object is active,
    // which is why "hidden" is missing from the journal below.
    plat::GameObject::Create("off")->AddComponent<Recorder>(&j)->SetEnabled(false);
    auto* hidden = plat::GameObject::Create("hidden");
    hidden->AddComponent<Recorder>(&j);
    hidden->SetActive(false);
    plat::GameObject::Create("b")->AddComponent<Recorder>(&j);
    j.clear();
    EXPECT_TRUE(plat::Application::isPlaying());
    engine.NotifyPause(true);
    EXPECT_TRUE(plat::Application::isPaused());
    engine.NotifyFocus(false);
    // Quit delivers its notice inside the call: the journal is checked without another tick.
    plat::Application::Quit();
    EXPECT_FALSE(plat::Application::isPlaying());
    EXPECT_TRUE(engine.IsQuitRequested());
    // Each notice reaches all its listeners, in the order the objects were made, before the next
    // notice starts.
    EXPECT_EQ(j, (Journal{"a.Pause(true)", "off.Pause(true)", "b.Pause(true)", "a.Focus(false)", "off.Focus(false)",
                          "b.Focus(false)", "a.Quit", "off.Quit", "b.Quit"}));
    const int frame = plat::Time::frameCount();
    engine.RunFor(1.0);
    EXPECT_EQ(plat::Time::frameCount(), frame) << "the loops stop once quit was asked for";
}

TEST(EngineFrame, ResetTearsDownEverythingAndRestartsTheClocks) {
    Journal j;
    plat::Engine engine;
    plat::GameObject::Create("a")->AddComponent<Recorder>(&j);
    // A second of frames moves the counters off zero, so that the zeros after Reset mean
    // something.
    engine.RunFor(1.0);
    plat::MainThreadQueue::Enqueue([&] { j.push_back("stale"); });
    j.clear();
    // Reset is static and works on the current engine, here the local one, which stays usable
    // afterwards.
    plat::Engine::Reset();
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(plat::Time::frameCount(), 0);
    EXPECT_DOUBLE_EQ(plat::Time::time(), 0.0);
    EXPECT_EQ(plat::MainThreadQueue::Pending(), 0u);
    engine.Tick();
    // Still just the two teardown lines: the action queued before Reset was dropped, or it would
    // have added "stale" in this tick.
    EXPECT_EQ(j.size(), 2u);
}

TEST(EngineFrame, TheDefaultEngineIsMadeOnDemandAndGivesWayToAnExplicitOne) {
    // This clears away any current engine, so that Create below has to make the default one.
    plat::Engine::Reset();
    auto* go = plat::GameObject::Create("loose");
    const plat::Ref<plat::GameObject> ref(go);
    EXPECT_TRUE(ref);
    {
        // Objects made before an explicit engine do not move over to it. A test therefore has to
        // construct its engine first and create its objects afterwards.
        plat::Engine engine;
        EXPECT_FALSE(ref) << "the default engine and its objects are gone";
        EXPECT_EQ(&plat::Engine::Current(), &engine);
    }
    // When the explicit engine goes, no default engine takes its place until something asks for
    // one.
    EXPECT_EQ(plat::Engine::CurrentOrNull(), nullptr);
    EXPECT_EQ(plat::Time::frameCount(), 0);
}

TEST(EngineFrame, TheRealTimeLoopRunsFramesOnTheMachineClockUntilAskedToStop) {
    plat::Engine engine(plat::EngineOptions::Realtime());
    EXPECT_EQ(engine.virtualClock(), nullptr);
    int frames = 0;
    // The stop condition is checked between frames, so the loop ends on exactly frame 3. The
    // counter goes up just while the frame count is below 3 and ends the loop after 1000 such
    // checks, so a frame count that stands still can't hang the test.
    engine.RunRealtime([&frames] { return plat::Time::frameCount() >= 3 || ++frames > 1000; });
    EXPECT_EQ(plat::Time::frameCount(), 3);
    EXPECT_GT(plat::Time::realtimeSinceStartup(), 0.0);
    EXPECT_EQ(engine.SkippedFrames(), 0);
}

TEST(EngineFrame, AnObjectMovedOutOfADestroyedTreeByItsHooksSurvives) {
    plat::Engine engine;
    struct Rescuer : plat::Behaviour {
        plat::Transform* child = nullptr;
        // The hook changes the tree while it is being torn down: the child becomes a root object.
        // The set of objects to delete therefore can't be fixed before the hooks have run.
        void OnDisable() override { child->SetParent(nullptr); }
    };
    auto* panel = plat::GameObject::Create("panel");
    auto* child = plat::GameObject::Create("child", panel->transform());
    panel->AddComponent<Rescuer>()->child = child->transform();
    const plat::Ref<plat::GameObject> kept(child);
    plat::DestroyImmediate(panel);
    // The raw pointer `child` is used next, so the test has to stop here if the object is gone.
    ASSERT_TRUE(kept);
    plat::DestroyImmediate(child);
    EXPECT_FALSE(kept) << "it can still be destroyed on its own";
}

TEST(EngineFrame, TheEngineRecordsItsThreadAsTheMainThread) {
    plat::Engine engine;
    EXPECT_TRUE(plat::MainThread::IsCurrent());
    // It starts as true so that the false checked below must come from the thread. The join makes
    // the plain bool safe to read.
    bool elsewhere = true;
    std::thread([&elsewhere] { elsewhere = plat::MainThread::IsCurrent(); }).join();
    EXPECT_FALSE(elsewhere);
}
