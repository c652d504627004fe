// Revenue and funnel reports: the impression record, the daily lifetime-value ladder, the accumulated-revenue
// event, the show counters and their AppsFlyer events, and the funnel of one complete show.

#include "AdHarness.h"

#include "ads/BigoRewardVideoAd.h"
#include "ads/MaxRewardVideoAd.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/TWBase.h"

#include <nlohmann/json.hpp>

using namespace Tarnwick;
using adtest::AdHarness;

namespace {

class AdRevenueTest : public AdHarness {
protected:
    double FirebaseValue(const RecordingAdReport::Row& r) const { return std::get<double>(r.params.at(0).second); }
};

} // namespace

// A blank record writes all eleven fields in order, the unset ones as null; MAX's waterfall stays an object.
TEST_F(AdRevenueTest, TheImpressionRecordWritesEveryFieldInOrder) {
    AdInfoExtra blank;
    blank.requestCode = "rc";
    blank.Revenue = 0.5;
    const auto j = nlohmann::ordered_json::parse(blank.ToJson());
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"requestCode", "AdUnitIdentifier", "AdFormat", "NetworkName",
                                              "NetworkPlacement", "Placement", "CreativeIdentifier", "Revenue",
                                              "RevenuePrecision", "WaterfallInfo", "DspName"}));
    EXPECT_TRUE(j["NetworkName"].is_null());
    EXPECT_TRUE(j["WaterfallInfo"].is_null());
    EXPECT_DOUBLE_EQ(j["Revenue"].get<double>(), 0.5);

    plat::MaxAdInfo max;
    max.AdUnitIdentifier = "u";
    max.NetworkName = "Mintegral";
    max.WaterfallInfo = R"({"Name":"w"})";
    const auto m = nlohmann::json::parse(AdInfoExtra::FromMax(max).ToJson());
    EXPECT_EQ(m["WaterfallInfo"]["Name"], "w");
    EXPECT_TRUE(m["Placement"].is_null());
    EXPECT_TRUE(m["requestCode"].is_null());
}

