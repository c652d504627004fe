#pragma once
// Boards as text for the rule and scene tests: one character per cell, rows on separate lines ('\n' or '/'),
// spaces between cells ignored, a '*' after a cell puts ice on it. The two test suites spell cells in two
// alphabets that share the colour blocks '1'-'6' and the rockets and dynamite 'h', 'v', 'd':
//   rules:  .  no piece   H hole   o ball   S stone   K collectable   c coin   $ cash   ? random block
//           A-F  colour bomb of colour 1-6
//   scene:  (printed ' ') no piece   # hole   B ball   S stone   L collectable   $ coin   % cash   r random block
//           c  the colour bomb of colour 1 (every colour bomb prints as 'c')

#include "match3/core/Board.h"
#include "match3/core/Level.h"

#include "platform/sys/Random.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// One spelling of boards.
struct BoardAlphabet {
    struct Entry {
        char ch;
        game::TileKind kind; // `LevelTile` for a cell without a piece
        int32_t type;        // `BlockType` or `BoosterType`
    };
    std::span<const Entry> entries; // besides the colour blocks, rockets and dynamite that every alphabet has
    char noPiece;                   // a cell without a piece, printed
    char rowSeparator;              // between rows, printed
    bool printIce;                  // a '*' after each iced cell, printed
};
extern const BoardAlphabet kRulesAlphabet;
extern const BoardAlphabet kSceneAlphabet;

// A board's cells in cell order with its size; `error` names the first fault of a text that does not read.
struct BoardTiles {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<game::LevelTile> tiles;
    std::string error;
};
BoardTiles ParseTiles(const BoardAlphabet& alphabet, std::string_view text);

// The text of a board, in an alphabet.
std::string BoardToText(const BoardAlphabet& alphabet, const game::Board& board);

// Gives every colour an equal share of 100 in the level's weights and makes them its available colours.
void ShareColourWeights(game::Level& level, const std::vector<game::ColorBlockType>& colours);

// The layout of a rules text board (width from the first row); fails the test on a malformed board.
game::Level ParseLayout(const std::string& text);
// The text of a board in the rules alphabet.
std::string BoardToText(const game::Board& board);

// Answers from a list of integers, cycling: an integer range [lo, hi) gets lo + v mod (hi - lo).
using ListSource = plat::ScriptedSource;

} // namespace testing_support
