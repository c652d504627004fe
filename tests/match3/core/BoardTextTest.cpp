// The board texts the rule and scene tests are written in: every cell kind reads and prints back the same in both
// alphabets, and a malformed text says what is wrong.

#include "support/match3/TestGame.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

using namespace game;

std::string RoundTrip(const BoardAlphabet& alphabet, const std::string& text) {
    BoardTiles board = ParseTiles(alphabet, text);
    EXPECT_EQ(board.error, "") << text;
    Level level;
    level.width = board.width;
    level.height = board.height;
    level.tiles = std::make_shared<std::vector<LevelTile>>(std::move(board.tiles));
    ShareColourWeights(level, {ColorBlockType::ColorBlock1});
    ListSource random({0});
    GameCore core(std::move(level), TestConfig(), false, random);
    ChangeLog log;
    core.ResetLevelData(log);
    return BoardToText(alphabet, core.GetBoard());
}

TEST(BoardText, EveryCellKindReadsAndPrintsBack) {
    struct Case {
        const BoardAlphabet* alphabet;
        const char* text;
        const char* printed;
    };
    const Case cases[] = {
        {&kRulesAlphabet, "123456\nHoSKc$\nhvdABC\nDEF.1*2", "123456\nHoSKc$\nhvdABC\nDEF.1*2"},
        {&kRulesAlphabet, "12/34", "12\n34"},      // either row separator reads
        {&kRulesAlphabet, "1 2\n3 4\n", "12\n34"}, // spaces and a last newline are ignored
        {&kSceneAlphabet, "123456/#BSL$%/hvdc11", "123456/#BSL$%/hvdc11"},
        {&kRulesAlphabet, "?", "1"}, // a random block draws the only colour
    };
    for (const auto& c : cases) EXPECT_EQ(RoundTrip(*c.alphabet, c.text), c.printed) << c.text;
}

TEST(BoardText, AMalformedTextNamesItsFault) {
    struct Case {
        const BoardAlphabet* alphabet;
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {&kRulesAlphabet, "12\n3", "ragged board"},
        {&kRulesAlphabet, "*1", "ice without a cell"},
        {&kRulesAlphabet, "1x", "unknown cell 'x'"},
        {&kSceneAlphabet, "1.", "unknown cell '.'"}, // '.' is rules text only
    };
    for (const auto& c : cases) {
        const BoardTiles board = ParseTiles(*c.alphabet, c.text);
        EXPECT_NE(board.error.find(c.fault), std::string::npos) << c.text << ": " << board.error;
    }
}

} // namespace
} // namespace testing_support
