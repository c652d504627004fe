// The in-level display's counters and progress bar on their own.

#include "match3/play/GameUi.h"
#include "match3/play/ScoreText.h"

#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

Piece Block(BlockType t, PieceId id = 1) {
    Piece p;
    p.id = id;
    p.type = static_cast<int8_t>(t);
    return p;
}

class GameUiTest : public ::testing::Test {
protected:
    void TearDown() override { plat::Engine::Reset(); }
    plat::Engine engine{plat::EngineOptions::Headless()};
    GameUi* ui = plat::GameObject::Create("GameUi")->AddComponent<GameUi>();
};

TEST_F(GameUiTest, AGoalCounterStopsAtZeroWithItsTickAndLaterPiecesShowNoFlight) {
    ui->SetGoals({CollectBlockGoal{BlockType::Block5, 10}});
    for (PieceId id = 1; id <= 12; ++id) ui->AddGoals(Block(BlockType::Block5, id), static_cast<int>(id), true);
    // Every piece flies while the counter still reads above 0: the cap counts what has landed.
    EXPECT_EQ(ui->flights.size(), 12u);
    EXPECT_EQ(ui->goals[0].amountText, "10");
    engine.RunFor(GameUi::kFlightSeconds + 0.1);
    EXPECT_TRUE(ui->flights.empty());
    EXPECT_EQ(ui->goals[0].currentAmount, 10);
    EXPECT_TRUE(ui->goals[0].tickShown);
    EXPECT_FALSE(ui->goals[0].amountShown);
    EXPECT_FALSE(ui->goals[0].crossShown);
    ui->AddGoals(Block(BlockType::Block5, 13), 0, true);
    EXPECT_TRUE(ui->flights.empty()) << "a met goal takes no flight";
    EXPECT_EQ(ui->goals[0].amountText, "0");
}

TEST_F(GameUiTest, PiecesCountOnlyForTheirOwnGoal) {
    struct Case {
        const char* name;
        Piece piece;
        const char* first;  // the Block1 counter after
        const char* second; // the ice counter after
    };
    Piece booster = Block(BlockType::Block1);
    booster.booster = true;
    const Case cases[] = {
        {"a goal piece", Block(BlockType::Block1), "3", "2"},
        {"another colour", Block(BlockType::Block2), "4", "2"},
        {"a booster of the goal's type number", booster, "4", "2"},
        {"no piece", Piece{}, "4", "2"},
    };
    for (const auto& c : cases) {
        ui->SetGoals({CollectBlockGoal{BlockType::Block1, 4}, CollectBlockerGoal{BlockerType::Ice, 2}});
        ui->AddGoals(c.piece, 0, false);
        EXPECT_EQ(ui->goals[0].amountText, c.first) << c.name;
        EXPECT_EQ(ui->goals[1].amountText, c.second) << c.name;
    }
}

TEST_F(GameUiTest, ACurrencyGoalTakesTheUsersCurrencyAndCountsUpWithoutEnd) {
    struct Case {
        bool cash;
        BlockType goal;
        BlockType shown;
        const char* icon;
    };
    const Case cases[] = {{true, BlockType::Coin, BlockType::Cash, "icon_coins_02"},
                          {false, BlockType::Cash, BlockType::Coin, "icon_coins_01"}};
    for (const auto& c : cases) {
        ui->isReward = c.cash;
        ui->SetGoals({CollectBlockGoal{c.goal, 2}});
        EXPECT_EQ(ui->goals[0].image, c.icon);
        EXPECT_EQ(ui->goals[0].amountText, "0");
        for (int i = 0; i < 3; ++i) ui->AddGoals(Block(c.shown), 0, false);
        EXPECT_EQ(ui->goals[0].amountText, "3");
        EXPECT_FALSE(ui->goals[0].tickShown);
    }
}

TEST_F(GameUiTest, TheSpinWheelEventSendsEveryCounterAwayAndAnEmptyListAddsNone) {
    ui->SetGoals({CollectBlockGoal{BlockType::Block1, 4}, CollectBlockerGoal{BlockerType::Ice, 2}});
    ui->LayOutGoals({});
    ASSERT_EQ(ui->goals.size(), 2u);
    ui->LayOutGoals({{BlockType::Block3, 7}});
    ASSERT_EQ(ui->goals.size(), 3u);
    EXPECT_EQ(ui->goals[2].amountText, "7");
    EventDispatcher::instance().DispatchEvent(EventNameDef::FLYGOALTOSPINWHEEL);
    EXPECT_EQ(ui->flyingToWheel, 3);
    engine.RunFor(1.0);
    EXPECT_EQ(ui->goals.size(), 3u) << "still on the way";
    engine.RunFor(0.6);
    EXPECT_TRUE(ui->goals.empty());
    // A destroyed display no longer answers the event.
    plat::Destroy(ui->gameObject());
    engine.Tick();
    EXPECT_FALSE(EventDispatcher::instance().HasEntry(EventNameDef::FLYGOALTOSPINWHEEL));
}

