// The level table: unpacking and reading the layouts, reading the module, and building the table, each on good
// and bad input. A bad row or layout is logged and left out; the rest of the table stays playable.

#include "DataTestSupport.h"

#include "support/TestSupport.h"

#include "platform/codec/Codec.h"

namespace game {
namespace {

using datatest::Layout;
using datatest::LevelModule;
using datatest::Row;
using testing_support::LogCapture;

// Follows level data through its three stages: UnpackLayouts turns packed text into layouts by id,
// ReadLevelsConfig turns module text into rows, and BuildLevelTable joins rows to layouts. Input
// is made with the datatest builders and then damaged in one place. Bad entries are mostly set
// between good ones, so a stage that stops at the first fault fails as surely as one that lets the
// fault through. The log text is checked too, which ties a refusal to its intended reason.
std::string Text(const nlohmann::json& j) {
    return j.dump();
}

TEST(UnpackLayouts, ReadsEveryLayoutByIdWithItsDescriptorKinds) {
    // Three cells in one line, one for each descriptor kind.
    nlohmann::json mixed = Layout(7, 3, 1);
    mixed["tiles"][0] = {{"blockerType", "Ice"}}; // a plain tile
    // Enum fields may be names or numbers: here the blocker is the number 0 (None) and the type is
    // the name "Dynamite"; the next tile gives both as numbers, 1 for Ice and 9 for Stone.
    mixed["tiles"][1] = {{"$type", "Quillfen.Game.Common.BoosterTile"}, {"blockerType", 0}, {"type", "Dynamite"}};
    mixed["tiles"][2] = {{"$type", "Quillfen.Game.Common.BlockTile"}, {"blockerType", 1}, {"type", 9}};
    const auto layouts = UnpackLayouts(*PackLayouts({Text(Layout(3, 2, 2)), Text(mixed)}));
    ASSERT_EQ(layouts.size(), 2u);
    const Level& l = layouts.at(7);
    EXPECT_EQ(l.width, 3);
    EXPECT_EQ(l.height, 1);
    EXPECT_EQ(l.Tile(0), (LevelTile{TileKind::LevelTile, BlockerType::Ice, 0}));
    EXPECT_EQ(l.Tile(1),
              (LevelTile{TileKind::BoosterTile, BlockerType::None, static_cast<int>(BoosterType::Dynamite)}));
    EXPECT_EQ(l.Tile(2), (LevelTile{TileKind::BlockTile, BlockerType::Ice, static_cast<int>(BlockType::Stone)}));
    EXPECT_EQ(layouts.at(3).CellCount(), 4);
}

// Each way a layout can be wrong leaves out that layout only, with one log line naming why.
TEST(UnpackLayouts, LeavesOutEachKindOfBadLayoutAndKeepsTheRest) {
    // Every change starts from a good 2 by 2 layout with id 9, an id the good neighbours do not
    // use, so a leaked layout can be told apart by its id.
    auto with = [](auto change) {
        nlohmann::json j = Layout(9, 2, 2);
        change(j);
        return Text(j);
    };
    struct Case {
        const char* what;
        std::string layout;
        const char* logged;
    };
    // The tile count must equal width times height: removing tile 3 leaves three where 2 * 2 = 4
    // are expected. Names are matched with their case, so "ice" is refused although "Ice" reads.
    const Case cases[] = {
        {"not JSON", "{\"id\": 9, ", "not valid JSON"},
        {"not an object", "[1,2]", "not an object"},
        {"no width", with([](auto& j) { j.erase("width"); }), "\"width\" missing"},
        {"width 0", with([](auto& j) { j["width"] = 0; }), "out of range"},
        {"height past the cap", with([](auto& j) { j["height"] = kMaxBoardSide + 1; }), "out of range"},
        {"width not an integer", with([](auto& j) { j["width"] = "2"; }), "\"width\" missing or not an integer"},
        {"tiles missing", with([](auto& j) { j.erase("tiles"); }), "\"tiles\" missing"},
        {"one tile short", with([](auto& j) { j["tiles"].erase(3); }), "expected 4"},
        {"a tile not an object", with([](auto& j) { j["tiles"][1] = 5; }), "tile 1: not an object"},
        {"unknown $type", with([](auto& j) { j["tiles"][2]["$type"] = "Quillfen.Game.Common.Block"; }),
         "unknown \"$type\""},
        {"$type of another case", with([](auto& j) { j["tiles"][2]["$type"] = "quillfen.game.common.blocktile"; }),
         "unknown \"$type\""},
        {"$type not a text", with([](auto& j) { j["tiles"][0]["$type"] = 1; }), "unknown \"$type\""},
        {"blocker out of range", with([](auto& j) { j["tiles"][0]["blockerType"] = 2; }), "bad \"blockerType\""},
        {"blocker name of wrong case", with([](auto& j) { j["tiles"][0]["blockerType"] = "ice"; }),
         "bad \"blockerType\""},
        {"block type out of range", with([](auto& j) { j["tiles"][3]["type"] = 13; }), "\"type\" missing or out"},
        {"block type negative", with([](auto& j) { j["tiles"][3]["type"] = -1; }), "\"type\" missing or out"},
        {"block without type", with([](auto& j) { j["tiles"][3].erase("type"); }), "\"type\" missing or out"},
        {"booster type out of range", with([](auto& j) {
             // Replaces the whole descriptor so that its kind changes as well. The number 9 is a
             // valid block type (Stone) but out of range for a booster, so the range must be
             // chosen by "$type".
             j["tiles"][3] = {{"$type", "Quillfen.Game.Common.BoosterTile"}, {"type", 9}};
         }),
         "\"type\" missing or out"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // The bad layout sits in the middle, so layout 2 is found only if reading goes on after
        // the fault.
        const auto layouts = UnpackLayouts(*PackLayouts({Text(Layout(1, 2, 2)), c.layout, Text(Layout(2, 1, 1))}));
        EXPECT_EQ(layouts.size(), 2u) << c.what;
        EXPECT_TRUE(layouts.count(1) && layouts.count(2)) << c.what;
        EXPECT_FALSE(layouts.count(9)) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    }
}

TEST(UnpackLayouts, KeepsTheFirstOfARepeatedLayoutId) {
    LogCapture log;
    // The two layouts share id 4 but differ in width, so width 2 below shows that the first was
    // kept and not overwritten.
    const auto layouts = UnpackLayouts(*PackLayouts({Text(Layout(4, 2, 2)), Text(Layout(4, 3, 3))}));
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts.at(4).width, 2);
    EXPECT_TRUE(log.Contains("repeats layout id 4"));
}

TEST(UnpackLayouts, AnUnpackableTextGivesNoLayouts) {
    const std::string good = *PackLayouts({Text(Layout(1, 2, 2))});
    // The raw GZip bytes are needed so that the cut falls inside the compressed stream; encoding
    // the half again keeps the Base64 valid, and inflating is the step that fails.
    const auto gz = *plat::codec::Base64Decode(good);
    struct Case {
        const char* what;
        std::string packed;
    };
    // The inputs fail at different stages of unpacking. "abc" passes both Base64 and GZip, but its
    // three bytes cannot be split into two-byte UTF-16 units.
    const Case cases[] = {
        {"not Base64", "***"},
        {"Base64 of no GZip", plat::codec::Base64Encode("plain bytes")},
        {"truncated GZip", plat::codec::Base64Encode(gz.substr(0, gz.size() / 2))},
        {"odd UTF-16 bytes", plat::codec::Base64Encode(plat::codec::GzipCompress("abc"))},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_TRUE(UnpackLayouts(c.packed).empty()) << c.what;
        // Either wording is accepted, since the stage that fails decides which one is logged.
        EXPECT_TRUE(log.Contains("no layouts") || log.Contains("left out")) << c.what;
    }
}

TEST(UnpackLayouts, RefusesTextsThatInflatePastTheCap) {
    std::vector<std::string> many(200, Text(Layout(1, 8, 8)));
    // Gives every layout its own id, 1 to 200; with a shared id the repeats would be dropped and
    // the count below would be 1.
    for (size_t i = 0; i < many.size(); ++i) many[i] = Text(Layout(static_cast<int>(i) + 1, 8, 8));
    const std::string packed = *PackLayouts(many);
    EXPECT_EQ(UnpackLayouts(packed).size(), 200u);
    LogCapture log;
    // The same packed text has just been read under the default cap, so only the smaller cap, 64 *
    // 1024 = 65536 bytes, can cause the refusal. Nothing is kept from a text that passes the cap,
    // not even the layouts that would have fitted.
    EXPECT_TRUE(UnpackLayouts(packed, 64 * 1024).empty());
    EXPECT_TRUE(log.Contains("over 65536 bytes"));
}

TEST(ReadLevelsConfig, SkipsRowsThatDoNotReadAndKeepsTheRest) {
    nlohmann::json module;
    nlohmann::json badType = Row(2, 1);
    badType["limit"] = "twenty";
    nlohmann::json badLevelType = Row(3, 1, 5);
    // Three of the five entries are bad: a limit given as text, a level type of 5, and a number
    // where an object belongs. Row 4 comes last to show that reading continues past them.
    module["levels"] = {Row(1, 1), badType, badLevelType, 17, Row(4, 1)};
    // Not a packed text, yet it comes back unchanged: reading the module leaves levelConfig for
    // UnpackLayouts to judge.
    module["levelConfig"] = "x";
    LogCapture log;
    const auto config = ReadLevelsConfig(module.dump());
    ASSERT_TRUE(config);
    ASSERT_EQ(config->levels.size(), 2u);
    EXPECT_EQ(config->levels[0].id, 1);
    EXPECT_EQ(config->levels[1].id, 4);
    EXPECT_EQ(config->levelConfig, "x");
    EXPECT_EQ(log.Count("left out"), 3);
}

TEST(ReadLevelsConfig, AModuleThatIsNotAnObjectGivesNothing) {
    for (const char* text : {"", "[]", "{\"levels\": ", "null"}) {
        LogCapture log;
        EXPECT_FALSE(ReadLevelsConfig(text)) << text;
        EXPECT_TRUE(log.Contains("not a JSON object")) << text;
    }
    LogCapture log;
    // Unlike the texts above, this one is an object, so a config is returned, only without rows.
    const auto config = ReadLevelsConfig("{\"levels\": 3}");
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->levels.empty());
    EXPECT_TRUE(log.Contains("\"levels\" missing or not a list"));
}

// The result is dereferenced unchecked, so `j` must be a row that ReadLevelConfig accepts. Faults
// passed through here therefore have to be ones that only BuildLevelTable detects, such as a goals
// text with a bad piece.
LevelConfig RowOf(const nlohmann::json& j) {
    std::string error;
    return *ReadLevelConfig(j, error);
}

TEST(BuildLevelTable, BuildsLevelsByIdSharingTheLayoutTiles) {
    const auto layouts = UnpackLayouts(*PackLayouts({Text(Layout(5, 3, 3)), Text(Layout(6, 2, 2))}));
    // The third argument of Row is the level type: 0 lists the level under Random, 2 under Bonus,
    // and leaving it out gives Config.
    nlohmann::json bonus = Row(3, 5, 2);
    bonus["goals"] = "1,4";
    nlohmann::json weighted = Row(1, 6, 0);
    weighted["chessWeight"] = "0,50|1,30";
    const auto table = BuildLevelTable({RowOf(Row(2, 5)), RowOf(bonus), RowOf(weighted), RowOf(Row(9, 5, 0))}, layouts);
    ASSERT_EQ(table.levelDatas.size(), 4u);
    const Level& two = table.levelDatas.at(2);
    EXPECT_EQ(two.width, 3);
    EXPECT_EQ(two.tiles.get(), layouts.at(5).tiles.get()); // shared, not copied
    EXPECT_EQ(two.limitType, LimitType::Moves);
    EXPECT_EQ(two.score3, 300);
    EXPECT_TRUE(two.awardBoostersWithRemainingMoves);
    EXPECT_EQ(two.awardedBoosterTypes, (std::vector<BoosterType>{BoosterType::HorizontalBomb, BoosterType::VerticalBomb,
                                                                 BoosterType::Dynamite}));
    // The row asked for "1,4", but a bonus level gets a single endless Cash goal instead of its
    // own goals.
    EXPECT_EQ(table.levelDatas.at(3).goals, (std::vector<Goal>{CollectBlockGoal{BlockType::Cash, INT32_MAX}}));
    const auto& w = table.levelDatas.at(1).ChessWeight;
    EXPECT_FLOAT_EQ(w.at(ColorBlockType::ColorBlock1), 50.0f);
    // The row weights only colours 0 and 1, that is ColorBlock1 and ColorBlock2. ColorBlock3 is
    // not named and still has an entry, with weight 10.
    EXPECT_FLOAT_EQ(w.at(ColorBlockType::ColorBlock3), 10.0f);
    EXPECT_EQ(table.LevelTypesID.at(LevelType::Random), (std::vector<int>{1, 9}));
    EXPECT_EQ(table.LevelTypesID.at(LevelType::Config), (std::vector<int>{2}));
    EXPECT_EQ(table.LevelTypesID.at(LevelType::Bonus), (std::vector<int>{3}));
}

// Each way a row can be wrong leaves out that row only.
TEST(BuildLevelTable, LeavesOutEachKindOfBadRowAndKeepsTheRest) {
    const auto layouts = UnpackLayouts(*PackLayouts({Text(Layout(1, 2, 2))}));
    auto with = [](auto change) {
        // The bad row is of type Random while its two neighbours are Config, so a trace of it
        // would show up in a list that must stay empty.
        nlohmann::json j = Row(5, 1, 0);
        change(j);
        return RowOf(j);
    };
    struct Case {
        const char* what;
        LevelConfig row;
        const char* logged;
    };
    // In goals and chessWeight "|" parts the entries and "," parts a type from its number:
    // "0,4|0,5" names type 0 twice, and "0" has no amount.
    const Case cases[] = {
        {"id 0", with([](auto& j) { j["id"] = 0; }), "id below 1"},
        {"id taken", with([](auto& j) { j["id"] = 1; }), "id already taken"},
        {"limit 0", with([](auto& j) { j["limit"] = 0; }), "limit below 1"},
        {"missing layout", with([](auto& j) { j["chessboardID"] = 2; }), "layout 2 missing"},
        {"goal without amount", with([](auto& j) { j["goals"] = "0"; }), "goals: bad piece"},
        {"goal type out of range", with([](auto& j) { j["goals"] = "13,4"; }), "goals: bad piece"},
        {"goal type twice", with([](auto& j) { j["goals"] = "0,4|0,5"; }), "named twice"},
        {"colour out of range", with([](auto& j) { j["availableColors"] = "0,6"; }), "bad colour"},
        {"no colours", with([](auto& j) { j["availableColors"] = ""; }), "availableColors"},
        {"colour weighted twice", with([](auto& j) { j["chessWeight"] = "0,20|0,30"; }), "weighted twice"},
        {"weight not a number", with([](auto& j) { j["chessWeight"] = "0,x"; }), "chessWeight: bad piece"},
        {"two star targets", with([](auto& j) { j["starTarget"] = "1,2"; }), "starTarget"},
        {"award booster out of range", with([](auto& j) { j["awardBoostersType"] = "0,9"; }), "awardBoostersType"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const auto table = BuildLevelTable({RowOf(Row(1, 1)), c.row, RowOf(Row(2, 1))}, layouts);
        EXPECT_EQ(table.levelDatas.size(), 2u) << c.what;
        EXPECT_FALSE(table.levelDatas.count(5)) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        // For the "id taken" case the check on id 5 proves nothing, as that row carries id 1. Here
        // id 1 still listed under Config, with Random empty, shows that the earlier row won.
        EXPECT_EQ(table.LevelTypesID.at(LevelType::Config), (std::vector<int>{1, 2})) << c.what;
        EXPECT_TRUE(table.LevelTypesID.at(LevelType::Random).empty()) << c.what;
    }
}

TEST(BuildLevelTable, AnEmptyTableStillListsEveryLevelType) {
    const auto table = BuildLevelTable({}, {});
    EXPECT_TRUE(table.levelDatas.empty());
    // All three types have a list even without levels, so looking one up with `at` does not throw.
    EXPECT_EQ(table.LevelTypesID.size(), 3u);
}

} // namespace
} // namespace game
