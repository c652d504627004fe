// The ground tiles and the frame sprites of a layout.

#include "match3/play/BoardFrame.h"

#include "framework/ResourceTestSupport.h"
#include "framework/SpriteManager.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace game {
namespace {

// A level from rows of '.' (a playable cell) and '#' (a hole).
Level Shape(const std::vector<std::string>& rows) {
    // Cells go in row by row, so a cell's index is row * width + col: in a 3x3 shape the middle is
    // 1 * 3 + 1 = 4. The width is read from the first row, so there must be at least one row and
    // all rows must have the same length.
    Level level;
    level.height = static_cast<int>(rows.size());
    level.width = static_cast<int>(rows.front().size());
    auto tiles = std::make_shared<std::vector<LevelTile>>();
    for (const auto& row : rows)
        for (char ch : row) {
            LevelTile t;
            t.kind = TileKind::BlockTile;
            t.type = static_cast<int32_t>(ch == '#' ? BlockType::Empty : BlockType::RandomBlock);
            tiles->push_back(t);
        }
    level.tiles = tiles;
    return level;
}

// Only the sprite name counts here; cell and order are dropped. A sprite that never occurs has no
// key, so comparing two of these maps also fails on a sprite nobody expected.
std::map<std::string, int> CountBySprite(const std::vector<FramePiece>& pieces) {
    std::map<std::string, int> out;
    for (const auto& p : pieces) ++out[p.sprite];
    return out;
}

TEST(BoardFrame, SpritesFollowTheShapeOfTheField) {
    using Counts = std::map<std::string, int>;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int ground;
        Counts frame;
    };
    // The straight pieces come to one less than the side they run along: 3 wide gives two each of
    // _02 and _07, 2 high gives one each of _04 and _05, and a single cell has corners alone. The
    // hole adds _09 to _12 once each and takes one ground tile, 9 - 1 = 8.
    const Case cases[] = {
        {"a full 3x2 board",
         {"...", "..."},
         6,
         {{"ui_CheckerBoardBtmFramp_01", 1},
          {"ui_CheckerBoardBtmFramp_03", 1},
          {"ui_CheckerBoardBtmFramp_06", 1},
          {"ui_CheckerBoardBtmFramp_08", 1},
          {"ui_CheckerBoardBtmFramp_02", 2},
          {"ui_CheckerBoardBtmFramp_07", 2},
          {"ui_CheckerBoardBtmFramp_04", 1},
          {"ui_CheckerBoardBtmFramp_05", 1}}},
        {"one cell",
         {"."},
         1,
         {{"ui_CheckerBoardBtmFramp_01", 1},
          {"ui_CheckerBoardBtmFramp_03", 1},
          {"ui_CheckerBoardBtmFramp_06", 1},
          {"ui_CheckerBoardBtmFramp_08", 1}}},
        {"a hole in the middle",
         {"...", ".#.", "..."},
         8,
         {{"ui_CheckerBoardBtmFramp_01", 1},
          {"ui_CheckerBoardBtmFramp_03", 1},
          {"ui_CheckerBoardBtmFramp_06", 1},
          {"ui_CheckerBoardBtmFramp_08", 1},
          {"ui_CheckerBoardBtmFramp_02", 2},
          {"ui_CheckerBoardBtmFramp_07", 2},
          {"ui_CheckerBoardBtmFramp_04", 2},
          {"ui_CheckerBoardBtmFramp_05", 2},
          {"ui_CheckerBoardBtmFramp_09", 1},
          {"ui_CheckerBoardBtmFramp_10", 1},
          {"ui_CheckerBoardBtmFramp_11", 1},
          {"ui_CheckerBoardBtmFramp_12", 1}}},
        {"only holes", {"##", "##"}, 0, {}},
    };
    for (const auto& c : cases) {
        const Level level = Shape(c.rows);
        EXPECT_EQ(static_cast<int>(CreateBackgroundTiles(level).size()), c.ground) << c.name;
        EXPECT_EQ(CountBySprite(CreateBackgroundFrame(level)), c.frame) << c.name;
    }
}

