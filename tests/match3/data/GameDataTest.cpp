// GameData: loading the configuration modules with their defaults and stored keys, the prop inventory, the day
// count, and the level played for a number, past the end of the table included.

#include "DataTestSupport.h"

#include "support/TestSupport.h"

#include "match3/core/Board.h"
#include "match3/data/Loader.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace game {
namespace {

using datatest::DataTest;
using datatest::Layout;
using datatest::LevelModule;
using datatest::Row;
using testing_support::LogCapture;

// It adds nothing to the shared set-up; it gives these tests their own suite name. Each test still
// starts with empty preferences, a fresh context and the server time set.
class GameDataInit : public DataTest {};

// All six modules are sent with a few members each. The checks then cover three things: the order
// of the requests, values that were sent, and the defaults of members that were not.
TEST_F(GameDataInit, ReadsTheModulesInOrderIntoTheirRecords) {
    modules.modules["gameCommon"] = R"({"defaultTileScore": 20, "numExtraMoves": 5, "boosterUnlockLevel": 3,
        "boosterNeededMatch": [{"type": "VerticalBomb", "count": 6}, {"type": "Dynamite", "count": 8}],
        "facebookConfig": {"fbSwitch": true, "beginLevel": 4},
        "givePropCount": [{"type": 0, "count": 4}, {"type": 1, "count": 2}]})";
    modules.modules["star"] = R"({"multiple": 3.5, "popConfig": {"popSwitch": 1, "time": "40,90"}})";
    modules.modules["common"] = R"({"newWithdrawSwitch": 1, "taskAdSwitch": "50,50",
        "withdrawList": [{"amount": 100, "withDrawTypes": 1, "taskTime": 3600.5}]})";
    modules.modules["pass"] = R"({"star1MultipleList": [{"id": 1, "rewardValueArray": "2,50|3,30|5,20"}],
        "adControl": {"spinBtn_video_begin": -1}})";
    modules.modules["adControl"] = R"({"gameEnter": {"gameEnterPlayBtn_ins_begin": 8},
        "loginAd": {"adSwitch": 1, "loginWeight": "70,30", "adType": 0}})";
    modules.modules["mainViewAdReward"] = R"({"levelBegin": 3})";
    context.data.Init();
    // The recording source lists the names it was asked for, so this fails if a module is
    // requested twice, left out or moved.
    EXPECT_EQ(modules.asked,
              (std::vector<std::string>{"gameCommon", "star", "common", "pass", "adControl", "mainViewAdReward"}));
    const auto& gc = context.data.gameConfiguration;
    EXPECT_EQ(gc.defaultTileScore, 20);
    EXPECT_EQ(gc.numExtraMoves, 5);
    EXPECT_EQ(gc.boosterUnlockLevel, 3);
    // The list that was sent replaces the thresholds the constructor put in; it is not added to
    // them.
    EXPECT_EQ(gc.boosterNeededMatches,
              (std::vector<BoosterNeed>{{BoosterType::VerticalBomb, 6}, {BoosterType::Dynamite, 8}}));
    ASSERT_TRUE(gc.facebookConfig);
    EXPECT_TRUE(gc.facebookConfig->fbSwitch);
    // An optional section that was not sent stays empty, so code using it has to test for it
    // first.
    EXPECT_FALSE(gc.praiseGuidanceConfig);
    EXPECT_EQ(gc.GivePropCount(PropType::Shovel), 4);
    EXPECT_FLOAT_EQ(context.data.starSettlementConfig.multiple, 3.5f);
    EXPECT_EQ(context.data.starSettlementConfig.popConfig.time, "40,90");
    EXPECT_EQ(context.data.withdrawConfig.newWithdrawSwitch, 1);
    ASSERT_EQ(context.data.withdrawConfig.withdrawList.size(), 1u);
    // The half second must survive, so the value cannot pass through a whole number on its way
    // into the record.
    EXPECT_DOUBLE_EQ(context.data.withdrawConfig.withdrawList[0].taskTime, 3600.5);
    // The text holds items split by "|", and the parts of an item are split by commas. "5,20"
    // gives the reward 5 and the weight 20; the third part is missing, so AdWeight is 0.
    const auto items = context.data.gameWinConfig.star1MultipleList.at(0).RewardValueArray();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].rewardValue, 5);
    EXPECT_EQ(items[2].noAdWeight, 20);
    EXPECT_EQ(items[2].AdWeight, 0);
    EXPECT_EQ(context.data.gameWinConfig.adControl.spinBtn_video_begin, -1);
    EXPECT_EQ(context.data.adConfiguration.gameEnter.gameEnterPlayBtn_ins_begin, 8);
    EXPECT_EQ(context.data.adConfiguration.gameRetry.gameRetryPlayBtn_ins_begin, -1); // absent: off
    EXPECT_EQ(context.data.adRewardConfiguration.levelBegin, 3);
    // The stored value is itself 0, so the fallback is -5 here. With the usual fallback a missing
    // key would look the same.
    EXPECT_EQ(prefs().GetInt("LoadingAdType", -5), 0);
    // The type comes from a weighted draw, so the test asks only that one was stored and not
    // which.
    EXPECT_TRUE(prefs().HasKey("playerAdType"));
    EXPECT_EQ(GameData::GetLoadingAd(), 0);
}