// The ladder, walked in list order: each step is reported at most once a day, with its position's name; from a
// list of the highest step down an impression that crosses several reports only the highest.
TEST_F(AdRevenueTest, TheLadderIsWalkedInListOrderAndReportsAStepAtMostOncePerDay) {
    struct Case {
        std::vector<double> thresholds;
        std::vector<double> impressions;
        std::vector<std::pair<std::string, double>> expected;
    };
    const Case cases[] = {
        {{0.5, 0.3, 0.1},
         {0.05, 0.3},
         {{"AdLTV_OneDay_Top20Percent", 0.3}}}, // the 0.1 step is passed over for the day
        {{0.3, 0.1}, {0.5}, {{"AdLTV_OneDay_Top10Percent", 0.3}}},
        {{0.3, 0.1}, {0.15, 0.25}, {{"AdLTV_OneDay_Top20Percent", 0.1}, {"AdLTV_OneDay_Top10Percent", 0.3}}},
        {{0.1, 0.3}, {0.35}, {{"AdLTV_OneDay_Top10Percent", 0.1}, {"AdLTV_OneDay_Top20Percent", 0.3}}},
        {{0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, {0.45, 0.2},
         {{"AdLTV_OneDay_Top10Percent", 0.1}, {"AdLTV_OneDay_Top20Percent", 0.2},
          {"AdLTV_OneDay_Top30Percent", 0.3}, {"AdLTV_OneDay_Top40Percent", 0.4},
          {"AdLTV_OneDay_Top50Percent", 0.5}, {"AdLTV_OneDay_Top50Percent", 0.6}}},
        {{0.1}, {0.1, 0.5}, {{"AdLTV_OneDay_Top10Percent", 0.1}}},
        {{}, {1.0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.thresholds));
        Ad::Reset();
        plat::Prefs::Reset();
        report->rows.clear();
        Ad::UseLTVThresholds(c.thresholds);
        for (double r : c.impressions) Ad::CheckTaiChiTcpaAdRevenueEvent(r);
        std::vector<std::pair<std::string, double>> got;
        for (const auto& r : report->Of("Firebase")) got.emplace_back(r.name, FirebaseValue(r));
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(report->Of("AF").size(), c.expected.size());
        if (c.thresholds.empty()) {
            EXPECT_DOUBLE_EQ(Ad::CurrentAdsLTV(), 0); // no ladder: the day is not added to
        }
    }
}

// The accumulated revenue event: below 0.01 it accumulates; from 0.01 up to 1.0 it is sent, and above 1.0 it is
// dropped unsent; either way the cache empties.
TEST_F(AdRevenueTest, AccumulatedRevenueIsSentFromACentUpToOneAndDroppedAbove) {
    struct Case {
        std::vector<double> impressions;
        std::vector<double> sent;
        double left;
    };
    const Case cases[] = {
        {{0.004, 0.004}, {}, 0.008},
        {{0.004, 0.004, 0.004}, {0.012}, 0},
        {{1.0}, {1.0}, 0},
        {{0.6, 0.6}, {0.6, 0.6}, 0},
        {{2.5}, {}, 0},
        {{0.005, 1.0}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.impressions));
        plat::Prefs::Reset();
        report->rows.clear();
        for (double r : c.impressions) Ad::CheckTaichiTroasFirebaseAdRevenueEvent(r);
        const auto events = report->Of("Firebase", "Total_Ads_Revenue_001");
        ASSERT_EQ(events.size(), c.sent.size());
        for (size_t i = 0; i < events.size(); ++i) EXPECT_NEAR(FirebaseValue(events[i]), c.sent[i], 1e-9);
        EXPECT_EQ(report->Of("BIQueued", "Total_Ads_Revenue_001").size(), c.sent.size());
        EXPECT_NEAR(Ad::tRoasCache(), c.left, 1e-9);
    }
    // Firebase not started: nothing is sent or added.
    plat::Prefs::Reset();
    report->rows.clear();
    report->firebase = false;
    Ad::CheckTaichiTroasFirebaseAdRevenueEvent(0.5);
    EXPECT_TRUE(report->rows.empty());
    EXPECT_DOUBLE_EQ(Ad::tRoasCache(), 0);
}

// The lifetime show count sends ad_show_N for the first five and every fifth; the daily count is keyed by day.
TEST_F(AdRevenueTest, ShowCountsSendTheirAppsFlyerSteps) {
    for (int n = 1; n <= 11; ++n) Ad::SetShowCount(n);
    std::vector<std::string> names;
    for (const auto& r : report->Of("AF")) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_show_1", "ad_show_2", "ad_show_3", "ad_show_4", "ad_show_5",
                                               "ad_show_10"}));
    EXPECT_EQ(Ad::ShowCount(), 11);
    Ad::SetDailyShowCount(3);
    EXPECT_EQ(plat::Prefs::Current().GetInt("DAILY_AD_COUNT0"), 3);
    // A stored decimal that does not read counts as 0.
    plat::Prefs::Current().SetString("CURRENT_ADS_LTV0", "x1");
    EXPECT_DOUBLE_EQ(Ad::CurrentAdsLTV(), 0);
}

// Only the one acquisition channel sends the AppsFlyer revenue event, in invariant number format.
TEST_F(AdRevenueTest, TheRevenueGoesToAppsFlyerForOneChannelOnly) {
    ConversionData data;
    data.channel = "organic";
    PhoneInfoWrapper::conversionData(data);
    Ad::TrackKwaiValueToAF(0.25);
    EXPECT_TRUE(report->Of("AF", "Ad_Impression_Revenue").empty());
    data.channel = "kwaiforbusiness_int";
    PhoneInfoWrapper::conversionData(data);
    Ad::TrackKwaiValueToAF(0.25);
    const auto rows = report->Of("AF", "Ad_Impression_Revenue");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].info, (AdEventInfo{{"af_currency", "USD"}, {"af_revenue", "0.25"}}));
    PhoneInfoWrapper::Reset();
}