TEST_F(GameUiTest, TheProgressBarFillsInWholePercentsAndActivatesStarsOnce) {
    Level level;
    level.score1 = 100;
    level.score2 = 250;
    level.score3 = 400;
    level.starTriggerCount = 1;
    struct Case {
        int score;
        int fill;
        std::array<bool, 3> stars;
    };
    const Case cases[] = {
        {0, 0, {false, false, false}},   {99, 24, {false, false, false}}, {100, 25, {true, false, false}},
        {250, 62, {true, true, false}},  {399, 99, {true, true, false}},  {400, 100, {true, true, true}},
        {1000, 250, {true, true, true}},
    };
    for (const auto& c : cases) {
        ui->ShowLevel(level);
        ui->SetScore(c.score);
        EXPECT_EQ(ui->progressBar.fill, c.fill) << c.score;
        EXPECT_EQ(ui->progressBar.hasStarSettle, c.stars) << c.score;
        EXPECT_EQ(ui->scoreText, std::to_string(c.score));
        // Only the first star shows the settlement's effect on this level.
        EXPECT_EQ(ui->progressBar.starEffect[0], c.stars[0]) << c.score;
        EXPECT_FALSE(ui->progressBar.starEffect[1]) << c.score;
    }
    // Thresholds of 0 or less are reached from the start: their stars activate at once.
    ProgressBar empty;
    empty.Fill(0, 0, 0);
    EXPECT_EQ(empty.fill, 0);
    EXPECT_EQ(empty.hasStarSettle, (std::array<bool, 3>{true, true, true}));
    ProgressBar some;
    some.Fill(-5, 0, 300);
    EXPECT_EQ(some.hasStarSettle, (std::array<bool, 3>{true, true, false}));
}

// A star's effect starts once per level however the hook and the reaching are ordered: a star whose threshold
// of 0 or less is reached as the level opens, before the screen sets the hook, has its effect when the hook comes.
TEST_F(GameUiTest, AStarReachedAsTheLevelOpensStartsItsEffectOnceTheHookIsSet) {
    Level level;
    level.score1 = 0;
    level.score2 = -3;
    level.score3 = 300;
    level.starTriggerCount = 3;
    std::vector<int> started;
    ui->ShowLevel(level);
    EXPECT_EQ(ui->progressBar.hasStarSettle, (std::array<bool, 3>{true, true, false}));
    EXPECT_TRUE(started.empty());
    ui->progressBar.SetOnStarEffect([&started](int star) { started.push_back(star); });
    EXPECT_EQ(started, (std::vector<int>{1, 2})) << "the stars reached at the opening, as the hook is set";
    ui->SetScore(100);
    ui->progressBar.SetOnStarEffect([&started](int star) { started.push_back(star); });
    EXPECT_EQ(started, (std::vector<int>{1, 2})) << "each star's effect starts once";
    ui->SetScore(300);
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3})) << "a star reached later starts at once";
    // The level opened again (a restart) reaches its first stars again, with the hook already set.
    ui->ShowLevel(level);
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 1, 2}));
    // Stars the level shows no settlement for have no effect, whenever the hook comes.
    level.starTriggerCount = 0;
    ProgressBar quiet;
    quiet.level = &level;
    quiet.Fill(0, 0, 0);
    quiet.SetOnStarEffect([&started](int star) { started.push_back(star); });
    EXPECT_EQ(started.size(), 5u);
}

TEST_F(GameUiTest, AFloatingScoreLabelRisesFromItsAnchorAndFadesInHalfItsRise) {
    auto* object = plat::GameObject::Create("ScoreText");
    auto* rect = object->AddComponent<plat::RectTransform>();
    rect->SetAnchoredPosition({10.0f, 20.0f});
    auto* text = object->AddComponent<plat::Text>();
    text->SetText("+120");
    auto* label = object->AddComponent<ScoreText>();
    label->StartAnimation();
    engine.RunFor(ScoreText::kFadeSeconds + 0.02);
    EXPECT_NEAR(text->color().a, 0.0f, 1e-4);
    EXPECT_GT(rect->anchoredPosition().y, 20.0f);
    EXPECT_LT(rect->anchoredPosition().y, 170.0f);
    engine.RunFor(ScoreText::kRiseSeconds);
    EXPECT_NEAR(rect->anchoredPosition().y, 170.0f, 1e-3);
    EXPECT_NEAR(rect->anchoredPosition().x, 10.0f, 1e-4);
    // Started again, it rises from where it stands now.
    label->StartAnimation();
    engine.RunFor(ScoreText::kRiseSeconds + 0.02);
    EXPECT_NEAR(rect->anchoredPosition().y, 320.0f, 1e-3);
}

} // namespace
} // namespace game