TEST_F(GameDataInit, MissingOrUnusableModulesLeaveDefaultRecordsAndSayWhich) {
    // The modules fail in different ways: this one cannot be parsed, the next is valid JSON but
    // not an object, and the other four were not sent. All six must be named in the log.
    modules.modules["star"] = "not json";
    modules.modules["pass"] = "[1, 2]";
    LogCapture log;
    context.data.Init();
    for (const char* name : {"gameCommon", "star", "common", "pass", "adControl", "mainViewAdReward"})
        EXPECT_TRUE(log.Contains(std::string("module \"") + name + "\"")) << name;
    // The constructor's thresholds stay, so a missing module still lets groups make boosters.
    EXPECT_EQ(context.data.gameConfiguration.boosterNeededMatches.size(), 9u);
    // A default record has a begin of -1, so even at level 50 a failed module means no ads rather
    // than ads at every press.
    EXPECT_FALSE(context.data.adConfiguration.gameEnter.PlayBtnNeedIns(50, prefs()));
    EXPECT_FALSE(context.data.adConfiguration.levelEndAd.CheckPassLevelAd(50, true, prefs()));
    // No real module, no lasting choice of the withdrawal model.
    EXPECT_FALSE(prefs().HasKey("withdrawTricks"));
    EXPECT_EQ(GameData::GetLoadingAd(), 0); // the default login record's adType
}

// A wrong member costs only itself. The number sent as text falls back to 0, the section sent as a
// number stays empty, and the members around them load normally.
TEST_F(GameDataInit, AMemberOfTheWrongKindKeepsItsDefaultWhileTheRestLoads) {
    modules.modules["gameCommon"] = R"({"defaultTileScore": "many", "numExtraMoves": 5,
        "tileScoreOverride": [{"type": "Stone", "score": 40}, 7, {"type": "Ice", "score": "x"}],
        "facebookConfig": 3, "initialPropCount": [{"proType": 0, "count": 2}]})";
    LogCapture log;
    context.data.Init();
    const auto& gc = context.data.gameConfiguration;
    EXPECT_EQ(gc.defaultTileScore, 0);
    EXPECT_EQ(gc.numExtraMoves, 5);
    EXPECT_FALSE(gc.facebookConfig);
    EXPECT_EQ(gc.GetInitialPropCount(PropType::Shovel), 2);
    // The bad entry is left out; the entry with a bad score keeps the default score.
    ASSERT_EQ(gc.tileScoreOverride.size(), 2u);
    EXPECT_EQ(gc.GetBlockerScore(BlockerType::Ice), 0);
    EXPECT_TRUE(log.Contains("gameCommon.defaultTileScore is of the wrong kind"));
    // The log gives the position inside the list, counted from 0, so the 7 in the middle is entry
    // 1.
    EXPECT_TRUE(log.Contains("gameCommon.tileScoreOverride[1] is of the wrong kind"));
    EXPECT_TRUE(log.Contains("gameCommon.facebookConfig is of the wrong kind"));
}

