// Group search: the four-connected region of one block type, in depth-first order from the tapped cell
// (above, below, left, right), and what never forms a group.

#include "support/match3/TestGame.h"

#include "match3/core/MoveResolver.h"

#include <gtest/gtest.h>

using namespace game;
using namespace testing_support;

TEST(GroupSearch, FindsTheFourConnectedRegionInSearchOrder) {
    struct Case {
        const char* board;
        int tap;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"11.\n1..\n...", 0, {0, 3, 1}},       // an L of three: below is searched before the right
        {"1.1\n.1.\n1.1", 4, {}},              // diagonals only: a lone piece
        {"1H1\n111\n...", 0, {0, 3, 4, 5, 2}}, // the region goes round a hole
        {"12\n21", 0, {}},                     // no same-type neighbour
        {"11\n..", 1, {1, 0}},                 // from the right-hand piece
        {"1h1\n111", 0, {0, 3, 4, 5, 2}},      // a booster stops the region, it is walked round
        {"1*1\n..", 1, {1, 0}},                // a piece under ice joins
        {"oo\n..", 0, {0, 1}},                 // balls group like any block type
        {"SS\nKK", 2, {2, 3}},                 // as do collectables
        {"22222\n2...2\n22222", 7, {}},        // an empty cell has no group
    };
    for (const auto& c : cases) {
        auto game = StartGame({c.board});
        EXPECT_EQ(game->FindGroup(c.tap), c.expected) << c.board << " tap " << c.tap;
    }
}

TEST(GroupSearch, CoinsCashHolesAndBoostersNeverFormAGroup) {
    struct Case {
        const char* board;
        int tap;
    };
    const Case cases[] = {{"cc\n..", 0}, {"$$\n..", 1}, {"HH\nHH", 0}, {"hh\n..", 0}, {"..\n..", 0}};
    for (const auto& c : cases) {
        auto game = StartGame({c.board});
        EXPECT_TRUE(game->FindGroup(c.tap).empty()) << c.board;
        EXPECT_TRUE(game->FindGroup(-1).empty());
        EXPECT_TRUE(game->FindGroup(99).empty());
    }
}

TEST(GroupSearch, ALonePieceShakesAndSpendsNoMove) {
    auto game = StartGame({"12\n21"});
    MoveResolver moves(*game);
    EXPECT_EQ(moves.Tap(0, game.log), MoveKind::Shaken);
    EXPECT_EQ(game->CurrentLimit(), 30);
    EXPECT_EQ(game.Text(), "12\n21");
    ASSERT_EQ(game.log.size(), 1u);
    EXPECT_EQ(game.log[0].kind, ChangeKind::Shaken);
}

TEST(GroupSearch, TapsAreIgnoredOnIceOffTheBoardAndOutsidePlay) {
    auto game = StartGame({"1*1\n22"});
    MoveResolver moves(*game);
    EXPECT_EQ(moves.Tap(0, game.log), MoveKind::Ignored); // iced cell
    EXPECT_EQ(moves.Tap(-3, game.log), MoveKind::Ignored);
    EXPECT_EQ(moves.Tap(4, game.log), MoveKind::Ignored);
    game->FinishGame();
    EXPECT_EQ(moves.Tap(2, game.log), MoveKind::Ignored);
    EXPECT_TRUE(game.log.empty());
}
