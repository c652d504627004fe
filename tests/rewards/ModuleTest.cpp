/*
 * Drives one reward module at a time through fetch, settle, cancel and reset, and checks the
 * answers against the cash balance, the withheld sum and the stored use counts. Make has to run
 * first: it builds the config, then the value manager, then the module that works on both. A fetch
 * may set a reward aside as withheld, a settlement turns it into balance, and a cancellation gives
 * it up, so many tests compare the withheld sum with the balance after a step. Arguments travel as
 * a flat list in which a key text is followed by its value.
 */
#include "RewardsTestSupport.h"

#include "rewards/BaseModuleCtrl.h"
#include "rewards/ModuleMgr.h"
#include "rewards/PersistentStorage.h"
#include "rewards/ValueMgr.h"

using namespace rewards_test;
using Oriel::BaseModuleCtrl;
using Oriel::ModuleArgs;
using Oriel::RewardList;

namespace {

class ModuleTest : public RewardsTest {
protected:
    // Clears the old module before replacing the config and value manager it was built from. The
    // returned reference lasts until the next Make, which destroys that module, and Cash() then
    // reads the new manager, so balances do not carry over.
    BaseModuleCtrl& Make(OJ module, double rate = 1.0) {
        modules.clear();
        config = Parse(ServerConfigJson(BaseValueConfig(rate), OJ::array({std::move(module)})));
        valueMgr = std::make_unique<Oriel::ValueMgr>(config.valueConfig, "US");
        modules.push_back(std::make_unique<BaseModuleCtrl>(config.moduleConfigs[0], *valueMgr));
        return *modules.back();
    }
    // Needs an earlier Make, since valueMgr is null until then.
    double Cash() { return valueMgr->GetBalanceInfo(8, 0, false).amount; }

    // The order matters at teardown: members are destroyed in reverse, so the modules go before
    // the value manager and the config they were built from.
    Oriel::ServerConfig config;
    std::unique_ptr<Oriel::ValueMgr> valueMgr;
    std::vector<std::unique_ptr<BaseModuleCtrl>> modules;
};

const ModuleArgs kCash = {std::string("rewardTypes"), std::vector<int>{8}};

} // namespace

TEST_F(ModuleTest, ASpentModuleRefusesSettlementButStillAnswersFetches) {
    auto& module = Make(Module("star", 3, 1, 0, {8}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(module.Settle({}).success) << i;
    const auto fourth = module.Settle({});
    EXPECT_FALSE(fourth.success);
    EXPECT_EQ(fourth.errMsg, "the module's uses are spent");
    // Three settlements book 0.5 each, 1.5 in all; the refused fourth adds nothing.
    EXPECT_DOUBLE_EQ(Cash(), 0.5 * 3);
    const auto fetched = module.Fetch(kCash);
    EXPECT_TRUE(fetched.success);
    EXPECT_EQ(fetched.moduleInfo->currentTimes, 3);
    EXPECT_EQ(fetched.moduleInfo->totalTimes, 3);

    // A count of -1 lifts the limit, so 50 settlements in a row pass. This Make has destroyed the
    // first module, so the reference `module` must not be used below.
    auto& unlimited = Make(Module("free", -1, 3, 0, {0}));
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(unlimited.Settle({}).success) << i;
}

// Two prior rows, then three rows taken cyclically: each row gives a different (free, double, interstitial).
TEST_F(ModuleTest, UseIndexesPickThePriorRowsThenCycleTheAdRows) {
    OJ module = Module("m", -1, 3, 0, {8});
    module["adPriorConfigs"] = OJ::parse(R"([{"freeRate":100,"doubleRate":0,"insRate":0},
                                             {"freeRate":0,"doubleRate":100,"insRate":0}])");
    module["adConfigs"] = OJ::parse(R"([{"freeRate":0,"doubleRate":0,"insRate":100},
                                        {"freeRate":100,"doubleRate":100,"insRate":0},
                                        {"freeRate":0,"doubleRate":100,"insRate":100}])");
    auto& ctrl = Make(module);
    // With rates of only 0 and 100, a roll of 50 makes each rate a plain no or yes, so a result
    // shows which row was read.
    Script({49}); // every roll is 50
    struct Case {
        int index;
        bool free;
        float multiple;
        bool ins;
    };
    // Indexes 0 and 1 read the prior rows; from 2 on the row is (index - 2) mod 3. Index 5 gives
    // 0, the first ad row again, which shows only the interstitial. The multiple is 1 when the
    // double roll wins and 0 when it does not.
    const Case cases[] = {
        {0, true, 0, false}, {1, false, 1, false}, {2, false, 0, true}, {3, true, 1, false},
        {4, false, 1, true}, {5, false, 0, true},  {6, true, 1, false}, // (6 - 2) mod 3 = 1
    };
    for (const auto& c : cases) {
        const auto r = ctrl.Fetch({std::string("index"), c.index});
        EXPECT_EQ(r.moduleInfo->isFree, c.free) << c.index;
        EXPECT_EQ(r.moduleInfo->multiple, c.multiple) << c.index;
        EXPECT_EQ(r.moduleInfo->showIns, c.ins) << c.index;
    }
}

