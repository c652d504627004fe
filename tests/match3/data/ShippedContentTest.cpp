// The shipped content: every configuration module in assets/modules loads cleanly, the level table in
// assets/levels packs and loads whole, its layouts are varied, and its difficulty rises: a greedy player wins
// nearly all games of the first levels and about half of the last ones, and a random tapper rarely wins from
// level 10 on. Each level is played with 20 fixed seeds through the core rules.

#include "DataTestSupport.h"
#include "LevelPlayout.h"

#include "match3/data/LevelAuthoring.h"

#include "support/TestSupport.h"

#include "platform/sys/Files.h"

#include <set>

namespace game {
namespace {

using testing_support::LogCapture;

// Every path in these tests hangs off this compile-time root, so they read the modules and levels
// under the source directory.
const std::string kAssets = std::string(TAPBLAST_SOURCE_DIR) + "/assets";

// A file that can't be read becomes empty text rather than a failure here, so a missing module
// only shows once a test loads it and looks at the result.
std::string ModuleText(const std::string& name) {
    return plat::ReadFile(kAssets + "/modules/" + name + ".json").value_or("");
}

bool AnyProblem(const LogCapture& log) {
    for (const auto& e : log.Entries())
        if (e.type == plat::LogType::Error || e.type == plat::LogType::Warning) return true;
    return false;
}

class ShippedContent : public datatest::DataTest {
protected:
    // The level module has no file of its own: it is packed from assets/levels each time. If
    // packing fails, the ASSERT ends SetUp and gtest skips the test body, so the builder's message
    // is the failure to read first.
    void SetUp() override {
        DataTest::SetUp();
        for (const char* name : {"gameCommon", "star", "common", "pass", "adControl", "mainViewAdReward"})
            modules.modules[name] = ModuleText(name);
        std::string error;
        const auto level = BuildLevelModule(kAssets + "/levels", error);
        ASSERT_TRUE(level) << error;
        modules.modules["level"] = *level;
    }
};

TEST_F(ShippedContent, EveryModuleLoadsWithoutAProblem) {
    // Capturing has to start before Init, or the messages of the first loads would be missed.
    LogCapture log;
    context.data.Init();
    context.data.InitLevelsConfigOnLine();
    // Errors are checked one by one so that a failure prints the message. The check after the loop
    // is stricter, since it also counts warnings, but it can't say which entry was at fault.
    for (const auto& e : log.Entries()) EXPECT_NE(e.type, plat::LogType::Error) << e.condition;
    EXPECT_FALSE(AnyProblem(log));
    EXPECT_FALSE(context.data.gameConfiguration.boosterNeededMatches.empty());
    EXPECT_EQ(context.data.gameConfiguration.piecesExchangeRatio.size(), 2u);
    EXPECT_EQ(context.data.gameConfiguration.givePropCount.size(), 4u);
    EXPECT_EQ(context.data.gameConfiguration.initialPropCount.size(), 4u);
    EXPECT_GE(context.data.adConfiguration.levelEndAd.levelEndAd_ins_begin, 0);
    EXPECT_EQ(context.data.gameWinConfig.baseRewardList.size(), 10u); // one row per sector of the win wheel
    EXPECT_FALSE(context.data.withdrawConfig.withdrawList.empty());
}

TEST_F(ShippedContent, TheLevelTableLoadsWholeWithVariedLayouts) {
    context.data.InitLevelsConfigOnLine();
    // The raw table is parsed apart from the loader, which gives an independent row count: a row
    // the loader dropped would make the two sizes differ.
    const auto table = nlohmann::json::parse(*plat::ReadFile(kAssets + "/levels/table.json"));
    ASSERT_GE(table["levels"].size(), 40u);
    ASSERT_EQ(context.data.levelDatas.size(), table["levels"].size()); // no row left out
    int expected = 1;
    for (const auto& [id, level] : context.data.levelDatas) EXPECT_EQ(id, expected++); // numbered 1, 2, ... in order
    EXPECT_GE(context.data.LevelTypesID.at(LevelType::Random).size(), 10u);
    EXPECT_FALSE(context.data.LevelTypesID.at(LevelType::Bonus).empty());

    // Levels played on the same layout are expected to share one tiles object, so distinct
    // pointers count distinct layouts. A loader that copied the tiles for each level would break
    // this equality.
    std::set<const void*> used;
    for (const auto& [id, level] : context.data.levelDatas) used.insert(level.tiles.get());
    EXPECT_EQ(used.size(), context.data.chessboardConfig.size()); // every layout is played

    std::set<int> kinds;
    bool ice = false;
    for (const auto& [id, layout] : context.data.chessboardConfig)
        for (int i = 0; i < layout.CellCount(); ++i) {
            const auto t = layout.Tile(i);
            if (t.kind == TileKind::BlockTile) kinds.insert(t.type);
            ice = ice || t.blockerType == BlockerType::Ice;
        }
    EXPECT_TRUE(ice);
    for (const auto k : {BlockType::Empty, BlockType::Stone, BlockType::Ball, BlockType::Coin, BlockType::Collectable})
        EXPECT_TRUE(kinds.count(static_cast<int>(k))) << BlockTypeName(k);
}

TEST_F(ShippedContent, GoalsAndMoveLimitsRise) {
    context.data.InitLevelsConfigOnLine();
    // Both ends are included and bonus levels count in neither the sum nor the divisor. A range
    // holding only bonus levels would give 0.0 / 0, a NaN, and the comparison using it would fail.
    auto average = [this](int from, int to, auto value) {
        double sum = 0;
        int n = 0;
        for (int id = from; id <= to; ++id) {
            const Level& l = context.data.levelDatas.at(id);
            if (l.levelType == LevelType::Bonus) continue;
            sum += value(l);
            ++n;
        }
        return sum / n;
    };
    auto limit = [](const Level& l) { return static_cast<double>(l.limit); };
    // Only collect goals can be summed: std::get throws on any other kind of goal in a level that
    // isn't a bonus level.
    auto pieces = [](const Level& l) {
        double total = 0;
        for (const auto& g : l.goals) total += std::get<CollectBlockGoal>(g).amount;
        return total;
    };
    EXPECT_LT(average(1, 10, limit), average(30, 40, limit));
    EXPECT_LT(average(1, 10, pieces), average(20, 29, pieces));
    EXPECT_LT(average(20, 29, pieces), average(30, 40, pieces));
}

TEST_F(ShippedContent, TheDifficultyRisesFromLevelOneToTheEnd) {
    context.data.Init();
    context.data.InitLevelsConfigOnLine();
    struct Band {
        int games = 0;
        int greedy = 0;
        int random = 0;
    };
    Band first, last, late;
    std::string perLevel;
    for (const auto& [id, level] : context.data.levelDatas) {
        int g = 0, r = 0;
        // Both players get the same seeds 0 to 19, and each result is added as a win, so g and r
        // range from 0 to 20.
        for (uint64_t seed = 0; seed < 20; ++seed) {
            g += playout::Play(level, context.data.gameConfiguration, playout::Player::Greedy, seed);
            r += playout::Play(level, context.data.gameConfiguration, playout::Player::Random, seed);
        }
        perLevel += "L" + std::to_string(id) + " " + std::to_string(g) + "/" + std::to_string(r) + "  ";
        // The bands overlap, and a level may belong to none: level 3 counts in first, level 7
        // nowhere, level 12 in late, and level 35 in both last and late.
        for (Band* b : {id <= 5 ? &first : nullptr, id >= 30 && id <= 40 ? &last : nullptr, id >= 10 ? &late : nullptr})
            if (b) {
                b->games += 20;
                b->greedy += g;
                b->random += r;
            }
    }
    SCOPED_TRACE("greedy/random wins of 20 per level: " + perLevel);
    ASSERT_GT(first.games, 0);
    ASSERT_GT(last.games, 0);
    // Percentages are compared by multiplying, so no integer division rounds them. With levels 1
    // to 5 there are 100 games, and at least 90 must be won. Levels 30 to 40 make 220 games, so
    // the greedy wins must lie between 88 and 154.
    EXPECT_GE(first.greedy * 100, 90 * first.games);
    EXPECT_GE(last.greedy * 100, 40 * last.games);
    EXPECT_LE(last.greedy * 100, 70 * last.games);
    EXPECT_LE(late.random * 100, 20 * late.games);
}

} // namespace
} // namespace game
