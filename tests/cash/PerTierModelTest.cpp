// The per-tier model: cash-out with its debit, the task and its deadline, the queue on the server clock and the
// per-level reduction, the stored keys, restarts, and the refund of a failed task.

#include "CashTestSupport.h"

#include "cash/WithdrawSettings.h"
#include "support/TestSupport.h"

using namespace game;
using namespace game::cashtest;

namespace {

// Fixture with the daily-cash switch off, which selects the per-tier model, and a balance of 50
// that the debits and refunds below are measured against.
class PerTierModel : public CashTest {
protected:
    void SetUp() override {
        CashTest::SetUp();
        config().newWithdrawSwitch = 0;
        services->balance = 50.0;
    }
    // The returned reference points into withdrawList, and a later push_back or clear may
    // invalidate it. The tests therefore copy the tier into a value of their own.
    const WithdrawInfo& AddTier(WithdrawInfo info) {
        config().withdrawList.push_back(std::move(info));
        return config().withdrawList.back();
    }
};

TEST_F(PerTierModel, ATierGoesThroughEveryStateUntilItIsPaid) {
    // The tier pays 10, unlocks at level 3, asks for level 4 within 3600 s and queues 100 people.
    // Forward is 0, so won levels take nobody off and the clock alone shortens the queue.
    const WithdrawInfo info = AddTier(PayoutTier(10, 1, 1, 4, 3600, 100, "60,1,10|120,1,5", 0.0f, 3));
    manager->lastSelectedLevel = 2;
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(info), WithdrawStatus::Locker);
    manager->lastSelectedLevel = 3;
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(info), WithdrawStatus::Inprogress);

    ASSERT_TRUE(WithdrawMgr::CashOut(info));
    EXPECT_EQ(services->balance, 40.0);
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(info), WithdrawStatus::Task);
    EXPECT_EQ(WithdrawMgr::GetPeople(info), 0); // no queue yet
    EXPECT_FALSE(WithdrawMgr::CashOut(info)) << "a begun tier is not cashed out twice";

    WinLevel(); // counter 4: level 4 not passed yet
    EXPECT_EQ(WithdrawMgr::GetQueueBeginTime(info), 0.0);
    WinLevel(); // counter 5: the queue begins at this level end
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(info), WithdrawStatus::Queue);
    EXPECT_DOUBLE_EQ(WithdrawMgr::GetQueueBeginTime(info), kNow);
    EXPECT_EQ(WithdrawMgr::GetPeople(info), 100);

    // The first 60 s release one person per 10 s, which is 6, and the next 30 s one per 5 s, again
    // 6: 100 - 12 = 88.
    Advance(90);
    EXPECT_EQ(WithdrawMgr::GetPeople(info), 88);
    // The last rate goes on past its own span: the remaining 88 people need 440 s at one per 5 s,
    // and 590 s pass.
    Advance(90 + 100 * 5);
    EXPECT_EQ(WithdrawMgr::GetPeople(info), 0);
    WithdrawMgr::SetComplete(info, true);
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(info), WithdrawStatus::Completed);
    // This is far beyond the 3600 s deadline. The check must not treat a completed tier as a
    // failed task and refund it.
    Advance(1e7);
    WithdrawMgr::CheckWithdrawItemStatus();
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(info), WithdrawStatus::Completed);
}

TEST_F(PerTierModel, ATaskLevelAlreadyPassedStartsTheQueueAtTheCashOut) {
    const WithdrawInfo info = AddTier(PayoutTier(10, 1, 1, 5, 3600, 100, "60,1,10", 0.1f));
    manager->lastSelectedLevel = 7;
    // The counter, 7, is already past task level 5, so CashOut itself starts the queue. Waiting
    // for the next level end would delay a task that is already done.
    ASSERT_TRUE(WithdrawMgr::CashOut(info));
    EXPECT_DOUBLE_EQ(WithdrawMgr::GetQueueBeginTime(info), kNow);
}

