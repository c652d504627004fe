// Moves, the end-of-game check, stars, the summaries of a finished level, and the award phase.

#include "support/match3/TestGame.h"

#include "match3/core/MoveResolver.h"

#include <gtest/gtest.h>

using namespace game;
using namespace testing_support;

// The limit starts at 1, so the second move finds 0 and must leave it there.
TEST(Limits, AMovesLevelNeverGoesBelowZeroAndTheAwardPhaseSpendsNothing) {
    auto game = StartGame({"1", {}, 1});
    game->PerformMove(true);
    game->PerformMove(true);
    EXPECT_EQ(game->CurrentLimit(), 0);
    // Had the second move taken the limit to -1, adding 3 would give 2; the result 3 shows that no
    // debt is kept.
    game->AddGameStep(3);
    EXPECT_EQ(game->CurrentLimit(), 3);
    // Two separate reasons not to spend: the argument false, and the award phase, in which even
    // true costs nothing.
    game->PerformMove(false);
    game->BeginAwardPhase();
    game->PerformMove(true);
    EXPECT_EQ(game->CurrentLimit(), 3);
}

TEST(Limits, ATimeLevelCountsDownAndShowsMinutesAndSeconds) {
    struct Case {
        LimitType type;
        int limit;
        const char* text;
    };
    const Case cases[] = {{LimitType::Time, 90, "01:30"},
                          {LimitType::Time, 89, "01:29"},
                          {LimitType::Time, 0, "00:00"},
                          {LimitType::Time, 3599, "59:59"},
                          // An hour or more shows the minutes past the hour.
                          {LimitType::Time, 3600, "00:00"},
                          {LimitType::Time, 3700, "01:40"},
                          {LimitType::Time, 7322, "02:02"},
                          {LimitType::Moves, 12, "12"}};
    // FormatLimit needs no running game. For a time level 3700 seconds are 61 minutes and 40
    // seconds, and 61 mod 60 leaves 01:40; a moves level prints the plain number.
    for (const auto& c : cases) EXPECT_EQ(GameCore::FormatLimit(c.type, c.limit), c.text) << c.limit;

    // A limit of 2 takes three steps: 2 to 1, 1 to 0, and a third that finds 0, lowers nothing and
    // returns true.
    auto game = StartGame({"1", {}, 2});
    EXPECT_FALSE(game->CountdownStep()); // the first step drops the display at once
    EXPECT_EQ(game->CurrentLimit(), 1);
    EXPECT_FALSE(game->CountdownStep());
    EXPECT_TRUE(game->CountdownStep()) << "one step after reaching zero the end check is due";
    EXPECT_EQ(game->CurrentLimit(), 0);
}

// Goals are checked before the limit, so meeting the last goal at limit 0 is a win and not a loss.
// WonAwardBoosters needs both the level's award flag and moves left to turn into boosters.
TEST(EndOfGame, OutcomesInTheCheckOrder) {
    struct Case {
        const char* name;
        int collected; // Block1 counted against a goal of 5
        int limit;
        bool award;
        EndOutcome outcome;
        bool finished;
    };
    const Case cases[] = {
        {"goals open, moves left: play on", 4, 3, false, EndOutcome::None, false},
        {"goals met with moves left", 5, 3, false, EndOutcome::Won, true},
        {"goals met with moves left on an award level", 5, 3, true, EndOutcome::WonAwardBoosters, true},
        {"the last goal with the last move is a win, without award", 5, 0, true, EndOutcome::Won, true},
        {"moves used up with goals open", 4, 0, false, EndOutcome::Lost, true},
    };
    for (const auto& c : cases) {
        TestLevel spec{"1", {CollectBlockGoal{BlockType::Block1, 5}}, c.limit};
        Level level = MakeTestLevel(spec);
        // The flag is set before the core is built from this level.
        level.awardBoostersWithRemainingMoves = c.award;
        ListSource random({0});
        GameCore core(level, TestConfig(), false, random);
        ChangeLog log;
        core.ResetLevelData(log);
        core.StartGame();
        // Counting directly leaves the board and the limit alone, so the check sees exactly the
        // numbers of the case.
        for (int i = 0; i < c.collected; ++i) core.CountBlock(BlockType::Block1);
        EXPECT_EQ(core.CheckEndGame(), c.outcome) << c.name;
        EXPECT_EQ(core.GameFinished(), c.finished) << c.name;
        // For a finished game the outcome is handed out by the first call alone; in the first case
        // None simply means that play still goes on.
        EXPECT_EQ(core.CheckEndGame(), EndOutcome::None) << c.name << ": never twice for one finish";
    }
}

TEST(EndOfGame, ALevelWithoutGoalsIsWonByItsFirstSettledMove) {
    auto game = StartGame({"11\n22"});
    MoveResolver moves(*game);
    moves.Tap(0, game.log);
    EXPECT_EQ(moves.TakeOutcome(), EndOutcome::Won);
    // The pair of 2s in the bottom row is still a group, so it is the finished game that makes the
    // tap Ignored, not the board.
    EXPECT_EQ(moves.Tap(2, game.log), MoveKind::Ignored);
}

TEST(EndOfGame, ExtraMovesAfterALossResumePlay) {
    // The single move clears the 1s and leaves the Block3 goal open, which is a loss. The bottom
    // row stays in place for the second tap.
    auto game = StartGame({"11\n22", {CollectBlockGoal{BlockType::Block3, 1}}, 1});
    MoveResolver moves(*game);
    moves.Tap(0, game.log);
    EXPECT_EQ(moves.TakeOutcome(), EndOutcome::Lost);
    // Adding moves must also lift the finished state; with a higher limit alone the next tap would
    // still be ignored.
    game->AddGameStep(5);
    EXPECT_FALSE(game->GameFinished());
    EXPECT_EQ(moves.Tap(2, game.log), MoveKind::Group);
}

