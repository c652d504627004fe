// The main view's withdrawal cards from their templates: which tier or period each shows, what it fills in, the
// daily-cash card's count-down of a passed level's queue reduction, and the tap that opens the withdraw screen.

#include "CashViewTestSupport.h"

#include "cash/views/WithdrawState.h"
#include "cash/views/WithdrawView.h"
#include "framework/ResourceManager.h"
#include "framework/fx/BezierSpline.h"
#include "framework/TimeUtil.h"
#include "match3/data/VelmothManager.h"

#include "platform/engine/Sprite.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace game {
namespace {

using cashview::CashViewBench;

// 2026-03-10T12:00:00Z
constexpr double kNow = 1773144000.0;

// Adds to the bench a level object whose last selected level is 3. The cards measure unlock and
// task levels against that number, so the levels in the tests below are chosen around it.
class CardsTest : public CashViewBench {
protected:
    void SetUp() override {
        // The bench comes first: StartLevelAt creates a game object and sets the server clock, and
        // both need the engine the bench has made.
        CashViewBench::SetUp();
        level = StartLevelAt(kNow, 3);
    }
    void TearDown() override {
        // Cleared before the base tears the engine down, so the static pointer doesn't outlive the
        // level object.
        VelmothManager::instance = nullptr;
        CashViewBench::TearDown();
    }
    template <class Card> Card* Make(int resId) {
        auto* canvas = plat::GameObject::Find("Canvas");
        auto* obj = ResourceManager::instance().InstantiateGameObject(resId, canvas->transform());
        return obj ? obj->GetComponent<Card>() : nullptr;
    }
    static std::string CardText(plat::Behaviour* card, const std::string& name) {
        auto* t = dynamic_cast<plat::Text*>(card->GetComponent<PrefabBinder>()->GetObj(name));
        return t ? t->text() : "<none>";
    }
    // Looks at the whole parent chain, so a panel inside a hidden parent counts as hidden. An
    // unbound name also gives false.
    static bool CardShown(plat::Behaviour* card, const std::string& name) {
        plat::GameObject* o = BoundObject(*card->GetComponent<PrefabBinder>(), name);
        return o && o->activeInHierarchy();
    }
    VelmothManager* level = nullptr;
};

// A tier that unlocks at `unlockLevel` and, once cashed out, asks for level `taskLevel` before it
// queues. With the default unlock level 1 it is open at the fixture's level 3.
WithdrawInfo Tier(float amount, int way, int taskLevel, int unlockLevel = 1) {
    WithdrawInfo w;
    w.amount = amount;
    w.type = 1;
    w.withDrawTypes = way;
    w.level = taskLevel;
    w.unlockLevel = unlockLevel;
    w.taskTime = 3600;
    w.people = 1200;
    w.secondReduces = "100000,1,100000";
    w.forward = 0.1f;
    return w;
}

TEST_F(CardsTest, ThePerTierCardShowsAQueuedTierFirstThenATaskThenTheFirstCollectingTier) {
    struct Case {
        const char* name;
        std::vector<WithdrawInfo> tiers;
        std::vector<int> cashOut; // tiers cashed out before the card is made
        const char* panel;
        const char* textName;
        const char* text;
    };
    // The level is 3 throughout. In the second case tier 1 still needs level 6, so it stays in its
    // task and wins over tier 0, which is only collecting. In the third, tier 1 needs level 2,
    // already passed, so it goes to the queue and wins over tier 0's unfinished task, although
    // tier 0 is first in the list.
    const Case cases[] = {
        {"nothing begun: the first tier collecting", {Tier(10, 0, 5, 4), Tier(20, 1, 6)}, {}, "Inprogress",
         "Text_progress", "Lv 3 / 4"},
        {"a tier in its task", {Tier(10, 0, 5), Tier(20, 1, 6)}, {1}, "Task", "Text_Task", "Reach Level 6"},
        {"an in-task tier before a queued one: the queued one", {Tier(10, 0, 5), Tier(20, 1, 2)}, {0, 1}, "Queue",
         "Text_QueueWithdrawAmount", "$20.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new bench, otherwise the tiers cashed out in one case would
        // still count in the next. The framework's own SetUp and TearDown enclose the loop, so the
        // calls stay paired.
        TearDown();
        SetUp();
        context.data.withdrawConfig.newWithdrawSwitch = 0;
        context.data.withdrawConfig.withdrawList = c.tiers;
        // Enough for both tiers of the last case, 10 + 20 = 30.
        services->balance = 100;
        for (int i : c.cashOut) ASSERT_TRUE(WithdrawMgr::CashOut(c.tiers[static_cast<size_t>(i)]));
        auto* card = Make<WithdrawState>(WithdrawState::kResId);
        ASSERT_NE(card, nullptr);
        card->Init();
        // Goes through all four panels, so a second panel left on fails the case as well as a
        // missing one.
        for (const char* p : {"Inprogress", "Task", "Queue", "Completed"})
            EXPECT_EQ(CardShown(card, p), std::string(p) == c.panel) << p;
        EXPECT_EQ(CardText(card, c.textName), c.text);
        plat::Destroy(card->gameObject());
        engine->Tick();
    }
}

TEST_F(CardsTest, ThePerTierCardWithEveryTierCompletedShowsNoState) {
    context.data.withdrawConfig.newWithdrawSwitch = 0;
    const WithdrawInfo tier = Tier(10, 0, 5);
    context.data.withdrawConfig.withdrawList = {tier};
    // Marks the tier completed directly, without passing through its task and queue.
    WithdrawMgr::SetComplete(tier, true);
    auto* card = Make<WithdrawState>(WithdrawState::kResId);
    ASSERT_NE(card, nullptr);
    card->Init();
    for (const char* p : {"Inprogress", "Task", "Queue", "Completed"}) EXPECT_FALSE(CardShown(card, p)) << p;
    // The tap opens the withdraw screen.
    ASSERT_TRUE(PressObject(card->gameObject()));
    EXPECT_NE(Panel(WithdrawView::kPanelName), nullptr);
}

// A credit announces itself with a status refresh (the Facebook reward, the ad rewards, a cash-out): the card's
// progress text shows the new balance at once, not the one it was made with.
TEST_F(CardsTest, ThePerTierCardFollowsTheBalanceOnAStatusRefresh) {
    context.data.withdrawConfig.newWithdrawSwitch = 0;
    // Unlock level 4 is above the current 3, which keeps the tier collecting even when the balance
    // passes its amount.
    context.data.withdrawConfig.withdrawList = {Tier(100, 0, 5, 4)};
    services->balance = 1.04;
    auto* card = Make<WithdrawState>(WithdrawState::kResId);
    ASSERT_NE(card, nullptr);
    card->Init();
    EXPECT_EQ(CardText(card, "Text_Inprogress"), "$1.04/$100");
    services->balance = 101.04;
    // Setting the fake's balance raises no event; the dispatch alone makes the card redraw, with
    // no second Init.
    EventDispatcher::instance().DispatchEvent(EventNameDef::REFRESH_WITHDRAWSTATUS);
    EXPECT_EQ(CardText(card, "Text_Inprogress"), "$101.04/$100");
}

CashToday Period(double amount) {
    CashToday p;
    // Begun 7200 s ago with a window of 3600 s, so collecting ended an hour ago and the amount can
    // be cashed out. A test that needs an open window moves `ticks` later.
    p.ticks = plat::DateTime::FromUnixSeconds(kNow - 7200).ticks;
    p.cashoutTime = 3600;
    p.noDoubleAmount = amount;
    p.cfg.people = "40,40";
    p.cfg.secondReduce = "100000,1,100000";
    p.cfg.forward = 0.1f;
    return p;
}

TEST_F(CardsTest, TheDailyCashCardChoosesItsPeriodAndCountsALevelsReductionDown) {
    context.data.withdrawConfig.newWithdrawSwitch = 1;
    CashToday ready = Period(2.5);
    CashToday task = Period(1);
    // One tick apart, so that the two periods don't have the same start.
    task.ticks += 1;
    task.taskType = CashTodayTaskType::Levels;
    task.passLevel = 1;
    task.targetPassLevel = 3;
    // The ready period is first in the list, yet the card is expected to show the task: an
    // unfinished task goes before a cash-out.
    WithdrawMgr::SetCashDayData({ready, task});
    auto* card = Make<CashTodayWithdrawState>(CashTodayWithdrawState::kResId);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->Init(nullptr));
    auto* allWays = card->GetComponent<PrefabBinder>()->GetObj<plat::Image>("AllWithdrawWaysIcon");
    ASSERT_NE(allWays, nullptr);
    ASSERT_NE(allWays->sprite(), nullptr);
    EXPECT_EQ(allWays->sprite()->name, "redeem_all_en");
    EXPECT_TRUE(CardShown(card, "Task"));
    EXPECT_EQ(CardText(card, "Text_Task"), "pass 3 Levels");
    // The progress comes from the period's own passed and target levels, not from the level
    // counter, which stands at 3 here.
    EXPECT_EQ(CardText(card, "Text_TaskProgress"), "Lv 1 / 3");
    // Without a task, the ready period's cash-out panel.
    WithdrawMgr::SetCashDayData({ready});
    EventDispatcher::instance().DispatchEvent(EventNameDef::REFRESH_WITHDRAWSTATUS);
    EXPECT_TRUE(CardShown(card, "CashOut"));
    EXPECT_EQ(CardText(card, "Text_CashOutAmount"), "$2.50");
    // A finished task's queue, 12 people fewer since the last level: shown 12 higher, counted down in 0.9 s.
    CashToday queued = Period(1);
    queued.taskType = CashTodayTaskType::Levels;
    queued.passLevel = 3;
    queued.targetPassLevel = 3;
    queued.SetQueueBegin();
    queued.people = 40;
    // The reduction earned is 12 and the part already shown is 0; the difference is what the card
    // has yet to count down.
    queued.passLevelSubPeople = 12;
    queued.lastpassLevelSubPeople = 0;
    WithdrawMgr::SetCashDayData({queued});
    // This figure already has the 12 taken off. If it is 28, the card first shows 28 + 12 = 40 and
    // then counts down to 28.
    const int now = WithdrawMgr::GetPeople(queued);
    EventDispatcher::instance().DispatchEvent(EventNameDef::REFRESH_WITHDRAWSTATUS);
    EXPECT_TRUE(CardShown(card, "Queue"));
    EXPECT_EQ(CardText(card, "Text_queue"), std::to_string(now + 12));
    // Stays false while the count-down runs and turns true when it is over.
    EXPECT_FALSE(card->hasInit);
    engine->RunFor(1.5);
    EXPECT_EQ(CardText(card, "Text_queue"), std::to_string(now));
    EXPECT_TRUE(card->hasInit);
    // Read from the manager's list, because `queued` is only the test's copy. With 12 recorded as
    // shown, the difference is 0 and the same reduction isn't counted down a second time.
    EXPECT_EQ(WithdrawMgr::GetCashDayData().at(0).lastpassLevelSubPeople, 12);
}

TEST_F(CardsTest, TheDailyCashCardIsHiddenAtLevelOne) {
    context.data.withdrawConfig.newWithdrawSwitch = 1;
    level->lastSelectedLevel = 1;
    auto* card = Make<CashTodayWithdrawState>(CashTodayWithdrawState::kResId);
    ASSERT_NE(card, nullptr);
    // False means that the card has nothing to show; it has then switched its own object off as
    // well.
    EXPECT_FALSE(card->Init(nullptr));
    EXPECT_FALSE(card->gameObject()->activeSelf());
}

// Distance of `p` from the segment a-b in the screen plane.
float DistanceFromSegment(plat::Vector3 p, plat::Vector3 a, plat::Vector3 b) {
    const plat::Vector3 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    // Projects `p` onto the line through the ends and clamps to the segment, so a point beyond an
    // end is measured to that end. With a = (0,0), b = (10,0) and p = (5,60), t = 50 / 100 = 0.5,
    // the closest point is (5,0) and the distance is 60. Equal ends would divide by zero, hence t
    // = 0 there.
    const float t = len2 > 0.0f ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f) : 0.0f;
    // Takes z from `p` itself, so depth adds nothing to the distance.
    return plat::Vector3::Distance(p, plat::Vector3{a.x + d.x * t, a.y + d.y * t, p.z});
}