TEST_F(ModuleTest, WithoutAdRowsEveryUseIsFreeAndNothingIsDrawn) {
    auto& module = Make(Module("m", -1, 3, 0, {8}));
    // The module pays at settlement, so the fetch draws no reward either, and the draw counter has
    // to stand still.
    const size_t before = Draws();
    const auto fetched = module.Fetch(kCash);
    EXPECT_TRUE(fetched.moduleInfo->isFree);
    EXPECT_EQ(fetched.moduleInfo->multiple, 0);
    EXPECT_FALSE(fetched.moduleInfo->showIns);
    EXPECT_EQ(Draws(), before);
}

TEST_F(ModuleTest, AdIndependentModulesRollByTheirOwnCounter) {
    OJ module = Module("m", -1, 1, 0, {8});
    module["adIndependent"] = true;
    module["adConfigs"] = OJ::parse(R"([{"freeRate":100},{"freeRate":0}])");
    auto& ctrl = Make(module);
    // After one settlement both counters are 1, and the reset takes only currentTimes back to 0.
    // The last fetch therefore reads row 1 with freeRate 0; had it followed currentTimes, it would
    // have read row 0 and been free.
    Script({49});
    EXPECT_TRUE(ctrl.Fetch({std::string("index"), 1}).moduleInfo->isFree); // counter 0 wins over the index
    ctrl.Settle({});
    ctrl.ResetTimes(1);
    EXPECT_EQ(ctrl.moduleInfo().currentTimes, 0);
    EXPECT_EQ(ctrl.moduleInfo().adIndependentTimes, 1);
    EXPECT_FALSE(ctrl.Fetch({}).moduleInfo->isFree);
}

// isWithholding 1: a second fetch releases the first draw; a settlement books what is held, times the discount.
TEST_F(ModuleTest, AWithholdingModuleHoldsBackUntilSettlement) {
    auto& module = Make(Module("star", -1, 1, 1, {8}));
    const auto first = module.Fetch(kCash);
    ASSERT_TRUE(first.moduleInfo->preReward.has_value());
    ASSERT_EQ(first.moduleInfo->preReward->size(), 1u);
    const auto a = first.moduleInfo->preReward->at(0);
    EXPECT_EQ(a->amount, 0.5);
    EXPECT_EQ(valueMgr->GetWithheld(8, 0), 0.5);
    EXPECT_EQ(Cash(), 0);

    const auto second = module.Fetch(kCash);
    const auto b = second.moduleInfo->preReward->at(0);
    // Both draws are worth 0.5, so only the pointers can tell the new record from the released
    // one.
    EXPECT_NE(a, b);
    EXPECT_EQ(valueMgr->GetWithheld(8, 0), 0.5); // A released, B held
    ASSERT_EQ(module.withheldRewards().size(), 1u);
    EXPECT_EQ(module.withheldRewards()[0], b);

    // The discount is a plain factor: 0.5 held times 2.5 books 1.25, while the withheld sum drops
    // by the undiscounted 0.5 to 0.
    const auto settled = module.Settle({std::string("discount"), 2.5});
    ASSERT_TRUE(settled.success);
    EXPECT_EQ(Cash(), 1.25);
    EXPECT_EQ(valueMgr->GetWithheld(8, 0), 0);
    EXPECT_FALSE(settled.moduleInfo->preReward.has_value());
    ASSERT_EQ(settled.rewardInfos.size(), 1u);
    EXPECT_EQ(settled.rewardInfos[0], b);
}

