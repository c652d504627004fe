/*
 * Exercises ValueMgr directly, below the service: choosing a type by weight, an id within the
 * type, and an amount from the segment table, then booking or holding back the result. The
 * committed amount, balance plus held-back rewards, drives both the segment and the weight row.
 * Balances are kept in base units, and the exchange rate is applied on the way in and out. Credits
 * are written to disk at once, so tests that loop over cases delete the balance file when a case
 * must start from zero.
 */
#include "RewardsTestSupport.h"

#include "rewards/PersistentStorage.h"
#include "rewards/ValueMgr.h"

using namespace rewards_test;
using Oriel::RewardInfo;
using Oriel::ValueMgr;
using Oriel::ValueRequestBean;

namespace {

class ValueMgrTest : public RewardsTest {
protected:
    // The parsed configuration lives in a fixture member and so outlives this call. The next Make
    // overwrites it, and no test goes back to an earlier manager after that.
    std::unique_ptr<ValueMgr> Make(const OJ& valueConfig, const std::string& country = "US") {
        config = Parse(ServerConfigJson(valueConfig));
        return std::make_unique<ValueMgr>(config.valueConfig, country);
    }
    // Draws one reward of `type` as a request would (withheld, so the balance stays where the test put it).
    static RewardInfo Draw(ValueMgr& mgr, int type) {
        ValueRequestBean request;
        request.rewardTypes = std::vector<int>{type};
        request.rewardId = -1;
        request.isWithholding = true;
        auto response = mgr.Fetch(request);
        EXPECT_EQ(response.rewardInfos.size(), 1u);
        mgr.RemoveWithholding(response.rewardInfos);
        return response.rewardInfos.empty() ? RewardInfo{} : *response.rewardInfos[0];
    }
    Oriel::ServerConfig config;
};

} // namespace

// Segments 0.5 for 10, 0.2 for 20, then 0.05: the committed amount (balance plus held back) picks the row.
TEST_F(ValueMgrTest, TheCommittedAmountSelectsTheSegment) {
    struct Case {
        double balance;
        double withheld;
        double expected;
    };
    // The totals add up, so the rows end at 10 and at 30, and an end belongs to the next row: 9.99
    // still pays 0.5, while 10 pays 0.2.
    const Case cases[] = {
        {0, 0, 0.5},       {9.99, 0, 0.5}, {10, 0, 0.2},    {29.99, 0, 0.2},
        {30, 0, 0.05},     {500, 0, 0.05}, {9.5, 0.5, 0.2}, // held-back amounts count as committed
        {29.7, 0.3, 0.05},                                  // 29.7 + 0.3 is exactly 30
    };
    for (const auto& c : cases) {
        // AddToBalance stores what it books, so without this a new manager would start from the
        // balance of the previous case.
        std::filesystem::remove(
            Oriel::PersistentStorage::FilePath(Oriel::PersistentStorage::KeyOf<Oriel::BalanceList>()));
        auto mgr = Make(BaseValueConfig());
        if (c.balance != 0) mgr->AddToBalance(8, 0, c.balance);
        if (c.withheld != 0) mgr->AddWithheld(*Oriel::MakeReward(8, c.withheld, 0));
        RewardInfo reward;
        mgr->ComputeAmount(8, 0, reward);
        EXPECT_EQ(reward.amount, c.expected) << "balance " << c.balance << " withheld " << c.withheld;
    }
}

TEST_F(ValueMgrTest, AClosedTableMovesTheDrawToTheNextType) {
    OJ vc = BaseValueConfig();
    vc["segmentConfigs"].erase(2); // no open-ended cash row
    auto mgr = Make(vc);
    // The two remaining cash rows cover 10 + 20 = 30, so this credit uses them up completely.
    mgr->AddToBalance(8, 0, 30);
    RewardInfo reward;
    mgr->GenerateReward(8, -1, reward);
    // The record names the type that was really paid, which need not be the one asked for.
    EXPECT_EQ(reward.type, 0);
    EXPECT_EQ(reward.amount, 100);

    // With no type paying anything the draw gives up after every type has had its turn.
    OJ none = BaseValueConfig();
    none["segmentConfigs"] = OJ::array({OJ{{"type", 8}, {"average", 0.5}, {"total", 1}}});
    auto empty = Make(none);
    empty->AddToBalance(8, 0, 5);
    empty->GenerateReward(8, -1, reward);
    // The record still held 100 coins from the draw above, so a 0 shows that a failed draw clears
    // the old amount.
    EXPECT_EQ(reward.amount, 0);
}

