/*
 * Turns short board texts into levels for tests and prints boards back with the same characters,
 * so expected boards can be written by hand. A test's setup goes through the layout parser into a
 * level, then into a core that draws from a scripted list of numbers instead of real randomness,
 * which makes each run repeatable. The change log is emptied once the game has started, and a
 * helper then picks the cells of one kind of change out of it.
 */
#include "BoardText.h"

#include <gtest/gtest.h>

namespace testing_support {

using namespace game;

namespace {

// Resets the tile first, so '.' succeeds with a default tile and an unknown character returns
// false with one. CharOf is the reverse mapping; a new symbol belongs in both.
bool TileOf(char ch, LevelTile& tile) {
    tile = LevelTile{};
    auto block = [&](BlockType t) {
        tile.kind = TileKind::BlockTile;
        tile.type = static_cast<int32_t>(t);
    };
    auto booster = [&](BoosterType t) {
        tile.kind = TileKind::BoosterTile;
        tile.type = static_cast<int32_t>(t);
    };
    if (ch >= '1' && ch <= '6') {
        block(static_cast<BlockType>(ch - '1'));
    } else if (ch >= 'A' && ch <= 'F') {
        // Relies on the six colour bombs standing together in the enum, in colour order: 'C'
        // becomes ColorBomb + 2, the bomb of the colour written '3'.
        booster(static_cast<BoosterType>(static_cast<int>(BoosterType::ColorBomb) + (ch - 'A')));
    } else {
        switch (ch) {
        case '.':
            break;
        case 'H':
            block(BlockType::Empty);
            break;
        case 'o':
            block(BlockType::Ball);
            break;
        case 'S':
            block(BlockType::Stone);
            break;
        case 'K':
            block(BlockType::Collectable);
            break;
        case 'c':
            block(BlockType::Coin);
            break;
        case '$':
            block(BlockType::Cash);
            break;
        case '?':
            block(BlockType::RandomBlock);
            break;
        case 'h':
            booster(BoosterType::HorizontalBomb);
            break;
        case 'v':
            booster(BoosterType::VerticalBomb);
            break;
        case 'd':
            booster(BoosterType::Dynamite);
            break;
        default:
            return false;
        }
    }
    return true;
}

char CharOf(const Piece& p) {
    if (!p) return '.';
    // Boosters are told apart before the type is read as a block, because both enums store their
    // number in the same field.
    if (p.booster) {
        switch (p.Booster()) {
        case BoosterType::HorizontalBomb:
            return 'h';
        case BoosterType::VerticalBomb:
            return 'v';
        case BoosterType::Dynamite:
            return 'd';
        default:
            return static_cast<char>('A' + static_cast<int>(ColorOfBomb(p.Booster())));
        }
    }
    if (p.IsColorBlock()) return static_cast<char>('1' + p.type);
    switch (p.Block()) {
    case BlockType::Empty:
        return 'H';
    case BlockType::Ball:
        return 'o';
    case BlockType::Stone:
        return 'S';
    case BlockType::Collectable:
        return 'K';
    case BlockType::Coin:
        return 'c';
    case BlockType::Cash:
        return '$';
    default:
        return '?';
    }
}

} // namespace

Level ParseLayout(const std::string& text) {
    std::vector<std::vector<LevelTile>> rows(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\n' || ch == '/') {
            rows.emplace_back();
            continue;
        }
        if (ch == ' ') continue;
        if (ch == '*') {
            EXPECT_FALSE(rows.back().empty()) << "ice without a cell in " << text;
            if (!rows.back().empty()) rows.back().back().blockerType = BlockerType::Ice;
            continue;
        }
        LevelTile tile;
        EXPECT_TRUE(TileOf(ch, tile)) << "unknown cell '" << ch << "' in " << text;
        // An unknown character still takes up a cell, so one typo does not also report a ragged
        // row.
        rows.back().push_back(tile);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    Level level;
    level.height = static_cast<int32_t>(rows.size());
    level.width = rows.empty() ? 0 : static_cast<int32_t>(rows.front().size());
    auto tiles = std::make_shared<std::vector<LevelTile>>();
    for (const auto& row : rows) {
        EXPECT_EQ(static_cast<int32_t>(row.size()), level.width) << "ragged board " << text;
        tiles->insert(tiles->end(), row.begin(), row.end());
    }
    level.tiles = tiles;
    return level;
}

std::string BoardToText(const Board& board) {
    std::string out;
    for (int y = 0; y < board.Height(); ++y) {
        if (y > 0) out += '\n';
        for (int x = 0; x < board.Width(); ++x) {
            out += CharOf(board.At(x, y));
            if (board.Blocker(board.Index(x, y)) == BlockerType::Ice) out += '*';
        }
    }
    return out;
}

int ListSource::Next() {
    if (m_values.empty()) return 0;
    return m_values[m_next++ % m_values.size()];
}

int ListSource::Range(int lo, int hi) {
    // Drawn before the range is checked, so an empty range uses up a value too.
    const int v = Next();
    if (hi <= lo) return lo;
    const int span = hi - lo;
    // Keeps negative values in range: for 0 to 3, -1 gives 2. The upper bound is never returned.
    return lo + ((v % span) + span) % span;
}

float ListSource::Range(float lo, float hi) {
    const int v = Next();
    // Values count in ten-thousandths of the range: 5000 is the middle, 10000 gives hi itself and
    // 10001 wraps to lo.
    const int m = ((v % 10001) + 10001) % 10001;
    return lo + static_cast<float>(m) / 10000.0f * (hi - lo);
}

GameConfiguration TestConfig() {
    GameConfiguration config;
    config.defaultTileScore = 10;
    config.dynamitePowerRadius = 1;
    config.comboDynamitePowerRadius = 2;
    config.boosterNeededMatches = {{BoosterType::HorizontalBomb, 5},
                                   {BoosterType::VerticalBomb, 5},
                                   {BoosterType::Dynamite, 7},
                                   {BoosterType::ColorBomb, 9}};
    config.piecesExchangeRatio = {{0, 0.5f}, {1, 2.0f}};
    return config;
}

Level MakeTestLevel(const TestLevel& setup) {
    Level level = ParseLayout(setup.board);
    level.id = 1;
    level.limit = setup.limit;
    level.goals = setup.goals;
    for (const int c : setup.colours) {
        level.availableColors.push_back(static_cast<ColorBlockType>(c));
        // Equal shares of 100: four colours get 25 each. With no colours the loop does not run, so
        // nothing divides by zero.
        level.ChessWeight[static_cast<ColorBlockType>(c)] = 100.0f / static_cast<float>(setup.colours.size());
    }
    level.currencyChance = setup.currencyChance;
    level.score1 = 100;
    level.score2 = 200;
    level.score3 = 300;
    return level;
}

TestGame StartGame(const TestLevel& setup, std::vector<int> draws, GameConfiguration config, bool cashUser) {
    TestGame game;
    game.random = std::make_unique<ListSource>(std::move(draws));
    // The source must exist before the core that is given a reference to it; being on the heap, it
    // keeps its address when the game is returned.
    game.core = std::make_unique<GameCore>(MakeTestLevel(setup), std::move(config), cashUser, *game.random);
    game.core->ResetLevelData(game.log);
    game.core->StartGame();
    // Drops the set-up's changes, but values drawn during set-up stay used, so later draws
    // continue from there.
    game.log.clear();
    return game;
}

// Gives the destination for spawns and moves and the origin for other kinds, in log order with
// duplicates kept.
std::vector<int> CellsOf(const ChangeLog& log, ChangeKind kind) {
    std::vector<int> out;
    for (const auto& c : log)
        if (c.kind == kind) out.push_back(c.kind == ChangeKind::Spawned || c.kind == ChangeKind::Moved ? c.to : c.from);
    return out;
}

} // namespace testing_support
