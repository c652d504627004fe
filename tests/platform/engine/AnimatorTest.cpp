// The animator: states and clips, triggers and parameters, animation events at their times.

#include "EngineTestSupport.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using engine_test::Journal;

namespace {

// Receives animation events on the animator's object, as a template's relay does.
class Relay : public plat::Behaviour {
public:
    explicit Relay(Journal* j) : m_journal(j) {}
    void OnAnimationEvent(const plat::AnimationEvent& e) override {
        m_journal->push_back(e.functionName + "(" + e.stringParameter + ")@" +
                             std::to_string(plat::Time::frameCount()));
    }
    Journal* m_journal;
};

plat::AnimationEvent Event(float time, std::string parameter) {
    plat::AnimationEvent e;
    e.time = time;
    e.functionName = "AniMsgStr";
    e.stringParameter = std::move(parameter);
    return e;
}

// A transition from `from` to `to` taken when `conditions` hold (and, with `exitTime`, once the clip has ended).
plat::AnimatorTransition Transition(std::string from, std::string to, std::vector<plat::AnimatorCondition> conditions,
                                    bool exitTime = false) {
    plat::AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.hasExitTime = exitTime;
    return t;
}

// A piece: idle (looping, no events), "eliminate" plays a 0.5 s clip that raises "eliminate_finish" at its end,
// "close" goes to a closing clip with two events; "drop" bounces and returns to idle when the clip ends.
std::shared_ptr<plat::AnimatorController> PieceController() {
    auto c = std::make_shared<plat::AnimatorController>();
    c->AddClip({"idle", 1.0f, true, {}});
    c->AddClip({"eliminate", 0.5f, false, {Event(0.5f, "eliminate_finish")}});
    c->AddClip({"close", 0.6f, false, {Event(0.6f, "close"), Event(0.1f, "CulReward")}});
    c->AddClip({"drop", 0.2f, false, {}});
    c->AddClip({"pulse", 0.25f, true, {Event(0.0f, "beat")}});
    c->AddState("Idle", "idle").AddState("Eliminate", "eliminate").AddState("Close", "close");
    c->AddState("Drop", "drop").AddState("Pulse", "pulse");
    c->AddTriggerTransition("", "Eliminate", "eliminate");
    c->AddTriggerTransition("Idle", "Close", "close");
    c->AddTriggerTransition("Idle", "Drop", "drop");
    plat::AnimatorTransition back;
    back.from = "Drop";
    back.to = "Idle";
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    c->AddTransition(back);
    c->AddParameter("speedy", plat::AnimatorParameterType::Bool);
    c->AddParameter("level", plat::AnimatorParameterType::Int);
    plat::AnimatorTransition pulse;
    pulse.from = "Idle";
    pulse.to = "Pulse";
    pulse.conditions.push_back({plat::AnimatorConditionMode::Greater, "level", 2.0f});
    c->AddTransition(pulse);
    return c;
}

struct Piece {
    plat::GameObject* go;
    plat::Animator* animator;
};

Piece MakePiece(Journal* j) {
    auto* go = plat::GameObject::Create("piece");
    auto* animator = go->AddComponent<plat::Animator>();
    animator->SetController(PieceController());
    go->AddComponent<Relay>(j);
    return {go, animator};
}

} // namespace

TEST(Animator, ATriggerPlaysItsClipAndTheClipRaisesItsEventsAtTheirTimes) {
    Journal j;
    plat::Engine engine;
    Piece p = MakePiece(&j);
    EXPECT_EQ(p.animator->GetCurrentStateName(), "Idle");
    engine.RunFrames(10);
    p.animator->SetTrigger("close");
    EXPECT_EQ(p.animator->GetCurrentStateName(), "Idle") << "transitions happen in the animator's frame step";
    engine.RunFrames(1); // frame 11: enters Close
    EXPECT_EQ(p.animator->GetCurrentStateName(), "Close");
    EXPECT_FALSE(p.animator->GetBool("close")) << "the transition used the trigger up";
    engine.RunFor(1.0);
    // 0.1 s after frame 11 is frame 17; the clip's end, 0.6 s later, frame 47.
    EXPECT_EQ(j, (Journal{"AniMsgStr(CulReward)@17", "AniMsgStr(close)@47"}));
    EXPECT_FLOAT_EQ(p.animator->GetClipLength("close"), 0.6f);
}

