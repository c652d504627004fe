// Packing authored levels: a good folder becomes a module the game loads whole; any row or layout the game would
// leave out fails the pack, naming the file.

#include "DataTestSupport.h"

#include "match3/data/LevelAuthoring.h"

#include "support/TestSupport.h"

#include "platform/sys/Files.h"

namespace game {
namespace {

using datatest::Layout;
using datatest::Row;
using testing_support::TempDir;

// Builds small level folders on disk and runs BuildLevelModule on them. The good folder must
// survive the whole path the game takes: pack, read the config, unpack the layouts, build the
// table. The failure cases start from that same folder and change one file, so the error can only
// come from that change. ASSERT in this helper returns from the helper alone; the calling test
// runs on.
void Write(const TempDir& dir, const std::string& name, const std::string& text) {
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File(name), text));
}

void GoodFolder(const TempDir& dir) {
    Write(dir, "layouts/001_a.json", Layout(1, 3, 3).dump());
    Write(dir, "layouts/002_b.json", Layout(2, 4, 2).dump());
    Write(dir, "table.json", nlohmann::json{{"levels", {Row(1, 1), Row(2, 2, 0)}}}.dump());
}

TEST(BuildLevelModule, PacksAFolderIntoAModuleTheTableLoadsWhole) {
    TempDir dir;
    GoodFolder(dir);
    std::string error;
    const auto module = BuildLevelModule(dir.Path(), error);
    ASSERT_TRUE(module) << error;
    const auto config = ReadLevelsConfig(*module);
    ASSERT_TRUE(config);
    const auto table = BuildLevelTable(config->levels, UnpackLayouts(config->levelConfig));
    ASSERT_EQ(table.levelDatas.size(), 2u);
    // Level 2 uses layout 2, which is 4 wide, while layout 1 is 3 wide, so this also shows that
    // the row found its own layout.
    EXPECT_EQ(table.levelDatas.at(2).width, 4);
}

TEST(BuildLevelModule, FailsOnAnythingTheGameWouldLeaveOut) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        const char* named;
    };
    nlohmann::json badType = Layout(3, 2, 2);
    badType["tiles"][0]["$type"] = "Other";
    // Id 3 is free and layout 1 exists, which leaves the goals text as the only fault in this row.
    nlohmann::json badGoals = Row(3, 1);
    badGoals["goals"] = "x";
    const Case cases[] = {
        {"a layout that is not JSON", "layouts/003.json", "{", "003.json"},
        {"a layout that does not read", "layouts/003.json", badType.dump(), "003.json"},
        {"a repeated layout id", "layouts/003.json", Layout(1, 2, 2).dump(), "used twice"},
        {"a row on a missing layout", "table.json", nlohmann::json{{"levels", {Row(1, 1), Row(2, 9)}}}.dump(),
         "layout 9 missing"},
        {"a repeated level id", "table.json", nlohmann::json{{"levels", {Row(1, 1), Row(1, 2)}}}.dump(), "used twice"},
        {"a row whose goals do not parse", "table.json", nlohmann::json{{"levels", {Row(1, 1), badGoals}}}.dump(),
         "goals"},
        {"a table without rows", "table.json", "{}", "table.json"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        GoodFolder(dir);
        // A case naming layouts/003.json adds a third layout to the good two; a case naming
        // table.json replaces the good table. The repeated layout id is the one inside the JSON:
        // 003.json carries id 1, as 001_a.json does.
        Write(dir, c.file, c.text);
        std::string error;
        EXPECT_FALSE(BuildLevelModule(dir.Path(), error)) << c.what;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(BuildLevelModule("/nonexistent/levels", error));
}

} // namespace
} // namespace game
