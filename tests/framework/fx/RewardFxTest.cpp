// The reward effect pieces: curve maths, the authored spline, the sorting group, the reward icon's flight and
// the animation event relay.

#include "framework/fx/AnimationEventTrigger.h"
#include "framework/fx/BezierSpline.h"
#include "framework/fx/BezierTemp.h"
#include "framework/fx/RendererMono.h"
#include "framework/fx/RewardEffect.h"
#include "framework/ports/fakes/FakeUiSound.h"

#include "platform/engine/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/sys/Random.h"
#include "platform/ui/Input.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace game {
namespace {

using plat::Vector3;

// Compares each axis on its own with a small tolerance, because the curve sums are float
// arithmetic and need not hit the expected decimals exactly.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Gives each test its own headless engine, so game objects and components can be created and time
// advanced without a display. The tests hold objects by raw pointer and never delete them.
class RewardFxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>(plat::EngineOptions::Headless());
        // A scripted sequence makes random draws repeatable from run to run.
        plat::Random::Shared().UseScript({5000});
    }
    // The test's own engine is destroyed first and the static engine state reset after it. The
    // installed sound port and the shared random source are static too and would otherwise carry
    // over into the next test.
    void TearDown() override {
        UiSound::Reset();
        engine.reset();
        plat::Engine::Reset();
        plat::Random::ResetShared();
    }
    std::unique_ptr<plat::Engine> engine;
};

TEST_F(RewardFxTest, CurvePointsClampAndPassThroughTheirEnds) {
    const Vector3 a{0, 0, 0}, b{1, 2, 0}, c{3, 2, 0}, d{4, 0, 0};
    ExpectNear(Bezier::GetPoint(a, b, c, d, 1.5f), d, "cubic t above 1");
    ExpectNear(Bezier::GetPoint(a, b, c, d, -1.0f), a, "cubic t below 0");
    // The weights at one half are 0.25, 0.5 and 0.25, so x = 0.5 * 1 + 0.25 * 4 = 1.5 and y = 0.5
    // * 2 = 1.
    ExpectNear(Bezier::GetPoint(a, b, d, 0.5f), {1.5f, 1.0f, 0.0f}, "quadratic midpoint");
    // Despite its name this takes three points and follows the quadratic formula. At t = 2 the
    // weights are 1, -4 and 4, so x = -4 + 16 = 12 and y = -8; a clamped t would have stopped at
    // the end point.
    ExpectNear(Bezier::CalculateCubicBezierPoint(2.0f, a, b, d), {12, -8, 0}, "not clamped");
    const auto list = Bezier::GetBezierList(10, a, b, d);
    // Ten steps give eleven points because both ends are included, which puts point 5 at t = 0.5.
    ASSERT_EQ(list.size(), 11u);
    ExpectNear(list.front(), a, "first");
    ExpectNear(list.back(), d, "last");
    ExpectNear(Bezier::CalcControlPos({0, 0, 0}, {4, 0, 0}, 0, 0), {2, 0, 0}, "no offsets: the midpoint");
    // At t = 0 the derivative is twice the way from the first point to the control point: 2 * (1,
    // 2, 0).
    ExpectNear(Bezier::GetFirstDerivative(a, b, d, 0.0f), {2, 4, 0}, "quadratic derivative");
}

TEST_F(RewardFxTest, TheSplineSamplesItsSegmentsInWorldSpace) {
    auto* object = plat::GameObject::Create("spline");
    // Moving the object away from the origin separates local from world results: local 6 becomes
    // world 16.
    object->transform()->SetPosition({10, 0, 0});
    auto* spline = object->AddComponent<BezierSpline>();
    // Seven points make two cubic segments, because neighbours share an end point: 0 to 3 and 3 to
    // 6.
    spline->points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
    // 0.75 of two segments is the middle of the second: 3 + 1.5.
    ExpectNear(spline->GetLocalPoint(0.75f), {4.5f, 0, 0}, "segment 1 at 0.5");
    ExpectNear(spline->GetPoint(0.0f), {10, 0, 0}, "first point, world");
    ExpectNear(spline->GetPoint(1.0f), {16, 0, 0}, "last point, world");
    ExpectNear(spline->GetPoint(7.0f), {16, 0, 0}, "beyond the end");
    // A cubic segment needs four points. With two, the spline returns its first point and does not
    // index past the end.
    spline->points.resize(2);
    ExpectNear(spline->GetLocalPoint(0.5f), {0, 0, 0}, "too few points: the first");
}