TEST(Animator, EliminateFromAnyStateRaisesEliminateFinishOnce) {
    Journal j;
    plat::Engine engine;
    Piece p = MakePiece(&j);
    p.animator->SetTrigger("eliminate");
    engine.RunFor(2.0);
    EXPECT_EQ(j, (Journal{"AniMsgStr(eliminate_finish)@31"}));
    EXPECT_EQ(p.animator->GetCurrentStateName(), "Eliminate");
}

// A parameter set by its number is the parameter of that name on every controller, wherever the controller
// declares it, and never one of another name; what the call does by number is what it does by name.
TEST(Animator, ParametersSetByNumberAreThoseOfTheirNameOnEveryController) {
    using Type = plat::AnimatorParameterType;
    const int close = plat::Animator::ParameterId("close");
    const int eliminate = plat::Animator::ParameterId(std::string("elim") + "inate");
    EXPECT_NE(close, eliminate);
    EXPECT_EQ(plat::Animator::ParameterId("close"), close);
    EXPECT_EQ(plat::Animator::ParameterId(std::string_view("eliminate!").substr(0, 9)), eliminate);
    const int level = plat::Animator::ParameterId("level");
    const int unknown = plat::Animator::ParameterId("never declared");

    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Type>> parameters; // in declaration order
    };
    const Case cases[] = {
        {"close first", {{"close", Type::Trigger}, {"eliminate", Type::Trigger}, {"level", Type::Int}}},
        {"close last", {{"level", Type::Int}, {"eliminate", Type::Trigger}, {"close", Type::Trigger}}},
        {"no eliminate", {{"close", Type::Trigger}}},
        // A name declared twice means its last declaration, by name and by number.
        {"close twice", {{"close", Type::Bool}, {"eliminate", Type::Trigger}, {"close", Type::Trigger}}},
        {"close as a bool", {{"close", Type::Bool}, {"eliminate", Type::Trigger}}},
    };
    plat::Engine engine;
    for (const auto& c : cases) {
        // Two animators on the same controller: one is told by name, the other by number.
        auto controller = std::make_shared<plat::AnimatorController>();
        controller->AddState("Idle");
        for (const auto& [name, type] : c.parameters) controller->AddParameter(name, type);
        plat::Animator* byName = plat::GameObject::Create("by name")->AddComponent<plat::Animator>();
        plat::Animator* byId = plat::GameObject::Create("by id")->AddComponent<plat::Animator>();
        byName->SetController(controller);
        byId->SetController(controller);
        const auto same = [&](const char* step) {
            for (const char* name : {"close", "eliminate", "level"}) {
                EXPECT_EQ(byId->GetBool(name), byName->GetBool(name)) << c.what << ", " << step << ": " << name;
            }
        };
        for (const auto& [name, id] :
             {std::pair{"close", close}, {"eliminate", eliminate}, {"level", level}, {"never declared", unknown}}) {
            EXPECT_EQ(byId->HasParameter(id), byName->HasParameter(name)) << c.what << ": " << name;
        }
        testing_support::LogCapture log;
        byName->SetTrigger("close");
        byId->SetTrigger(close);
        same("close set");
        byName->SetTrigger("level");
        byId->SetTrigger(level);
        byName->SetTrigger("never declared");
        byId->SetTrigger(unknown);
        same("level and an unknown name set");
        byName->ResetTrigger("close");
        byId->ResetTrigger(close);
        same("close reset");
        byName->SetTrigger("eliminate");
        byId->SetTrigger(eliminate);
        same("eliminate set");
        EXPECT_EQ(log.Count("SetTrigger: parameter 'never declared' does not exist"), 2) << c.what;
        EXPECT_EQ(log.Count("SetTrigger: parameter 'level' does not exist"), 2) << c.what << ": not a trigger";
    }

    // A controller that grew after its animators bound it: the new parameter is declared (not yet playing) for
    // both, as by name.
    auto grown = std::make_shared<plat::AnimatorController>();
    grown->AddState("Idle").AddParameter("close", Type::Trigger);
    plat::Animator* animator = plat::GameObject::Create("grown")->AddComponent<plat::Animator>();
    animator->SetController(grown);
    grown->AddParameter("eliminate", Type::Trigger);
    EXPECT_TRUE(animator->HasParameter(eliminate));
    animator->SetTrigger(eliminate);
    EXPECT_FALSE(animator->GetBool("eliminate"));
    animator->SetTrigger(close);
    EXPECT_TRUE(animator->GetBool("close"));
}