TEST_F(CardsTest, TheMultiplierFliesAlongTheCardsCurveIntoTheAmount) {
    context.data.withdrawConfig.newWithdrawSwitch = 1;
    CashToday collecting = Period(0.5);
    collecting.ticks = plat::DateTime::FromUnixSeconds(kNow - 600).ticks; // the window is open for 50 more minutes
    collecting.doubleAmount = 1.0;
    collecting.extraRewardMultiple = ExtraRewardMultiple{1, 3, 2.0f};
    collecting.extraRewardTargetLevel = 3;
    // The extra task is already done when Init runs, so the flying text is on right after it, with
    // no refresh event.
    collecting.extraRewardTaskComplete = true;
    WithdrawMgr::SetCashDayData({collecting});
    auto* card = Make<CashTodayWithdrawState>(CashTodayWithdrawState::kResId);
    ASSERT_NE(card, nullptr);
    auto* binder = card->GetComponent<PrefabBinder>();
    auto* line = binder->GetObj<BezierSpline>("DoubleNumFlyLine");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(card->Init(nullptr));
    ASSERT_TRUE(CardShown(card, "Text_DoubleFly"));
    plat::Transform* fly = BoundObject(*binder, "Text_DoubleFly")->transform();
    // Both ends are taken from the curve itself, so the checks hold if the template's curve is
    // moved.
    const plat::Vector3 start = line->GetPoint(0.0f);
    const plat::Vector3 end = line->GetPoint(1.0f);
    // The flight waits for the "StartFly" event at the end of the text's half-second entrance.
    const plat::Vector3 before = fly->position();
    // 0.4 s is still inside the half-second entrance; the next 0.1 s reaches its end.
    engine->RunFor(0.4);
    EXPECT_LT(plat::Vector3::Distance(fly->position(), before), 0.01f) << "the flight started before its event";
    engine->RunFor(0.1);
    // Half way through the 1.2 s flight the text is on the curve, well off the straight line between its ends.
    engine->RunFor(0.6);
    const plat::Vector3 mid = fly->position();
    float nearest = 1e9f;
    // Measures to 401 points spread over the curve rather than to the exact curve, which the
    // tolerance of 6 below allows for.
    for (int i = 0; i <= 400; ++i)
        nearest = std::min(nearest, plat::Vector3::Distance(mid, line->GetPoint(static_cast<float>(i) / 400.0f)));
    EXPECT_LT(nearest, 6.0f) << "mid-flight at " << mid.x << "," << mid.y;
    // Being near the curve would prove little if the curve were almost straight; together the two
    // checks rule out a plain move from end to end.
    EXPECT_GT(DistanceFromSegment(mid, start, end), 60.0f) << "mid-flight at " << mid.x << "," << mid.y;
    // It arrives at the curve's end, goes, and the amount rolls to the multiplied value.
    engine->RunFor(0.7);
    // The text is hidden on arrival but not destroyed, so its position can still be read.
    EXPECT_LT(plat::Vector3::Distance(fly->position(), end), 1.0f);
    EXPECT_FALSE(CardShown(card, "Text_DoubleFly"));
    engine->RunFor(1.5);
    // The multiplier applies to the part that can be doubled only: 0.5 + 1.0 * 2.0 = 2.5.
    EXPECT_EQ(CardText(card, "Text_Amount"), "$2.50");
}

} // namespace
} // namespace game
