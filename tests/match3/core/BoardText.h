#pragma once
// A compact text form of boards for tests: one character per cell, rows on separate lines, a '*' after a cell
// puts ice on it.
//   1-6 colour blocks   .  no piece      H  hole         o  ball        S  stone
//   K   collectable     c  coin          $  cash         ?  random block
//   h   horizontal rocket   v  vertical rocket   d  dynamite   A-F  colour bomb of colour 1-6

#include "match3/core/GameCore.h"
#include "match3/core/Level.h"

#include "platform/sys/Random.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The layout of a text board (width from the first row); fails the test on a malformed board.
game::Level ParseLayout(const std::string& text);

// The text of a board in the same form.
std::string BoardToText(const game::Board& board);

// Answers from a list of integers, cycling, the way the scripted random source does: an integer range [lo, hi)
// gets lo + v mod (hi - lo); a real range [a, b] gets a + (v mod 10001) / 10000 * (b - a).
class ListSource final : public plat::RandomSource {
public:
    explicit ListSource(std::vector<int> values) : m_values(std::move(values)) {}
    int Range(int lo, int hi) override;
    float Range(float lo, float hi) override;
    size_t Draws() const { return m_next; }

private:
    int Next();
    std::vector<int> m_values;
    size_t m_next = 0;
};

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