TEST(Animator, ExitTimeParametersSpeedAndLoopingEvents) {
    Journal j;
    plat::Engine engine;
    Piece p = MakePiece(&j);
    p.animator->SetTrigger("drop");
    engine.RunFrames(1);
    EXPECT_EQ(p.animator->GetCurrentStateName(), "Drop");
    engine.RunFrames(12); // the 0.2 s clip ends on frame 13
    EXPECT_EQ(p.animator->GetCurrentStateName(), "Idle");

    testing_support::LogCapture log;
    p.animator->SetInteger("level", 2);
    engine.RunFrames(1);
    EXPECT_EQ(p.animator->GetCurrentStateName(), "Idle") << "2 is not greater than 2";
    p.animator->SetSpeed(2.0f);
    p.animator->SetInteger("level", 3);
    engine.RunFrames(1); // frame 15: enters Pulse; its beat at 0 is raised on the next step
    EXPECT_EQ(p.animator->GetCurrentStateName(), "Pulse");
    engine.RunFor(0.5);
    // A 0.25 s loop at double speed beats every 0.125 s: frames 16, 23, 30, 38, 45.
    EXPECT_EQ(j, (Journal{"AniMsgStr(beat)@16", "AniMsgStr(beat)@23", "AniMsgStr(beat)@30", "AniMsgStr(beat)@38",
                          "AniMsgStr(beat)@45"}));

    p.animator->SetTrigger("no such trigger");
    EXPECT_TRUE(log.Contains("parameter 'no such trigger' does not exist"));
}