TEST_F(ModuleTest, SettlementRecognisesHeldRewardsByIdentity) {
    auto& module = Make(Module("star", -1, 1, 1, {8}));
    const auto fetched = module.Fetch(kCash);
    const auto held = fetched.moduleInfo->preReward->at(0);
    // Equal in every field but a different object, so a comparison by value would wrongly accept
    // it.
    const auto copy = std::make_shared<Oriel::RewardInfo>(*held);

    const auto refused = module.Settle({std::string("rewardInfos"), RewardList{copy}});
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.errMsg, "the rewards are not held back by this module");
    EXPECT_FALSE(refused.moduleInfo.has_value());
    EXPECT_EQ(module.moduleInfo().currentTimes, 0); // the count is given back
    EXPECT_EQ(Cash(), 0);

    // A list naming a held record books the whole list, a record of the caller's own included; a record
    // repeated in the list is booked once.
    const auto foreign = Oriel::MakeReward(8, 100, 0);
    // Three entries give two bookings, because `held` appears twice. One held record in the list
    // is enough for `foreign` to be accepted with it.
    const auto booked = module.Settle({std::string("rewardInfos"), RewardList{held, foreign, held}});
    ASSERT_TRUE(booked.success);
    ASSERT_EQ(booked.rewardInfos.size(), 2u);
    EXPECT_EQ(booked.rewardInfos[0], held);
    EXPECT_EQ(booked.rewardInfos[1], foreign);
    const double afterFirst = Cash();
    // Only a lower bound: `held` alone would bring 0.5, so anything above it shows that `foreign`
    // was booked too.
    EXPECT_GT(afterFirst, 0.5);
    EXPECT_EQ(valueMgr->GetWithheld(8, 0), 0);
    ASSERT_TRUE(booked.moduleInfo->preReward.has_value()); // the pending fetch stays, now empty
    EXPECT_TRUE(booked.moduleInfo->preReward->empty());
    // A settlement counts as one use however many records it books, and the refused one before it
    // left no trace.
    EXPECT_EQ(module.moduleInfo().currentTimes, 1);

    // A later list that names a new held record and repeats the booked ones books only the new record.
    const auto next = module.Fetch(kCash).moduleInfo->preReward->at(0);
    // `held` and `foreign` were booked by the last settlement and are passed over now, even though
    // `foreign` was never held by the module. Cash therefore grows by the amount of `next` alone.
    const auto again = module.Settle({std::string("rewardInfos"), RewardList{held, next, foreign}});
    ASSERT_TRUE(again.success);
    ASSERT_EQ(again.rewardInfos.size(), 1u);
    EXPECT_EQ(again.rewardInfos[0], next);
    EXPECT_DOUBLE_EQ(Cash(), afterFirst + next->amount);
}

TEST_F(ModuleTest, CancellationReleasesWhatIsHeldBack) {
    // Mode 2 keeps earlier draws when a new fetch comes: one record, then two more, makes three
    // held, worth 1.5. Releasing one by its pointer leaves 1.0.
    auto& module = Make(Module("star", -1, 1, 2, {8, 8}));
    const auto fetched = module.Fetch(kCash);
    const double heldAfterFetch = valueMgr->GetWithheld(8, 0);
    EXPECT_EQ(heldAfterFetch, 0.5);

    module.Fetch({std::string("rewardTypes"), std::vector<int>{8, 8}});
    ASSERT_EQ(module.withheldRewards().size(), 3u);
    module.CleanWithholding(RewardList{fetched.moduleInfo->preReward->at(0)});
    EXPECT_EQ(module.withheldRewards().size(), 2u);
    EXPECT_EQ(valueMgr->GetWithheld(8, 0), 1.0);

    // Without a list everything held is released, and the pending fetch is dropped with it.
    // Nothing reaches the balance.
    module.CleanWithholding(std::nullopt);
    EXPECT_EQ(valueMgr->GetWithheld(8, 0), 0);
    EXPECT_TRUE(module.withheldRewards().empty());
    EXPECT_FALSE(module.moduleInfo().preReward.has_value());
    EXPECT_EQ(Cash(), 0);
}

