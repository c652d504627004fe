// The withdrawal configuration's operations: tier look-up, integer ranges, queue segments, the multiplier
// hand-out and the task-type draw, with the texts that are not in their format.

#include "CashTestSupport.h"

#include "cash/WithdrawConfigOps.h"
#include "cash/WithdrawSettings.h"
#include "cash/WithdrawTips.h"
#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace game;
using namespace game::cashtest;

namespace {

using WithdrawConfigOps = CashTest;

// The amount is divided by the rate before it is compared with the rows, so 19.99 at rate 2 is
// 9.995 and stays below the 10 row. When the first row is already larger there is no row before
// it, and the search ends on the last one: 3 against {5, 10} gives 10. The order of the rows
// therefore decides the result.
TEST_F(WithdrawConfigOps, TheTierIsTheRowBeforeTheFirstLargerOneElseTheLast) {
    struct Case {
        std::vector<float> rows;
        float rate;
        double amount;
        float expected;
    };
    const Case cases[] = {
        {{0, 10, 20}, 1.0f, 5, 0},      // inside the first row
        {{0, 10, 20}, 1.0f, 10, 10},    // equal to a row selects it
        {{0, 10, 20}, 1.0f, 25, 20},    // above the last
        {{5, 10}, 1.0f, 3, 10},         // below the first row: the last row, not the first
        {{0, 10}, 2.0f, 19.99, 0},      // base 9.995
        {{0, 10}, 2.0f, 20, 10},        // base 10
        {{0, 10}, 0.0f, 12, 10},        // an unusable rate is read as 1
        {{0, 10}, -3.0f, 5, 0},
    };
    for (const auto& c : cases) {
        std::vector<WithdrawNextDayCfg> list;
        for (float a : c.rows) list.push_back(Tier(a));
        const auto found = FindNewWithdrawCfg(list, c.amount, c.rate);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->amount, c.expected) << c.amount << " at rate " << c.rate;
    }
    // An empty list has no last row to fall back on, so the result is empty and a caller must test
    // it before reading the tier.
    EXPECT_FALSE(FindNewWithdrawCfg({}, 5, 1.0f).has_value());
}

// The scripted value is wrapped by the number of integers in the range and added to the lower end.
// For "2,5" there are four, so 3 gives 2 + 3 = 5 and 4 wraps to 2. Reversed ends are put in order
// first, which is why "5,2" with 3 also gives 5.
TEST_F(WithdrawConfigOps, RangesAreDrawnWithBothEndsIncludedAndBadTextsGiveZero) {
    struct Case {
        const char* text;
        std::vector<int> script;
        int expected;
    };
    const Case cases[] = {
        {"3,3", {7}, 3},      // equal ends
        {"2,5", {0}, 2},      // lowest
        {"2,5", {3}, 5},      // highest: the top end is included
        {"2,5", {4}, 2},      // wraps round
        {"5,2", {3}, 5},      // written backwards
        {"7", {0}, 0},        // no comma
        {"a,b", {0}, 0},      // not numbers
        {"", {0}, 0},
    };
    testing_support::LogCapture log;
    for (const auto& c : cases) {
        // A new source for each case keeps one case's draws from shifting the script of the next.
        plat::ScriptedSource random(c.script);
        EXPECT_EQ(RandomRange(c.text, "level", random), c.expected) << c.text;
    }
    EXPECT_TRUE(log.Contains("is not \"min,max\""));
}

TEST_F(WithdrawConfigOps, SegmentListsKeepTheirOrderAndSkipBrokenPieces) {
    testing_support::LogCapture log;
    const auto segments = ParseSecondReduces("60,1,10|bad|120,1|180,2,5");
    // "bad" and "120,1" lack the three numbers of a segment, so each is dropped with its own log
    // line and the pieces after them are still read.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].t, 60);
    EXPECT_EQ(segments[1].t, 180);
    EXPECT_EQ(segments[1].a, 2);
    EXPECT_EQ(segments[1].b, 5);
    EXPECT_EQ(log.Count("queue segment is not"), 2);
    EXPECT_TRUE(ParseSecondReduces("").empty());
}