TEST(Animator, PlayJumpsToAStateAndDisablingResetsToTheDefault) {
    Journal j;
    plat::Engine engine;
    Piece p = MakePiece(&j);
    p.animator->SetInteger("level", 1);
    p.animator->Play("Close", 0.5f); // 0.3 s into the clip: CulReward is behind it
    engine.RunFor(1.0);
    EXPECT_EQ(j, (Journal{"AniMsgStr(close)@18"}));
    p.go->SetActive(false);
    p.go->SetActive(true);
    EXPECT_EQ(p.animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(p.animator->GetInteger("level"), 0);
}

TEST(Animator, AnimatorsCopyWithTheirTemplates) {
    Journal j;
    plat::Engine engine;
    Piece p = MakePiece(&j);
    p.go->SetActive(false);
    auto* copy = plat::Instantiate(p.go);
    copy->SetActive(true);
    auto* animator = copy->GetComponent<plat::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetTrigger("eliminate");
    engine.RunFor(1.0);
    EXPECT_EQ(j, (Journal{"AniMsgStr(eliminate_finish)@31"}));
}

// A transition that waits both for its exit time and for its conditions is taken on the first frame where all of
// them hold, whichever came last (a fast-forwarding engine skips no frame where one may), and a condition on a
// parameter the controller does not declare never holds.
TEST(Animator, AnExitTimeAndConditionsFireWhenTheLastOfThemHolds) {
    using Action = std::function<void(plat::Animator&)>;
    using Mode = plat::AnimatorConditionMode;
    struct Case {
        const char* name;
        std::vector<plat::AnimatorCondition> conditions;
        std::vector<std::pair<int, Action>> actions; // run after that frame
        int expectedFrame;                           // the frame that enters Go; -1: never
    };
    const Action open = [](plat::Animator& a) { a.SetBool("open", true); };
    const Action shut = [](plat::Animator& a) { a.SetBool("open", false); };
    const std::vector<Case> cases = {
        {"the bool is set before the clip ends", {{Mode::If, "open", 0.0f}}, {{5, open}}, 30},
        {"the bool is set after the clip ended", {{Mode::If, "open", 0.0f}}, {{40, open}}, 41},
        {"the bool is set and cleared again before the end", {{Mode::If, "open", 0.0f}}, {{5, open}, {20, shut}}, -1},
        {"the bool is cleared after the end, then set", {{Mode::If, "open", 0.0f}}, {{5, shut}, {50, open}}, 51},
        {"a false bool holds at the end", {{Mode::IfNot, "open", 0.0f}}, {}, 30},
        {"a reset trigger lets an if-not condition hold",
         {{Mode::IfNot, "hold", 0.0f}},
         {{0, [](plat::Animator& a) { a.SetTrigger("hold"); }},
          {40, [](plat::Animator& a) { a.ResetTrigger("hold"); }}},
         41},
        {"a number crosses its threshold after the end",
         {{Mode::Greater, "level", 1.5f}},
         {{45, [](plat::Animator& a) { a.SetInteger("level", 2); }}},
         46},
        {"a condition on an undeclared parameter",
         {{Mode::If, "open", 0.0f}, {Mode::If, "ghost", 0.0f}},
         {{1, open}},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Engine engine;
        auto controller = std::make_shared<plat::AnimatorController>();
        controller->AddClip({"wait", 0.5f, false, {}});
        controller->AddState("Wait", "wait").AddState("Go");
        controller->AddParameter("open", plat::AnimatorParameterType::Bool)
            .AddParameter("hold", plat::AnimatorParameterType::Trigger)
            .AddParameter("level", plat::AnimatorParameterType::Int);
        controller->AddTransition(Transition("Wait", "Go", c.conditions, true));
        auto* animator = plat::GameObject::Create("piece")->AddComponent<plat::Animator>();
        animator->SetController(controller);
        int entered = -1;
        for (int frame = 0; frame <= 80 && entered < 0; ++frame) {
            for (const auto& [at, action] : c.actions) {
                if (at == frame) action(*animator);
            }
            engine.RunFrames(1);
            if (animator->IsInState("Go")) entered = plat::Time::frameCount();
        }
        EXPECT_EQ(entered, c.expectedFrame);
    }
}

// An animator with nothing due is passed over until its next event, exit time or change; one woken after a long
// idle stretch by a trigger, a speed change or a jump raises its events on the frames it would have stepping every
// frame, beside another that stays idle, with or without fast-forward.
TEST(Animator, AnIdleAnimatorWakesOnTheFrameItsNextEventOrChangeIsDue) {
    for (const bool fastForward : {false, true}) {
        SCOPED_TRACE(fastForward ? "fast-forward" : "every frame");
        Journal j;
        plat::Engine engine;
        engine.SetFastForward(fastForward);
        Piece idle = MakePiece(&j);
        Piece a = MakePiece(&j);
        Piece b = MakePiece(&j);
        engine.RunFrames(100);
        a.animator->SetTrigger("close"); // frame 101 enters Close: CulReward 0.1 s later, on frame 107
        engine.RunFrames(10);
        a.animator->SetSpeed(2.0f); // 0.15 s played: the clip's end comes 0.225 s later, on frame 124
        engine.RunFrames(40);
        b.animator->Play("Close", 0.5f); // 0.3 s into the clip: its end is 18 frames away
        engine.RunFor(1.0);
        EXPECT_EQ(j, (Journal{"AniMsgStr(CulReward)@107", "AniMsgStr(close)@124", "AniMsgStr(close)@168"}));
        EXPECT_EQ(idle.animator->GetCurrentStateName(), "Idle");
        EXPECT_EQ(plat::Time::frameCount(), 210);
        if (fastForward) {
            EXPECT_GT(engine.SkippedFrames(), 150);
        }
    }
}

TEST(Animator, ChangesMadeByAnEventReachTheOtherAnimatorsInTheSameFrame) {
    // While one animator raises an event, its receiver wakes, speeds up, turns off, removes and brings back
    // others, some before it in wake order and some after, most of them idle until then.
    struct Hook : plat::Behaviour {
        Journal* journal = nullptr;
        std::function<void(const plat::AnimationEvent&)> onEvent;
        void OnAnimationEvent(const plat::AnimationEvent& e) override {
            journal->push_back(name() + " " + e.stringParameter + "@" + std::to_string(plat::Time::frameCount()));
            if (onEvent) onEvent(e);
        }
    };
    for (const bool fastForward : {false, true}) {
        SCOPED_TRACE(fastForward ? "fast-forward" : "every frame");
        Journal j;
        plat::Engine engine;
        engine.SetFastForward(fastForward);
        std::vector<Piece> p;
        std::vector<Hook*> hooks;
        for (int i = 0; i < 8; ++i) {
            auto* go = plat::GameObject::Create("p" + std::to_string(i));
            auto* animator = go->AddComponent<plat::Animator>();
            animator->SetController(PieceController());
            hooks.push_back(go->AddComponent<Hook>());
            hooks.back()->journal = &j;
            p.push_back({go, animator});
        }
        Hook* hook = hooks[2];
        p[7].go->SetActive(false);
        engine.RunFrames(30);
        p[5].animator->SetTrigger("close"); // would raise CulReward on frame 37 and close on frame 67
        p[6].animator->Play("Close", 0.5f); // its close is due 18 frames on, on frame 49
        p[2].animator->SetTrigger("close"); // frame 31 enters Close: CulReward on frame 37
        hook->onEvent = [&](const plat::AnimationEvent& e) {
            if (e.stringParameter != "CulReward") return;
            p[1].animator->SetTrigger("close"); // before p2 in wake order: enters Close on the next frame
            p[4].animator->SetTrigger("close"); // after it: enters Close in this frame
            p[3].animator->SetSpeed(0.0f);      // idle anyway
            p[5].go->SetActive(false);          // raises nothing more
            plat::DestroyImmediate(p[6].animator);
            p[7].go->SetActive(true); // starts afresh in Idle, after p2 in wake order
            p[7].animator->SetTrigger("close");
            p[0].animator->SetTrigger("eliminate");
        };
        engine.RunFrames(50);
        p[5].go->SetActive(true);
        p[5].animator->SetTrigger("eliminate");
        engine.RunFor(1.0);
        EXPECT_EQ(j, (Journal{"p2 CulReward@37", "p4 CulReward@43", "p7 CulReward@43", "p1 CulReward@44", "p2 close@67",
                              "p0 eliminate_finish@68", "p4 close@73", "p7 close@73", "p1 close@74",
                              "p5 eliminate_finish@111"}));
        EXPECT_EQ(plat::Time::frameCount(), 140);
    }
}

// A state without events or exit times idles until something changes; the transitions out of it are still taken
// on the frame they would be stepping every frame: at once when one holds on entry, later when a parameter it
// reads changes. A parameter no transition reads is kept but changes nothing.
TEST(Animator, TransitionsOutOfAStateWithoutEventsAreTakenOnTheirFrames) {
    using Mode = plat::AnimatorConditionMode;
    using Action = std::function<void(plat::Animator&)>;
    struct Case {
        const char* name;
        std::vector<plat::AnimatorCondition> out;    // Idle's way to Mid (none: unconditional)
        std::vector<std::pair<int, Action>> actions; // run after that many frames
        Journal expected;
        bool unreadSet = false;
    };
    const Action go = [](plat::Animator& a) { a.SetTrigger("go"); };
    const Action unread = [](plat::Animator& a) { a.SetTrigger("unread"); };
    const Action open = [](plat::Animator& a) { a.SetBool("open", true); };
    const std::vector<Case> cases = {
        {"an unconditional way out", {}, {}, {"AniMsgStr(arrived)@3"}},
        {"an if-not condition that holds on entry", {{Mode::IfNot, "open", 0.0f}}, {}, {"AniMsgStr(arrived)@3"}},
        {"a trigger set after a long idle stretch", {{Mode::If, "go", 0.0f}}, {{40, go}}, {"AniMsgStr(arrived)@43"}},
        {"an unread trigger, then the one it waits for",
         {{Mode::If, "go", 0.0f}},
         {{10, unread}, {30, go}},
         {"AniMsgStr(arrived)@33"},
         true},
        {"an unread trigger only", {{Mode::If, "go", 0.0f}}, {{10, unread}}, {}, true},
        {"a bool set while idling, read by the way out",
         {{Mode::If, "open", 0.0f}},
         {{25, open}},
         {"AniMsgStr(arrived)@28"}},
    };
    for (const Case& c : cases) {
        for (const bool fastForward : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fastForward ? ", fast-forward" : ", every frame"));
            Journal j;
            plat::Engine engine;
            engine.SetFastForward(fastForward);
            // Idle (no clip) -> Mid (no events) -> Go, whose clip raises "arrived" at its start.
            auto controller = std::make_shared<plat::AnimatorController>();
            controller->AddClip({"still", 1.0f, true, {}});
            controller->AddClip({"go", 0.5f, false, {Event(0.0f, "arrived")}});
            controller->AddState("Idle").AddState("Mid", "still").AddState("Go", "go");
            controller->AddParameter("go", plat::AnimatorParameterType::Trigger)
                .AddParameter("unread", plat::AnimatorParameterType::Trigger)
                .AddParameter("open", plat::AnimatorParameterType::Bool);
            controller->AddTransition(Transition("Idle", "Mid", c.out));
            controller->AddTransition(Transition("Mid", "Go", {}));
            auto* go = plat::GameObject::Create("piece");
            auto* animator = go->AddComponent<plat::Animator>();
            animator->SetController(controller);
            go->AddComponent<Relay>(&j);
            int ran = 0;
            for (const auto& [at, action] : c.actions) {
                engine.RunFrames(at - ran);
                ran = at;
                action(*animator);
            }
            engine.RunFrames(100 - ran);
            EXPECT_EQ(j, c.expected);
            EXPECT_EQ(plat::Time::frameCount(), 100);
            // The unread trigger stays set: nothing uses it up.
            EXPECT_EQ(animator->GetBool("unread"), c.unreadSet);
        }
    }
}

