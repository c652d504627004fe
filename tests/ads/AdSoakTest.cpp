// Soak: 10,000 shows by placement across MAX, Bigo Ads and NetMarvel units with random fills, failures, clicks,
// late rewards, skipped rewards and timing, on the virtual clock. Every show answers exactly once with a result
// its format allows, every reward a network reported is paid once, and no unit is left waiting on a load that
// nothing will answer.

#include "AdHarness.h"

#include <map>

using namespace Tarnwick;
using adtest::AdHarness;

namespace {

// Late rewards come at most 0.8 s after the close: always inside the unit's wait for one.
plat::AdNetworkSimSettings Noisy(const plat::AdNetworkSimSettings& s) {
    return adtest::Behaving(
        s, {0.8, {0.0005, 0.03}, {50, 3000}, {20, 500}, {500, 4000}, {10, 800}, 0.25, 0.08, 0.05, 0.1, 3, 120, 100});
}

class AdSoakTest : public AdHarness {};

} // namespace

TEST_F(AdSoakTest, TenThousandShowsAnswerOnceAndPayEveryReportedRewardOnce) {
    auto d = plat::AdSimSettings::Defaults();
    plat::MaxSdk::Shared().network().Configure(Noisy(d.max));
    plat::BigoAdsSdk::Shared().network().Configure(Noisy(d.bigo));
    plat::NetMarvelSdk::Shared().network().Configure(Noisy(d.netmarvel));
    Ad::Init();
    ASSERT_NE(Ad::instance(), nullptr);
    StrategyData data;
    data.fields = std::vector<StrategyField>{
        {std::string("Mediation"),
         std::string(R"({"configs":[{"networkNameStr":"NetMarvel","videoID":"nm-v","insID":"nm-i","floor":0.02},
                                   {"networkNameStr":"bigo","appkey":"bigo-app","videoID":"b-v","insID":"b-i",
                                    "openID":"b-o","floor":0.025}]})")}};
    Ad::instance()->OnMediationFetched(true, std::vector<StrategyData>{data});
    Ad::StartThrottle(std::string(R"({"configs":[{"videoID":"t-v","insID":"t-i","networkNameStr":"AppLovin"}]})"));
    ASSERT_TRUE(RunUntil([] { return Ad::rewardVideoAds().size() == 4 && Ad::interstitialAds().size() == 4; }, 5));

    constexpr int kShows = 10000;
    auto& chance = plat::Random::Shared().Stream("soak");
    std::vector<int> answers(kShows, 0);
    std::vector<bool> rewardedFormat(kShows, false);
    std::map<std::string, int> results;
    int illegal = 0;
    for (int i = 0; i < kShows; ++i) {
        const bool rewarded = chance.Range(0, 10) < 7;
        rewardedFormat[i] = rewarded;
        const auto format = rewarded ? Ad::Format::RewardedVideo : Ad::Format::Interstitial;
        Ad::Show(format, rewarded ? "video_ad_popad" : "ins_ad_passlevel", [&, i, rewarded](Ad::Result r) {
            ++answers[i];
            if (r == Ad::Result::Rewarded && !rewarded) ++illegal;
            if (r == Ad::Result::Closed && rewarded) ++illegal;
            results[r == Ad::Result::Rewarded ? "rewarded" : r == Ad::Result::Closed ? "closed" : "failed"]++;
        });
        ASSERT_TRUE(RunUntil([&] { return answers[i] > 0; }, 60)) << "show " << i << " never answered";
        // The player plays a little before the next ad.
        RunFor(chance.Range(0, 8) * 0.5);
    }
    RunFor(30);

    for (int i = 0; i < kShows; ++i) ASSERT_EQ(answers[i], 1) << "show " << i;
    EXPECT_EQ(illegal, 0);
    // Shows of each outcome happened: the soak exercised the paths it claims.
    EXPECT_GT(results["rewarded"], 1000);
    EXPECT_GT(results["closed"], 500);
    EXPECT_GT(results["failed"], 100);

    // Every reward event that a unit accepted was paid exactly once (its payment report), and no reward came
    // too late to be paid.
    EXPECT_EQ(static_cast<int>(report->Of("BI", "reward_finish").size()), AdUnit::Times());

    // No unit waits on a load that nothing will answer.
    auto notStuck = [](const std::shared_ptr<iAd>& unit) {
        auto* u = dynamic_cast<AdUnit*>(unit.get());
        if (u == nullptr) return true;
        const int pending = plat::MaxSdk::Shared().network().pendingAnswers() +
                            plat::BigoAdsSdk::Shared().network().pendingAnswers() +
                            plat::NetMarvelSdk::Shared().network().pendingAnswers();
        return !u->loading() || pending > 0;
    };
    for (const auto& unit : Ad::rewardVideoAds()) EXPECT_TRUE(notStuck(unit)) << unit->GetAdInfo()->unitID;
    for (const auto& unit : Ad::interstitialAds()) EXPECT_TRUE(notStuck(unit)) << unit->GetAdInfo()->unitID;
    RunFor(300);
    for (const auto& unit : Ad::rewardVideoAds())
        EXPECT_FALSE(dynamic_cast<AdUnit*>(unit.get())->loading()) << unit->GetAdInfo()->unitID;
}