TEST_F(ValueMgrTest, SpreadsDrawAroundTheAverageThenFloorAndRound) {
    struct Case {
        int scripted; // the real draw answers 0.2 + (v mod 10001) / 10000 x 0.2
        float min;
        double expected;
    };
    // For 1234 the draw is 0.2 + 0.1234 x 0.2 = 0.22468, which rounds to 0.22. For 6250 it is 0.2
    // + 0.125 = 0.325. The minimum only lifts: 0.2 becomes 0.25 when that is the floor.
    const Case cases[] = {
        {0, 0.01f, 0.2},     {10000, 0.01f, 0.4}, {5000, 0.01f, 0.3},
        {1234, 0.01f, 0.22}, {0, 0.25f, 0.25},    {6250, 0.01f, 0.32}, // 0.325 is a tie: to even
    };
    for (const auto& c : cases) {
        OJ vc = BaseValueConfig();
        vc["typeConfigs"][0]["min"] = c.min;
        // One open-ended row replaces the table, so the balance has no influence and no file needs
        // deleting between cases.
        vc["segmentConfigs"] = OJ::array({OJ{{"type", 8}, {"average", 0.3}, {"difference", 0.1}, {"total", -1}}});
        auto mgr = Make(vc);
        Script({c.scripted});
        RewardInfo reward;
        mgr->ComputeAmount(8, 0, reward);
        EXPECT_EQ(reward.amount, c.expected) << c.scripted << " min " << c.min;
    }
}

TEST_F(ValueMgrTest, DiscountsApplyInDecimalAndRoundToTheTypesDigits) {
    struct Case {
        float discount;
        double expected;
    };
    // Ties go to the even digit: 0.05 x 2.5 = 0.125 gives 0.12, 0.05 x 1.5 = 0.075 gives 0.08, and
    // 0.05 x 0.1 = 0.005 gives 0, so a small discount can leave nothing to pay.
    const Case cases[] = {{3.0f, 0.15}, {2.5f, 0.12}, {1.0f, 0.05}, {1.5f, 0.08}, {0.1f, 0.0}};
    for (const auto& c : cases) {
        auto mgr = Make(BaseValueConfig());
        // The balance file is kept between cases on purpose. The first pass ends at 30.15, so the
        // second one is brought back to 30 by a negative credit; the difference is taken from
        // whatever is committed already.
        mgr->AddToBalance(8, 0, 30 - mgr->GetCommittedAmount(8, 0)); // into the 0.05 segment
        const double before = mgr->GetCommittedAmount(8, 0);
        ValueRequestBean request;
        request.rewardTypes = std::vector<int>{8};
        request.discount = c.discount;
        const auto response = mgr->Fetch(request);
        ASSERT_EQ(response.rewardInfos.size(), 1u);
        EXPECT_EQ(response.rewardInfos[0]->amount, c.expected) << c.discount;
        // The expected sum is built in decimal too, since adding the two doubles could differ in
        // the last bit from what the manager stores.
        EXPECT_EQ(mgr->GetCommittedAmount(8, 0),
                  (Oriel::Decimal::FromDouble(before) + Oriel::Decimal::FromDouble(c.expected)).ToDouble());
    }
}

TEST_F(ValueMgrTest, BalancesAddExactlyAndAreStoredAfterEveryCredit) {
    auto mgr = Make(BaseValueConfig());
    mgr->AddToBalance(8, 0, 0.1);
    mgr->AddToBalance(8, 0, 0.2);
    // Plain doubles would give 0.30000000000000004 here, so an exact comparison is what proves the
    // decimal sum.
    EXPECT_EQ(mgr->GetBalanceInfo(8, 0, false).amount, 0.3);
    mgr->AddToBalance(8, 0, -5.0);
    EXPECT_EQ(mgr->GetBalanceInfo(8, 0, false).amount, -4.7); // no floor

    // Read straight from disk with no save call before it: each credit writes the whole list by
    // itself.
    const auto stored = Oriel::PersistentStorage::Load<Oriel::BalanceList>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].amount, -4.7);

    mgr->AddToBalance(8, 0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(mgr->GetBalanceInfo(8, 0, false).amount, -4.7); // a NaN credit is refused, not booked
    EXPECT_TRUE(log.Contains("refused"));
}