TEST_F(PerTierModel, EachWonLevelTakesTheCeilingOfForwardTimesPeopleInSinglePrecision) {
    // 100 ahead, forward 0.1: 10, then 9 of 90, then 9 of 81 (8.1 in single precision rounds up).
    const WithdrawInfo info = AddTier(PayoutTier(10, 1, 1, 1, 3600, 100, "100000,1,100000", 0.1f));
    manager->lastSelectedLevel = 3;
    ASSERT_TRUE(WithdrawMgr::CashOut(info));
    std::vector<int> reductions;
    int before = 0;
    for (int i = 0; i < 3; ++i) {
        WinLevel();
        // The stored value is a running total, so the loop subtracts the previous one to get the
        // reduction of a single win. Single precision matters for 90 x 0.1f, which gives 9 there
        // but just over 9, and so 10, in double precision.
        const int now = WithdrawMgr::GetPassLevelSubPeople(info);
        reductions.push_back(now - before);
        before = now;
    }
    EXPECT_EQ(reductions, (std::vector<int>{10, 9, 9}));
    EXPECT_EQ(WithdrawMgr::GetPeople(info), 72);
}

TEST_F(PerTierModel, AFailedTaskRefundsItsAmountAndResetsTheTier) {
    const WithdrawInfo info = AddTier(PayoutTier(10, 1, 1, 8, 3600, 100, "60,1,10", 0.1f));
    manager->lastSelectedLevel = 6;
    ASSERT_TRUE(WithdrawMgr::CashOut(info));
    EXPECT_EQ(services->balance, 40.0);
    Advance(3599);
    WithdrawMgr::CheckWithdrawItemStatus();
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(info), WithdrawStatus::Task);
    // The app is closed past the deadline; the next start-up resets the tier and gives the amount back.
    Advance(2);
    WithdrawMgr::CheckWithdrawItemStatus();
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(info), WithdrawStatus::Inprogress);
    EXPECT_EQ(services->balance, 50.0);
    // The debit and the refund pass through the same service, the debit as a negative credit, and
    // the list shows that the refund was booked once.
    EXPECT_EQ(services->credits, (std::vector<double>{-10.0, 10.0}));
    EXPECT_FALSE(WithdrawMgr::GetCurrencyType(info));
    EXPECT_FALSE(WithdrawMgr::GetIsInTask(info));
    // The reset leaves the deadline's key in place and overwrites the date with an empty array, so
    // a reader must accept "[]" as no deadline.
    EXPECT_EQ(plat::Prefs::Current().GetString(std::string(WithdrawSettings::kTaskEndTime) + "10-1-1"), "[]");
}

TEST_F(PerTierModel, ARefundThatIsNotBookedKeepsTheTierForTheNextCheck) {
    const WithdrawInfo info = AddTier(PayoutTier(10, 1, 1, 8, 60, 100, "60,1,10", 0.1f));
    manager->lastSelectedLevel = 6;
    ASSERT_TRUE(WithdrawMgr::CashOut(info));
    Advance(61);
    // With the refund refused, the tier has to stay in its task. Resetting it first would drop the
    // record of the 10 still owed, and the second check could not give it back.
    services->failCredits = true;
    testing_support::LogCapture log;
    WithdrawMgr::CheckWithdrawItemStatus();
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(info), WithdrawStatus::Task);
    EXPECT_TRUE(log.Contains("refund"));
    services->failCredits = false;
    WithdrawMgr::CheckWithdrawItemStatus();
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(info), WithdrawStatus::Inprogress);
    EXPECT_EQ(services->balance, 50.0);
}

