#pragma once
// Rule tests' levels and games on text boards (see BoardText.h for the rules alphabet).

#include "support/match3/BoardText.h"

#include "match3/core/GameCore.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A level on a text board, ready to play: colours 1-5 at 20 each unless set, no goals, 30 moves, and a
// configuration with default score 10, rockets at 5, dynamite at 7, colour bomb at 9, radius 1 and combined 2.
struct TestLevel {
    std::string board;
    std::vector<game::Goal> goals;
    int limit = 30;
    std::vector<int> colours{0, 1, 2, 3, 4};
    int currencyChance = 0;
};
game::GameConfiguration TestConfig();
game::Level MakeTestLevel(const TestLevel& setup);

// A started game on a text board with a scripted random source.
struct TestGame {
    std::unique_ptr<ListSource> random;
    std::unique_ptr<game::GameCore> core;
    game::ChangeLog log;

    game::GameCore& operator*() { return *core; }
    game::GameCore* operator->() { return core.get(); }
    std::string Text() const { return BoardToText(core->GetBoard()); }
};
TestGame StartGame(const TestLevel& setup, std::vector<int> draws = {0}, game::GameConfiguration config = TestConfig(),
                   bool cashUser = false);

// The cells of every change of one kind in a log, in order (the target cell of a spawn or move, else the cell).
std::vector<int> CellsOf(const game::ChangeLog& log, game::ChangeKind kind);

} // namespace testing_support