// A segment's first number is the second at which it ends, counted from the start of the queue,
// and each segment removes its second number of people per third number of seconds. At 90 s that
// is 60 / 10 = 6 plus 30 / 5 = 6, so 12. Past the last end the last segment's pace goes on: at 180
// s, 6 + 120 / 5 = 30. Fractions are cut off, so 59.9 s gives 5.
TEST_F(WithdrawConfigOps, QueueTimeReductionTruncatesPerSegment) {
    const auto segments = ParseSecondReduces("60,1,10|120,1,5");
    struct Case {
        double elapsed;
        long long expected;
    };
    // 100 people: 97 after 30 s, 88 after 90 s, 70 after 180 s.
    const Case cases[] = {{0, 0}, {30, 3}, {59.9, 5}, {60, 6}, {90, 12}, {120, 18}, {180, 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(QueueTimeReduction(segments, c.elapsed, false), c.expected) << c.elapsed;
        EXPECT_EQ(QueueTimeReduction(segments, c.elapsed, true), c.expected) << c.elapsed;
    }
}

// The first two segments have a width of zero and of minus five. They remove nobody but still take
// up their time, so at 170 s the third segment has run only since 120 s: 50 / 10 = 5.
TEST_F(WithdrawConfigOps, ASegmentWithoutWidthRemovesNoOneAndIsNeverDividedBy) {
    testing_support::LogCapture log;
    const auto segments = ParseSecondReduces("60,1,0|120,1,-5|180,1,10");
    EXPECT_EQ(QueueTimeReduction(segments, 170, false), 5); // only the last segment's 50 s count
    EXPECT_EQ(QueueTimeReduction(segments, 1e6, true), QueueTimeReduction(segments, 1e6, true));
    EXPECT_TRUE(log.Contains("removes no one"));
}

TEST_F(WithdrawConfigOps, MultipliersAreHandedOutInTurnAcrossRestarts) {
    config().newExtraRewardMultipleList = {{0, 3, 2.0f}, {1, 4, 1.5f}, {2, 5, 1.2f}};
    std::vector<int> types;
    for (int i = 0; i < 4; ++i) types.push_back(GetExtraRewardMultiple(config())->type);
    Restart();
    types.push_back(GetExtraRewardMultiple(config())->type);
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 0, 1}));
    // The stored position is that of the entry just handed out, not of the next one. The fifth
    // call gave the entry at index 1, so 1 is stored.
    EXPECT_EQ(plat::Prefs::Current().GetInt(WithdrawSettings::kExtraRewardMultipleListIndex, -1), 1);

    // A stored position beyond a shorter list starts again at the first entry.
    plat::Prefs::Current().SetInt(WithdrawSettings::kExtraRewardMultipleListIndex, 40);
    EXPECT_EQ(GetExtraRewardMultiple(config())->type, 0);
}

// The two lists hold different types, so a result of 1 shows that the chain was read and not the
// ordinary list. An emptied chain gives nothing, even though the ordinary list still has an entry.
TEST_F(WithdrawConfigOps, TheShortPeriodModeAlwaysGivesTheFirstChainEntryAndLeavesThePosition) {
    config().multipleWithdrawSwitch = 1;
    config().multipleWithdrawConfig = {{1, 2, 1.5f}, {2, 3, 2.0f}};
    config().newExtraRewardMultipleList = {{0, 3, 2.0f}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetExtraRewardMultiple(config())->type, 1);
    EXPECT_FALSE(plat::Prefs::Current().HasKey(WithdrawSettings::kExtraRewardMultipleListIndex));
    config().multipleWithdrawConfig.clear();
    EXPECT_FALSE(GetExtraRewardMultiple(config()).has_value());
}

// The weights are subtracted from the draw in turn, Ads first and Levels second, and the first
// result below zero decides. A remainder of exactly zero passes on, and a draw that outlasts both
// weights ends as Ads: "5,0" with 4 draws 5, and 5 - 5 - 0 never drops below zero.
TEST_F(WithdrawConfigOps, TheTaskTypeFollowsTheWeights) {
    struct Case {
        const char* weights;
        int draw; // the scripted value; Range(1, sum + 1) answers 1 + draw mod sum
        int expected;
    };
    const Case cases[] = {
        {"1,1", 0, 2},   // draw 1: 1 - 1 = 0 is not below zero, 0 - 1 is: Levels
        {"1,1", 1, 1},   // draw 2: falls through: Ads
        {"0,5", 0, 2},   // draws 1..4 give Levels
        {"0,5", 4, 1},   // draw 5 gives Ads
        {"5,0", 2, 1},   // always Ads
        {"5,0", 4, 1},
        {"0,0", 3, 1},   // no weights: draw 1, Ads
        {"x,3", 0, 2},   // a broken weight counts 0
        {"-4,3", 1, 2},  // so does a negative one
    };
    for (const auto& c : cases) {
        config().taskAdSwitch = c.weights;
        plat::ScriptedSource random({c.draw});
        EXPECT_EQ(RandomCashTodayTaskType(config(), random), c.expected) << c.weights << " draw " << c.draw;
    }
}