TEST_F(ModuleTest, AccumulatingModulesBookEverythingHeldAtSettlement) {
    // Two fetches hold 0.5 each and one settlement books both. In mode 1 the second fetch would
    // have released the first draw and left only 0.5.
    auto& module = Make(Module("m", -1, 1, 2, {8}));
    module.Fetch({});
    module.Fetch({});
    EXPECT_EQ(valueMgr->GetWithheld(8, 0), 1.0);
    ASSERT_TRUE(module.Settle({}).success);
    EXPECT_EQ(Cash(), 1.0);
    EXPECT_EQ(valueMgr->GetWithheld(8, 0), 0);
}

TEST_F(ModuleTest, APayAtSettlementModuleDrawsWhenSettled) {
    auto& module = Make(Module("m", -1, 1, 0, {8}));
    const auto fetched = module.Fetch(kCash);
    EXPECT_FALSE(fetched.moduleInfo->preReward.has_value());
    EXPECT_EQ(valueMgr->GetWithheld(8, 0), 0);
    const auto stray = Oriel::MakeReward(8, 50, 0);
    // A withholding module with a pending fetch refuses a list it does not know; here the list is
    // skipped and the settlement draws its own 0.5, so the 50 never reaches the balance.
    const auto settled = module.Settle({std::string("rewardInfos"), RewardList{stray}}); // nothing pending: ignored
    ASSERT_TRUE(settled.success);
    EXPECT_EQ(Cash(), 0.5);
}

TEST_F(ModuleTest, UseCountsAreStoredAsSoonAsTheyChange) {
    auto& module = Make(Module("star", -1, 1, 0, {8}));
    module.Settle({});
    EXPECT_EQ(Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("star").currentTimes, 1);
    // A fetch with moveNext counts as a use without a settlement, so both counters go from 1 to 2
    // and are on disk when the call returns.
    module.Fetch({std::string("moveNext"), true});
    const auto stored = Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("star");
    EXPECT_EQ(stored.currentTimes, 2);
    EXPECT_EQ(stored.adIndependentTimes, 2);
    // The flag also works as text. A restart clears currentTimes only; adIndependentTimes stays at
    // 2, which the new registry below reads back.
    module.Fetch({std::string("restart"), std::string("True")});
    EXPECT_EQ(Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("star").currentTimes, 0);

    // A new registry (the next login) starts from the stored counts.
    Oriel::ModuleMgr next(config.moduleConfigs, *valueMgr);
    EXPECT_EQ(next.Fetch("star", {}).moduleInfo->adIndependentTimes, 2);
}

TEST_F(ModuleTest, MoveNextShowsTheCountsBeforeTheUse) {
    auto& module = Make(Module("m", -1, 1, 0, {8}));
    // The answer is a snapshot taken before the count moves: it shows 0 while the module already
    // stands at 1.
    const auto r = module.Fetch({std::string("moveNext"), 1});
    EXPECT_EQ(r.moduleInfo->currentTimes, 0);
    EXPECT_EQ(module.moduleInfo().currentTimes, 1);
}