TEST_F(ValueMgrTest, BookingConvertsDisplayUnitsAtTheExchangeRate) {
    struct Case {
        double rate;
        double booked;
        double base;
    };
    // The last case keeps all six decimals although cash shows two: booking a given amount does
    // not round it to the digits of the type, as a draw does.
    const Case cases[] = {{1, 1.5, 1.5}, {15000, 1.5, 0.0001}, {15000, 15000, 1}, {1, 0.123456, 0.123456}};
    for (const auto& c : cases) {
        std::filesystem::remove(
            Oriel::PersistentStorage::FilePath(Oriel::PersistentStorage::KeyOf<Oriel::BalanceList>()));
        auto mgr = Make(BaseValueConfig(c.rate));
        ValueRequestBean request;
        auto reward = Oriel::MakeReward(8, c.booked, 0);
        // With rewards supplied in the request, Fetch books them instead of drawing new ones.
        request.rewardInfos = Oriel::RewardList{reward};
        const auto response = mgr->Fetch(request);
        EXPECT_EQ(mgr->GetBalanceInfo(8, 0, false).amount, c.base) << c.rate;
        ASSERT_EQ(response.rewardInfos.size(), 1u);
        // This compares pointers. The caller's record is handed back, so its amount after the call
        // must again read in display units even though the balance was booked in base units.
        EXPECT_EQ(response.rewardInfos[0], reward); // the same record, back in display units
        EXPECT_DOUBLE_EQ(reward->amount, c.booked) << c.rate;
        EXPECT_EQ(reward->currencySymbol, "$");
        ASSERT_EQ(response.balanceInfos.size(), 1u);
        EXPECT_DOUBLE_EQ(response.balanceInfos[0].amount, c.booked) << c.rate;
        EXPECT_DOUBLE_EQ(mgr->GetBalanceInfo(8, 0, true).amount, c.booked);
    }
}

TEST_F(ValueMgrTest, DrawnMoneyIsShownAtTheExchangeRateAndCoinsAreNot) {
    auto mgr = Make(BaseValueConfig(15000));
    ValueRequestBean request;
    request.rewardTypes = std::vector<int>{8, 0};
    // One reward comes back for each requested type, in the order of the request.
    const auto response = mgr->Fetch(request);
    ASSERT_EQ(response.rewardInfos.size(), 2u);
    // The 0.5 drawn in base units is shown as 7500, while the balance checked below grows by 0.5
    // only.
    EXPECT_DOUBLE_EQ(response.rewardInfos[0]->amount, 0.5 * 15000);
    EXPECT_EQ(response.rewardInfos[0]->currencySymbol, "$");
    EXPECT_EQ(response.rewardInfos[1]->amount, 100);
    EXPECT_EQ(response.rewardInfos[1]->currencySymbol, "");
    EXPECT_EQ(mgr->GetBalanceInfo(8, 0, false).amount, 0.5); // held in base units
}

// The first row whose limit is negative or above the committed cash amount chooses the type.
TEST_F(ValueMgrTest, WeightRowsFollowTheCommittedCashAmount) {
    struct Case {
        OJ rows;
        double cash;
        int expectedType;
    };
    // Weights follow the order of the type list, cash then coins, so [1,0] means type 8 and [0,1]
    // type 0. A limit is exclusive: 5 is no longer below 5 and moves on to the second row, while
    // 4.99 stays in the first.
    const Case cases[] = {
        {OJ::parse(R"([{"limit":-1,"weights":[0,1]},{"limit":5,"weights":[1,0]}])"), 0, 0},
        {OJ::parse(R"([{"limit":5,"weights":[1,0]},{"limit":20,"weights":[0,1]}])"), 5, 0},
        {OJ::parse(R"([{"limit":5,"weights":[1,0]},{"limit":20,"weights":[0,1]}])"), 4.99, 8},
        {OJ::parse(R"([{"limit":5,"weights":[1,0]},{"limit":20,"weights":[0,1]}])"), 25, 0}, // none: the last row
    };
    for (const auto& c : cases) {
        std::filesystem::remove(
            Oriel::PersistentStorage::FilePath(Oriel::PersistentStorage::KeyOf<Oriel::BalanceList>()));
        OJ vc = BaseValueConfig();
        vc["weightConfigs"] = c.rows;
        auto mgr = Make(vc);
        if (c.cash != 0) mgr->AddToBalance(8, 0, c.cash);
        EXPECT_EQ(mgr->PickRewardType(), c.expectedType) << c.rows.dump() << " at " << c.cash;
    }
}

