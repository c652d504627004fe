// Which booster a group leaves: thresholds, the largest-size rule with its uniform tie-break, the colour of a
// colour bomb, and the previews of groups that are large enough.

#include "support/match3/TestGame.h"

#include "match3/core/MoveResolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace game;
using namespace testing_support;

TEST(BoosterChoice, TheLargestReachedThresholdWinsAndTiesAreDrawn) {
    struct Case {
        const char* name;
        int groupSize;
        int draw;
        ColorBlockType colour;
        std::optional<BoosterType> expected;
    };
    using B = BoosterType;
    const Case cases[] = {
        {"below every threshold", 4, 0, ColorBlockType::ColorBlock1, std::nullopt},
        {"rockets tie: draw 0 takes the first", 5, 0, ColorBlockType::ColorBlock1, B::HorizontalBomb},
        {"rockets tie: draw 1 takes the second", 5, 1, ColorBlockType::ColorBlock1, B::VerticalBomb},
        {"one past the rockets still a rocket", 6, 2, ColorBlockType::ColorBlock1, B::HorizontalBomb},
        {"dynamite beats the rockets", 7, 1, ColorBlockType::ColorBlock1, B::Dynamite},
        {"a colour bomb takes the group's colour", 9, 0, ColorBlockType::ColorBlock3, B::Color3Bomb},
        {"colour 6", 12, 0, ColorBlockType::ColorBlock6, B::Color6Bomb},
    };
    for (const auto& c : cases) {
        auto game = StartGame({"."}, {c.draw});
        const auto eligible = game->Config().GetMergeBoosters(c.groupSize);
        const Piece p = game->CreateBooster(eligible, 0, c.colour, game.log);
        if (!c.expected) {
            EXPECT_FALSE(p) << c.name;
            EXPECT_TRUE(eligible.empty()) << c.name;
            continue;
        }
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p.Booster(), *c.expected) << c.name;
        EXPECT_EQ(game->GetBoard().At(0).id, p.id) << c.name;
        EXPECT_EQ(game.random->Draws(), 1u) << c.name << ": one draw, even without a tie";
    }
}

TEST(BoosterChoice, TheThresholdMapDecidesWhatGroupsCanEarn) {
    GameConfiguration config = TestConfig();
    // A map that names another colour's bomb still leaves a bomb of the group's colour.
    config.boosterNeededMatches = {{BoosterType::Color4Bomb, 3}};
    auto game = StartGame({"."}, {0}, config);
    EXPECT_EQ(
        game->CreateBooster(game->Config().GetMergeBoosters(3), 0, ColorBlockType::ColorBlock2, game.log).Booster(),
        BoosterType::Color2Bomb);

    config.boosterNeededMatches.clear(); // no entry: no group ever earns anything
    auto none = StartGame({"."}, {0}, config);
    EXPECT_TRUE(none->Config().GetMergeBoosters(80).empty());
}

TEST(BoosterChoice, GetMergeBoostersKeepsTheStoredOrder) {
    const auto list = TestConfig().GetMergeBoosters(7);
    const std::vector<BoosterNeed> expected = {
        {BoosterType::HorizontalBomb, 5}, {BoosterType::VerticalBomb, 5}, {BoosterType::Dynamite, 7}};
    EXPECT_EQ(list, expected);
}

TEST(MergeTips, GroupsLargeEnoughPreviewTheirBiggestBooster) {
    struct Case {
        const char* name;
        const char* board;
        std::vector<int> draws;
        std::vector<int8_t> previews;
    };
    const int8_t H = 0, V = 1, D = 2, C = 3, _ = -1;
    const Case cases[] = {
        {"exactly the rockets' size", "11111\n23232", {1}, {V, V, V, V, V, _, _, _, _, _}},
        {"one more than dynamite's size", "1111\n1111", {0}, {D, D, D, D, D, D, D, D}},
        {"lone pieces, coins and boosters show their base", "1c$h\n2345", {0}, {_, _, _, _, _, _, _, _}},
        {"nine or more: colour bomb", "11111\n11112", {0}, {C, C, C, C, C, C, C, C, C, _}},
        {"two groups draw in cell order", "11111\n22222", {0, 1}, {H, H, H, H, H, V, V, V, V, V}},
    };
    for (const auto& c : cases) {
        auto game = StartGame({c.board}, c.draws);
        std::vector<int8_t> previews;
        game->CheckMergeTips(previews);
        EXPECT_EQ(previews, c.previews) << c.name;
    }
}