TEST_F(RewardFxTest, TheSortingGroupKeepsItsOffsetsAcrossCalls) {
    auto* root = plat::GameObject::Create("fx");
    auto* group = root->AddComponent<RendererMono>();
    auto* r1 = plat::GameObject::Create("r1")->AddComponent<plat::SpriteRenderer>();
    auto* r2 = plat::GameObject::Create("r2")->AddComponent<plat::SpriteRenderer>();
    // The renderers' own orders act as offsets from the group's order, so they are set before the
    // group's first call.
    r1->SetSortingOrder(2);
    r2->SetSortingOrder(5);
    // The empty reference in the middle must be logged and skipped without stopping the renderer
    // after it.
    group->renderers = {r1, plat::Ref<plat::Renderer>(), r2};
    testing_support::LogCapture log;
    group->SetSortingOrder(100);
    EXPECT_EQ(r1->sortingOrder(), 102);
    EXPECT_EQ(r2->sortingOrder(), 105);
    // The offsets 2 and 5 are kept from the first call. Adding the new base to the current orders
    // would give 302 and 305 instead.
    group->SetSortingOrder(200);
    EXPECT_EQ(r1->sortingOrder(), 202);
    EXPECT_EQ(r2->sortingOrder(), 205);
    EXPECT_EQ(group->GetCurSortingOrder(), 200);
    // One empty reference and two calls: the message is repeated on every call.
    EXPECT_EQ(log.Count("的renderer为空。"), 2);
}

TEST_F(RewardFxTest, AnIconFliesAlongItsPathShowingOnlyItsKindAndGoesAtTheEnd) {
    struct Case {
        RewardType type;
        bool cash;
        bool coin;
    };
    const Case cases[] = {
        {RewardType::Cash, true, false}, {RewardType::Coin, false, true}, {RewardType::Prop, false, false}};
    for (const auto& c : cases) {
        auto* icon = plat::GameObject::Create("icon");
        auto* canvas = icon->AddComponent<plat::Canvas>();
        auto* group = icon->AddComponent<RendererMono>();
        auto* effect = icon->AddComponent<RewardEffect>();
        auto* cashObject = plat::GameObject::Create("cash");
        auto* coinObject = plat::GameObject::Create("coin");
        cashObject->transform()->SetParent(icon->transform());
        coinObject->transform()->SetParent(icon->transform());
        effect->cash = cashObject;
        effect->coin = coinObject;
        effect->time = 1.0f;
        effect->SetSortingOrder(1010);
        EXPECT_EQ(canvas->sortingOrder(), 1010);
        // The group is placed three below the canvas: 1010 - 3 = 1007.
        EXPECT_EQ(group->GetCurSortingOrder(), 1007);
        // This reference turns false once the object is destroyed, whereas the raw pointer would
        // be left dangling and must not be used after the flight.
        plat::Ref<plat::GameObject> alive(icon);
        effect->ShowAwardEffect({{0, 0, 0}, {2, 2, 0}, {5, 5, 0}}, c.type, 0.3f);
        // Checked before any time passes, so the call itself has to switch the two children. A
        // prop hides both.
        EXPECT_EQ(cashObject->activeSelf(), c.cash);
        EXPECT_EQ(coinObject->activeSelf(), c.coin);
        engine->RunFor(0.8);
        EXPECT_TRUE(alive);
        // Brings the total to 1.4 s, so the flight must end somewhere between 0.8 s and there.
        engine->RunFor(0.6);
        engine->Tick();
        EXPECT_FALSE(alive) << "the icon destroys itself when the flight ends";
    }
}

