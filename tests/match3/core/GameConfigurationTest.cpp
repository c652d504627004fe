// The configuration the rules read: booster thresholds, score overrides and the module reader.

#include "support/match3/TestGame.h"

#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace game;
using namespace testing_support;

// AnalysisTileScoreOverrides must run before scores are asked for: it turns the list of names into
// the entries that GetScore and GetBlockerScore use. Six entries go in and four come out, Stone,
// Ice, ColorBomb and 3.
TEST(GameConfig, ScoreOverridesByKind) {
    GameConfiguration config;
    config.defaultTileScore = 7;
    config.tileScoreOverride = {{"Stone", 50}, {"Ice", 30}, {"ColorBomb", 200}, {"ice", 99}, {"3", 11}, {"Nope", 1}};
    config.AnalysisTileScoreOverrides();
    EXPECT_EQ(config.tileScoreOverrides.size(), 4u) << "wrong case and unknown names are skipped";
    // The board only makes the pieces here; none of them is placed in its single cell.
    Board board(1, 1);
    struct Case {
        Piece piece;
        int score;
    };
    const Case cases[] = {
        {board.NewBlock(BlockType::Stone), 50},
        {board.NewBlock(BlockType::Block4), 11}, // digits parse as the block type of that number
        {board.NewBlock(BlockType::Block1), 7},
        {board.NewBooster(BoosterType::ColorBomb), 200},
        {board.NewBooster(BoosterType::Color2Bomb), 7},
    };
    // Block1 and Color2Bomb have no override, so they fall back to defaultTileScore, 7.
    for (const auto& c : cases) EXPECT_EQ(config.GetScore(c.piece), c.score) << int(c.piece.type);
    EXPECT_EQ(config.GetBlockerScore(BlockerType::Ice), 30);
    GameConfiguration plain;
    plain.defaultTileScore = 4;
    LogCapture capture;
    // Ice breaks by the dozen in one move: the default is logged the first time, not for every cover.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(plain.GetBlockerScore(BlockerType::Ice), 4);
    EXPECT_EQ(capture.Count("blocker score: 4"), 1);
}

// On success the result must equal the sent list in content and order. On failure only the return
// value and a non-empty error are checked, not what is left in boosterNeededMatches.
TEST(GameConfig, BoosterThresholdsReplaceTheDefaultsOrStopTheLoad) {
    struct Case {
        const char* name;
        std::vector<BoosterNeededMatches> sent;
        bool ok;
        std::vector<BoosterNeed> expected;
    };
    // An unknown name is fatal here, unlike in the score overrides, where it is skipped.
    const Case cases[] = {
        {"empty list: empty map, not the defaults", {}, true, {}},
        {"stored order kept",
         {{"Dynamite", 6}, {"HorizontalBomb", 4}},
         true,
         {{BoosterType::Dynamite, 6}, {BoosterType::HorizontalBomb, 4}}},
        {"unknown name", {{"Rocket", 5}}, false, {}},
        {"name in other case", {{"dynamite", 5}}, false, {}},
        {"kind twice", {{"Dynamite", 6}, {"Dynamite", 8}}, false, {}},
    };
    // Each case starts from a fresh configuration, so the empty list has to clear the defaults
    // rather than find them already replaced by an earlier case.
    for (const auto& c : cases) {
        GameConfiguration config;
        config.boosterNeededMatch = c.sent;
        std::string error;
        EXPECT_EQ(config.AnalysisBoosterNeededMatches(error), c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(config.boosterNeededMatches, c.expected) << c.name;
        else
            EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(GameConfig, ReadsTheModuleMembersTheRulesUse) {
    const auto j = nlohmann::json::parse(R"({"defaultTileScore": 10, "dynamitePowerRadius": 2,
        "comboDynamitePowerRadius": 3, "numExtraMoves": 5, "unrelated": {"x": 1},
        "tileScoreOverride": [{"type": "Ice", "score": 25}],
        "boosterNeededMatch": [{"type": "VerticalBomb", "count": 4}],
        "piecesExchangeRatio": [{"playerType": 0, "ratioValue": 0.25}, {"playerType": 1, "ratioValue": 0.5}]})");
    // The reader runs both conversion steps itself: the Ice score and the booster threshold can be
    // read below without calling either Analysis method.
    std::string error;
    const auto config = ReadGameConfiguration(j, error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->dynamitePowerRadius, 2);
    EXPECT_EQ(config->comboDynamitePowerRadius, 3);
    EXPECT_EQ(config->numExtraMoves, 5);
    EXPECT_EQ(config->GetBlockerScore(BlockerType::Ice), 25);
    EXPECT_EQ(config->boosterNeededMatches, (std::vector<BoosterNeed>{{BoosterType::VerticalBomb, 4}}));
    // The argument true selects the entry with playerType 1, hence 0.5 and not 0.25.
    EXPECT_FLOAT_EQ(config->ExchangeRatio(true), 0.5f);

    // All four texts are valid JSON, so the parse succeeds and the refusal comes from the reader:
    // a string for a number, an unknown booster name, an object for a list, and a list as the
    // root.
    for (const char* bad :
         {R"({"defaultTileScore": "10"})", R"({"boosterNeededMatch": [{"type": "Bomb", "count": 1}]})",
          R"({"tileScoreOverride": {}})", R"([])"}) {
        EXPECT_FALSE(ReadGameConfiguration(nlohmann::json::parse(bad), error)) << bad;
    }
}