TEST_F(GameDataInit, BadBoosterThresholdsAreSkippedOneByOne) {
    struct Case {
        const char* list;
        std::vector<BoosterNeed> expected;
        int logged;
    };
    // The first three lists hold one bad entry each: an unknown name, a repeated type, and a name
    // in the wrong case. Each costs one log line. For a repeated type the first entry counts, so
    // Dynamite stays at 8.
    const Case cases[] = {
        {R"([{"type": "Rocket", "count": 5}, {"type": "Dynamite", "count": 8}])", {{BoosterType::Dynamite, 8}}, 1},
        {R"([{"type": "Dynamite", "count": 8}, {"type": "Dynamite", "count": 6}, {"type": "ColorBomb", "count": 10}])",
         {{BoosterType::Dynamite, 8}, {BoosterType::ColorBomb, 10}},
         1},
        {R"([{"type": "dynamite", "count": 8}, {"type": "ColorBomb", "count": 10}])",
         {{BoosterType::ColorBomb, 10}},
         1},
        {"[]", {}, 0}, // no thresholds at all: no booster is ever made from a group
    };
    for (const auto& c : cases) {
        // A new GameData starts with the constructor's nine thresholds, so the empty list also has
        // to prove that it clears them.
        GameData data(&modules);
        modules.modules["gameCommon"] = std::string(R"({"numExtraMoves": 5, "boosterNeededMatch": )") + c.list + "}";
        // The capture is made anew for each case, so the count covers the messages of this Init
        // alone.
        LogCapture log;
        data.Init();
        EXPECT_EQ(data.gameConfiguration.boosterNeededMatches, c.expected) << c.list;
        EXPECT_EQ(data.gameConfiguration.numExtraMoves, 5) << c.list;
        EXPECT_EQ(log.Count("boosterNeededMatch"), c.logged) << c.list;
    }
}

TEST_F(GameDataInit, ScoreOverridesNameTheirKindExactly) {
    // Blocks, blockers and boosters share one list and are told apart by name alone.
    modules.modules["gameCommon"] = R"({"defaultTileScore": 20, "tileScoreOverride": [
        {"type": "Stone", "score": 40}, {"type": "Ice", "score": 30}, {"type": "ColorBomb", "score": 120},
        {"type": "ice", "score": 99}, {"type": "11", "score": 70}]})";
    context.data.Init();
    const auto& gc = context.data.gameConfiguration;
    // The second field says how to read the third: as a BoosterType when true, as a BlockType when
    // false. The score lookup must look at both, since the number alone does not say which kind is
    // meant.
    Piece stone{1, false, static_cast<int8_t>(BlockType::Stone)};
    Piece bomb{2, true, static_cast<int8_t>(BoosterType::ColorBomb)};
    Piece coin{3, false, static_cast<int8_t>(BlockType::Coin)};
    Piece plain{4, false, static_cast<int8_t>(BlockType::Block2)};
    EXPECT_EQ(gc.GetScore(stone), 40);
    EXPECT_EQ(gc.GetScore(bomb), 120);
    EXPECT_EQ(gc.GetScore(coin), 70); // a text of digits names a block type
    // No override names this block, so it gets the default tile score of 20.
    EXPECT_EQ(gc.GetScore(plain), 20);
    EXPECT_EQ(gc.GetBlockerScore(BlockerType::Ice), 30);
    EXPECT_EQ(gc.tileScoreOverrides.size(), 4u); // "ice" is no kind
}

