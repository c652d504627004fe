// Destroying a tapped group: ice, the balls, stones and currency next to it, goal counting with caps, the score
// added once, and the move spent.

#include "support/match3/TestGame.h"

#include "match3/core/MoveResolver.h"

#include "platform/sys/Files.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;
using namespace testing_support;

namespace {

int CountKind(const ChangeLog& log, ChangeKind kind) {
    int n = 0;
    for (const auto& c : log) n += c.kind == kind;
    return n;
}

} // namespace

TEST(GroupDestruction, SideEffectsReachEachNeighbourOnce) {
    // A group piece already taken as the neighbour of an earlier group piece (balls and stones group too) still
    // breaks its ice and takes what stands beside it; it is only not destroyed or scored again.
    struct Case {
        const char* name;
        const char* board;
        int tap;
        const char* after; // before gravity
        int score;
        int ice;
        std::vector<Goal> goals = {};
        int coins = 0; // coins counted
    };
    const CollectBlockGoal coinGoal{BlockType::Coin, 3};
    const Case cases[] = {
        {"stone touching two group pieces goes once", "11\nS2", 0, "..\n.2", 30, 0},
        {"ball below", "112\no22", 0, "..2\n.22", 30, 0},
        {"coin and cash beside", "c11$\n2222", 1, "....\n2222", 40, 0, {}, 1},
        {"ice on a group cell breaks and scores", "1*1\n22", 1, "..\n22", 30, 1},
        {"ice on a neighbouring stone stays", "11\nS*2", 0, "..\n.*2", 30, 0},
        {"a booster next to the group is untouched", "11h\n222", 0, "..h\n222", 20, 0},
        {"a group of balls destroys each ball once", "oo\n22", 0, "..\n22", 20, 0},
        {"stones beside a stone group go with it", "SSS\n2S2", 0, "...\n2.2", 40, 0},
        {"a ball under ice taken by the ball above still breaks", "o\no*", 0, ".\n.", 30, 1},
        {"a ball taken by the ball above still takes its stone", "o1\noS", 0, ".1\n..", 30, 0},
        {"a stone taken by the stone above still takes its coin", "S1\nSc", 0, ".1\n..", 30, 0, {coinGoal}, 1},
    };
    // Level limit 5, one colour, default tile score 10 and no booster thresholds.
    GameConfiguration config = TestConfig();
    config.boosterNeededMatches.clear();
    for (const auto& c : cases) {
        auto game = StartGame({c.board, c.goals, 5, {0}}, {0}, config);
        const auto group = game->FindGroup(c.tap);
        ASSERT_FALSE(group.empty()) << c.name;
        const int score = game->DestroyGroup(group, game.log);
        EXPECT_EQ(game.Text(), c.after) << c.name;
        EXPECT_EQ(score, c.score) << c.name;
        EXPECT_EQ(game->GetGameState().collectedBlockers[1], c.ice) << c.name;
        EXPECT_EQ(game->GetGameState().collectedBlocks[static_cast<size_t>(BlockType::Coin)], c.coins) << c.name;
        EXPECT_EQ(game->GetGameState().score, 0) << c.name << ": the score waits for the caller";
    }
}

TEST(GroupDestruction, EachPieceIsCountedOnceAndDestroyedOnce) {
    auto game = StartGame({"oo\noo"});
    const int score = game->DestroyGroup(game->FindGroup(0), game.log);
    EXPECT_EQ(score, 40);
    EXPECT_EQ(game->GetGameState().collectedBlocks[static_cast<int>(BlockType::Ball)], 4);
    EXPECT_EQ(CountKind(game.log, ChangeKind::Destroyed), 4);
}

TEST(GroupDestruction, DestroyingAPieceNoLongerInItsCellDoesNothing) {
    auto game = StartGame({"12"});
    const PieceId first = game->GetBoard().At(0).id;
    EXPECT_EQ(game->DestroyTileEntity(first, 1, game.log), 0); // the cell holds another piece
    EXPECT_EQ(game->DestroyTileEntity(first, -1, game.log), 0);
    EXPECT_EQ(game.Text(), "12");
    EXPECT_EQ(game->DestroyTileEntity(first, 0, game.log), 10);
    EXPECT_EQ(game->DestroyTileEntity(first, 0, game.log), 0); // twice: once only
    EXPECT_EQ(game->GetGameState().collectedBlocks[0], 1);
    EXPECT_EQ(CountKind(game.log, ChangeKind::Destroyed), 1);
}

TEST(GoalCounting, GoalTypesStopAtTheirTargetUntilTheLevelIsFinished) {
    struct Case {
        const char* name;
        int counted;
        bool finished;
        int destroyed;
        int expected;
    };
    const Case cases[] = {
        {"12 destroyed with 5 counted stop at 10", 5, false, 12, 10},
        {"below the target all count", 0, false, 4, 4},
        {"at the target nothing more", 10, false, 3, 10},
        {"after the end everything counts", 10, true, 3, 13},
    };
    for (const auto& c : cases) {
        auto game = StartGame({"1", {CollectBlockGoal{BlockType::Block1, 10}}});
        for (int i = 0; i < c.counted; ++i) game->CountBlock(BlockType::Block1);
        if (c.finished) game->FinishGame();
        for (int i = 0; i < c.destroyed; ++i) game->CountBlock(BlockType::Block1);
        EXPECT_EQ(game->GetGameState().collectedBlocks[0], c.expected) << c.name;
    }
    // A type without a goal always counts, and broken ice is never capped.
    auto game = StartGame({"2*2*", {CollectBlockGoal{BlockType::Block1, 1}, CollectBlockerGoal{BlockerType::Ice, 1}}});
    game->DestroyGroup(game->FindGroup(0), game.log);
    EXPECT_EQ(game->GetGameState().collectedBlocks[1], 2);
    EXPECT_EQ(game->GetGameState().collectedBlockers[1], 2);
}

