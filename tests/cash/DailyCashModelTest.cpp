// The daily-cash model: periods on the grid, the multiplier tasks, the cash-out and its task, the queue on the
// server clock and per won level, completion and the payment-problem state, the reminder, restarts at every
// state, and the refusals of values it would divide by.

#include "CashTestSupport.h"

#include "cash/WithdrawSettings.h"
#include "framework/DelayCallMgr.h"
#include "framework/EventNameDef.h"

#include <nlohmann/json.hpp>
#include "support/TestSupport.h"

#include <algorithm>

using namespace game;
using namespace game::cashtest;

namespace {

// The counter lives for the whole test run, so a test that reads it sets it to zero before
// registering the handler.
int g_refreshes = 0;
void CountRefresh(const EventObjects&) {
    ++g_refreshes;
}

// Fixture with the daily-cash model switched on. The tests drive WithdrawMgr through cash, ads,
// won levels and a clock moved by hand, and read the result from periods(), the services' records
// or the preferences.
class DailyCashModel : public CashTest {
protected:
    void SetUp() override {
        CashTest::SetUp();
        auto& c = config();
        c.newWithdrawSwitch = 1;
        // The two weights are equal, so the scripted random draw alone decides whether a cash-out
        // gets a levels task or an ads task.
        c.taskAdSwitch = "1,1";
        c.firstNewWithdrawList = {Tier(0)};
        c.normalNewWithdrawList = {Tier(0), Tier(10, "200,200")};
        c.newStateTime = 3600;
        // A completed period's ad count is its amount divided by this value, so 1.5 in cash asks
        // for 3 ads.
        c.adValue = 0.5;
    }
    // The one period's state after a restart reads it back from the preferences.
    CashTodayState StateAfterRestart(size_t index = 0) {
        // The text is taken before the restart and compared with what the reloaded list writes. A
        // field lost or altered on the way through the preferences therefore fails here, even when
        // the state still looks right.
        const std::string stored = plat::Prefs::Current().GetString(WithdrawSettings::kEveryDayCash);
        Restart();
        EXPECT_EQ(WriteCashTodayList(periods()), stored);
        return WithdrawMgr::GetCashTodayState(periods().at(index));
    }
};

TEST_F(DailyCashModel, AFreshInstallationOpensOnePeriodAndRemindsWhenItEnds) {
    WithdrawMgr::CheckCashTodayStatus();
    ASSERT_EQ(periods().size(), 1u);
    const CashToday& p = periods()[0];
    EXPECT_EQ(p.ticks, NowTicks());
    EXPECT_EQ(p.cashoutTime, 86400);
    // -1 marks a counter whose task has not begun. It differs from 0, which a running levels task
    // holds before its first win.
    EXPECT_EQ(p.passLevel, -1);
    EXPECT_EQ(p.showAd, -1);
    // The grid's origin is the end of the first period, not its start. Later periods and reminders
    // are measured from this point.
    EXPECT_EQ(WithdrawMgr::GetBeginCashDayTicks(), NowTicks() + 86400 * S);

    WithdrawMgr::AddNotification();
    ASSERT_EQ(services->reminders.size(), 1u);
    EXPECT_EQ(services->reminders[0].delay, 86400.0f);
    EXPECT_EQ(services->reminders[0].uniqueId, "WithdrawNextDayTipsuk1");
    EXPECT_EQ(services->reminders[0].title, "Withdraw Now");
    EXPECT_EQ(services->reminders[0].body, "The countdown is over!!! Come and withdraw your money!");
    // The chain re-arms one second after the boundary, for the next one.
    engine->RunFor(86401.5);
    // The second reminder is armed at second 86401 for the boundary at 172800, which leaves 86399.
    // The extra half second in the run lets the re-arming call fire first.
    ASSERT_EQ(services->reminders.size(), 2u);
    EXPECT_EQ(services->reminders[1].delay, 86399.0f);
}

TEST_F(DailyCashModel, AReminderAfterARestartCountsWholeIntervalsFromTheOriginTowardZero) {
    struct Case {
        const char* name;
        int64_t after; // seconds after the first period's creation
        float delay;
    };
    // The delay runs to origin + (whole intervals since the origin + 1). One hour after creation
    // the distance to the origin is -82800 s, which divides to 0 intervals, so the target is
    // second 172800 and 169200 s, or 47 hours, remain. Rounding down instead would give -1 and aim
    // at the origin itself.
    const Case cases[] = {
        {"one hour into the first period: origin + one interval", 3600, 47 * 3600.0f},
        {"one second before the origin", 86399, 86401.0f},
        {"one hour past the origin", 86400 + 3600, 23 * 3600.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt by hand because the cases share one test. Without it the
        // reminders, the clock and the stored period of the previous case would carry over.
        TearDown();
        SetUp();
        WithdrawMgr::CheckCashTodayStatus();
        Advance(c.after);
        Restart();
        // A second start replaces the chain instead of doubling it.
        WithdrawMgr::AddNotification();
        WithdrawMgr::AddNotification();
        ASSERT_EQ(services->reminders.size(), 2u);
        EXPECT_EQ(services->reminders.back().delay, c.delay);
        // One more reminder, three in all, shows that a single chain is running. Had the first
        // call's chain survived the second call, both would have fired and the count would be
        // four.
        engine->RunFor(static_cast<double>(c.delay) + 1.5);
        EXPECT_EQ(services->reminders.size(), 3u);
    }
}

TEST_F(DailyCashModel, CashIsCollectedInTheOpenPeriodAndLaterCashOpensOneOnTheGrid) {
    WithdrawMgr::AddCash(1.25);
    WithdrawMgr::AddCash(0.75);
    ASSERT_EQ(periods().size(), 1u);
    EXPECT_DOUBLE_EQ(periods()[0].noDoubleAmount, 2.0);
    const int64_t origin = WithdrawMgr::GetBeginCashDayTicks();
    // 30 hours after the origin: the new period starts at origin + 1 day and ends at origin + 2 days.
    Advance(86400 + 30 * 3600);
    // The first period stays in the list because it holds cash. The new amount of 12 reaches the
    // tier at 10, whose people text "200,200" differs from the other tier's and so shows which one
    // was picked.
    WithdrawMgr::AddCash(12);
    ASSERT_EQ(periods().size(), 2u);
    EXPECT_EQ(periods()[1].ticks, origin + 86400 * S);
    EXPECT_EQ(periods()[1].ticks + periods()[1].cashoutTime * S, origin + 2 * 86400 * S);
    // The second period's value picks from the later-period tiers.
    EXPECT_EQ(periods()[1].cfg.people, "200,200");
}

TEST_F(DailyCashModel, AnEmptyEndedPeriodIsRemovedAndTheNextCashStartsAFirstPeriodAgain) {
    WithdrawMgr::CheckCashTodayStatus();
    // The clock stops exactly on the end, with no second to spare, so this also fixes that the end
    // instant already counts as ended.
    Advance(86400);
    WithdrawMgr::CheckCashTodayStatus(); // at the end, with no cash: removed, and a new first period opens
    ASSERT_EQ(periods().size(), 1u);
    EXPECT_EQ(periods()[0].ticks, NowTicks());
    // The grid is anchored anew: with no period left, the next one is a first period again and
    // moves the origin to its own end.
    EXPECT_EQ(WithdrawMgr::GetBeginCashDayTicks(), NowTicks() + 86400 * S);
}

TEST_F(DailyCashModel, APeriodGoesThroughEveryStateAndEachSurvivesARestart) {
    // Draws in call order: the task type (1 + 0 mod 2 = 1: Levels with weights 1,1), then the fixed ranges.
    plat::Random::Shared().UseScript({0});
    WithdrawMgr::AddCash(1.5);
    EXPECT_EQ(StateAfterRestart(), CashTodayState::Collecting);
    EXPECT_FALSE(WithdrawMgr::CashOutCashToday(periods()[0])) << "the window is still open";

    // One second past the 86400 s window the period turns Ready with no call other than the
    // restart, since the state is worked out from the stored times and the clock.
    Advance(86401);
    EXPECT_EQ(StateAfterRestart(), CashTodayState::Ready);
    services->balance = 1.5;
    ASSERT_TRUE(WithdrawMgr::CashOutCashToday(periods()[0]));
    EXPECT_EQ(services->balance, 0.0);
    EXPECT_EQ(StateAfterRestart(), CashTodayState::Task);
    // The reference is taken after the restart, which reads the list back from the preferences.
    // One taken earlier could refer to an element that has since been replaced.
    const CashToday& task = periods()[0];
    ASSERT_EQ(task.taskType, CashTodayTaskType::Levels);
    // The cash-out moves the drawn task's counter from -1 to 0 and leaves the other task's counter
    // at -1.
    EXPECT_EQ(task.passLevel, 0);
    EXPECT_EQ(task.targetPassLevel, 2);
    EXPECT_EQ(task.showAd, -1);

    WinLevel();
    EXPECT_EQ(StateAfterRestart(), CashTodayState::Task);
    EXPECT_FALSE(WithdrawMgr::IsTaskFinished(periods()[0]));
    // The second win reaches the target of 2, and the queue begins within the same call. The
    // period's tier gives "100,100", a range with equal ends, so the queue length is 100 whatever
    // is drawn.
    WinLevel();
    EXPECT_EQ(StateAfterRestart(), CashTodayState::Queue);
    EXPECT_EQ(periods()[0].people, 100);
    EXPECT_TRUE(WithdrawMgr::GetShowRedPoint());

    // The level that starts the queue already shortens it by ceil(0.1 x 100) = 10; 130 s take 6 + 12 + 2; the
    // next won level takes ceil(0.1 x 70) = 7.
    EXPECT_EQ(periods()[0].passLevelSubPeople, 10);
    Advance(120 + 10);
    EXPECT_EQ(WithdrawMgr::GetPeople(periods()[0]), 100 - 10 - 6 - 12 - 2);
    WinLevel();
    EXPECT_EQ(periods()[0].passLevelSubPeople, 17);
    // This field keeps the total from before the latest win, so 17 - 10 = 7 is what that win took
    // off the queue.
    EXPECT_EQ(periods()[0].lastpassLevelSubPeople, 10);
    EXPECT_EQ(StateAfterRestart(), CashTodayState::Queue);

    // 63 people are still ahead after the last win. 1000 s is more than enough to clear them, and
    // the status check then turns the empty queue into a completed period.
    Advance(1000);
    WithdrawMgr::CheckCashTodayStatus();
    EXPECT_EQ(StateAfterRestart(), CashTodayState::Completed);
    // 1.5 / 0.5 = 3 ads for the payment problem; one watched inside newStateTime does not count.
    EXPECT_EQ(periods()[0].completeAdCountMax, 3);
    WithdrawMgr::AddAd();
    EXPECT_EQ(periods()[0].completeAdCount, 0);

    // The payment problem appears once newStateTime, 3600 s, has passed since completion. No call
    // announces it, and ads count from here on.
    Advance(3601);
    EXPECT_EQ(StateAfterRestart(), CashTodayState::PaymentProblem);
    for (int i = 0; i < 2; ++i) WithdrawMgr::AddAd();
    EXPECT_EQ(StateAfterRestart(), CashTodayState::PaymentProblem);
    WithdrawMgr::AddAd();
    WithdrawMgr::AddAd(); // beyond the count: no more
    EXPECT_EQ(periods()[0].completeAdCount, 3);
    EXPECT_EQ(StateAfterRestart(), CashTodayState::CompletedAgain);
}

TEST_F(DailyCashModel, AnAdsTaskStartsTheQueueWhenItsCountIsReached) {
    plat::Random::Shared().UseScript({1}); // task draw 2: Ads
    WithdrawMgr::AddCash(1);
    Advance(86401);
    services->balance = 5;
    ASSERT_TRUE(WithdrawMgr::CashOutCashToday(periods()[0]));
    ASSERT_EQ(periods()[0].taskType, CashTodayTaskType::Ads);
    EXPECT_EQ(periods()[0].targetShowAd, 3);
    g_refreshes = 0;
    // The handler is registered after the cash-out, so refreshes sent while the task was being set
    // up stay out of the count.
    EventDispatcher::instance().Register(EventNameDef::REFRESH_WITHDRAWSTATUS, MyEventHandler(&CountRefresh));
    WinLevel(); // a won level does not count for an Ads task
    EXPECT_EQ(periods()[0].passLevel, -1);
    for (int i = 0; i < 2; ++i) WithdrawMgr::AddAd();
    EXPECT_EQ(WithdrawMgr::GetCashTodayState(periods()[0]), CashTodayState::Task);
    WithdrawMgr::AddAd();
    EXPECT_EQ(WithdrawMgr::GetCashTodayState(periods()[0]), CashTodayState::Queue);
    // The total equals the three watched ads. The won level, which the ads task ignores, adds no
    // refresh.
    EXPECT_EQ(g_refreshes, 3);
}

TEST_F(DailyCashModel, TheCashOutComparesWholeCentsAndNeverGoesBelowZero) {
    struct Case {
        double cash;
        double balance;
        bool failCredits;
        bool expected;
        double left; // the balance after
    };
    // Amounts are compared in cents but debited in full. 1.001 against 1.004 passes as 100 cents
    // against 100 and leaves 0.003, while 0.31000001356 against 0.31 would leave a tiny negative
    // balance and is held at 0.
    const Case cases[] = {
        {12345678.91, 12345678.91, false, true, 0.0},  // cents above 10^7 stay exact
        {12345678.91, 12345678.90, false, false, 12345678.90}, // a cent short
        {1.0, 5.0, true, false, 5.0},                  // the debit is refused: nothing changes
        {1.001, 1.004, false, true, 0.003},            // both are $1.00
        {0.31000001356, 0.31, false, true, 0.0},       // a single-precision amount a fraction over the balance
    };
    for (const auto& c : cases) {
        // Empty preferences followed by a restart give each case an empty list. Otherwise
        // periods()[0] would still be the period of the case before.
        plat::Prefs::Install(plat::Prefs::InMemory());
        Restart();
        WithdrawMgr::AddCash(c.cash);
        Advance(86401);
        services->balance = c.balance;
        services->failCredits = c.failCredits;
        EXPECT_EQ(WithdrawMgr::CashOutCashToday(periods()[0]), c.expected) << c.cash;
        // A refused cash-out must leave the task type at None. A period that got a task without
        // its debit would pay out money still in the balance.
        EXPECT_EQ(periods()[0].taskType != CashTodayTaskType::None, c.expected);
        EXPECT_GE(services->balance, 0.0);
        EXPECT_NEAR(services->balance, c.left, 1e-9) << c.cash;
        services->failCredits = false;
    }
}

TEST_F(DailyCashModel, OnlyTheFirstPeriodGetsAMultiplierWithTheFirstSwitch) {
    config().newWithdrawextraRewardSwitch = 1;
    config().firstSwitch = 1;
    config().newExtraRewardMultipleList = {{0, 3, 2.0f}};
    WithdrawMgr::AddCash(1);
    ASSERT_TRUE(periods()[0].extraRewardMultiple.has_value());
    // Cash goes to doubleAmount while the period has an unfinished multiplier and to
    // noDoubleAmount otherwise, which is where the second period's 2.0 ends up.
    EXPECT_DOUBLE_EQ(periods()[0].doubleAmount, 1.0);
    Advance(86401);
    WithdrawMgr::AddCash(2);
    ASSERT_EQ(periods().size(), 2u);
    EXPECT_FALSE(periods()[1].extraRewardMultiple.has_value());
    EXPECT_DOUBLE_EQ(periods()[1].noDoubleAmount, 2.0);
}

TEST_F(DailyCashModel, AMultiplierTaskCompletesOnceItsTargetLevelIsWon) {
    config().newWithdrawextraRewardSwitch = 1;
    config().newExtraRewardMultipleList = {{0, 3, 2.0f}};
    manager->lastSelectedLevel = 10;
    WithdrawMgr::AddCash(1.25);
    // The target is the level counter at the first cash plus the entry's 3 levels: 10 + 3 = 13.
    // The counter must pass 13 before the task is complete, hence the four wins below.
    ASSERT_EQ(periods()[0].extraRewardTargetLevel, 13);
    for (int counter = 11; counter <= 13; ++counter) WinLevel();
    EXPECT_FALSE(periods()[0].extraRewardTaskComplete) << "counter 13: level 13 not won yet";
    WinLevel(); // counter 14
    EXPECT_TRUE(periods()[0].extraRewardTaskComplete);
    // Completion credits just the added part, 1.25 x (2 - 1) = 1.25, while the period's value
    // becomes the full 2.5.
    EXPECT_EQ(services->credits, (std::vector<double>{1.25}));
    EXPECT_DOUBLE_EQ(WithdrawMgr::GetCashTodayValue(periods()[0]), 2.5);
    // Later cash is not multiplied.
    WithdrawMgr::AddCash(1);
    EXPECT_DOUBLE_EQ(periods()[0].noDoubleAmount, 1.0);
}

TEST_F(DailyCashModel, TheShortPeriodChainMultipliesAgainAndStaysOnItsLastEntry) {
    auto& c = config();
    c.newWithdrawextraRewardSwitch = 1;
    c.multipleWithdrawSwitch = 1;
    c.multiple = 3600;
    c.firstMultipleWithdrawTime = 1800;
    // An entry holds its type, the levels to win and the multiplier. The first period lasts
    // firstMultipleWithdrawTime, 1800 s, and not the 3600 s of multiple.
    c.multipleWithdrawConfig = {{1, 1, 2.0f}, {2, 1, 1.5f}, {3, 1, 2.0f}};
    WithdrawMgr::AddCash(1);
    ASSERT_EQ(periods()[0].cashoutTime, 1800);
    std::vector<int> types;
    std::vector<double> amounts;
    // An entry takes two wins: one brings the counter to the target, the next passes it. The
    // amount runs 1 x 2 = 2, x 1.5 = 3, x 2 = 6, and the last entry repeats for 12. A new task
    // follows at once, so the complete flag stays false.
    for (int i = 0; i < 4; ++i) {
        WinLevel();
        WinLevel();
        types.push_back(periods()[0].extraRewardMultiple->type);
        amounts.push_back(periods()[0].doubleAmount);
    }
    EXPECT_EQ(types, (std::vector<int>{2, 3, 3, 3}));
    EXPECT_EQ(amounts, (std::vector<double>{2.0, 3.0, 6.0, 12.0}));
    EXPECT_FALSE(periods()[0].extraRewardTaskComplete);
}

TEST_F(DailyCashModel, TheQueueTakesTheCeilingOfForwardTimesPeoplePerWonLevel) {
    struct Case {
        int people;
        int expected;
    };
    // 21 x 0.1 = 2.1 rounds up to 3. The product has to be taken in single precision: 0.1f is
    // slightly above 0.1, so in double precision 20 people would give just over 2 and a reduction
    // of 3.
    const Case cases[] = {{20, 2}, {21, 3}, {100, 10}};
    for (const auto& c : cases) {
        CashToday p;
        p.ticks = 1;
        p.people = c.people;
        p.queueBeginTime = WithdrawMgr::NowUnixSeconds();
        p.cfg = Tier(0, "1,1", "100000,1,100000", 0.1f);
        WithdrawMgr::SetCashDayData({p});
        WithdrawMgr::PassLevelCheckCashTodayStatus();
        EXPECT_EQ(periods()[0].passLevelSubPeople, c.expected) << c.people;
    }
}

TEST_F(DailyCashModel, ThePaymentProblemCountRoundsHalvesToEven) {
    config().newWithdrawextraRewardSwitch = 1;
    struct Case {
        double doubleAmount;
        int expected;
    };
    // With adValue 0.5 the quotients are 2.5, 3.5, 0.4 and 24691357.5. The halves go to the even
    // neighbours 2, 4 and 24691358, where rounding halves up would turn 2.5 into 3.
    const Case cases[] = {{1.25, 2}, {1.75, 4}, {0.2, 0}, {12345678.75, 24691358}};
    for (const auto& c : cases) {
        CashToday p;
        p.ticks = 1;
        p.doubleAmount = c.doubleAmount;
        WithdrawMgr::SetCashDayData({p});
        WithdrawMgr::SetComplete(periods()[0]);
        EXPECT_EQ(periods()[0].completeAdCountMax, c.expected) << c.doubleAmount;
    }
}

TEST_F(DailyCashModel, ValuesItWouldDivideByAreRefusedAndTheStateIsKept) {
    testing_support::LogCapture log;
    // adValue 0: the period completes, no count is computed.
    config().adValue = 0;
    CashToday p;
    p.ticks = 1;
    p.noDoubleAmount = 3;
    // 7 is a marker that no calculation here would give: finding it unchanged after SetComplete
    // shows that the division was skipped and not merely clamped.
    p.completeAdCountMax = 7;
    WithdrawMgr::SetCashDayData({p});
    WithdrawMgr::SetComplete(periods()[0]);
    EXPECT_TRUE(periods()[0].complete);
    EXPECT_EQ(periods()[0].completeAdCountMax, 7);
    EXPECT_TRUE(log.Contains("adValue"));

    // multiple 0 in the short-period mode: no period opens, no reminder is armed.
    WithdrawMgr::SetCashDayData({});
    config().multipleWithdrawSwitch = 1;
    config().multiple = 0;
    config().firstMultipleWithdrawTime = 0;
    WithdrawMgr::AddCash(5);
    EXPECT_TRUE(periods().empty());
    // An origin is set by hand because no period opened to set one. The reminder then has a
    // starting point, and the zero interval is what stops it.
    WithdrawMgr::SetBeginCashDayTicks(NowTicks());
    WithdrawMgr::AddNotification();
    EXPECT_TRUE(services->reminders.empty());
    EXPECT_TRUE(log.Contains("refused"));
}

TEST_F(DailyCashModel, WithTheModelOffEveryEntryDoesNothing) {
    config().newWithdrawSwitch = 0;
    WithdrawMgr::CheckCashTodayStatus();
    WithdrawMgr::AddCash(5);
    WithdrawMgr::AddAd();
    WinLevel();
    WithdrawMgr::SetBeginCashDayTicks(NowTicks());
    WithdrawMgr::AddNotification();
    EXPECT_TRUE(periods().empty());
    EXPECT_TRUE(services->reminders.empty());
    // The key must be absent altogether: even an empty list written by a switched-off model would
    // fail here.
    EXPECT_FALSE(plat::Prefs::Current().HasKey(WithdrawSettings::kEveryDayCash));
}

TEST_F(DailyCashModel, AStoredListThatDoesNotReadIsKeptAsideAndTheGameGoesOn) {
    // The text breaks off in the middle, so the list cannot be parsed. AddCash then stores a new
    // list under the same key, which makes the copy under kEveryDayCashUnread the one place where
    // the old text survives.
    plat::Prefs::Current().SetString(WithdrawSettings::kEveryDayCash, "[{\"ticks\": 5}, 3, {broken");
    testing_support::LogCapture log;
    WithdrawMgr::AddCash(1);
    EXPECT_EQ(periods().size(), 1u);
    EXPECT_EQ(plat::Prefs::Current().GetString(WithdrawSettings::kEveryDayCashUnread), "[{\"ticks\": 5}, 3, {broken");
    EXPECT_TRUE(log.Contains("not a JSON array"));

    // A readable list with one bad element keeps the rest.
    plat::Prefs::Current().SetString(WithdrawSettings::kEveryDayCash, "[{\"ticks\": 5, \"taskType\": 2}, 3]");
    Restart();
    ASSERT_EQ(periods().size(), 1u);
    EXPECT_EQ(periods()[0].ticks, 5);
    // The stored number is the enum's value, not the random draw: Levels is stored as 2, although
    // draw 1 selects it.
    EXPECT_EQ(periods()[0].taskType, CashTodayTaskType::Levels);
}

TEST_F(DailyCashModel, TheStoredRecordWritesEveryFieldInOrder) {
    CashToday p;
    p.ticks = 42;
    p.cfg = Tier(5);
    // ordered_json keeps the keys in the order of the text. The plain json type would sort them by
    // name and hide a change of order.
    const auto j = nlohmann::ordered_json::parse(WriteCashTodayList({p}));
    std::vector<std::string> keys;
    for (const auto& [k, v] : j[0].items()) keys.push_back(k);
    // The spellings are part of the stored format, including "extraRewardMutiple", which differs
    // from the field extraRewardMultiple. A renamed key would no longer match records already
    // saved.
    const std::vector<std::string> expected{
        "complete", "ticks", "cashoutTime", "doubleAmount", "noDoubleAmount", "taskType", "passLevel",
        "targetPassLevel", "showAd", "targetShowAd", "people", "passLevelSubPeople", "lastpassLevelSubPeople",
        "extraRewardTargetLevel", "extraRewardTaskComplete", "hasShowExtraRewardTaskComplete", "queueBeginTime",
        "completeBeginTime", "completeAdCount", "completeAdCountMax", "cfg", "extraRewardMutiple"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(j[0]["extraRewardMutiple"].is_null());
    EXPECT_EQ(j[0]["taskType"], 0);
    EXPECT_EQ(j[0]["cfg"]["people"], "100,100");
}

TEST_F(DailyCashModel, TheTickMovesTheModelsOnWhileNothingElseHappens) {
    CashToday p;
    p.ticks = NowTicks();
    p.cashoutTime = 86400;
    p.noDoubleAmount = 1;
    p.people = 3;
    p.queueBeginTime = WithdrawMgr::NowUnixSeconds();
    p.taskType = CashTodayTaskType::Ads;
    // The queue text lets one person go per second, so the 3 people are gone after 3 s: still
    // waiting at 2.5 s, complete at 4.5 s. No status check is called here, so the tick has to do
    // it.
    p.cfg = Tier(0, "3,3", "1000,1,1");
    config().firstNewWithdrawList = {p.cfg}; // every check re-reads the period's tier
    WithdrawMgr::SetCashDayData({p});
    WithdrawMgr::StartTick(1.0f);
    engine->RunFor(2.5);
    EXPECT_FALSE(periods()[0].complete);
    engine->RunFor(2.0);
    EXPECT_TRUE(periods()[0].complete);
    WithdrawMgr::StopTick();
}

} // namespace