TEST_F(GameDataInit, PropCountsByPositionFallBackToThreeWithALog) {
    // The types are deliberately out of step with the positions. The shovel is prop 0 and gets the
    // first entry's count of 1, although that entry says type 3.
    modules.modules["gameCommon"] =
        R"({"givePropCount": [{"type": 3, "count": 1}, {"type": 1, "count": 2}, {"type": 2, "count": 5}]})";
    context.data.Init();
    EXPECT_EQ(context.data.gameConfiguration.GivePropCount(PropType::Shovel), 1); // by position, not by `type`
    EXPECT_EQ(context.data.gameConfiguration.GivePropCount(PropType::LawnMower), 5);
    LogCapture log;
    // The list has three entries and the basket would need a fourth, so the fallback applies. The
    // initial counts were not sent at all and end in the same fallback.
    EXPECT_EQ(context.data.gameConfiguration.GivePropCount(PropType::Basket), 3);
    EXPECT_EQ(context.data.gameConfiguration.GetInitialPropCount(PropType::Rake), 3);
    EXPECT_TRUE(log.Contains("GivePropCount Error"));
    EXPECT_TRUE(log.Contains("InitialPropCount Error"));
}

TEST_F(GameDataInit, TheFirstWithdrawalSwitchAnInstallationReceivedStaysInForce) {
    struct Case {
        std::optional<int> stored;
        int sent;
        int expected;
    };
    // A stored value beats the one sent in both directions: 0 stays 0 when 1 arrives, and 1 stays
    // 1 when 0 arrives. With nothing stored, the value sent is used and stored, a 0 included.
    const Case cases[] = {{std::nullopt, 1, 1}, {std::nullopt, 0, 0}, {0, 1, 0}, {1, 0, 1}};
    for (const auto& c : cases) {
        prefs().DeleteAll();
        if (c.stored) prefs().SetInt("withdrawTricks", *c.stored);
        modules.modules["common"] = "{\"newWithdrawSwitch\": " + std::to_string(c.sent) + "}";
        // The same context is initialised again for each case, so Init must also overwrite what
        // the case before left in the record.
        context.data.Init();
        EXPECT_EQ(context.data.withdrawConfig.newWithdrawSwitch, c.expected) << c.sent;
        EXPECT_EQ(prefs().GetInt("withdrawTricks", -1), c.expected) << c.sent;
    }
}

TEST_F(GameDataInit, ANewPlayerGetsTheFourPropsAtZeroStoredAtOnce) {
    context.data.Init();
    // The whole text is compared, including the order of the props and the member names. Later
    // starts read this text back, so a change of its form affects inventories already stored.
    EXPECT_EQ(prefs().GetString("gamePropData"),
              R"({"propDic":{"Shovel":{"propType":0,"amount":0},"Rake":{"propType":1,"amount":0},)"
              R"("LawnMower":{"propType":2,"amount":0},"Basket":{"propType":3,"amount":0}}})");
    // The last argument decides whether the inventory is saved. Without it the amount changes in
    // memory only: 3 there, still 0 in the stored text.
    context.data.AddPropAmount(PropType::Rake, 3, false);
    EXPECT_EQ(context.data.GetPropAmount(PropType::Rake), 3);
    EXPECT_EQ(ReadGamePropData(prefs().GetString("gamePropData"))->propDic.at("Rake").amount, 0); // not saved
    // Taking 5 from 3 ends at 0, not at -2.
    context.data.AddPropAmount(PropType::Rake, -5, true);                                         // never below 0
    EXPECT_EQ(context.data.GetPropAmount(PropType::Rake), 0);
    context.data.AddPropAmount(PropType::Basket, 2, true);
    // The second GameData shares nothing with the first but the preferences, so the 2 can only
    // have come from the stored text.
    GameData restarted(&modules); // a restart of the game reads the stored inventory
    restarted.Init();
    EXPECT_EQ(restarted.GetPropAmount(PropType::Basket), 2);
}