// The scripted number v becomes the roll 1 + v mod 4 when the weights sum to 4: roll 1 falls to
// the first type, rolls 2 to 4 to the second. With a zero sum v picks the position directly.
TEST_F(ValueMgrTest, WeightedTypeDrawUsesTheTypeOrder) {
    auto mgr = Make(BaseValueConfig());
    struct Case {
        std::vector<int> weights;
        int scripted;
        int expected;
    };
    const Case cases[] = {
        {{1, 3}, 0, 8},             // roll 1 of 1..4
        {{1, 3}, 1, 0},             // roll 2
        {{1, 3}, 3, 0},             // roll 4
        {{0, 0}, 1, 0},             // all zero: uniform index
        {{0, 0}, 0, 8}, {{}, 5, 8}, // empty: index 0
    };
    for (const auto& c : cases) {
        Script({c.scripted});
        EXPECT_EQ(mgr->PickWeighted(c.weights), c.expected) << c.scripted;
    }
}

// Ids whose segments are used up drop out of the draw and lower the cap of the weighted roll.
TEST_F(ValueMgrTest, IdDrawSkipsUsedUpIds) {
    // Splits coins into three ids and closes their table at 10, so that crediting 10 to one id
    // uses up that id alone.
    auto makeThreeIds = [&](const char* weights) {
        OJ vc = BaseValueConfig();
        vc["typeConfigs"][1]["count"] = 3;
        vc["typeConfigs"][1]["idWeight"] = weights;
        vc["segmentConfigs"][3] = OJ{{"type", 0}, {"average", 100}, {"total", 10}};
        return Make(vc);
    };
    struct Case {
        const char* weights;
        bool id2UsedUp;
        std::vector<int> script;
        int expected;
    };
    // Without id 2 the rolls 0 to 30 go to id 0 and 31 to 59 to id 1. With all ids open the cap is
    // not the sum of the weights: in "20,20,20" a 61 stays above 60 instead of wrapping to 1, and
    // only then is the second scripted number used.
    const Case cases[] = {
        {"30,30,40", true, {0}, 0},                                  // cap 60: roll 0
        {"30,30,40", true, {30}, 0},                                 // roll 30
        {"30,30,40", true, {31}, 1},                                 // roll 31
        {"30,30,40", true, {59}, 1},                                 // roll 59, no uniform fallback
        {"30,30,40", true, {60}, 0},                                 // 60 mod 60 = 0
        {"20,20,20", false, {61, 2}, 2},                             // roll 61 is above 60: uniform among the three
        {"20,20,20", false, {99, 1}, 1}, {"0,20,20", false, {0}, 1}, // a roll of 0 goes to the first id that has weight
    };
    for (const auto& c : cases) {
        std::filesystem::remove(
            Oriel::PersistentStorage::FilePath(Oriel::PersistentStorage::KeyOf<Oriel::BalanceList>()));
        auto mgr = makeThreeIds(c.weights);
        if (c.id2UsedUp) mgr->AddToBalance(0, 2, 10);
        Script(c.script);
        EXPECT_EQ(mgr->PickId(0), c.expected) << c.weights << " roll " << c.script[0];
    }
    std::filesystem::remove(Oriel::PersistentStorage::FilePath(Oriel::PersistentStorage::KeyOf<Oriel::BalanceList>()));
    auto spent = makeThreeIds("1,1,1");
    for (int id = 0; id < 3; ++id) spent->AddToBalance(0, id, 10);
    // A result of -1 means that no id can pay. The amount calculation then leaves id 0 and amount
    // 0 in the record, so the -1 does not reach a caller as an id.
    EXPECT_EQ(spent->PickId(0), -1);
    RewardInfo reward;
    spent->ComputeAmount(0, -1, reward);
    EXPECT_EQ(reward.amount, 0);
    EXPECT_EQ(reward.id, 0);
}

TEST_F(ValueMgrTest, UnlistedTypesPayNothingAndReadingABalanceCreatesIt) {
    OJ vc = BaseValueConfig();
    // Type 5 gets a segment row but no entry in the type list, so a payable table alone is not
    // enough.
    vc["segmentConfigs"].push_back(OJ{{"type", 5}, {"average", 7}, {"total", -1}});
    auto mgr = Make(vc);
    RewardInfo reward;
    mgr->ComputeAmount(5, -1, reward); // default settings: count 0, so no id to draw
    EXPECT_EQ(reward.amount, 0);
    EXPECT_FALSE(mgr->GetTypeConfig(5).isExchange);

    EXPECT_TRUE(mgr->GetBalanceInfos().empty());
    // Reading an unknown pair adds a zero entry for it, which then appears in the full list. The
    // calculation for type 5 above added none.
    EXPECT_EQ(mgr->GetBalanceInfo(2, 1, true).amount, 0);
    const auto all = mgr->GetBalanceInfos();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].type, 2);
    EXPECT_EQ(all[0].id, 1);
}

