// The four props: which cells each takes and in which order, what they pass over, and the boosters in their area.

#include "support/match3/TestGame.h"

#include "match3/core/Delays.h"
#include "match3/core/MoveResolver.h"
#include "match3/core/Props.h"

#include <gtest/gtest.h>

using namespace game;
using namespace testing_support;

// The boards are text, one line per row, and cells are counted row by row from 0. On a board three
// wide, cell 4 is row 1, column 1, so the rake's column there is 1, 4, 7.
TEST(Props, EachPropTakesItsCellsInItsOrder) {
    struct Case {
        const char* name;
        PropType type;
        const char* board;
        int cell;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {"shovel: the tapped cell", PropType::Shovel, "123\n456", 4, {4}},
        {"rake: the column top to bottom", PropType::Rake, "123\n456\n123", 4, {1, 4, 7}},
        {"rake passes holes, collectables and empty cells", PropType::Rake, "1\nH\nK\n.\n2", 0, {0, 4}},
        {"lawn mower: the row right to left", PropType::LawnMower, "123\n456", 3, {5, 4, 3}},
        {"lawn mower takes boosters, stones and coins", PropType::LawnMower, "hSc", 0, {2, 1, 0}},
        {"basket: every block of the colour, row by row", PropType::Basket, "121\n212\n1h1", 0, {0, 2, 4, 6, 8}},
    };
    for (const auto& c : cases) {
        auto game = StartGame({c.board});
        // The tapped piece is read from the board first because PropResolve takes its colour as an
        // argument. In the basket case cell 0 holds a 1, so the five cells showing 1 are taken and
        // the booster at cell 7 is left.
        const Piece tapped = game->GetBoard().At(c.cell);
        std::vector<int> cells;
        // PropResolve answers with piece ids, not cells. They are turned back into cells while the
        // pieces still stand on the board, which makes the order of removal comparable.
        for (const PieceId id : PropResolve(*game, c.type, c.cell, tapped.Block()))
            cells.push_back(game->GetBoard().FindCell(id));
        EXPECT_EQ(cells, c.cells) << c.name;
    }
}

// The rake is tapped on the plain 3 at the bottom of a one-column board. It takes cells 0, 3 and 4
// and passes the hole and the collectable between them. The limit stays at 30.
TEST(Props, ThePropBreaksIceFirstAndSpendsNoMove) {
    auto game = StartGame({"1*\nH\nK\n2*\n3"});
    MoveResolver moves(*game);
    EXPECT_EQ(moves.UseProp(PropType::Rake, 4, game.log), MoveKind::Prop);
    EXPECT_EQ(game->CurrentLimit(), 30);
    EXPECT_EQ(game->GetGameState().collectedBlockers[1], 2);
    EXPECT_EQ(game->GetGameState().score, 50); // three pieces and two ice
    // Ice breaks before the piece under it goes.
    std::vector<ChangeKind> kinds;
    // Other kinds of change in the log are left out, so the check depends on the order of ice and
    // pieces alone: ice then piece for cells 0 and 3, then the bare piece at cell 4.
    for (const auto& c : game.log)
        if (c.kind == ChangeKind::IceBroken || c.kind == ChangeKind::Destroyed) kinds.push_back(c.kind);
    const std::vector<ChangeKind> expected = {ChangeKind::IceBroken, ChangeKind::Destroyed, ChangeKind::IceBroken,
                                              ChangeKind::Destroyed, ChangeKind::Destroyed};
    EXPECT_EQ(kinds, expected);
}

TEST(Props, ABoosterInThePropsAreaFiresInsteadOfBeingDestroyed) {
    // The lawn mower reaches the rocket; the rocket fires (vertically, down its column) and spends a move.
    auto game = StartGame({"1v2\n333"});
    MoveResolver moves(*game);
    EXPECT_EQ(moves.UseProp(PropType::LawnMower, 0, game.log), MoveKind::Prop);
    EXPECT_EQ(game->CurrentLimit(), 29) << "kept: a prop that fires boosters spends their moves";
    EXPECT_EQ(game->GetGameState().collectedBlocks[2], 1) << "the rocket's column took the 3 below it";
    // Four things score 10 here: the 2, the rocket, the 3 below it and the 1.
    EXPECT_EQ(game->GetGameState().score, 40);
    EXPECT_EQ(game->BoosterActiveCount(), 0);
}

TEST(Props, RefusedWherePropsDoNotApply) {
    struct Case {
        const char* name;
        PropType type;
        const char* board;
        int cell;
    };
    const Case cases[] = {
        {"basket on a stone", PropType::Basket, "S1", 0},
        {"basket on a booster", PropType::Basket, "h1", 0},
        {"any prop on an iced cell", PropType::Shovel, "1*1", 0},
        {"an empty cell", PropType::Rake, ".1", 0},
    };
    // An iced tapped cell refuses the prop, though ice elsewhere in a prop's area is broken, as
    // the rake test shows. A refusal must also leave the game's text as it was.
    for (const auto& c : cases) {
        auto game = StartGame({c.board});
        const std::string before = game.Text();
        EXPECT_EQ(MoveResolver(*game).UseProp(c.type, c.cell, game.log), MoveKind::Ignored) << c.name;
        EXPECT_EQ(game.Text(), before) << c.name;
    }
}

// The time is 0.9 divided by the speed, so speed 2 gives 0.45. Zero and negative speeds count as
// 1, which avoids a division by zero and a negative time.
TEST(Delays, ALineFlightIsGuardedAgainstABadSpeed) {
    EXPECT_FLOAT_EQ(delays::ColorBombLineFlightTime(1.0f), 0.9f);
    EXPECT_FLOAT_EQ(delays::ColorBombLineFlightTime(2.0f), 0.45f);
    EXPECT_FLOAT_EQ(delays::ColorBombLineFlightTime(0.0f), 0.9f);
    EXPECT_FLOAT_EQ(delays::ColorBombLineFlightTime(-3.0f), 0.9f);
}

TEST(Props, TimingsPerProp) {
    struct Case {
        PropType type;
        float eliminateDelay, startDelay, inUse;
    };
    // The two props that clear a line of cells have an eliminateDelay of 0.1; the shovel and the
    // basket have 0.
    const Case cases[] = {{PropType::Shovel, 0.0f, 0.2f, 2.0f},
                          {PropType::Rake, 0.1f, 0.5f, 2.5f},
                          {PropType::LawnMower, 0.1f, 0.0f, 2.2f},
                          {PropType::Basket, 0.0f, 1.0f, 3.8f}};
    for (const auto& c : cases) {
        const auto t = TimingOf(c.type);
        EXPECT_FLOAT_EQ(t.eliminateDelay, c.eliminateDelay);
        EXPECT_FLOAT_EQ(t.startDelay, c.startDelay);
        EXPECT_FLOAT_EQ(t.inUse, c.inUse);
    }
}