// Idle animators sleep until something changes; they leave their sleep in any order (turned off, removed,
// triggered, sped up) and each of the others still wakes to its own change on its frame.
TEST(Animator, IdleAnimatorsLeaveTheirSleepInAnyOrder) {
    for (const bool fastForward : {false, true}) {
        SCOPED_TRACE(fastForward ? "fast-forward" : "every frame");
        Journal j;
        plat::Engine engine;
        engine.SetFastForward(fastForward);
        std::vector<Piece> p;
        for (int i = 0; i < 7; ++i) p.push_back(MakePiece(&j));
        engine.RunFrames(20);
        p[3].go->SetActive(false);
        plat::DestroyImmediate(p[1].animator);
        p[5].animator->SetSpeed(2.0f);
        p[0].animator->SetTrigger("eliminate"); // frame 21 enters Eliminate: its end 30 frames later
        engine.RunFrames(20);
        p[3].go->SetActive(true);
        p[3].animator->SetTrigger("eliminate"); // frame 41 enters Eliminate
        p[6].animator->SetTrigger("close");     // frame 41 enters Close: CulReward 6 frames later
        p[5].animator->SetTrigger("eliminate"); // at double speed: its end 15 frames after frame 41
        plat::DestroyImmediate(p[2].go);
        engine.RunFor(2.0);
        EXPECT_EQ(j,
                  (Journal{"AniMsgStr(CulReward)@47", "AniMsgStr(eliminate_finish)@51",
                           "AniMsgStr(eliminate_finish)@56", "AniMsgStr(eliminate_finish)@71", "AniMsgStr(close)@77"}));
        EXPECT_EQ(p[4].animator->GetCurrentStateName(), "Idle");
        EXPECT_EQ(plat::Time::frameCount(), 160);
    }
}
