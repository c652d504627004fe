// Fall and refill passes, the new piece draw (currency roll, then the weighted colour draw) and collectables.

#include "support/match3/TestGame.h"

#include "match3/core/MoveResolver.h"

#include <gtest/gtest.h>

using namespace game;
using namespace testing_support;

namespace {

// Reduces the log to its new pieces, in log order, as the cell each one lands in and the value
// logged with it, the rows above row 0 it starts from. Order matters to the callers, which compare
// whole lists.
std::vector<std::pair<int, int>> Spawns(const ChangeLog& log) {
    std::vector<std::pair<int, int>> out;
    for (const auto& c : log)
        if (c.kind == ChangeKind::Spawned) out.emplace_back(c.to, c.value);
    return out;
}

} // namespace

// One pass lets all pieces fall first and refills afterwards. In the third case 3 drops to row 3,
// 2 lands on it in row 2, and the two cells left at the top get new pieces.
TEST(Gravity, PiecesFallThroughHolesNeverThroughStones) {
    struct Case {
        const char* name;
        const char* before;
        int activate; // a booster cell set active before the pass, or -1
        const char* after;
        std::vector<std::pair<int, int>> spawns; // (cell, rows above row 0 it drops from)
    };
    // The start height counts down from the number of empty cells above the first stone. An active
    // booster ends the filling but not this count: with one empty cell on each side of it, the
    // single new piece starts 2 rows up. With a stone in its place it starts 1 row up.
    const Case cases[] = {
        {"through a hole to the first empty cell", "2\nH\n.", -1, "1\nH\n2", {{0, 1}}},
        {"a stone holds the pieces above it; below it stays empty", "2\nS\n.", -1, "2\nS\n.", {}},
        {"pieces land on each other", "2\n3\n.\n.", -1, "1\n1\n2\n3", {{0, 2}, {1, 1}}},
        {"three new pieces start 3, 2 and 1 rows up", ".\n.\n.\n2", -1, "1\n1\n1\n2", {{0, 3}, {1, 2}, {2, 1}}},
        {"an inactive booster falls", "v\n.", -1, "1\nv", {{0, 1}}},
        {"an active booster stays and pieces pass it", "2\nv\n.", 1, "1\nv\n2", {{0, 1}}},
        {"an active booster ends the refill walk", ".\nv\n.", 1, "1\nv\n.", {{0, 2}}},
        {"holes never move and are never refilled", "H\n.", -1, "H\n1", {{1, 1}}},
        {"cells below a stone are not refilled", ".\nS\n.", -1, "1\nS\n.", {{0, 1}}},
        {"columns are independent", "2.\n.3", -1, "11\n23", {{0, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        auto game = StartGame({c.before});
        // The board text has no sign for an active booster, so the state is set after the start
        // and before the pass.
        if (c.activate >= 0) game->ActivatePiece(c.activate);
        game->ApplyGravity(game.log);
        EXPECT_EQ(game.Text(), c.after) << c.name;
        EXPECT_EQ(Spawns(game.log), c.spawns) << c.name;
    }
}

TEST(Gravity, MovesAreRecordedAndPiecesKeepTheirIds) {
    // The column is worked from the bottom up: the 3 moves from cell 1 to 2 first, which frees
    // cell 1 for the 2. This is why the first log entry is the move from 1 to 2.
    auto game = StartGame({"2\n3\n."});
    const PieceId top = game->GetBoard().At(0).id;
    const PieceId middle = game->GetBoard().At(1).id;
    game->ApplyGravity(game.log);
    EXPECT_EQ(game->GetBoard().At(2).id, middle);
    EXPECT_EQ(game->GetBoard().At(1).id, top);
    // The lookup by id must follow the move, not just the cell contents.
    EXPECT_EQ(game->GetBoard().FindCell(top), 1);
    EXPECT_GT(game->GetBoard().At(0).id, middle) << "a new piece never reuses an id";
    // An assertion that stops the test, because the entry read below must exist.
    ASSERT_GE(game.log.size(), 2u);
    EXPECT_EQ(game.log[0].kind, ChangeKind::Moved);
    EXPECT_EQ(game.log[0].from, 1);
    EXPECT_EQ(game.log[0].to, 2);
}

TEST(Gravity, ARestartedBoardNeverReusesAnId) {
    auto game = StartGame({"12\n34"});
    const PieceId before = game->GetBoard().LastId();
    // The reset builds new pieces but goes on numbering after the last id used, so an id kept from
    // before the restart cannot match a new piece.
    game->ResetLevelData(game.log);
    EXPECT_GT(game->GetBoard().At(0).id, before);
    EXPECT_EQ(game->GetBoard().FindCell(game->GetBoard().At(3).id), 3);
    EXPECT_EQ(game->GetBoard().FindCell(1), -1) << "the old pieces are gone";
}

// With a chance of 30 the rolls 0 to 29 give currency and 30 does not. The number of draws is
// checked as well: currency ends after the roll, while a colour takes a second draw. The roll is
// used up even at chance 0, where a changed count would shift every later draw.
TEST(NewPiece, TheCurrencyRollComesBeforeTheColourDraw) {
    struct Case {
        const char* name;
        int currencyChance;
        bool cashUser;
        std::vector<int> draws;
        BlockType expected;
        size_t drawsUsed;
    };
    const Case cases[] = {
        {"roll below the chance: coin", 30, false, {29}, BlockType::Coin, 1},
        {"roll below the chance: cash for a cash user", 30, true, {29}, BlockType::Cash, 1},
        {"roll at the chance: a colour draw follows", 30, false, {30, 0}, BlockType::Block1, 2},
        {"chance 0 never makes currency", 0, true, {0, 25}, BlockType::Block2, 2},
        {"chance 100 only makes currency", 100, false, {99}, BlockType::Coin, 1},
    };
    for (const auto& c : cases) {
        TestLevel spec{"."};
        spec.currencyChance = c.currencyChance;
        auto game = StartGame(spec, c.draws, TestConfig(), c.cashUser);
        // The piece is made without being placed. The one empty cell of the board takes no draw at
        // the start, so Draws counts this call alone.
        const Piece p = game->CreateNewBlock();
        EXPECT_EQ(p.Block(), c.expected) << c.name;
        EXPECT_EQ(game.random->Draws(), c.drawsUsed) << c.name;
    }
}

// The walk adds up the weights in the order of the available colours and takes the first colour
// whose running sum reaches r. With the order 2, 0, 1 the sums are 10, 60 and 90, so r = 15 gives
// the colour 0, Block1. If no sum reaches r, the first available colour is taken.
TEST(NewPiece, TheColourDrawWalksTheRunningWeightSum) {
    struct Case {
        const char* name;
        std::vector<int> colours;
        std::map<ColorBlockType, float> weights;
        int r;
        BlockType expected;
    };
    using C = ColorBlockType;
    const std::map<C, float> w = {{C::ColorBlock1, 50}, {C::ColorBlock2, 30}, {C::ColorBlock3, 10}};
    // The sum has to stay in float: three times 100.0f / 3 rounds up to exactly 100 there. In
    // double the same three values stay just below 100, and r = 100 would fall through to the
    // first colour.
    const std::map<C, float> thirds = {
        {C::ColorBlock1, 100.0f / 3}, {C::ColorBlock2, 100.0f / 3}, {C::ColorBlock3, 100.0f / 3}};
    const Case cases[] = {
        {"inside the first share", {0, 1, 2}, w, 50, BlockType::Block1},
        {"just past it", {0, 1, 2}, w, 51, BlockType::Block2},
        {"last share", {0, 1, 2}, w, 90, BlockType::Block3},
        {"weights under 100: past the sum gives the first colour", {0, 1, 2}, w, 91, BlockType::Block1},
        {"the order of the available colours decides", {2, 0, 1}, w, 15, BlockType::Block1},
        {"thirds round up to 100 in single precision", {0, 1, 2}, thirds, 100, BlockType::Block3},
        {"one colour always yields it", {3}, {{C::ColorBlock4, 100}}, 100, BlockType::Block4},
        {"a colour without a weight takes no share", {0, 1}, {{C::ColorBlock2, 100}}, 1, BlockType::Block2},
    };
    for (const auto& c : cases) {
        TestLevel spec{"."};
        spec.colours = c.colours;
        Level level = MakeTestLevel(spec);
        level.ChessWeight = c.weights;
        ListSource random({c.r - 1}); // [1, 101) answers 1 + v mod 100
        GameCore core(level, TestConfig(), false, random);
        // DrawColor works on the level's colours and weights and the random source alone, so the
        // board is never filled here.
        EXPECT_EQ(core.DrawColor(), c.expected) << c.name;
    }
}

TEST(NewPiece, RandomLayoutCellsDrawTheirColourInCellOrder) {
    // Each random cell uses one draw and the fixed 1 uses none. There is no currency roll for
    // layout cells: with one, cell 0 would get its colour from the draw 30 and come out as 2.
    auto game = StartGame({"??\n?1"}, {0, 30, 60});
    EXPECT_EQ(game.Text(), "12\n41");
}

TEST(Collectables, TheLowestPieceOfAColumnApartFromHolesIsCollected) {
    struct Case {
        const char* name;
        const char* board;
        const char* after;
        bool collected;
    };
    // Empty cells below do not hold a collectable back either: in the last case the K in the top
    // row goes at once, without falling first. A booster does count as a piece and keeps it on the
    // board.
    const Case cases[] = {
        {"at the bottom", "1\nK", "1\n.", true},
        {"resting on a hole", "K\nH", ".\nH", true},
        {"resting on a booster stays", "K\nv", "K\nv", false},
        {"above a piece stays", "K\n1", "K\n1", false},
        {"two columns at once", "1K\nK.", "1.\n..", true},
    };
    for (const auto& c : cases) {
        // The target of 1 makes the cap visible: with two columns both pieces leave the board, yet
        // the count stays at 1.
        auto game = StartGame({c.board, {CollectBlockGoal{BlockType::Collectable, 1}}});
        EXPECT_EQ(game->CheckForCollectables(game.log), c.collected) << c.name;
        EXPECT_EQ(game.Text(), c.after) << c.name;
        // Counted with the capped rule, scoring nothing.
        EXPECT_EQ(game->GetGameState().collectedBlocks[static_cast<int>(BlockType::Collectable)], c.collected ? 1 : 0)
            << c.name;
        EXPECT_EQ(game->GetGameState().score, 0);
    }
}

TEST(Collectables, ASettledMoveCollectsUntilNoneReachesTheBottom) {
    // Two collectables stacked: the first is collected, the second falls and is collected by the next pass.
    auto game = StartGame({"K2\nK2\n11"});
    MoveResolver moves(*game);
    EXPECT_EQ(moves.Tap(4, game.log), MoveKind::Group);
    // This level has no goal for collectables, so the count is not capped and reaches 2.
    EXPECT_EQ(game->GetGameState().collectedBlocks[static_cast<int>(BlockType::Collectable)], 2);
    // Both are taken from cell 4, the bottom left one, which shows that the column falls again
    // between the two collections.
    EXPECT_EQ(CellsOf(game.log, ChangeKind::Collected), (std::vector<int>{4, 4}));
}

TEST(BoardGrid, RowAndColumnOfEveryCellForEveryBoardSize) {
    // Cells are numbered along the rows from the top: at width 3, cell 7 is row 2, column 1. Each
    // width is tried because the result depends on it, while three heights are enough to vary the
    // number of rows.
    for (int w = 1; w <= kMaxBoardSide; ++w)
        for (int h : {1, 7, kMaxBoardSide}) {
            const Board board(w, h);
            for (int idx = 0; idx < w * h; ++idx) {
                ASSERT_EQ(board.Y(idx), idx / w) << w << "x" << h << " cell " << idx;
                ASSERT_EQ(board.X(idx), idx % w) << w << "x" << h << " cell " << idx;
            }
        }
}

namespace {

// The fall and refill passes exactly as the rules word them, on text: a scan from each piece down to the bottom.
std::string ReferenceGravity(std::vector<std::string> rows, const std::vector<bool>& active) {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows[0].size());
    std::vector<bool> on = active; // active flags move with their pieces
    auto isActive = [&](int x, int y) { return on[static_cast<size_t>(x + y * w)]; };
    for (int x = 0; x < w; ++x)
        for (int y = h - 1; y >= 0; --y) {
            const char c = rows[y][x];
            // Going from the bottom row up means that lower pieces have already left their cells
            // when a higher one looks for its place.
            if (c == '.' || c == 'H' || c == 'S' || isActive(x, y)) continue;
            int target = -1;
            // The scan does not stop at the first empty cell but keeps the lowest one, passing
            // over holes, other pieces and active boosters. Only a stone ends it.
            for (int yy = y; yy < h; ++yy) {
                if (rows[yy][x] == '.')
                    target = yy;
                else if (rows[yy][x] == 'S')
                    break;
            }
            if (target < 0) continue;
            rows[target][x] = c;
            rows[y][x] = '.';
            on[static_cast<size_t>(x + target * w)] = on[static_cast<size_t>(x + y * w)];
            on[static_cast<size_t>(x + y * w)] = false;
        }
    // Refilling has to wait until every piece has fallen, or new pieces would take cells that
    // belong to old ones. The walk from the top passes holes and settled pieces and ends at the
    // first stone or active booster.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (rows[y][x] == 'S' || isActive(x, y)) break;
            // New pieces are written as 1, the colour the games in this test refill with.
            if (rows[y][x] == '.') rows[y][x] = '1';
        }
    std::string out;
    for (int y = 0; y < h; ++y) out += (y ? "\n" : "") + rows[y];
    return out;
}

} // namespace

TEST(Gravity, MatchesTheRulesAsWordedOnManyBoards) {
    const char kinds[] = "..23HSvh";
    // The fixed seed gives the same 300 boards in every run. The unsigned multiplication may wrap,
    // which is well defined, and each call returns 15 bits, 0 to 32767.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 300; ++round) {
        const int w = 1 + static_cast<int>(next() % 6);
        const int h = 1 + static_cast<int>(next() % 7);
        std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
        std::vector<bool> active(static_cast<size_t>(w * h), false);
        std::string text;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The empty cell stands twice in the list of eight, so it comes up about twice as
                // often as any other kind.
                rows[y][x] = kinds[next() % 8];
                // The second draw is made only for boosters, about half of which become active.
                if ((rows[y][x] == 'v' || rows[y][x] == 'h') && next() % 2)
                    active[static_cast<size_t>(x + y * w)] = true;
            }
            text += (y ? "\n" : "") + rows[y];
        }
        auto game = StartGame({text});
        for (int cell = 0; cell < w * h; ++cell)
            if (active[static_cast<size_t>(cell)]) game->ActivatePiece(cell);
        game->ApplyGravity(game.log);
        // The starting board is printed on failure, so a mismatch can be rebuilt as a small case
        // of its own.
        ASSERT_EQ(game.Text(), ReferenceGravity(rows, active)) << "from\n" << text;
        // The board's own bookkeeping agrees with its cells.
        for (int x = 0; x < w; ++x) {
            // Counted afresh from the cells, to catch a column count that was not updated when a
            // piece fell or was added.
            int empty = 0;
            for (int y = 0; y < h; ++y) empty += !game->GetBoard().At(x, y);
            ASSERT_EQ(game->GetBoard().EmptyInColumn(x), empty) << text;
        }
        for (int cell = 0; cell < w * h; ++cell) {
            // Every piece, whether it moved, stayed or is new, must be found by its id in the cell
            // that holds it.
            const Piece& p = game->GetBoard().At(cell);
            if (p) {
                ASSERT_EQ(game->GetBoard().FindCell(p.id), cell) << text;
            }
        }
    }
}
