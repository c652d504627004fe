/*
 * Turns text into board cells and boards back into text, both driven by the same tables of
 * character, kind and type. A lookup goes through the shared table first and then the table of the
 * chosen alphabet. Parsing collects rows and keeps the first fault as a string instead of failing
 * a test, and ParseLayout turns that fault into a test failure while building a level.
 */
#include "support/match3/BoardText.h"

#include <gtest/gtest.h>

namespace testing_support {

using namespace game;

namespace {

using Entry = BoardAlphabet::Entry;

constexpr Entry Block(char ch, BlockType t) {
    return {ch, TileKind::BlockTile, static_cast<int32_t>(t)};
}
constexpr Entry Booster(char ch, BoosterType t) {
    return {ch, TileKind::BoosterTile, static_cast<int32_t>(t)};
}

// The cells both alphabets spell alike.
constexpr Entry kShared[] = {
    Block('1', BlockType::Block1),
    Block('2', BlockType::Block2),
    Block('3', BlockType::Block3),
    Block('4', BlockType::Block4),
    Block('5', BlockType::Block5),
    Block('6', BlockType::Block6),
    Booster('h', BoosterType::HorizontalBomb),
    Booster('v', BoosterType::VerticalBomb),
    Booster('d', BoosterType::Dynamite),
};

// The same character can mean another piece in the scene table: 'B' is the second colour bomb here
// and a ball there, 'c' a coin here and a colour bomb there. The '.' entry serves reading only,
// since CharOf prints a cell without a piece from noPiece.
constexpr Entry kRules[] = {
    {'.', TileKind::LevelTile, 0},         Block('H', BlockType::Empty),          Block('o', BlockType::Ball),
    Block('S', BlockType::Stone),          Block('K', BlockType::Collectable),    Block('c', BlockType::Coin),
    Block('$', BlockType::Cash),           Block('?', BlockType::RandomBlock),    Booster('A', BoosterType::ColorBomb),
    Booster('B', BoosterType::Color2Bomb), Booster('C', BoosterType::Color3Bomb), Booster('D', BoosterType::Color4Bomb),
    Booster('E', BoosterType::Color5Bomb), Booster('F', BoosterType::Color6Bomb),
};

constexpr Entry kScene[] = {
    Block('#', BlockType::Empty),       Block('B', BlockType::Ball),          Block('S', BlockType::Stone),
    Block('L', BlockType::Collectable), Block('$', BlockType::Coin),          Block('%', BlockType::Cash),
    Block('r', BlockType::RandomBlock), Booster('c', BoosterType::ColorBomb),
};

// The shared table wins, so an alphabet that reused '1' or 'h' for itself would never see its own
// entry.
const Entry* Find(const BoardAlphabet& a, char ch) {
    for (const auto list : {std::span<const Entry>(kShared), a.entries})
        for (const Entry& e : list)
            if (e.ch == ch) return &e;
    return nullptr;
}

// Matches on kind as well as type, because block and booster types are separate enums whose
// numbers can coincide.
char CharOf(const BoardAlphabet& a, const Piece& p) {
    if (!p) return a.noPiece;
    const TileKind kind = p.booster ? TileKind::BoosterTile : TileKind::BlockTile;
    for (const auto list : {std::span<const Entry>(kShared), a.entries})
        for (const Entry& e : list)
            if (e.kind == kind && e.type == p.type) return e.ch;
    // An alphabet with one colour bomb prints every colour bomb with it.
    if (p.booster && p.IsColorBomb())
        for (const Entry& e : a.entries)
            if (e.kind == TileKind::BoosterTile && e.type == static_cast<int32_t>(BoosterType::ColorBomb)) return e.ch;
    return '?';
}

} // namespace

// The extern declarations in the header give these const objects external linkage; without them
// they would be local to this file.
const BoardAlphabet kRulesAlphabet{kRules, '.', '\n', true};
const BoardAlphabet kSceneAlphabet{kScene, ' ', '/', false};

BoardTiles ParseTiles(const BoardAlphabet& alphabet, std::string_view text) {
    BoardTiles out;
    std::vector<std::vector<LevelTile>> rows(1);
    auto fail = [&](std::string why) {
        // Only the first fault is kept; parsing goes on after it, so the tiles may be incomplete
        // whenever error is set.
        if (out.error.empty()) out.error = std::move(why) + " in \"" + std::string(text) + "\"";
    };
    for (const char ch : text) {
        if (ch == '\n' || ch == '/') {
            rows.emplace_back();
        } else if (ch == ' ') {
            // Skipping spaces means "1 *" still puts ice on the 1. It also means that an empty
            // cell printed as a space by the scene alphabet is not read back as a cell.
            continue;
        } else if (ch == '*') {
            if (rows.back().empty())
                fail("ice without a cell");
            else
                rows.back().back().blockerType = BlockerType::Ice;
        } else if (const Entry* e = Find(alphabet, ch)) {
            LevelTile tile;
            tile.kind = e->kind;
            tile.type = e->type;
            rows.back().push_back(tile);
        } else {
            fail(std::string("unknown cell '") + ch + "'");
        }
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    // Empty rows at the end are already dropped, so a final line break adds nothing and a blank
    // text gives 0 by 0. An empty row before a filled one stays and makes the board ragged.
    out.height = static_cast<int32_t>(rows.size());
    out.width = rows.empty() ? 0 : static_cast<int32_t>(rows.front().size());
    for (const auto& row : rows) {
        if (static_cast<int32_t>(row.size()) != out.width) fail("ragged board");
        // Rows are joined top to bottom: "12/3*4" gives width 2, height 2 and the iced 3 at index
        // 2, which is y * width + x.
        out.tiles.insert(out.tiles.end(), row.begin(), row.end());
    }
    return out;
}

std::string BoardToText(const BoardAlphabet& alphabet, const Board& board) {
    std::string out;
    for (int y = 0; y < board.Height(); ++y) {
        if (y > 0) out += alphabet.rowSeparator;
        for (int x = 0; x < board.Width(); ++x) {
            out += CharOf(alphabet, board.At(x, y));
            if (alphabet.printIce && board.Blocker(board.Index(x, y)) == BlockerType::Ice) out += '*';
        }
    }
    return out;
}

void ShareColourWeights(Level& level, const std::vector<ColorBlockType>& colours) {
    level.availableColors = colours;
    // Five colours get 20 each. An empty list skips the loop, so nothing is divided by zero, and
    // weights of colours not listed stay as they were.
    for (const auto c : colours) level.ChessWeight[c] = 100.0f / static_cast<float>(colours.size());
}

Level ParseLayout(const std::string& text) {
    BoardTiles board = ParseTiles(kRulesAlphabet, text);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; a level
    // is still returned after a fault.
    EXPECT_EQ(board.error, "");
    Level level;
    level.width = board.width;
    level.height = board.height;
    level.tiles = std::make_shared<std::vector<LevelTile>>(std::move(board.tiles));
    return level;
}

std::string BoardToText(const Board& board) {
    return BoardToText(kRulesAlphabet, board);
}

} // namespace testing_support
