/*
 * Builds a rules game in a known state for a test. StartGame chains the steps: the text board
 * becomes a level, the level and a configuration go into a core with scripted draws, and the core
 * is reset and started. Tests then act on the core and read changes through the log and CellsOf.
 */
#include "support/match3/TestGame.h"

namespace testing_support {

using namespace game;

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
    // Comes first because it creates the whole level; the fields below are filled in on top.
    Level level = ParseLayout(setup.board);
    level.id = 1;
    level.limit = setup.limit;
    level.goals = setup.goals;
    std::vector<ColorBlockType> colours;
    for (const int c : setup.colours) colours.push_back(static_cast<ColorBlockType>(c));
    ShareColourWeights(level, colours);
    level.currencyChance = setup.currencyChance;
    level.score1 = 100;
    level.score2 = 200;
    level.score3 = 300;
    return level;
}

TestGame StartGame(const TestLevel& setup, std::vector<int> draws, GameConfiguration config, bool cashUser) {
    TestGame game;
    // Made before the core, which is constructed with it, and declared before it in TestGame, so
    // it is also destroyed after it.
    game.random = std::make_unique<ListSource>(std::move(draws));
    game.core = std::make_unique<GameCore>(MakeTestLevel(setup), std::move(config), cashUser, *game.random);
    game.core->ResetLevelData(game.log);
    game.core->StartGame();
    // Drops what the reset logged, so a test sees only changes from its own moves.
    game.log.clear();
    return game;
}

std::vector<int> CellsOf(const ChangeLog& log, ChangeKind kind) {
    std::vector<int> out;
    for (const auto& c : log)
        if (c.kind == kind) out.push_back(c.kind == ChangeKind::Spawned || c.kind == ChangeKind::Moved ? c.to : c.from);
    return out;
}

} // namespace testing_support