namespace {

// The previews of the walk in cell order on the core's board: each unvisited piece's group searched with the
// rules' search, the groups large enough drawing their booster from `random` in that order (largest threshold
// reached, ties drawn uniformly).
std::vector<int8_t> WalkPreviews(const GameCore& core, plat::RandomSource& random) {
    const Board& board = core.GetBoard();
    std::vector<int8_t> previews(static_cast<size_t>(board.CellCount()), -1);
    std::vector<bool> visited(previews.size(), false);
    for (int cell = 0; cell < board.CellCount(); ++cell) {
        const Piece& p = board.At(cell);
        if (!p || p.booster || visited[static_cast<size_t>(cell)]) continue;
        const std::vector<int> group = core.FindGroup(cell);
        for (const int g : group) visited[static_cast<size_t>(g)] = true;
        const auto eligible = core.Config().GetMergeBoosters(static_cast<int>(group.size()));
        if (group.empty() || eligible.empty()) continue;
        int32_t largest = eligible.front().second;
        for (const auto& e : eligible) largest = std::max(largest, e.second);
        std::vector<BoosterType> tied;
        for (const auto& e : eligible)
            if (e.second == largest) tied.push_back(e.first);
        const auto preview = static_cast<int8_t>(tied[static_cast<size_t>(random.Range(0, int(tied.size())))]);
        for (const int g : group) previews[static_cast<size_t>(g)] = preview;
    }
    return previews;
}

// Runs the previews on the core and checks them, and the number of draws they made, against the walk.
void ExpectPreviewsOfTheWalk(GameCore& core, plat::SeededSource& random, const std::string& context) {
    plat::SeededSource copy = random;
    std::vector<int8_t> previews;
    core.CheckMergeTips(previews);
    const std::vector<int8_t> expected = WalkPreviews(core, copy);
    ASSERT_EQ(previews, expected) << context << "\n" << BoardToText(core.GetBoard());
    ASSERT_EQ(random.Next(), copy.Next()) << context << ": another number of draws\n" << BoardToText(core.GetBoard());
}

// A cell to tap: the first from `from` on that holds a booster or a group, else `from`.
int TapCell(const GameCore& core, int from) {
    const Board& board = core.GetBoard();
    for (int k = 0; k < board.CellCount(); ++k) {
        const int cell = (from + k) % board.CellCount();
        if (board.Blocker(cell) == BlockerType::Ice) continue;
        if (board.At(cell).booster || !core.FindGroup(cell).empty()) return cell;
    }
    return from;
}

} // namespace

// The previews of whole boards against the plain walk: cells in order, each unvisited piece's group searched,
// the groups large enough drawing their booster in that order. Random boards of few colours give long winding
// groups that meet from several sides; holes, stones, coins, cash and boosters sit among them.
TEST(MergeTips, WholeBoardsPreviewAsTheWalkInCellOrder) {
    struct Case {
        const char* name;
        int width;
        int height;
        const char* alphabet; // the cells drawn from, equally likely
        std::vector<BoosterNeed> needs;
    };
    using B = BoosterType;
    const std::vector<BoosterNeed> standard = TestConfig().boosterNeededMatches;
    const Case cases[] = {
        {"two colours, the standard thresholds", 9, 9, "12", standard},
        {"three colours and obstacles", 9, 9, "123SSHc$h.o", standard},
        {"a low threshold: every pair previews", 7, 5, "123H", {{B::Dynamite, 2}, {B::HorizontalBomb, 2}}},
        {"a threshold of one: lone pieces still show their base", 6, 6, "12345", {{B::Dynamite, 1}}},
        {"one column", 1, 12, "12", standard},
        {"one row", 12, 1, "12", standard},
        {"a threshold larger than the board", 3, 3, "1", {{B::Dynamite, 10}}},
    };
    plat::SeededSource cells(99);
    for (const auto& c : cases) {
        for (int round = 0; round < 40; ++round) {
            std::string text;
            const int kinds = static_cast<int>(std::strlen(c.alphabet));
            for (int y = 0; y < c.height; ++y) {
                if (y > 0) text += '\n';
                for (int x = 0; x < c.width; ++x) text += c.alphabet[cells.Range(0, kinds)];
            }
            GameConfiguration config = TestConfig();
            config.boosterNeededMatches = c.needs;
            const std::vector<int> draws = {0, 1, 2, 3, 4, 5, 6};
            auto game = StartGame({text}, draws, config);
            auto walk = StartGame({text}, draws, config);
            std::vector<int8_t> previews;
            game->CheckMergeTips(previews);
            const std::vector<int8_t> expected = WalkPreviews(*walk, *walk.random);
            ASSERT_EQ(previews, expected) << c.name << "\n" << text;
            ASSERT_EQ(game.random->Draws(), walk.random->Draws()) << c.name << "\n" << text;
        }
    }
}

