// The steps around the board when a level ends: the level counter, the withdrawal hooks, the deferral while the
// star settlement shows, and the win popup behind the pass-level interstitial.

#include "match3/play/LevelEnd.h"

#include "framework/EventNameDef.h"
#include "match3/data/DataTestSupport.h"
#include "match3/data/GameContext.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Drives LevelEnd against one fixed level and checks the traces it leaves: calls collected by the
// recording members, counters in the stored preferences and flags in the shared context. Make
// passes the recorders by address, so every LevelEnd built within a test reports into the same
// lists. Those lists keep growing until the test ends, which is why the order of steps inside a
// test matters.
class LevelEndTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        level.id = 4;
    }
    LevelEnd Make(bool cash = true) { return LevelEnd(level, cash, {&hooks, &ads, &spinWheel, &loseView}, context); }

    Level level;
    RecordingWithdrawHooks hooks;
    RecordingAdManager ads;
    RecordingSpinWheelSettlement spinWheel;
    RecordingGameLoseView loseView;
};

TEST_F(LevelEndTest, TheCounterMovesOnOnlyForTheNewestLevel) {
    struct Case {
        const char* name;
        int stored; // -99: absent
        int levelId;
        bool moved;
        int nextAfter; // -99: absent
        int randomAfter;
    };
    // The counter moves only when the finished level equals it, with an absent or 0 counter read
    // as 1. Finishing 7 at counter 7 stores 8 and puts the random level back to -1, while
    // finishing 3 or 9 leaves both 7 and 5 untouched.
    const Case cases[] = {
        {"absent counts as 1", -99, 1, true, 2, -1},      {"0 counts as 1", 0, 1, true, 2, -1},
        {"the newest level", 7, 7, true, 8, -1},          {"a replayed level", 7, 3, false, 7, 5},
        {"a level above the counter", 7, 9, false, 7, 5},
    };
    for (const auto& c : cases) {
        // Drops the counter left by the previous row, so a row marked absent starts without the
        // key wherever it stands in the table.
        prefs().DeleteAll();
        if (c.stored != -99) prefs().SetInt(kNextLevelKey, c.stored);
        // Seeded with 5 so that a reset to -1 can be told from a value nobody touched.
        prefs().SetInt(kRandomLevelKey, 5);
        EXPECT_EQ(LevelEnd::AdvanceLevelCounter(c.levelId, prefs()), c.moved) << c.name;
        if (c.nextAfter == -99)
            EXPECT_FALSE(prefs().HasKey(kNextLevelKey)) << c.name;
        else
            EXPECT_EQ(prefs().GetInt(kNextLevelKey), c.nextAfter) << c.name;
        EXPECT_EQ(prefs().GetInt(kRandomLevelKey), c.randomAfter) << c.name;
    }
}

TEST_F(LevelEndTest, AWinRunsTheHooksInOrderAndALossRunsNone) {
    auto end = Make();
    // The loss has to run first: once the win has filled the list, it could no longer be checked
    // for being empty.
    EXPECT_EQ(end.OnLost(), EndStep::Proceed);
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_FALSE(prefs().HasKey(kNextLevelKey));

    EXPECT_EQ(end.OnWon(false), EndStep::Proceed);
    const std::vector<std::string> order = {"CheckWithdrawItemStatus", "SetAllPassLevelSubPeople", "AddLevel",
                                            "PassLevelCheckCashTodayStatus"};
    EXPECT_EQ(hooks.calls, order);
}

TEST_F(LevelEndTest, WhileTheStarSettlementShowsTheEndLeavesOneWaitingFlag) {
    struct Case {
        const char* name;
        int kind; // 0 won, 1 won with the award phase, 2 lost
        bool showing;
        EndStep step;
        bool award, spin, lose;
    };
    const Case cases[] = {
        {"win, nothing showing", 0, false, EndStep::Proceed, false, false, false},
        {"award win, nothing showing", 1, false, EndStep::Proceed, false, false, false},
        {"loss, nothing showing", 2, false, EndStep::Proceed, false, false, false},
        {"win while showing", 0, true, EndStep::Deferred, false, true, false},
        {"award win while showing", 1, true, EndStep::Deferred, true, false, false},
        {"loss while showing", 2, true, EndStep::Deferred, false, false, true},
    };
    for (const auto& c : cases) {
        // The flags outlive each LevelEnd. Without this reset, the spin flag set by the plain win
        // while showing would still be up in the award row, which expects it down.
        context.flags = LevelFlowFlags{};
        context.flags.isStarSettlementShowing = c.showing;
        auto end = Make();
        const EndStep step = c.kind == 2 ? end.OnLost() : end.OnWon(c.kind == 1);
        EXPECT_EQ(step, c.step) << c.name;
        EXPECT_EQ(context.flags.isWaitForAwardBoosters, c.award) << c.name;
        EXPECT_EQ(context.flags.isWaitForSpinSettlementView, c.spin) << c.name;
        EXPECT_EQ(context.flags.isWaitForLoseView, c.lose) << c.name;
    }
}

TEST_F(LevelEndTest, TheSettlementWaitsForThePassLevelInterstitialWhenItIsDue) {
    context.data.adConfiguration.levelEndAd.levelEndAd_ins_begin = 1;
    context.data.adConfiguration.levelEndAd.levelEndAd_insList = {{1, 1}}; // one win skipped after each ad
    // Keeps the ad's closing callback in pendingHide, so the moment between showing and closing
    // can be checked.
    ads.holdHide = true;
    const std::vector<CollectBlockGoal> goals = {{BlockType::Block2, 6}};

    auto end = Make(true);
    end.OpenWinPopup(goals, 2);
    ASSERT_EQ(ads.placements, std::vector<std::string>{"ins_ad_passlevel"});
    EXPECT_TRUE(spinWheel.calls.empty()) << "the settlement opened before the ad closed";
    // Runs the held callback by hand, which plays the part of the ad closing.
    ads.pendingHide.front()();
    ASSERT_EQ(spinWheel.calls.size(), 1u);
    EXPECT_EQ(spinWheel.calls[0].goals, goals);
    EXPECT_EQ(spinWheel.calls[0].starCount, 2);
    // The expected level comes from the stored counter, not from the fixture's level id of 4.
    EXPECT_EQ(spinWheel.calls[0].curLevel, GameData::StoredNextLevel());

    // The next win is inside the interval: no ad; a coin user never sees one.
    ads.holdHide = false;
    // Both popups go straight to the settlement, so its calls rise from 1 to 3 while the ad
    // placements stay at 1.
    end.OpenWinPopup(goals, 1);
    Make(false).OpenWinPopup(goals, 1);
    EXPECT_EQ(ads.placements.size(), 1u);
    EXPECT_EQ(spinWheel.calls.size(), 3u);
}

TEST_F(LevelEndTest, TheLossPopupGetsTheGoalsAndTheReward) {
    auto end = Make();
    end.OpenLosePopup({{BlockType::Block1, 3}}, 1.5f);
    ASSERT_EQ(loseView.calls.size(), 1u);
    EXPECT_EQ(loseView.calls[0].goals, (std::vector<CollectBlockGoal>{{BlockType::Block1, 3}}));
    EXPECT_FLOAT_EQ(loseView.calls[0].reward, 1.5f);
}

} // namespace
} // namespace game