// Held-back amounts are keyed by the (type, id) pair: (1, 23) and (12, 3) are different rewards.
TEST_F(ValueMgrTest, WithheldAmountsAreKeptPerPairAndNeverGoNegative) {
    // If the digits of type and id were simply joined, (1, 23) and (12, 3) would share the key
    // 123, and (8, 0) would collide with a bare 80.
    auto mgr = Make(BaseValueConfig(15000));
    mgr->AddWithheld(*Oriel::MakeReward(1, 5, 23));
    EXPECT_EQ(mgr->GetWithheld(1, 23), 5);
    EXPECT_EQ(mgr->GetWithheld(12, 3), 0);
    mgr->AddWithheld(*Oriel::MakeReward(8, 0.05, 0)); // base units
    EXPECT_EQ(mgr->GetWithheld(80, 0), 0);

    const auto shown = Oriel::MakeReward(8, 0.05 * 15000, 0); // a release hands in display units
    // Holding takes base units but releasing takes display units: the 750 handed in is divided by
    // 15000 and cancels the 0.05 exactly.
    mgr->ReleaseWithheld(*shown);
    EXPECT_EQ(mgr->GetWithheld(8, 0), 0);
    mgr->ReleaseWithheld(*shown); // released twice
    // The second release stops at 0. A negative hold would lower the committed amount and push
    // later draws back into a richer segment.
    EXPECT_EQ(mgr->GetWithheld(8, 0), 0);
    mgr->ReleaseWithheld(*Oriel::MakeReward(4, 1, 0)); // never held: nothing happens
    EXPECT_EQ(mgr->GetWithheld(4, 0), 0);
}

TEST_F(ValueMgrTest, TheExchangeRowFollowsTheCountryThenTheDeviceLanguage) {
    OJ vc = BaseValueConfig();
    vc["countryExchanges"] = OJ::parse(R"([{"code":"US","exchangeRate":1,"symbol":"$"},
        {"code":"ID,IDN,id","exchangeRate":15000,"symbol":"Rp"},{"code":"BR","exchangeRate":5,"symbol":"R$"}])");
    struct Case {
        const char* country;
        const char* lang;
        const char* expectedSymbol;
    };
    const Case cases[] = {
        {"BR", "C.UTF-8", "R$"},     {"IDN", "C.UTF-8", "Rp"},
        {"br", "C.UTF-8", "$"},    // letter case matters; English matches no row
        {"", "id_ID.UTF-8", "Rp"}, // the device language "id" is in the second row
        {"XX", "id_ID.UTF-8", "Rp"}, {"", "C.UTF-8", "$"},
    };
    for (const auto& c : cases) {
        // Set before the manager is built, because the row may depend on the device language as
        // soon as it is chosen.
        testing_support::ScopedEnv lang("LANG", c.lang);
        auto mgr = Make(vc, c.country);
        EXPECT_EQ(mgr->countryExchange().symbol, c.expectedSymbol) << c.country << " " << c.lang;
        // The country given here no longer matters: once a row has been chosen, the manager keeps
        // it.
        EXPECT_EQ(mgr->GetExchangeRate("BR").symbol, c.expectedSymbol); // chosen once
    }
}

TEST_F(ValueMgrTest, ARequestsOwnTablesApplyForThatRequestOnly) {
    auto mgr = Make(BaseValueConfig());
    Oriel::SegmentLookUp own;
    // The row reads average, total, difference, type: 0.07 without end and without spread. Only
    // type 8 is in this table.
    own[8] = {Oriel::SegmentConfig{0.07, -1, 0, 8}};
    std::vector<Oriel::TypeWeightConfig> ownWeights = {Oriel::TypeWeightConfig{-1, {0, 1}}};

    ValueRequestBean request;
    // The request holds plain pointers, so both tables have to stay alive until Fetch returns.
    request.segmentLookUp = &own;
    request.weightConfigs = &ownWeights;
    request.rewardTypes = std::vector<int>{8};
    EXPECT_EQ(mgr->Fetch(request).rewardInfos[0]->amount, 0.07);

    ValueRequestBean weighted; // no types: the request's own weight rows pick coins
    weighted.segmentLookUp = &own;
    weighted.weightConfigs = &ownWeights;
    const auto coins = mgr->Fetch(weighted);
    EXPECT_EQ(coins.rewardInfos[0]->type, 0);
    EXPECT_EQ(coins.rewardInfos[0]->amount, 100); // coins fall back to the global segments

    ValueRequestBean plain;
    EXPECT_EQ(mgr->Fetch(plain).rewardInfos[0]->type, 8); // the global rows again
}