TEST(BoardFrame, InnerCornersSitInTheHoleWithTheirOrders) {
    const Level level = Shape({"...", ".#.", "..."});
    const auto frame = CreateBackgroundFrame(level);
    // For this 3x3 layout the value is 4: two of the hole's corners expect it, the other two
    // expect -1.
    const int top = level.height + 1;
    const std::vector<FramePiece> hole = {
        {4, "ui_CheckerBoardBtmFramp_12", "Background", top, false},
        {4, "ui_CheckerBoardBtmFramp_11", "Background", top, false},
        {4, "ui_CheckerBoardBtmFramp_10", "Background", -1, false},
        {4, "ui_CheckerBoardBtmFramp_09", "Background", -1, false},
    };
    std::vector<FramePiece> inHole;
    // The copy keeps the frame's own sequence, so the comparison below also pins the order in
    // which the four corners are produced: 12, 11, 10, 09.
    std::copy_if(frame.begin(), frame.end(), std::back_inserter(inHole),
                 [](const FramePiece& p) { return p.cell == 4; });
    EXPECT_EQ(inHole, hole);
    const auto tiles = CreateBackgroundTiles(level);
    EXPECT_TRUE(std::none_of(tiles.begin(), tiles.end(), [](const FramePiece& p) { return p.cell == 4; }));
    EXPECT_EQ(tiles.front(), (FramePiece{0, "land_01", "BackGround", -5, true}));
}

TEST(BoardFrame, TheNeighbourTestIsFalseOffTheBoard) {
    // A 2x2 board, row by row: only row 0, column 1 is unmarked.
    const std::vector<bool> mark = {true, false, true, true};
    struct Case {
        int row, col;
        bool expected;
    };
    // Row 0, column 2 shows why the column needs its own bound: 0 * 2 + 2 = 2 is a valid index of
    // a marked cell, yet the answer must be false.
    const Case cases[] = {{0, 0, true},   {0, 1, false}, {1, 1, true}, {-1, 0, false},
                          {0, -1, false}, {2, 0, false}, {0, 2, false}};
    for (const auto& c : cases) EXPECT_EQ(CheckExistenceChess(mark, 2, 2, c.row, c.col), c.expected);
    // The same by direction from the top-left cell.
    struct DirCase {
        AroundDir dir;
        bool expected;
    };
    // Right is on the board but unmarked, while LeftUp and Up leave it; both give false.
    const DirCase dirs[] = {{AroundDir::Local, true},     {AroundDir::Right, false}, {AroundDir::Down, true},
                            {AroundDir::RightDown, true}, {AroundDir::LeftUp, false}, {AroundDir::Up, false}};
    for (const auto& d : dirs)
        EXPECT_EQ(CheckExistenceChess(mark, 2, 2, 0, 0, d.dir), d.expected) << static_cast<int>(d.dir);
}

// The shipped sprite table and atlas hold the art of every ground tile and frame piece: a level's background is
// drawn whole, and its start logs no missing sprite (one error per cell otherwise).
TEST(BoardFrame, TheShippedAtlasHoldsEveryPieceOfTheBackground) {
    testing_support::PackedGameAssets assets(TAPBLAST_SOURCE_DIR "/assets");
    assets.Boot();
    // The capture has to exist before the lookups below, since its log is searched for their
    // errors at the end.
    testing_support::LogCapture log;
    std::set<std::string> names;
    // This shape is used because its hole brings in the four inner corners, which a full board
    // lacks. The set folds repeats, leaving twelve frame names and one ground name.
    for (const auto& p : FramePieces(Shape({"...", ".#.", "..."}))) names.insert(p.sprite);
    EXPECT_EQ(names.size(), 13u) << "the ground and all twelve frame pieces";
    for (const auto& name : names) EXPECT_NE(SpriteManager::instance().GetSprite(name), nullptr) << name;
    EXPECT_FALSE(log.Contains("GetSprite Error"));
}

} // namespace
} // namespace game