// The previews of a played board are kept from run to run and searched again only where the board changed; after
// every move they are those of the whole-board walk, with the same draws. Groups split and join as pieces fall,
// boosters fire through holes, stones, ice and other boosters, refills bring coins, cash and new groups, and
// collectables leave at the bottom; a label kept too long shows a wrong preview or draws once too often.
TEST(MergeTips, AfterEveryMoveThePreviewsAreThoseOfTheWholeBoardWalk) {
    struct Case {
        const char* name;
        const char* board;
        std::vector<int> colours;
        int currencyChance;
        std::vector<BoosterNeed> needs;
    };
    using B = BoosterType;
    const std::vector<BoosterNeed> standard = TestConfig().boosterNeededMatches;
    const std::vector<BoosterNeed> low = {
        {B::HorizontalBomb, 3}, {B::VerticalBomb, 3}, {B::Dynamite, 4}, {B::ColorBomb, 6}};
    const Case cases[] = {
        {"two colours: long groups that split and join",
         "?????????\n?????????\n?????????\n?????????\n?????????\n?????????\n"
         "?????????\n?????????\n?????????",
         {0, 1},
         0,
         standard},
        {"a large group split by a rocket through its middle",
         "23232v23232\n11111111111\n23232323232",
         {0, 1, 2},
         0,
         standard},
        {"holes, stones and ice cut the columns",
         "??H???S??\n???*?H????\n?S???*????\n??????H??\n?*??S?????\nH????????*\n"
         "???H?????",
         {0, 1, 2},
         0,
         standard},
        {"boosters fire and chain",
         "??h????v?\n?d???A???\n???v??h??\n?????????\n?h???d???\n????B????\n??v??????",
         {0, 1, 2},
         0,
         standard},
        {"coins and cash come with the refills",
         "?????????\n?????????\n???c?$???\n?????????\n?????????\n?????????",
         {0, 1, 2},
         30,
         low},
        {"collectables leave at the bottom",
         "??K???K??\n?????????\n?K???????\n?????????\n?????K???\n?????????",
         {0, 1},
         0,
         low},
        {"every pair is large",
         "????????\n????????\n????????\n????????\n????????\n????????",
         {0, 1, 2, 3},
         0,
         {{B::HorizontalBomb, 2}, {B::VerticalBomb, 2}, {B::Dynamite, 3}}},
    };
    for (const auto& c : cases) {
        GameConfiguration config = TestConfig();
        config.boosterNeededMatches = c.needs;
        TestLevel setup{c.board, {CollectBlockGoal{BlockType::Cash, 1000}}, 1000, c.colours, c.currencyChance};
        plat::SeededSource random(31);
        GameCore core(MakeTestLevel(setup), config, false, random);
        ChangeLog log;
        core.ResetLevelData(log);
        core.StartGame();
        ASSERT_NO_FATAL_FAILURE(ExpectPreviewsOfTheWalk(core, random, std::string(c.name) + ", the built board"));
        MoveResolver moves(core);
        uint32_t s = 5;
        for (int move = 0; move < 40 && !core.GameFinished(); ++move) {
            s = s * 1103515245u + 12345u;
            const int cell = TapCell(core, static_cast<int>((s >> 16) % uint32_t(core.GetBoard().CellCount())));
            log.clear();
            moves.Tap(cell, log);
            ASSERT_NO_FATAL_FAILURE(
                ExpectPreviewsOfTheWalk(core, random, std::string(c.name) + ", move " + std::to_string(move)));
        }
    }
}

// Moves played straight on the core, several between two runs of the previews, and positions loaded in between.
TEST(MergeTips, ChangesOfSeveralMovesAndLoadedBoardsAreAllSeen) {
    GameConfiguration config = TestConfig();
    TestLevel setup{"?????????\n?????????\n???H?????\n?????????\n?????S???\n?????????\n?????????", {}, 1000, {0, 1}};
    plat::SeededSource random(8);
    GameCore core(MakeTestLevel(setup), config, false, random);
    ChangeLog log;
    core.ResetLevelData(log);
    core.StartGame();
    ASSERT_NO_FATAL_FAILURE(ExpectPreviewsOfTheWalk(core, random, "the built board"));
    const Board start = core.GetBoard();
    std::vector<int> group;
    uint32_t s = 11;
    for (int move = 0; move < 60; ++move) {
        s = s * 1664525u + 1013904223u;
        const int cell = TapCell(core, static_cast<int>((s >> 12) % uint32_t(core.GetBoard().CellCount())));
        group.clear();
        core.GetMatches(cell, group);
        if (!group.empty()) {
            const Piece tapped = core.GetBoard().At(cell);
            core.DestroyGroup(group, log);
            core.CreateBooster(core.Config().GetMergeBoosters(int(group.size())), cell, GameCore::GroupColor(tapped),
                               log);
            core.ApplyGravity(log);
        }
        if (move % 3 == 2) {
            ASSERT_NO_FATAL_FAILURE(ExpectPreviewsOfTheWalk(core, random, "move " + std::to_string(move)));
        }
        if (move == 30) {
            ASSERT_TRUE(core.LoadBoard(start));
            ASSERT_NO_FATAL_FAILURE(ExpectPreviewsOfTheWalk(core, random, "the loaded start"));
        }
    }
    core.ResetLevelData(log);
    ASSERT_NO_FATAL_FAILURE(ExpectPreviewsOfTheWalk(core, random, "a board built again"));
}