// A value without a name prints as its number, and the look-up by name is case-sensitive.
TEST_F(WithdrawConfigOps, EnumerationsHaveTheirNamesAndNumbersOtherwise) {
    EXPECT_EQ(ToString(WithDrawTypes::Paypal), "Paypal");
    EXPECT_EQ(ToString(static_cast<WithDrawTypes>(9)), "9");
    EXPECT_EQ(ToString(CashTodayTaskType::Levels), "Levels");
    EXPECT_EQ(ToString(static_cast<CashTodayTaskType>(3)), "3");
    EXPECT_EQ(ToString(WithdrawStatus::Completedagain), "Completedagain");
    EXPECT_EQ(WithDrawTypesFromName("DANA"), WithDrawTypes::DANA);
    EXPECT_FALSE(WithDrawTypesFromName("dana").has_value());
}

// The keys are written out here because players' saved settings are found by them: a renamed key
// would read as unset. The account key begins with the type's name, so each type keeps its own
// account.
TEST_F(WithdrawConfigOps, SharedSettingsAreStoredUnderTheirKeys) {
    EXPECT_EQ(WithdrawMgr::GetAccount(WithDrawTypes::Pix), "");
    WithdrawMgr::SetAccount("me@example.com", WithDrawTypes::Paypal);
    EXPECT_EQ(plat::Prefs::Current().GetString("PaypalAccount"), "me@example.com");
    EXPECT_EQ(WithdrawMgr::GetCashTodayWithdrawType(), -1);
    WithdrawMgr::SetCashTodayWithdrawType(4);
    EXPECT_EQ(plat::Prefs::Current().GetInt("CashTodayWithdrawType"), 4);
    EXPECT_FALSE(WithdrawMgr::GetShowRedPoint());
    WithdrawMgr::SetShowRedPoint(true);
    EXPECT_EQ(plat::Prefs::Current().GetInt("showRedPoint"), 1);
}

} // namespace

namespace {

TEST_F(WithdrawConfigOps, TickerRowsReadNumbersOrTextsAndRangesDrawBetweenTheirEnds) {
    std::ifstream file(std::string(TAPBLAST_SOURCE_DIR) + "/assets/modules/withdrawTips.json");
    // With exceptions off, a missing or malformed file parses to a discarded value, which the next
    // assertion stops before any key is read.
    const auto shipped = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(shipped.is_object());
    const auto single = ReadWithdrawNumRows(shipped["withdrawNum"]);
    ASSERT_EQ(single.size(), 3u);
    EXPECT_EQ(single[0].usNum, "500");
    EXPECT_EQ(single[0].usWeight, 800);
    const auto ranges = ReadWithdrawNextDayNumRows(shipped["newWithdrawNum"]);
    ASSERT_EQ(ranges.size(), 3u);
    ASSERT_TRUE(ranges[0].usNums.has_value());
    EXPECT_EQ(*ranges[0].usNums, (std::vector<float>{300.0f, 1000.0f}));
    EXPECT_FALSE(ranges[2].usNums.has_value()) << "\"0\" leaves the range unset";

    struct Case {
        int script;
        float expected;
    };
    // The script counts ten-thousandths of the way from the low end to the high end: 5000 gives
    // 300 + 0.5 * 700 = 650.
    const Case cases[] = {{0, 300.0f}, {10000, 1000.0f}, {5000, 650.0f}};
    for (const auto& c : cases) {
        plat::ScriptedSource random({c.script});
        EXPECT_FLOAT_EQ(ranges[0].GetUsNum(random), c.expected) << c.script;
    }
    testing_support::LogCapture log;
    const auto odd = ReadWithdrawNextDayNumRows(
        nlohmann::json::parse(R"([{"usNum": "a,5", "usWeight": 2.5}, 7, {"usNum": "1.5,2.5", "usWeight": -1}])"));
    // The bare 7 is not an object and is skipped, while rows with a fractional or negative weight
    // are kept at weight 0.
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[0].usWeight, 0);
    EXPECT_EQ(odd[1].usWeight, 0);
    plat::ScriptedSource random({0});
    EXPECT_EQ(odd[0].GetUsNum(random), 0.0f) << "one number is no range";
    EXPECT_TRUE(log.Contains("not a number"));
}

} // namespace