// The authoring mover: key A sends `obj` from the start to the end over 2 s through the computed curve's middle.
TEST_F(RewardFxTest, TheTestMoverFollowsTheComputedCurveOnKeyA) {
    plat::Input::Reset();
    auto* start = plat::GameObject::Create("start");
    auto* end = plat::GameObject::Create("end");
    end->transform()->SetPosition({4.0f, 0.0f, 0.0f});
    auto* moving = plat::GameObject::Create("obj");
    auto* mover = plat::GameObject::Create("mover")->AddComponent<BezierTemp>();
    mover->startPos = start->transform();
    mover->endPos = end->transform();
    mover->obj = moving->transform();
    mover->verticalOffset = 2.0f;
    // Half a second without the key shows that the move does not start by itself.
    engine->RunFor(0.5);
    ExpectNear(moving->transform()->position(), {0.0f, 0.0f, 0.0f}, "before the key");
    plat::Input::QueueKeyDown('A');
    // Lets the mover see the queued key before the first half of the move is timed.
    engine->Tick();
    engine->RunFor(1.0);
    // Half way through the move it stands near the curve's middle point (point 5 of 10).
    const auto points = Bezier::GetBezierList(
        10, {0.0f, 0.0f, 0.0f}, Bezier::CalcControlPos({0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, 2.0f, 0.0f),
        {4.0f, 0.0f, 0.0f});
    // The tolerance is wide because the mover's position after one second need not fall exactly on
    // the sampled point.
    EXPECT_NEAR(moving->transform()->position().x, points[5].x, 0.25f);
    EXPECT_NEAR(moving->transform()->position().y, points[5].y, 0.25f);
    // Both ends have y = 0, so at the middle y is half the control point's y. The absolute value
    // leaves open to which side the curve bends.
    EXPECT_GT(std::abs(moving->transform()->position().y), 0.5f) << "it bends away from the straight line";
    // Together with the second already run this makes 2.1 s, just past the 2 s move.
    engine->RunFor(1.1);
    ExpectNear(moving->transform()->position(), {4.0f, 0.0f, 0.0f}, "at the end");
    plat::Input::Reset();
}

TEST_F(RewardFxTest, AnimationEventsRunTheirOperationOrReachTheScreen) {
    auto sound = std::make_shared<FakeUiSound>();
    UiSound::Install(sound);
    auto* trigger = plat::GameObject::Create("t")->AddComponent<AnimationEventTrigger>();
    std::vector<std::string> messages;
    trigger->aniEvent = [&](const std::string& m) { messages.push_back(m); };

    testing_support::LogCapture log;
    trigger->PlayRangeSound();
    EXPECT_TRUE(log.Contains("Animation event no find sound."));
    trigger->clips = {"first", "second"};
    for (int v : {0, 1, 7}) {
        plat::Random::Shared().UseScript({v});
        trigger->PlayRangeSound(); // two clips: always the first
    }
    // The exact list also shows that the call made without clips played nothing.
    EXPECT_EQ(sound->played, (std::vector<std::string>{"first", "first", "first"}));

    plat::AnimationEvent e;
    // The one event object is reused. PlaySound plays its text as a sound, while an empty function
    // name and AniMsgStr both hand the text to aniEvent, so "starfly" must not turn up among the
    // messages.
    e.functionName = "PlaySound";
    e.stringParameter = "starfly";
    trigger->OnAnimationEvent(e);
    e.functionName = "";
    e.stringParameter = "close";
    trigger->OnAnimationEvent(e);
    e.functionName = "AniMsgStr";
    e.stringParameter = "eliminate_finish";
    trigger->OnAnimationEvent(e);
    EXPECT_EQ(sound->played.back(), "starfly");
    EXPECT_EQ(messages, (std::vector<std::string>{"close", "eliminate_finish"}));
    // The counter is static and may already have been raised, so only the difference is checked.
    const int before = AnimationEventTrigger::vibrations;
    e.functionName = "PlayVibrate";
    trigger->OnAnimationEvent(e);
    EXPECT_EQ(AnimationEventTrigger::vibrations, before + 1);
}

} // namespace
} // namespace game
