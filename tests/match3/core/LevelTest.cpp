// The level table row parsers, the reader of one board layout (outside input: every bad layout is rejected with a
// reason), and the level a row makes on its layout.

#include "support/match3/TestGame.h"

#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace game;
using namespace testing_support;

namespace {

using C = ColorBlockType;

// Sets just the two columns that the weight parser needs here, so a failure can be traced to one
// of them. Both strings are taken by value and moved in.
LevelConfig Row(std::string colours, std::string weights) {
    LevelConfig row;
    row.availableColors = std::move(colours);
    row.chessWeight = std::move(weights);
    return row;
}

} // namespace

TEST(LevelConfigParsers, ColourWeights) {
    // The weights text is a list of colour,weight pairs split by bars. Colours that are available
    // but unnamed share what is left of 100: with four colours, "0,50|1,30" leaves 20, so colours
    // 2 and 3 get 10 each.
    struct Case {
        const char* colours;
        const char* weights;
        std::map<C, float> expected;
    };
    // With an empty weights text nothing is used up, so three colours share the whole 100 and each
    // gets a third. The division must be in floating point; 100 / 3 in integers would give 33.
    const float third = 100.0f / 3;
    // The expected weights need not add up to 100. In the second case 70 and 50 are both kept as
    // written although they make 120, and only the share for the unnamed colour is held at 0. In
    // the fourth, colour 5 is not available, so its 60 is not subtracted: 100 less 20 leaves 80
    // for colour 0.
    const Case cases[] = {
        {"0,1,2,3",
         "0,50|1,30",
         {{C::ColorBlock1, 50}, {C::ColorBlock2, 30}, {C::ColorBlock3, 10}, {C::ColorBlock4, 10}}},
        {"0,1,2", "0,70|1,50", {{C::ColorBlock1, 70}, {C::ColorBlock2, 50}, {C::ColorBlock3, 0}}}, // rest clamps to 0
        {"0,1,2", "", {{C::ColorBlock1, third}, {C::ColorBlock2, third}, {C::ColorBlock3, third}}},
        {"0,1", "5,60|1,20", {{C::ColorBlock1, 80}, {C::ColorBlock2, 20}}}, // an unavailable colour takes no share
        {"0,1", "0,100|0,5", {{C::ColorBlock1, 100}, {C::ColorBlock2, 0}}}, // reading stops once rest is used up
        {"2", "2,12.5", {{C::ColorBlock3, 12.5f}}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto weights = Row(c.colours, c.weights).ChessWeight(error);
        ASSERT_TRUE(weights) << c.weights << ": " << error;
        // Equal sizes, with each expected colour then looked up, prove that the parser returns no
        // extra colour, such as the unavailable colour 5.
        ASSERT_EQ(weights->size(), c.expected.size()) << c.weights;
        for (const auto& [colour, w] : c.expected) EXPECT_FLOAT_EQ(weights->at(colour), w) << c.weights;
    }
}

TEST(LevelConfigParsers, MalformedTextIsRejected) {
    struct Case {
        const char* name;
        LevelConfig row;
        // The parsers return optionals of different types, so each lambda below reduces its result
        // to a bool and one table can drive them all.
        std::function<bool(const LevelConfig&, std::string&)> parse;
    };
    auto goals = [](const LevelConfig& r, std::string& e) { return r.Goals(e).has_value(); };
    auto colours = [](const LevelConfig& r, std::string& e) { return r.AvailableColors(e).has_value(); };
    auto weights = [](const LevelConfig& r, std::string& e) { return r.ChessWeight(e).has_value(); };
    auto stars = [](const LevelConfig& r, std::string& e) { return r.StarTarget(e).has_value(); };
    auto awards = [](const LevelConfig& r, std::string& e) { return r.AwardBoostersTypes(e).has_value(); };
    // Starts from a row with two valid colours and lets the caller spoil one column. The weight
    // cases therefore fail on their weights and not on a missing colour list.
    auto row = [](auto set) {
        LevelConfig r;
        r.availableColors = "0,1";
        set(r);
        return r;
    };
    // A repeated colour is an error only while there is still weight to share. "0,10|0,20" has 90
    // left after its first entry, so the second is read and rejected, whereas "0,100|0,5" in the
    // test above has nothing left and passes.
    const Case cases[] = {
        {"colour weighted twice", row([](auto& r) { r.chessWeight = "0,10|0,20"; }), weights},
        {"weight not a number", row([](auto& r) { r.chessWeight = "0,ten"; }), weights},
        {"negative weight", row([](auto& r) { r.chessWeight = "0,-5"; }), weights},
        {"no colours", row([](auto& r) { r.availableColors = ""; }), colours},
        {"colour out of range", row([](auto& r) { r.availableColors = "0,6"; }), colours},
        {"colour named twice", row([](auto& r) { r.availableColors = "1,1"; }), colours},
        {"goal without amount", row([](auto& r) { r.goals = "0"; }), goals},
        {"goal type out of range", row([](auto& r) { r.goals = "13,5"; }), goals},
        {"goal type named twice", row([](auto& r) { r.goals = "0,5|0,3"; }), goals},
        {"two star targets", row([](auto& r) { r.starTarget = "1,2"; }), stars},
        {"star target not a number", row([](auto& r) { r.starTarget = "1,x,3"; }), stars},
        {"booster out of range", row([](auto& r) { r.awardBoostersType = "0,9"; }), awards},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that the text found afterwards was written by this case's
        // parser and not left over from an earlier one.
        std::string error;
        EXPECT_FALSE(c.parse(c.row, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(LevelConfigParsers, GoalsStarsAndAwardTypes) {
    LevelConfig row;
    row.goals = "0,10|9,4";
    // The space after the comma is accepted and the fourth number is dropped. Fewer than three is
    // an error, as the "1,2" case above shows.
    row.starTarget = "100, 200,300,999";
    row.awardBoostersType = "0,1,2";
    std::string error;
    const std::vector<Goal> goals = {CollectBlockGoal{BlockType::Block1, 10}, CollectBlockGoal{BlockType::Stone, 4}};
    // The optional is compared directly with a plain value. An empty optional never equals one, so
    // a failed parse fails the check here without a separate test.
    EXPECT_EQ(row.Goals(error), goals);
    EXPECT_EQ(row.StarTarget(error), (std::array<int32_t, 3>{100, 200, 300}));
    const std::vector<BoosterType> awards = {BoosterType::HorizontalBomb, BoosterType::VerticalBomb,
                                             BoosterType::Dynamite};
    EXPECT_EQ(row.AwardBoostersTypes(error), awards);
    // A bonus row ignores its goals text.
    row.levelType = static_cast<int>(LevelType::Bonus);
    row.goals = "not even goals";
    // The amount is the largest signed 32-bit integer, so arithmetic on it in that width has no
    // room to add anything.
    const std::vector<Goal> bonus = {CollectBlockGoal{BlockType::Cash, 2147483647}};
    EXPECT_EQ(row.Goals(error), bonus);
    row.goals.clear();
    row.levelType = 0;
    // Empty text gives a present but empty list, which is different from the empty optional that
    // malformed text gives. The level type must be back at 0 first, or the bonus goal would be
    // returned again.
    EXPECT_EQ(row.Goals(error), std::vector<Goal>{}) << "no goals text: no goals";
}

TEST(LayoutReader, ReadsKindsCoversAndEnumerationsByNameOrNumber) {
    std::string error;
    const auto layout = ReadLayoutText(ReadFixture("match3/layout_3x2.json"), error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->id, 7);
    EXPECT_EQ(layout->width, 3);
    EXPECT_EQ(layout->height, 2);
    // Tiles are listed row by row, so with a width of 3 the fourth entry starts the second row.
    // The last number is read according to the kind: a block type for a BlockTile, a booster type
    // for a BoosterTile.
    const std::vector<LevelTile> tiles = {
        {TileKind::BlockTile, BlockerType::None, 0}, {TileKind::BlockTile, BlockerType::Ice, 6},
        {TileKind::LevelTile, BlockerType::Ice, 0},  {TileKind::BoosterTile, BlockerType::None, 3},
        {TileKind::BlockTile, BlockerType::None, 7}, {TileKind::BoosterTile, BlockerType::None, 1},
    };
    EXPECT_EQ(*layout->tiles, tiles);
}

TEST(LayoutReader, RejectsBadLayoutsWithAReason) {
    const auto tile = R"({"$type": "Quillfen.Game.Common.BlockTile", "blockerType": 0, "type": 1})";
    // The member text is spliced in directly before the tiles, so it has to end with its own comma
    // or the result is not valid JSON and fails for the wrong reason.
    auto with = [&](const std::string& member, const std::string& tiles) {
        return R"({"id": 1, )" + member + R"("tiles": [)" + tiles + "]}";
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason; // a fragment of the error
    };
    // The zero-height case passes no tiles, which agrees with 1 x 0, so only the range check can
    // reject it. The case of width 65 also has the wrong number of tiles but expects the range
    // error, so the size has to be checked before the tiles are counted.
    const Case cases[] = {
        {"not JSON", "{\"id\": 1,", "not valid JSON"},
        {"not an object", "[1, 2]", "not an object"},
        {"no width", R"({"id": 1, "height": 1, "tiles": []})", "width"},
        {"zero height", with(R"("width": 1, "height": 0, )", ""), "out of range"},
        {"too wide", with(R"("width": 65, "height": 1, )", tile), "out of range"},
        {"too few tiles", with(R"("width": 2, "height": 1, )", tile), "expected 2"},
        {"tiles not a list", R"({"id": 1, "width": 1, "height": 1, "tiles": {}})", "tiles"},
        {"unknown kind", with(R"("width": 1, "height": 1, )", R"({"$type": "Quillfen.Game.Common.Other"})"), "$type"},
        {"kind in other case",
         with(R"("width": 1, "height": 1, )", R"({"$type": "quillfen.game.common.blocktile", "type": 1})"), "$type"},
        {"block type out of range",
         with(R"("width": 1, "height": 1, )", R"({"$type": "Quillfen.Game.Common.BlockTile", "type": 13})"), "type"},
        {"booster type out of range",
         with(R"("width": 1, "height": 1, )", R"({"$type": "Quillfen.Game.Common.BoosterTile", "type": 9})"), "type"},
        {"block tile without type",
         with(R"("width": 1, "height": 1, )", R"({"$type": "Quillfen.Game.Common.BlockTile"})"), "type"},
        {"unknown name",
         with(R"("width": 1, "height": 1, )", R"({"$type": "Quillfen.Game.Common.BlockTile", "type": "block1"})"),
         "type"},
        {"blocker out of range", with(R"("width": 1, "height": 1, )", R"({"blockerType": 2})"), "blockerType"},
        {"tile not an object", with(R"("width": 1, "height": 1, )", "3"), "not an object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadLayoutText(c.text, error)) << c.name;
        // Looking for the fragment shows that the layout was turned down for the fault the case is
        // about, since a bare failure could come from some other rule.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(LevelRecord, ARowOnItsLayoutMakesTheLevel) {
    std::string error;
    const auto layout = ReadLayoutText(ReadFixture("match3/layout_3x2.json"), error);
    ASSERT_TRUE(layout) << error;
    const auto rowJson = nlohmann::json::parse(ReadFixture("match3/level_row.json"));
    const auto row = ReadLevelConfig(rowJson, error);
    ASSERT_TRUE(row) << error;
    const auto level = MakeLevel(*row, *layout, error);
    ASSERT_TRUE(level) << error;
    // The id comes from the row; the same layout fixture has id 7.
    EXPECT_EQ(level->id, 3);
    EXPECT_EQ(level->levelType, LevelType::Config);
    // Compares the pointers and not the tiles behind them, so a copy with equal contents would
    // fail here.
    EXPECT_EQ(level->tiles, layout->tiles) << "the tiles are shared with the layout";
    EXPECT_EQ(level->limitType, LimitType::Moves);
    EXPECT_EQ(level->limit, 25);
    EXPECT_EQ(level->score2, 200);
    EXPECT_TRUE(level->awardBoostersWithRemainingMoves);
    EXPECT_EQ(level->awardedBoosterTypes.size(), 3u);
    EXPECT_EQ(level->collectableChance, 0) << "the board never uses the row's collectable chance";
    EXPECT_EQ(level->currencyChance, 15);
    EXPECT_FLOAT_EQ(level->ChessWeight.at(C::ColorBlock3), 10.0f);
    EXPECT_FLOAT_EQ(level->starMultipleValue, 1.5f);
    EXPECT_TRUE(level->IsShowStarSettlement(2));
    EXPECT_FALSE(level->IsShowStarSettlement(3));

    // Works on a copy of the JSON. A number column that holds text is refused, and the error has
    // to name the column.
    auto bad = rowJson;
    bad["limit"] = "twenty";
    EXPECT_FALSE(ReadLevelConfig(bad, error));
    EXPECT_NE(error.find("limit"), std::string::npos);
    // The weights stay plain text in the row and are parsed in MakeLevel, so this mistake shows up
    // only there, with the parser's own reason passed on.
    LevelConfig badRow = *row;
    badRow.chessWeight = "1,5|1,5";
    EXPECT_FALSE(MakeLevel(badRow, *layout, error));
    EXPECT_NE(error.find("twice"), std::string::npos);
}

TEST(LevelRecord, TheBoardIsBuiltFromTheLayoutInCellOrder) {
    std::string error;
    auto layout = ReadLayoutText(ReadFixture("match3/layout_3x2.json"), error);
    ASSERT_TRUE(layout) << error;
    // The second tile has block type 6, which is filled with a drawn colour. Leaving a single
    // colour with all the weight fixes the result, so that tile must come out as 5.
    layout->availableColors = {C::ColorBlock5};
    layout->ChessWeight = {{C::ColorBlock5, 100}};
    ListSource random({0});
    GameCore core(*layout, TestConfig(), false, random);
    ChangeLog log;
    core.ResetLevelData(log);
    // An asterisk marks ice on the cell before it and takes no cell of its own. The third tile has
    // ice but no piece, hence the dot with an asterisk.
    EXPECT_EQ(BoardToText(core.GetBoard()), "15*.*\nAHv");
    EXPECT_EQ(core.GetBoard().At(5).direction, 1);
}
