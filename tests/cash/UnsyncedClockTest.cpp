// After a failed login the game clock stays unsynced for the run and reads 1970. The withdrawal models then start,
// move and judge nothing by it (no deadline passes, no period opens, no reminder is set), and once a later run has
// a synced clock the same operation acts on the state left as it was.

#include "CashTestSupport.h"

#include "framework/DelayCallMgr.h"

#include <functional>
#include <string>

using namespace game;
using namespace game::cashtest;

namespace {

class UnsyncedClock : public CashTest {
protected:
    void SetUp() override {
        CashTest::SetUp();
        services->balance = 50.0;
        auto& c = config();
        c.taskAdSwitch = "1,1";
        c.firstNewWithdrawList = {Tier(0)};
        c.normalNewWithdrawList = {Tier(0), Tier(10, "200,200")};
        c.newStateTime = 3600;
        c.adValue = 0.5;
        c.withdrawList = {PayoutTier(10, 1, 1, 4, 60, 100, "60,1,10|120,1,5", 0.0f)};
    }
    // A new run: the kept state is read again from the preferences and the clock is synced at `at`, or not at all.
    void NewRun(std::optional<double> at) {
        Restart();
        TimeUtil::Reset();
        if (at) TimeUtil::SetServerTime(*at);
    }

public:
    // For the cases' steps.
    const WithdrawInfo& tier() { return config().withdrawList.front(); }
    FakeWithdrawServices& svc() { return *services; }
    std::vector<CashToday>& list() { return periods(); }
    plat::Engine& eng() { return *engine; }
};

} // namespace

TEST_F(UnsyncedClock, TheModelsWaitForASyncedRunAndThenActOnTheStateAsItWas) {
    struct Case {
        const char* what;
        bool daily;                                 // the daily-cash model, else payout tiers
        std::function<void(UnsyncedClock&)> before; // in a synced run
        std::function<void(UnsyncedClock&)> act;
        std::function<bool(UnsyncedClock&)> acted;
    };
    const Case cases[] = {
        {"a passed task deadline fails the task and refunds it", false,
         [](UnsyncedClock& t) {
             ASSERT_TRUE(WithdrawMgr::CashOut(t.tier()));
             EXPECT_EQ(t.svc().balance, 40.0);
         },
         [](UnsyncedClock&) { WithdrawMgr::CheckWithdrawItemStatus(); },
         [](UnsyncedClock& t) { return !WithdrawMgr::GetWithdrawType(t.tier()) && t.svc().balance == 50.0; }},
        {"a cash-out starts a task with a deadline",
         false,
         {},
         [](UnsyncedClock& t) { (void)WithdrawMgr::CashOut(t.tier()); },
         [](UnsyncedClock& t) { return WithdrawMgr::GetWithdrawTaskEndTime(t.tier()).has_value(); }},
        {"cash opens a daily-cash period",
         true,
         {},
         [](UnsyncedClock&) { WithdrawMgr::AddCash(1.0); },
         [](UnsyncedClock& t) { return !t.list().empty(); }},
        {"the boot's check opens the first period",
         true,
         {},
         [](UnsyncedClock&) { WithdrawMgr::CheckCashTodayStatus(); },
         [](UnsyncedClock& t) { return !t.list().empty(); }},
        {"the reminder is set for the period's end", true, [](UnsyncedClock&) { WithdrawMgr::CheckCashTodayStatus(); },
         [](UnsyncedClock& t) {
             t.svc().reminders.clear();
             WithdrawMgr::AddNotification();
         },
         [](UnsyncedClock& t) { return !t.svc().reminders.empty(); }},
        {"the tick fails a passed task", false, [](UnsyncedClock& t) { ASSERT_TRUE(WithdrawMgr::CashOut(t.tier())); },
         [](UnsyncedClock& t) {
             WithdrawMgr::StartTick(1.0f);
             t.eng().RunFor(3.0);
             WithdrawMgr::StopTick();
         },
         [](UnsyncedClock& t) { return !WithdrawMgr::GetWithdrawType(t.tier()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::Prefs::Install(plat::Prefs::InMemory());
        services->balance = 50.0;
        services->reminders.clear();
        config().newWithdrawSwitch = c.daily ? 1 : 0;
        NewRun(kNow);
        if (c.before) c.before(*this);

        NewRun(std::nullopt); // a run after a failed login
        c.act(*this);
        EXPECT_FALSE(c.acted(*this)) << "acted on a clock at 1970";
        EXPECT_EQ(services->balance, c.before && !c.daily ? 40.0 : 50.0) << "the balance moved";

        NewRun(kNow + 600); // a later run, synced: the task deadline (60 s) has passed
        c.act(*this);
        EXPECT_TRUE(c.acted(*this)) << "did not act once synced";
    }
}