TEST(GroupDestruction, AWholeTapAddsTheScoreOnceLeavesItsBoosterAndSpendsOneMove) {
    // Five in a row earn a rocket; the draw 1 picks the second of the two rockets.
    auto game = StartGame({"11111\n22222"}, {1, 0});
    MoveResolver moves(*game);
    EXPECT_EQ(moves.Tap(2, game.log), MoveKind::Group);
    EXPECT_EQ(game->GetGameState().score, 50);
    EXPECT_EQ(game->CurrentLimit(), 29);
    // The rocket stands on the tapped cell (the row below is full, so it does not fall); the rest refilled.
    EXPECT_EQ(game.Text(), "11v11\n22222");
    EXPECT_EQ(CellsOf(game.log, ChangeKind::Spawned), (std::vector<int>{2, 0, 1, 3, 4}));
}

// The shipped layout with a row of stones along the bottom: tapping it takes every stone, and every coin that a
// coin user's refill left on them, including those on stones that an earlier stone of the row already took.
TEST(GroupDestruction, TheBottomStoneRowOfTheShippedStoneLayoutGoesWithEverythingOnIt) {
    const auto text = plat::ReadFile(std::string(TAPBLAST_SOURCE_DIR) + "/assets/levels/layouts/008_stones8.json");
    ASSERT_TRUE(text);
    std::string error;
    auto layout = ReadLayoutText(*text, error);
    ASSERT_TRUE(layout) << error;
    ASSERT_EQ(layout->width, 8);
    ASSERT_EQ(layout->height, 8);
    Level level = *layout;
    level.limit = 5;
    level.availableColors = {ColorBlockType::ColorBlock1};
    level.ChessWeight[ColorBlockType::ColorBlock1] = 100.0f;
    level.goals = {CollectBlockGoal{BlockType::Coin, 20}};
    ListSource random({0});
    GameConfiguration config = TestConfig();
    config.boosterNeededMatches.clear();
    GameCore core(level, config, false, random);
    ChangeLog log;
    core.ResetLevelData(log);
    core.StartGame();
    Board coins = core.GetBoard();
    for (int cell = 48; cell < 56; ++cell) coins.Place(cell, coins.NewBlock(BlockType::Coin));
    ASSERT_TRUE(core.LoadBoard(std::move(coins)));
    ASSERT_EQ(BoardToText(core.GetBoard()).substr(6 * 9), "cccccccc\nSSSSSSSS");

    const auto group = core.FindGroup(56);
    ASSERT_EQ(group.size(), 8u);
    const int score = core.DestroyGroup(group, log);
    EXPECT_EQ(BoardToText(core.GetBoard()).substr(6 * 9), "........\n........");
    EXPECT_EQ(core.GetGameState().collectedBlocks[static_cast<size_t>(BlockType::Coin)], 8);
    EXPECT_EQ(core.GetGameState().collectedBlocks[static_cast<size_t>(BlockType::Stone)], 8);
    EXPECT_EQ(score, 160);
}

// A position loaded onto a level whose layout holds no stones, balls, coins, cash or collectables (and whose
// refills bring no currency) may hold them all the same: they are broken beside a group and collected at the
// bottom as on a level that starts with them.
TEST(GroupDestruction, ALoadedPositionsOwnStonesCurrencyAndCollectablesTakePart) {
    struct Case {
        const char* name;
        const char* loaded;
        int tap;           // -1: no tap, the collectables are looked for
        const char* after; // before gravity
    };
    const Case cases[] = {
        {"a stone beside the group", "11\nS2", 0, "..\n.2"},    {"a ball beside the group", "11o\n222", 0, "...\n222"},
        {"a coin beside the group", "11c\n222", 1, "...\n222"}, {"cash beside the group", "$11\n222", 2, "...\n222"},
        {"a collectable at the bottom", "1\nK", -1, "1\n."},
    };
    for (const auto& c : cases) {
        std::string plain = c.loaded; // the level's layout: colour pieces only
        for (char& ch : plain)
            if (ch != '\n') ch = '3';
        auto game = StartGame({plain});
        auto loaded = StartGame({c.loaded});
        ASSERT_TRUE(game->LoadBoard(loaded->GetBoard())) << c.name;
        if (c.tap >= 0) {
            const auto group = game->FindGroup(c.tap);
            ASSERT_FALSE(group.empty()) << c.name;
            game->DestroyGroup(group, game.log);
        } else {
            EXPECT_TRUE(game->CheckForCollectables(game.log)) << c.name;
        }
        EXPECT_EQ(game.Text(), c.after) << c.name;
    }
}