TEST_F(GameDataInit, AStoredInventoryIsReadWithoutTrustingIt) {
    struct Case {
        const char* stored;
        std::array<int, 4> amounts;
        bool keptAsStored;
    };
    // Props missing from the text count as 0, as do a negative amount and an amount sent as text.
    // A name that is no prop, such as "Hoe", is passed over.
    const Case cases[] = {
        {R"({"propDic":{"Shovel":{"propType":0,"amount":4},"Basket":{"propType":3,"amount":1}}})", {4, 0, 0, 1}, true},
        {R"({"propDic":{"Shovel":{"amount":-3},"Rake":{"amount":"2"},"Hoe":{"amount":9}}})", {0, 0, 0, 0}, true},
        {"not json", {0, 0, 0, 0}, true},
        {R"({"propDic": 3})", {0, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        prefs().DeleteAll();
        prefs().SetString("gamePropData", c.stored);
        context.data.Init();
        // The loop relies on the four props having the values 0 to 3, which also index the
        // expected amounts.
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(context.data.GetPropAmount(static_cast<PropType>(p)), c.amounts[static_cast<size_t>(p)])
                << c.stored;
        // Nothing is written over the stored text until the inventory changes.
        EXPECT_EQ(prefs().GetString("gamePropData"), c.stored);
    }
}

// An unsynced clock (a failed login) reads 1970: the day count then waits (0) and nothing is stored.
TEST_F(GameDataInit, CountsDaysFromTheFirstStartOnTheServerDate) {
    // The stored field is the creation date found in the preferences, or none for a first start.
    struct Case {
        std::optional<std::string> stored;
        int day;
        bool synced = true;
    };
    // The server date is 2026-03-10 and the creation day itself counts as 1. From 2026-02-28 ten
    // days have passed, which makes day 11. A date that cannot be read counts as the first day.
    const Case cases[] = {
        {std::nullopt, 1},  {"2026-03-10", 1},        {"2026-03-09", 2},
        {"2026-02-28", 11}, {"2026-04-01", 1}, // a creation date ahead of the server date still counts as the first day
        {"garbage", 1},     {std::nullopt, 0, false}, {"2026-03-09", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored.value_or("absent") << (c.synced ? " synced" : " unsynced"));
        prefs().DeleteAll();
        if (c.stored) prefs().SetString("playerCreateTime", *c.stored);
        // The fixture has already set the server time, so it has to be undone before a case can
        // run unsynced.
        TimeUtil::Reset();
        if (c.synced) TimeUtil::SetServerTime(datatest::kNow);
        context.data.Init();
        EXPECT_EQ(context.data.day, c.day);
        // A date once stored is never replaced, not even an unreadable one or one in the future.
        // Only a synced first start writes the current date.
        if (c.synced || c.stored) {
            EXPECT_EQ(prefs().GetString("playerCreateTime"), c.stored.value_or("2026-03-10"));
        } else {
            EXPECT_FALSE(prefs().HasKey("playerCreateTime"));
        }
    }
}

// ---- levels ----

class GameDataLevels : public DataTest {
protected:
    // Rows 1..n on one layout; `ramdom` lists the ids of the `Random` type.
    void Table(int n, const std::vector<int>& ramdom, const std::vector<int>& skip = {}) {
        std::vector<nlohmann::json> rows;
        for (int id = 1; id <= n; ++id) {
            if (std::find(skip.begin(), skip.end(), id) != skip.end()) continue;
            const bool r = std::find(ramdom.begin(), ramdom.end(), id) != ramdom.end();
            // A levelType of 0 puts the row among the random levels; 1 makes it an ordinary one.
            auto row = Row(id, 1, r ? 0 : 1);
            row["limit"] = 10 + id; // tells the levels apart
            rows.push_back(row);
        }
        modules.modules["level"] = LevelModule(rows, {Layout(1, 3, 3).dump()});
        // The table is built here, so a test can look levels up as soon as Table returns. Its
        // layout is the same for all rows; the limit is what identifies a level.
        context.data.InitLevelsConfigOnLine();
    }
};

TEST_F(GameDataLevels, NumbersPastTheTableReplayOneDrawnRandomLevelUntilItIsWon) {
    Table(50, {20, 30, 40});
    // Two draws are scripted for three lookups past the table. The second must still be unused
    // after the retry, otherwise level 52 would not get it.
    plat::Random::Shared().UseScript({1, 2});
    EXPECT_EQ(context.data.GetLevelDataOnLine(50)->limit, 60); // the table's own entry
    const auto past = context.data.GetLevelDataOnLine(51);
    ASSERT_TRUE(past);
    // The level is level 30 in content but carries the number that was asked for.
    EXPECT_EQ(past->id, 51);
    EXPECT_EQ(past->limit, 40); // draw 1: the second random level, 30
    // What is stored is the position in the list of random levels, not a level id. Position 1 of
    // 20, 30, 40 is 30.
    EXPECT_EQ(prefs().GetInt("random_level", -1), 1);
    EXPECT_EQ(context.data.GetLevelDataOnLine(51)->limit, 40); // a retry keeps the draw
    EXPECT_EQ(context.data.levelDatas.at(30).id, 30);          // the table's entry keeps its own number
    // A negative value means that no draw is in force, so the next lookup past the table draws
    // again.
    prefs().SetInt("random_level", -1);                     // what a win stores
    const auto next = context.data.GetLevelDataOnLine(52);
    EXPECT_EQ(next->id, 52);
    EXPECT_EQ(next->limit, 50); // draw 2: the third, 40
}

TEST_F(GameDataLevels, AStoredDrawThatNoLongerNamesALevelIsDrawnAgain) {
    Table(10, {4, 6});
    plat::Random::Shared().UseScript({0});
    // Two random levels leave 0 and 1 as usable positions. The 2 is just past the end, the 7 far
    // past it and the -3 below it, and none may be used as an index. The new draw of 0 gives level
    // 4, whose limit is 14.
    for (const int stored : {2, 7, -3}) {
        prefs().SetInt("random_level", stored);
        const auto level = context.data.GetLevelDataOnLine(11);
        ASSERT_TRUE(level) << stored;
        EXPECT_EQ(level->limit, 14) << stored;
        EXPECT_EQ(prefs().GetInt("random_level", -1), 0) << stored;
    }
}

TEST_F(GameDataLevels, WithoutRandomLevelsTheLastLevelIsReplayed) {
    Table(8, {});
    const auto level = context.data.GetLevelDataOnLine(12);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->id, 12);
    // The limit of 18 is 10 + 8, so level 8 is what is played under the number 12.
    EXPECT_EQ(level->limit, 18);
}

TEST_F(GameDataLevels, LevelsAreLookedUpByIdNotByPosition) {
    // Row 3 is left out (bad), so the table holds 1, 2, 4, 5: level 4 is the row of id 4.
    std::vector<nlohmann::json> rows;
    for (int id = 1; id <= 5; ++id) {
        auto row = Row(id, 1, id == 5 ? 0 : 1);
        row["limit"] = 10 + id;
        // Goals that cannot be read cost the whole row, which is how the gap at 3 comes about.
        if (id == 3) row["goals"] = "broken";
        rows.push_back(row);
    }
    modules.modules["level"] = LevelModule(rows, {Layout(1, 3, 3).dump()});
    LogCapture log;
    context.data.InitLevelsConfigOnLine();
    // Looked up by position, the fourth row left would be the one of id 5 with a limit of 15. The
    // 14 shows that the id decides.
    EXPECT_EQ(context.data.GetLevelDataOnLine(4)->limit, 14);
    EXPECT_EQ(context.data.GetLevelDataOnLine(5)->limit, 15);
    // The gap is played as a random level under its own number rather than failing.
    const auto gap = context.data.GetLevelDataOnLine(3);
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->id, 3);
    // Level 5 is the one random level in this table, so the result is 15 whatever is drawn.
    EXPECT_EQ(gap->limit, 15);
    EXPECT_EQ(context.data.GetLevelDataOnLine(0)->limit, 11); // below 1 counts as 1
    EXPECT_TRUE(log.Contains("level 3 is not in the table"));
}