TEST_F(ModuleTest, ResetTimesOnlyTouchesItsLifeType) {
    auto& daily = Make(Module("daily", -1, 1, 0, {8}));
    for (int i = 0; i < 5; ++i) daily.Settle({});
    // The module was made with life type 1, so a reset for type 3 passes it by and the five uses
    // stay.
    daily.ResetTimes(3);
    EXPECT_EQ(daily.moduleInfo().currentTimes, 5);
    daily.ResetTimes(1);
    EXPECT_EQ(daily.moduleInfo().currentTimes, 0);
    EXPECT_EQ(daily.moduleInfo().adIndependentTimes, 5);
    EXPECT_EQ(Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("daily").currentTimes, 0);
}

TEST_F(ModuleTest, MalformedArgumentsAreRefusedWithoutCounting) {
    // The module withholds on fetch, so a bad fetch that drew a reward anyway would show up in the
    // withheld sum checked at the end.
    auto& module = Make(Module("m", -1, 1, 1, {8}));
    struct Case {
        const char* name;
        ModuleArgs args;
    };
    const Case cases[] = {
        {"types as text", {std::string("rewardTypes"), std::string("8")}},
        {"types as a number", {std::string("rewardTypes"), 8}},
        {"reward list as text", {std::string("rewardInfos"), std::string("all")}},
    };
    for (const auto& c : cases) {
        const auto settled = module.Settle(c.args);
        EXPECT_FALSE(settled.success) << c.name;
        EXPECT_FALSE(settled.errMsg.empty()) << c.name;
        EXPECT_EQ(module.moduleInfo().currentTimes, 0) << c.name;
    }
    EXPECT_FALSE(module.Fetch({std::string("rewardTypes"), 2.0}).success);
    EXPECT_EQ(valueMgr->GetWithheld(8, 0), 0);
}

TEST_F(ModuleTest, ArgumentsAreFoundByTheFirstMatchingElement) {
    // The search for "index" stops at element 1 and returns element 2, which is the text "index"
    // again and not the 4. "last" is found but has nothing after it, so the answer is null, as for
    // a missing key.
    const ModuleArgs args = {std::string("a"), std::string("index"), std::string("index"), 4, std::string("last")};
    ASSERT_NE(Oriel::GetArg("index", args), nullptr);
    EXPECT_EQ(std::get<std::string>(*Oriel::GetArg("index", args)), "index"); // a value equal to the key matches
    EXPECT_EQ(Oriel::GetArg("last", args), nullptr);
    EXPECT_EQ(Oriel::GetArg("missing", args), nullptr);
    EXPECT_EQ(Oriel::GetArg("a", {}), nullptr);

    // Conversions return an optional, so a value that cannot be converted stays distinct from 0 or
    // false. 2.5 becomes 2, blanks around a number are ignored, and the case of a truth word does
    // not matter.
    EXPECT_EQ(Oriel::ArgToInt(2.5), 2);
    EXPECT_EQ(Oriel::ArgToInt(std::string("7")), 7);
    EXPECT_FALSE(Oriel::ArgToInt(std::monostate{}).has_value());
    EXPECT_EQ(Oriel::ArgToFloat(std::string(" 2.5 ")), 2.5f);
    EXPECT_EQ(Oriel::ArgToBool(std::string("FALSE")), false);
    EXPECT_FALSE(Oriel::ArgToBool(std::string("yes")).has_value());
}

TEST_F(ModuleTest, TheRegistryAnswersUnknownNamesWithAFailure) {
    // Called only for the config and value manager it leaves behind; the registry builds its own
    // modules from them.
    Make(Module("star", -1, 1, 0, {8}));
    Oriel::ModuleMgr registry(config.moduleConfigs, *valueMgr);
    const auto fetched = registry.Fetch("nope", {});
    EXPECT_FALSE(fetched.success);
    EXPECT_NE(fetched.errMsg.find("nope"), std::string::npos);
    EXPECT_FALSE(registry.Settle("nope", {}).success);
    EXPECT_EQ(registry.GetExtraJson("nope"), "");
    // The call reports nothing back, so the log line is what shows that the name was unknown.
    registry.CleanWithholding("nope", std::nullopt);
    EXPECT_TRUE(log.Contains("nope is not a module"));
    EXPECT_EQ(OJ::parse(registry.GetExtraJson("star"))["module"], "star");
}
