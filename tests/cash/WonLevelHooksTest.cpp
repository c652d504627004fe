// A level won through a headless level session, with the cash subsystem's hooks handed to its end: the four
// hooks run once and both withdrawal models move on.

#include "match3/play/PlayTestSupport.h"

#include "cash/CashPorts.h"
#include "cash/WithdrawMgr.h"
#include "cash/ports/fakes/FakeWithdrawServices.h"

namespace game {
namespace {

using datatest::Row;
using playtest::FixedLayout;

// Forwards to the real hooks and counts the calls.
class CountingHooks final : public WithdrawHooksPort {
public:
    void CheckWithdrawItemStatus() override {
        Run("CheckWithdrawItemStatus", [](auto* h) { h->CheckWithdrawItemStatus(); });
    }
    void SetAllPassLevelSubPeople() override {
        Run("SetAllPassLevelSubPeople", [](auto* h) { h->SetAllPassLevelSubPeople(); });
    }
    void AddLevel() override { Run("AddLevel", [](auto* h) { h->AddLevel(); }); }
    void PassLevelCheckCashTodayStatus() override {
        Run("PassLevelCheckCashTodayStatus", [](auto* h) { h->PassLevelCheckCashTodayStatus(); });
    }
    std::vector<std::string> calls;

private:
    template <class F> void Run(const char* name, F f) {
        calls.push_back(name);
        f(CashPorts::Hooks());
    }
};

class WonLevelHooksTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        services = std::make_shared<FakeWithdrawServices>();
        services->balance = 20;
        WithdrawServices::Install(services);
        WithdrawMgr::Reset();
    }
    void TearDown() override {
        WithdrawMgr::Reset();
        WithdrawServices::Reset();
        PlayTest::TearDown();
    }
    std::shared_ptr<FakeWithdrawServices> services;
    CountingHooks counting;
};

TEST_F(WonLevelHooksTest, AWonLevelRunsTheFourHooksOnceAndMovesBothModelsOn) {
    auto row = Row(1, 1);
    row["limit"] = 1;
    row["goals"] = "0,9";
    row["awardBoostersWithRemainingMoves"] = 0;
    LoadTable({row}, {FixedLayout(1, {"YYY", "YYY", "YYY"})});

    auto& config = context.data.withdrawConfig;
    config.newWithdrawSwitch = 1;
    WithdrawInfo tier;
    tier.amount = 10;
    tier.type = 1;
    tier.withDrawTypes = 1;
    tier.level = 1;
    tier.taskTime = 3600;
    tier.people = 100;
    tier.secondReduces = "100000,1,100000";
    tier.forward = 0.1f;
    config.withdrawList = {tier};
    WithdrawNextDayCfg cfg;
    cfg.people = "50,50";
    cfg.secondReduce = "100000,1,100000";
    cfg.forward = 0.1f;
    config.firstNewWithdrawList = {cfg};

    manager->lastSelectedLevel = 1;
    ASSERT_TRUE(WithdrawMgr::CashOut(tier)); // task: pass level 1
    CashToday period;
    period.ticks = 1;
    period.noDoubleAmount = 1;
    period.taskType = CashTodayTaskType::Levels;
    period.passLevel = 0;
    period.targetPassLevel = 1;
    period.cfg = cfg;
    WithdrawMgr::SetCashDayData({period});

    ports.withdraw = &counting;
    ASSERT_TRUE(Open(1));
    ASSERT_TRUE(Tap(0));
    ASSERT_TRUE(scene().IsWon());

    EXPECT_EQ(counting.calls, (std::vector<std::string>{"CheckWithdrawItemStatus", "SetAllPassLevelSubPeople",
                                                        "AddLevel", "PassLevelCheckCashTodayStatus"}));
    // The tier's task level is passed: its queue began and the same level took ceil(0.1 x 100).
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(tier), WithdrawStatus::Queue);
    EXPECT_EQ(WithdrawMgr::GetPassLevelSubPeople(tier), 10);
    // The period's Levels task is done: its queue began, and the level took ceil(0.1 x 50).
    const CashToday& after = WithdrawMgr::GetCashDayData().at(0);
    EXPECT_EQ(after.passLevel, 1);
    EXPECT_GT(after.queueBeginTime, 0.0);
    EXPECT_EQ(after.passLevelSubPeople, 5);
}

} // namespace
} // namespace game