TEST_F(GameDataLevels, NoTableGivesNoLevelAndSaysSo) {
    {
        LogCapture log;
        EXPECT_FALSE(context.data.GetLevelDataOnLine(1)); // never built
        EXPECT_TRUE(log.Contains("levelDataNull"));
    }
    // The module may be empty text, an object without members, or an object with empty lists. All
    // three lead to an empty table and no level, not to a failure.
    for (const char* text : {"", "{}", R"({"levels": [], "levelConfig": ""})"}) {
        modules.modules["level"] = text;
        context.data.InitLevelsConfigOnLine();
        // The capture starts after the table was built, so the message has to come from the
        // lookup.
        LogCapture log;
        EXPECT_FALSE(context.data.GetLevelDataOnLine(1)) << text;
        EXPECT_TRUE(log.Contains("levelDataNull")) << text;
        // The three level types keep their entries in an empty table, so looking up the list of a
        // type still finds one.
        EXPECT_EQ(context.data.LevelTypesID.size(), 3u) << text;
    }
}

TEST_F(GameDataLevels, ARebuildStartsFromFreshRecords) {
    Table(3, {2});
    // The record is changed in place, so the rebuild has to replace it rather than keep an entry
    // that already exists.
    context.data.levelDatas.at(2).id = 77; // as a replay would leave it
    context.data.InitLevelsConfigOnLine();
    EXPECT_EQ(context.data.levelDatas.at(2).id, 2);
    // The list must hold a single 2; a rebuild that only appended would leave it there twice.
    EXPECT_EQ(context.data.LevelTypesID.at(LevelType::Random), (std::vector<int>{2}));
    EXPECT_EQ(context.data.chessboardConfig.size(), 1u);
}

