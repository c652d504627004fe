// The end of a level through the scene: won, lost, the popups' delay, the award phase, the countdown.

#include "SceneHarness.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

std::vector<std::string> LimitTexts(const RecordingBoardPresenter& p, std::vector<double>* times = nullptr) {
    std::vector<std::string> out;
    for (const auto& c : p.calls) {
        if (c.what != "LimitChanged") continue;
        out.push_back(c.text);
        if (times) times->push_back(c.time);
    }
    return out;
}

// The end check runs at the end of the settle (0.2 + 0.1 + 0.5 s after the tap); the popup follows 0.75 s later.
TEST(GameSceneEnd, ALevelIsWonOrLostAndItsPopupOpensAfterItsDelay) {
    struct Case {
        const char* name;
        int limit;
        BlockType goal;
        int amount;
        const char* decided; // the port's first call
        const char* popup;
    };
    const Case cases[] = {
        {"won", 20, BlockType::Block1, 2, "won", "winPopup"},
        {"lost", 1, BlockType::Block6, 5, "lost", "losePopup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSpec spec{"112/323/232"};
        spec.limit = c.limit;
        spec.goals = {CollectBlockGoal{c.goal, c.amount}};
        SceneHarness h(spec);
        h.Tap(0);
        h.engine().RunFor(0.75);
        EXPECT_TRUE(h.endGame.calls.empty());
        h.engine().RunFor(0.15);
        ASSERT_EQ(h.endGame.calls, std::vector<std::string>{c.decided});
        EXPECT_TRUE(h.core().GameFinished());
        h.engine().RunFor(0.55);
        EXPECT_EQ(h.endGame.calls.size(), 1u);
        h.engine().RunFor(0.2);
        EXPECT_EQ(h.endGame.calls, (std::vector<std::string>{c.decided, c.popup}));
        ASSERT_EQ(h.endGame.lastGoals.size(), 1u);
        EXPECT_EQ(h.endGame.lastGoals[0].blockType, c.goal);
        h.Tap(3); // a finished level takes no taps
        ASSERT_TRUE(h.Settle());
        EXPECT_EQ(h.core().CurrentLimit(), c.limit - 1);
    }
}

TEST(GameSceneEnd, AWinReportsTheStarsOfTheScore) {
    LevelSpec spec{"112/323/232"};
    spec.goals = {CollectBlockGoal{BlockType::Block1, 2}};
    SceneHarness h(spec);
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.endGame.lastStars, 1); // 20 points: above score1 (10), below score2 (50)
    EXPECT_TRUE(h.scene().IsWon());
}

TEST(GameSceneEnd, ADeferredEndStepOpensNoPopupUntilResumed) {
    LevelSpec spec{"112/323/232"};
    spec.goals = {CollectBlockGoal{BlockType::Block1, 2}};
    SceneHarness h(spec);
    h.endGame.answer = EndStep::Deferred;
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.endGame.calls, std::vector<std::string>{"won"});
    h.scene().OpenWinPopup(h.core().CulGoals());
    EXPECT_EQ(h.endGame.calls.back(), "winPopup");
}

// Won with three moves left on a level that awards them: the banner, the counter down 2, 1, 0 at 0.25 s steps,
// three boosters on distinct cells, all of them fired, then the win popup with counts beyond the goal.
TEST(GameSceneEnd, TheAwardPhaseTurnsRemainingMovesIntoBoostersAndFiresThem) {
    LevelSpec spec{"1123/3131/1313/3131"};
    spec.limit = 4;
    spec.goals = {CollectBlockGoal{BlockType::Block1, 2}};
    spec.award = true;
    spec.awardTypes = {BoosterType::VerticalBomb};
    SceneHarness h(spec, {}, 5);
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.endGame.calls, (std::vector<std::string>{"won+award", "winPopup"}));
    EXPECT_EQ(h.core().CurrentLimit(), 0);
    std::vector<double> times;
    const auto texts = LimitTexts(h.presenter, &times);
    // The counter as the award counts it down (the fired boosters refresh it at 0 afterwards).
    size_t n = 0;
    while (n + 2 < texts.size() && !(texts[n] == "2" && texts[n + 1] == "1" && texts[n + 2] == "0")) ++n;
    ASSERT_LT(n + 2, texts.size()) << "the counter went 2, 1, 0";
    EXPECT_NEAR(times[n + 1] - times[n], 0.25, 0.02);
    EXPECT_NEAR(times[n + 2] - times[n + 1], 0.25, 0.02);
    const auto banners = h.presenter.Of("AwardBanner");
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_NEAR(banners[1].time - banners[0].time, 1.5, 0.02);
    const auto trails = h.presenter.Of("Flight");
    EXPECT_EQ(trails.size(), 3u);
    EXPECT_EQ(h.Board().find_first_of("hvdc"), std::string::npos) << "every booster fired";
    EXPECT_GT(h.endGame.lastGoals.at(0).amount, 2) << "counts are no longer capped once the level is won";
}

TEST(GameSceneEnd, ATimeLevelCountsDownAndIsLostWhenTheTimeRunsOut) {
    LevelSpec spec{"123/231/312"};
    spec.limitType = LimitType::Time;
    spec.limit = 3;
    spec.goals = {CollectBlockGoal{BlockType::Block1, 50}};
    SceneHarness h(spec);
    EXPECT_EQ(LimitTexts(h.presenter).back(), "00:02") << "the first step drops a second at once";
    h.engine().RunFor(2.05);
    EXPECT_EQ(LimitTexts(h.presenter).back(), "00:00");
    EXPECT_FALSE(h.core().GameFinished());
    h.engine().RunFor(1.0);
    EXPECT_TRUE(h.core().GameFinished());
    EXPECT_EQ(h.endGame.calls, std::vector<std::string>{"lost"});
}

TEST(GameSceneEnd, ExtraMovesAfterALossResumePlay) {
    LevelSpec spec{"112/332/232"};
    spec.limit = 1;
    spec.goals = {CollectBlockGoal{BlockType::Block6, 5}};
    SceneHarness h(spec);
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    ASSERT_TRUE(h.scene().IsLost());
    h.scene().AddGameStep(5);
    EXPECT_FALSE(h.core().GameFinished());
    h.Tap(3);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 4);
}

TEST(GameSceneEnd, ARestartRebuildsTheBoardAndTheCounters) {
    SceneHarness h({"112/323/232"});
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    h.scene().RestartGame();
    EXPECT_EQ(h.Board(), "112/323/232");
    EXPECT_EQ(h.core().CurrentLimit(), 20);
    EXPECT_EQ(h.core().GetGameState().score, 0);
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 19);
}

} // namespace
} // namespace game::test
