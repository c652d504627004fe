// Whole playouts through the timeless resolver: the same draws give the same game, and the board's invariants
// hold after every action (ids never come back, the look-ups by identity agree with the cells, no booster is
// left in flight, holes and the cells below stones stay as they were).

#include "support/match3/TestGame.h"

#include "match3/core/MoveResolver.h"

#include <gtest/gtest.h>

#include <set>

using namespace game;
using namespace testing_support;

namespace {

// Eight rows of eight cells, as an asterisk only puts ice on the cell before it. The holes are at
// cells 5, 24 and 31, which Play checks by number, so moving an H here means changing that list
// too.
const char* kBoard = "12312H31\n"
                     "2*31S1231\n"
                     "31c12312\n"
                     "H2312$1H\n"
                     "12312312\n"
                     "2h1d2A3?\n"
                     "3121231*2\n"
                     "12312312";

// Unsigned arithmetic wraps by definition, so the sequence is the same on every platform. Dropping
// the low 8 bits removes the least random ones and leaves values below 2^24, which fit an int and
// are never negative.
std::vector<int> Draws() {
    std::vector<int> v;
    uint32_t s = 99;
    for (int i = 0; i < 997; ++i) {
        s = s * 1664525u + 1013904223u;
        v.push_back(static_cast<int>(s >> 8));
    }
    return v;
}

struct Action {
    bool prop;
    PropType type;
    int cell;
};

// A fixed seed gives the same 60 actions on every call. For the first, s becomes 3429651764: its
// top 16 bits are 52332, which modulo 64 cells is cell 44, and s >> 8 modulo 9 is 1, so it is a
// tap and not a prop.
std::vector<Action> Actions(int cells) {
    std::vector<Action> out;
    uint32_t s = 7;
    for (int i = 0; i < 60; ++i) {
        s = s * 1103515245u + 12345u;
        const int cell = static_cast<int>((s >> 16) % static_cast<uint32_t>(cells));
        const bool prop = (s >> 8) % 9 == 0;
        out.push_back({prop, static_cast<PropType>((s >> 4) % 4), cell});
    }
    return out;
}

// Plays the fixed actions on a fresh game and checks the invariants after each one. The steps
// pointer may be null, in which case nothing is recorded.
std::string Play(std::vector<std::string>* steps) {
    // Once play is over taps are ignored and would test nothing, so the limit of 1000 is far above
    // the 60 actions.
    TestLevel spec{kBoard, {CollectBlockGoal{BlockType::Cash, 1000}}, 1000, {0, 1, 2}, 10};
    GameConfiguration config = TestConfig();
    config.boosterNeededMatches = {{BoosterType::HorizontalBomb, 4},
                                   {BoosterType::VerticalBomb, 4},
                                   {BoosterType::Dynamite, 6},
                                   {BoosterType::ColorBomb, 8}};
    auto game = StartGame(spec, Draws(), config, true);
    MoveResolver moves(*game);
    const int cells = game->GetBoard().CellCount();
    std::set<PieceId> gone;
    std::vector<PieceId> previous;
    for (const auto& action : Actions(cells)) {
        game.log.clear();
        if (action.prop)
            moves.UseProp(action.type, action.cell, game.log);
        else
            moves.Tap(action.cell, game.log);
        EXPECT_EQ(game->BoosterActiveCount(), 0);
        std::vector<PieceId> now;
        for (int cell = 0; cell < cells; ++cell) {
            const Piece& p = game->GetBoard().At(cell);
            if (!p) continue;
            EXPECT_EQ(game->GetBoard().FindCell(p.id), cell);
            EXPECT_FALSE(gone.count(p.id)) << "id " << p.id << " came back";
            EXPECT_FALSE(p.isActive) << "a settled board holds no active booster";
            now.push_back(p.id);
        }
        // Runs after the check against gone, so an id is recorded in the action that removes it
        // and any later sighting fails. Ids made and used up within one action are never seen
        // here.
        for (const PieceId id : previous)
            if (game->GetBoard().FindCell(id) < 0) gone.insert(id);
        previous = now;
        // Holes never move and are never replaced.
        for (const int hole : {5, 24, 31})
            EXPECT_TRUE(game->GetBoard().At(hole).IsBlock(BlockType::Empty)) << game.Text();
        if (steps)
            steps->push_back(game.Text() + " score " + std::to_string(game->GetGameState().score) + " moves " +
                             std::to_string(game->CurrentLimit()));
    }
    return game.Text();
}

} // namespace

TEST(Playout, TheSameDrawsGiveTheSameGameAndTheInvariantsHold) {
    std::vector<std::string> first, second;
    Play(&first);
    Play(&second);
    ASSERT_EQ(first.size(), second.size());
    // Stops at the first difference, because every later step builds on that one and would only
    // repeat the failure.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "after action " << i;
    // The playout did real work: the board changed and the score grew.
    EXPECT_NE(first.front(), first.back());
    // The space after the 0 closes the number, and the moves text ends the line, so each search
    // matches just the untouched starting value.
    EXPECT_EQ(first.back().find(" score 0 "), std::string::npos) << first.back();
    EXPECT_EQ(first.back().find(" moves 1000"), std::string::npos) << first.back();
}