TEST_F(PerTierModel, ACashOutChangesNothingWithoutABookedDebit) {
    struct Case {
        double balance;
        bool failCredits;
        bool expected;
    };
    const Case cases[] = {
        {9.99, false, false}, // short of the amount
        {50, true, false},    // the value service refuses the debit
        {10, false, true},    // exactly the amount
    };
    for (const auto& c : cases) {
        // The cashed-out flags live in the preferences under the tier's amount and type, the same
        // in all three cases. Without a fresh store, a flag set by one case would show up in the
        // next.
        plat::Prefs::Install(plat::Prefs::InMemory());
        config().withdrawList.clear();
        const WithdrawInfo info = AddTier(PayoutTier(10, 1, 1, 8, 60, 100, "60,1,10", 0.1f));
        services->balance = c.balance;
        services->failCredits = c.failCredits;
        EXPECT_EQ(WithdrawMgr::CashOut(info), c.expected) << c.balance;
        EXPECT_EQ(WithdrawMgr::GetWithdrawType(info), c.expected);
        EXPECT_EQ(WithdrawMgr::GetCurrencyType(info), c.expected);
        EXPECT_GE(services->balance, 0.0);
    }
}

TEST_F(PerTierModel, TheStoredKeysCarryAmountTypeAndWay) {
    const WithdrawInfo info = AddTier(PayoutTier(2.5f, 1, 1, 8, 60, 100, "60,1,10", 0.1f));
    const WithdrawInfo otherWay = AddTier(PayoutTier(2.5f, 1, 0, 8, 60, 100, "60,1,10", 0.1f));
    ASSERT_TRUE(WithdrawMgr::CashOut(info));
    WithdrawMgr::SetComplete(info, true);
    EXPECT_EQ(plat::Prefs::Current().GetInt("WITHDRAW_COMPLETE2.5-1-1"), 1);
    EXPECT_EQ(plat::Prefs::Current().GetInt("WITHDRAW_CASHOUT2.5-1"), 1);
    // The cashed-out flag is shared with every way's tier of the same amount and type.
    EXPECT_TRUE(WithdrawMgr::GetCurrencyType(otherWay));
    EXPECT_FALSE(WithdrawMgr::GetWithdrawType(otherWay));

    struct Case {
        float amount;
        const char* key;
    };
    // The amount is written with up to seven significant digits, so 0.1f becomes "0.1" and
    // 12345678 becomes "1.234568E+07". Another number format would change the keys and lose sight
    // of the states stored under them.
    const Case cases[] = {{10, "10-0-1"}, {0.99f, "0.99-0-1"}, {0.1f, "0.1-0-1"}, {12345678, "1.234568E+07-0-1"}};
    for (const auto& c : cases)
        EXPECT_EQ(WithdrawMgr::TierKey(PayoutTier(c.amount, 0, 1, 0, 0, 0, "", 0)), c.key);
}

TEST_F(PerTierModel, TheStoredDeadlineIsAQuotedDateAndABrokenOneCountsAsPassed) {
    const WithdrawInfo info = AddTier(PayoutTier(10, 1, 1, 8, 3600, 100, "60,1,10", 0.1f));
    ASSERT_TRUE(WithdrawMgr::CashOut(info));
    // The quotes belong to the stored text, which is a JSON string. Its time is the cash-out time
    // plus the tier's 3600 s.
    EXPECT_EQ(plat::Prefs::Current().GetString("WITHDRAW_TASK_END_TIME10-1-1"), "\"2026-03-10T13:00:00\"");
    ASSERT_TRUE(WithdrawMgr::GetWithdrawTaskEndTime(info).has_value());
    plat::Prefs::Current().SetString("WITHDRAW_TASK_END_TIME10-1-1", "garbage");
    testing_support::LogCapture log;
    WithdrawMgr::CheckWithdrawItemStatus();
    EXPECT_TRUE(log.Contains("does not read"));
    // A deadline that cannot be read counts as passed, so the tier is reset and its 10 refunded.
    // Treating it as open would leave the tier in a task that could not expire.
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(info), WithdrawStatus::Inprogress);
    EXPECT_EQ(services->balance, 50.0);
}

} // namespace