// The highest threshold reached decides: 199 is still one star, 200 is two, and nothing above
// score3 adds a fourth.
TEST(Stars, ThresholdsAreInclusive) {
    Level level;
    level.score1 = 100;
    level.score2 = 200;
    level.score3 = 300;
    const std::pair<int, int> cases[] = {{99, 0}, {100, 1}, {199, 1}, {200, 2}, {300, 3}, {5000, 3}};
    for (const auto& [score, stars] : cases) EXPECT_EQ(Stars(level, score), stars) << score;
}

TEST(Summaries, CollectedGoalsAndTheirRewardByUserKind) {
    auto game = StartGame({"1",
                           {CollectBlockGoal{BlockType::Block1, 10}, CollectBlockerGoal{BlockerType::Ice, 4},
                            CollectBlockGoal{BlockType::Coin, 3}}});
    for (int i = 0; i < 7; ++i) game->CountBlock(BlockType::Block1);
    for (int i = 0; i < 2; ++i) game->CountBlock(BlockType::Coin);
    game->CountBlocker(BlockerType::Ice);
    // CulGoals lists block goals only, in goal order and with the amounts counted so far, not the
    // targets. The ice goal is left out although one ice was counted.
    const std::vector<CollectBlockGoal> goals = {{BlockType::Block1, 7}, {BlockType::Coin, 2}};
    EXPECT_EQ(game->CulGoals(), goals);
    // The factor 10 matches everything counted above, 7 blocks, 2 coins and 1 ice, so the reward
    // includes the ice that CulGoals omits. The argument picks the exchange ratio, 0.5 or 2.0.
    EXPECT_FLOAT_EQ(game->CulReward(false), 10 * 0.5f);
    EXPECT_FLOAT_EQ(game->CulReward(true), 10 * 2.0f);

    GameConfiguration noRatios = TestConfig();
    noRatios.piecesExchangeRatio.clear();
    auto bare = StartGame({"1", {CollectBlockGoal{BlockType::Block1, 10}}}, {0}, noRatios);
    for (int i = 0; i < 3; ++i) bare->CountBlock(BlockType::Block1);
    EXPECT_FLOAT_EQ(bare->CulReward(true), 0.0f) << "a missing exchange entry counts as no reward";
}

TEST(AwardPhase, CellDrawsAreUniformAmongEligibleCellsAndEndWhenNoneIsLeft) {
    // Eligible: empty cells and colour blocks not yet chosen (cells 0, 2, 3 here).
    auto game = StartGame({"1S\n.2"}, {1, 0, 5, 0});
    // The same vector has to be passed to every call, because it remembers the cells already
    // chosen; it may start empty.
    std::vector<bool> chosen;
    EXPECT_EQ(game->DrawAwardCell(chosen), 2); // 1 mod 3 picks the second eligible cell
    // Cells 0 and 3 are left, so 0 mod 2 picks cell 0. Then only cell 3 remains, and 5 mod 1 picks
    // it.
    EXPECT_EQ(game->DrawAwardCell(chosen), 0);
    EXPECT_EQ(game->DrawAwardCell(chosen), 3);
    EXPECT_EQ(game->DrawAwardCell(chosen), std::nullopt) << "the stone is never eligible";
}

TEST(AwardPhase, RemainingMovesBecomeBoostersThatAllFire) {
    TestLevel spec{"1111\n2222\n3333", {}, 3};
    Level level = MakeTestLevel(spec);
    level.awardBoostersWithRemainingMoves = true;
    level.awardedBoosterTypes = {BoosterType::Dynamite};
    ListSource random({0});
    GameCore core(level, TestConfig(), false, random);
    ChangeLog log;
    core.ResetLevelData(log);
    core.StartGame();
    // The game has to be finished before the award: only then do blocks hit by the boosters count
    // past their goals.
    core.FinishGame();
    MoveResolver moves(core);
    moves.AwardBoosters(log);
    EXPECT_EQ(core.CurrentLimit(), 0);
    EXPECT_EQ(core.FirstBoosterCell(), -1) << "every booster has fired";
    // Refilled blocks are logged as Spawned too, so the booster test separates the three awarded
    // pieces, one for each remaining move.
    int created = 0;
    for (const auto& c : log) created += c.kind == ChangeKind::Spawned && c.piece.booster;
    EXPECT_EQ(created, 3);
    EXPECT_GT(core.GetGameState().collectedBlocks[0], 0) << "after the end the counts are not capped";
}

TEST(AwardPhase, ALevelWithoutAwardTypesAwardsNothing) {
    TestLevel spec{"11", {}, 3};
    Level level = MakeTestLevel(spec);
    level.awardedBoosterTypes.clear();
    ListSource random({0});
    GameCore core(level, TestConfig(), false, random);
    ChangeLog log;
    core.ResetLevelData(log);
    // With no type to choose from the call returns false and must leave the block in cell 0 as it
    // was.
    EXPECT_FALSE(core.AwardBoosterAt(0, log));
    EXPECT_EQ(BoardToText(core.GetBoard()), "11");
}

TEST(StartBoosters, RandomReturnBlockEmptiesAColourOrEmptyCell) {
    // Cell 1 is the only candidate, since stones and boosters do not qualify. The draw 0 is
    // therefore an index among the candidates, not a cell number.
    auto game = StartGame({"S1\nhS"}, {0});
    EXPECT_EQ(game->RandomReturnBlock(game.log), 1);
    EXPECT_EQ(game.Text(), "S.\nhS");
    auto full = StartGame({"SS"}, {0});
    EXPECT_EQ(full->RandomReturnBlock(full.log), std::nullopt);
}