TEST_F(GameDataLevels, ARebuildReadsTheLayoutsAgainOnlyWhenTheyChanged) {
    modules.modules["level"] = LevelModule({Row(1, 1)}, {Layout(1, 3, 3).dump()});
    context.data.InitLevelsConfigOnLine();
    // The address is kept for comparison only and never read through. If it is the same after the
    // rebuild, the tiles already read were used again.
    const void* tiles = context.data.levelDatas.at(1).tiles.get();
    context.data.InitLevelsConfigOnLine();
    EXPECT_EQ(context.data.levelDatas.at(1).tiles.get(), tiles);
    // The row is unchanged and only the layout differs, from 3 x 3 to 4 x 2. The rebuild must
    // notice that and read it anew, which the width of 4 shows.
    modules.modules["level"] = LevelModule({Row(1, 1)}, {Layout(1, 4, 2).dump()});
    context.data.InitLevelsConfigOnLine();
    EXPECT_EQ(context.data.levelDatas.at(1).width, 4);
    // An empty module must also drop what was kept for reuse, or levels of the earlier table could
    // still be played.
    modules.modules["level"] = "";
    context.data.InitLevelsConfigOnLine();
    EXPECT_TRUE(context.data.chessboardConfig.empty());
    EXPECT_TRUE(context.data.levelDatas.empty());
}