// One Bigo Ads rewarded show, reward before close: the funnel in order, the impression revenue with the ad's
// price, the counters, and the payment after the close.
TEST_F(AdRevenueTest, ACompleteBigoShowReportsItsFunnelAndRevenue) {
    auto unit = std::make_shared<BigoRewardVideoAd>();
    unit->Init(Config("funnel-video", ""));
    ASSERT_TRUE(RunUntil([&] { return unit->IsAvailable(); }, 5));
    const std::string loadCode = unit->GetRequestCode();
    report->rows.clear();
    std::vector<double> revenues;
    Events::onRevenuePaid.Subscribe(this, "revenue", [&](double r) { revenues.push_back(r); });
    bool paid = false;
    unit->Show("video_ad_popad", [&](const std::string&) { paid = true; }, nullptr, nullptr);
    ASSERT_TRUE(RunUntil([&] { return paid; }, 5));
    std::vector<std::string> bi;
    for (const auto& r : report->rows)
        if (r.form == "BI" || r.form == "BIJson" || r.form == "AF") bi.push_back(r.form + " " + r.name);
    const std::vector<std::string> expected = {
        "BI show_cp2sdk_success", "BI showfinish_mediation2sdk", "AF showfinish_mediation2sdk",
        "BIJson max_impression_revenue", "AF reward_finish", "BI reward_finish", "BI request_sdk2mediation"};
    // The show counters' ad_show_1 comes with the impression.
    bi.erase(std::remove(bi.begin(), bi.end(), "AF ad_show_1"), bi.end());
    ASSERT_GE(bi.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(bi.begin(), bi.begin() + expected.size()), expected);
    const auto impression = report->Of("BI", "showfinish_mediation2sdk").at(0);
    EXPECT_EQ(impression.info, (AdEventInfo{{"ad_type", "rewarded"},
                                            {"requestCode", loadCode},
                                            {"ads_source", "bigo_native"},
                                            {"ad_id", "video_ad_popad"}}));
    const auto record = nlohmann::json::parse(report->Of("BIJson", "max_impression_revenue").at(0).json);
    EXPECT_EQ(record["AdFormat"], "REWARDED");
    EXPECT_EQ(record["NetworkName"], "bigo_native");
    EXPECT_NEAR(record["Revenue"].get<double>(), 0.01, 1e-6);
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(Ad::ShowCount(), 1);
    EXPECT_EQ(Ad::DailyShowCount(), 1);
    EXPECT_EQ(AdUnit::Times(), 1);
    Events::onRevenuePaid.Unsubscribe(this, "revenue");
}

// MAX revenue notices arrive on MAX's own thread and are reported on the main thread with the request code of
// the current unit of their format.
TEST_F(AdRevenueTest, MaxRevenueNoticesAreHandedOverAndCarryTheCurrentRequestCode) {
    Ad::Init();
    ASSERT_TRUE(RunUntil([] { return Ad::RewardVideo() != nullptr && Ad::RewardVideo()->IsAvailable(); }, 5));
    const std::string code = Ad::RewardVideo()->GetRequestCode();
    bool paid = false;
    Ad::ShowVideo("video_ad_popad", [&] { paid = true; }, nullptr);
    ASSERT_TRUE(RunUntil([&] { return paid; }, 5));
    const auto rows = report->Of("BIJson", "max_impression_revenue");
    ASSERT_EQ(rows.size(), 1u);
    const auto record = nlohmann::json::parse(rows[0].json);
    EXPECT_EQ(record["requestCode"], code);
    EXPECT_EQ(record["AdUnitIdentifier"], "max-video");
    EXPECT_EQ(record["AdFormat"], "REWARDED");
}