TEST_F(GameDataLevels, BonusLevelsAndTheCurrentLevel) {
    // The third argument is the level type: 2 is a bonus level and 0 a random one, while level 1
    // keeps the default of 1.
    std::vector<nlohmann::json> rows = {Row(1, 1), Row(2, 1, 2), Row(3, 1, 0)};
    modules.modules["level"] = LevelModule(rows, {Layout(1, 3, 3).dump()});
    context.data.InitLevelsConfigOnLine();
    EXPECT_FALSE(context.data.IsBonusLevel(1));
    EXPECT_TRUE(context.data.IsBonusLevel(2));
    // A number that is not in the table is simply no bonus level; this check does not fall back to
    // a drawn level as the lookup does.
    EXPECT_FALSE(context.data.IsBonusLevel(9));
    // Without a manager the stored counter is the current level; an absent or 0 counter counts as 1.
    EXPECT_EQ(context.data.GetCurLevelDataOnLine()->id, 1);
    prefs().SetInt("next_level", 0);
    EXPECT_EQ(GameData::CurrentLevelNumber(), 1);
    prefs().SetInt("next_level", 2);
    EXPECT_TRUE(context.data.IsCurBonusLevel());
}

TEST_F(GameDataLevels, TheLevelManagerIsOneAndWritesTheSwitchesWhereAbsent) {
    modules.modules["level"] = LevelModule({Row(1, 1)}, {Layout(1, 3, 3).dump()});
    // The switch is turned off before the manager exists, to show that waking fills in missing
    // switches with 1 and leaves a player's own choice alone.
    prefs().SetInt("music_enabled", 0);
    plat::Engine engine;
    auto* first = plat::GameObject::Create("VelmothManager")->AddComponent<VelmothManager>();
    EXPECT_EQ(VelmothManager::instance.Get(), first);
    // Adding the component was enough to build the level table; the test never calls
    // InitLevelsConfigOnLine itself.
    EXPECT_EQ(context.data.levelDatas.size(), 1u);
    EXPECT_EQ(prefs().GetInt("sound_enabled", -1), 1);
    EXPECT_EQ(prefs().GetInt("music_enabled", -1), 0);
    EXPECT_EQ(prefs().GetInt("notifications_enabled", -1), 1);
    first->lastSelectedLevel = 1;
    auto* secondObject = plat::GameObject::Create("VelmothManager");
    // The second object is going to be destroyed. The Ref then gives null, while the plain pointer
    // must not be used any more.
    plat::Ref<plat::GameObject> second(secondObject);
    secondObject->AddComponent<VelmothManager>();
    // The engine has to run for a moment before the second object is gone. The first manager stays
    // the instance throughout.
    engine.RunFor(0.1);
    EXPECT_FALSE(second.Get());
    EXPECT_EQ(VelmothManager::instance.Get(), first);
    EXPECT_EQ(GameData::CurrentLevelNumber(), 1);
}

TEST_F(GameDataLevels, TheLoaderMakesTheManagerOnlyWhenNoneExists) {
    modules.modules["level"] = LevelModule({Row(1, 1)}, {Layout(1, 3, 3).dump()});
    plat::Engine engine;
    auto* manager = plat::GameObject::Create("GameManager");
    // Being inactive keeps the template's own manager from waking, so it does not become the
    // instance before a loader has made one.
    manager->SetActive(false); // a template
    manager->AddComponent<VelmothManager>();
    auto loaderIn = [&](const char* scene) {
        auto* object = plat::GameObject::Create(scene);
        object->SetActive(false);
        object->AddComponent<Loader>()->gameManager = manager;
        object->SetActive(true); // wakes with its template set, as a scene loads
    };
    // The first loader finds no manager and clones the template. The clone is marked to outlive
    // its scene, so the next loader meets it.
    loaderIn("FirstScene");
    auto* made = VelmothManager::instance.Get();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->gameObject()->name(), "GameManager(Clone)");
    EXPECT_TRUE(made->gameObject()->IsDontDestroyOnLoad());
    EXPECT_EQ(context.data.levelDatas.size(), 1u);
    // A clone is named after its template. With the template renamed, a second clone would be
    // called "Template(Clone)", so the search at the end cannot mistake the first clone for it.
    manager->SetName("Template");
    loaderIn("SecondScene");
    engine.RunFor(0.1);
    EXPECT_EQ(VelmothManager::instance.Get(), made);
    EXPECT_FALSE(plat::GameObject::Find("Template(Clone)"));
}

} // namespace
} // namespace game
