// The orchestrator: choice by value with ties, the rewarded-to-interstitial fallback, the start-up from the SDK
// settings, the "Mediation" strategy and the "ADThrottle" text, the current units and the pause notice.

#include "AdHarness.h"

#include "ads/AdStart.h"
#include "platform/engine/GameObject.h"
#include "sdk/device/ports/AdStartPort.h"

using namespace Tarnwick;
using adtest::AdHarness;

namespace {

// A unit whose value and show outcome a test sets.
class FakeRewarded final : public iRewardVideoAd {
public:
    FakeRewarded(std::string id, double value) : value(value) { info.unitID = std::move(id); }
    void Init(const ThrottleConfig&) override {}
    bool IsAvailable() override { return value > 0; }
    bool IsBackFromAndroidActivity() override { return std::exchange(back, false); }
    std::string GetRequestCode() override { return "rc-" + info.unitID; }
    std::string GetNetworkName() override { return network; }
    double CheckRevenue(const std::string&) override {
        ++asked;
        return value;
    }
    const TWAdInfo* GetAdInfo() override { return &info; }
    void OnAppPause(bool isPause) override { pauses.push_back(isPause); }
    void Show(const std::string& sceneType, ADDelegate::DidReward didReward, ADDelegate::DidFail didFail,
              ADDelegate::DidHide didHide) override {
        shows.push_back(sceneType);
        if (outcome == "reward" || outcome == "rewardThenFail") {
            if (didReward) didReward(sceneType);
        }
        if (outcome == "fail" || outcome == "rewardThenFail") {
            if (didFail) didFail(sceneType);
        }
        if (outcome == "closeNoReward") {
            if (didHide) didHide(sceneType);
            if (didFail) didFail(sceneType);
        }
    }
    double value;
    std::string outcome = "reward";
    std::string network;
    bool back = false;
    int asked = 0;
    TWAdInfo info;
    std::vector<std::string> shows;
    std::vector<bool> pauses;
};

class FakeInterstitial final : public iInterstitialAd {
public:
    FakeInterstitial(std::string id, double value) : value(value) { info.unitID = std::move(id); }
    void Init(const ThrottleConfig&) override {}
    bool IsAvailable() override { return value > 0; }
    bool IsBackFromAndroidActivity() override { return std::exchange(back, false); }
    std::string GetRequestCode() override { return "rc-" + info.unitID; }
    std::string GetNetworkName() override { return network; }
    double CheckRevenue(const std::string&) override { return value; }
    const TWAdInfo* GetAdInfo() override { return &info; }
    void OnAppPause(bool isPause) override { pauses.push_back(isPause); }
    void Show(const std::string& sceneType, ADDelegate::DidFail didFail, ADDelegate::DidHide didHide) override {
        shows.push_back(sceneType);
        if (outcome == "hide" && didHide) didHide(sceneType);
        if (outcome == "fail" && didFail) didFail(sceneType);
    }
    double value;
    std::string outcome = "hide";
    std::string network;
    bool back = false;
    TWAdInfo info;
    std::vector<std::string> shows;
    std::vector<bool> pauses;
};

class AdMediationTest : public AdHarness {};

StrategyNet::StrategyList Mediation(const std::string& configsJson) {
    StrategyData data;
    data.biz = "Mediation";
    data.fields = std::vector<StrategyField>{{std::string("Mediation"), configsJson}};
    return std::vector<StrategyData>{data};
}

} // namespace

// The best value wins; a tie keeps the earlier unit; a single unit is shown without being asked.
TEST_F(AdMediationTest, ChoiceByValueKeepsTheEarlierUnitOnATie) {
    struct Case {
        std::vector<double> values;
        size_t chosen;
    };
    const Case cases[] = {
        {{0.002, 0.002}, 0}, {{-1, 0, -1}, 1}, {{-1, -1}, 0}, {{0.004, 99999, 0.5}, 1},
        {{0.1, 0.3, 0.3, 0.2}, 1}, {{0, 0, 0.0001}, 2},
    };
    for (const auto& c : cases) {
        Ad::Reset();
        std::vector<std::shared_ptr<FakeRewarded>> units;
        for (size_t i = 0; i < c.values.size(); ++i) {
            units.push_back(std::make_shared<FakeRewarded>("u" + std::to_string(i), c.values[i]));
            Ad::Append(std::shared_ptr<iRewardVideoAd>(units.back()));
        }
        auto chosen = Ad::GetRewardVideoAd("scene");
        EXPECT_EQ(chosen.get(), units[c.chosen].get()) << ::testing::PrintToString(c.values);
    }
    Ad::Reset();
    auto only = std::make_shared<FakeRewarded>("only", 0);
    Ad::Append(std::shared_ptr<iRewardVideoAd>(only));
    EXPECT_EQ(Ad::GetRewardVideoAd("scene").get(), only.get());
    EXPECT_EQ(only->asked, 0);
}

// A failed rewarded show falls back to an interstitial shown under the placement + "_ins"; the result reaches
// the caller exactly once.
TEST_F(AdMediationTest, AFailedRewardedShowFallsBackToAnInterstitial) {
    struct Case {
        const char* rewarded;     // the rewarded unit's outcome
        const char* interstitial; // nullptr: no interstitial unit
        const char* expected;
        bool interstitialShown;
    };
    const Case cases[] = {
        {"reward", "hide", "reward", false},
        {"fail", "hide", "reward", true},
        {"fail", "fail", "fail", true},
        {"fail", nullptr, "fail", false},
        {"rewardThenFail", "hide", "reward", false},
        {"closeNoReward", "hide", "fail", false}, // the player skipped the video: no interstitial instead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rewarded) + " / " + (c.interstitial ? c.interstitial : "none"));
        Ad::Reset();
        auto video = std::make_shared<FakeRewarded>("v", 0.01);
        video->outcome = c.rewarded;
        Ad::Append(std::shared_ptr<iRewardVideoAd>(video));
        std::shared_ptr<FakeInterstitial> ins;
        if (c.interstitial) {
            ins = std::make_shared<FakeInterstitial>("i", 0.01);
            ins->outcome = c.interstitial;
            Ad::Append(std::shared_ptr<iInterstitialAd>(ins));
        }
        std::vector<std::string> calls;
        Ad::ShowVideo("video_ad_popad", [&] { calls.push_back("reward"); }, [&] { calls.push_back("fail"); });
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.expected);
        if (ins) {
            EXPECT_EQ(ins->shows.size(), c.interstitialShown ? 1u : 0u);
            if (c.interstitialShown) {
                EXPECT_EQ(ins->shows[0], "video_ad_popad_ins");
            }
        }
    }
}

// Without units every show fails at once; the one-callback form answers the format's result.
TEST_F(AdMediationTest, ShowsWithoutUnitsFailAtOnceAndTheOneCallbackFormAnswersOnce) {
    std::vector<Ad::Result> results;
    for (auto format : {Ad::Format::RewardedVideo, Ad::Format::Interstitial, Ad::Format::AppOpen})
        Ad::Show(format, "p", [&](Ad::Result r) { results.push_back(r); });
    EXPECT_EQ(results, (std::vector<Ad::Result>{Ad::Result::Failed, Ad::Result::Failed, Ad::Result::Failed}));

    results.clear();
    auto video = std::make_shared<FakeRewarded>("v", 0.01);
    auto ins = std::make_shared<FakeInterstitial>("i", 0.01);
    Ad::Append(std::shared_ptr<iRewardVideoAd>(video));
    Ad::Append(std::shared_ptr<iInterstitialAd>(ins));
    Ad::Show(Ad::Format::RewardedVideo, "p", [&](Ad::Result r) { results.push_back(r); });
    Ad::Show(Ad::Format::Interstitial, "p", [&](Ad::Result r) { results.push_back(r); });
    EXPECT_EQ(results, (std::vector<Ad::Result>{Ad::Result::Rewarded, Ad::Result::Closed}));
}

// No ad keys: no host object and no units; with keys: MAX's start creates the default units (current ones).
TEST_F(AdMediationTest, StartUpFollowsTheAdKeys) {
    auto config = std::make_shared<TWConfig>(TWConfig::Instance());
    config->maxAppKey.clear();
    config->ironSourceAppKey.clear();
    TWConfig::SetInstance(config);
    Ad::Init();
    EXPECT_EQ(plat::GameObject::Find(Ad::kHostName), nullptr);
    EXPECT_FALSE(Ad::isInitialized());
    bool failed = false;
    Ad::ShowVideo("p", nullptr, [&] { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_EQ(plat::NetMarvelSdk::Shared().initCalls(), 1); // NetMarvel starts on its own key

    Ad::Reset();
    config->maxAppKey = "sim-max-key";
    Ad::Init();
    ASSERT_NE(plat::GameObject::Find(Ad::kHostName), nullptr);
    ASSERT_TRUE(RunUntil([] { return Ad::rewardVideoAds().size() == 1; }, 2));
    EXPECT_EQ(Ad::interstitialAds().size(), 1u);
    EXPECT_EQ(Ad::RewardVideo(), Ad::rewardVideoAds()[0].get());
    EXPECT_NE(Ad::Banner(), nullptr);
    EXPECT_EQ(Ad::RewardVideo()->GetAdInfo()->unitID, "max-video");
}

// Forgetting the ad state between two starts in one process leaves the host object in place; the second start
// takes it up again and makes its units.
TEST_F(AdMediationTest, ASecondStartAfterAResetBeginsTheAdsAgain) {
    Ad::Init();
    ASSERT_TRUE(RunUntil([] { return Ad::rewardVideoAds().size() == 1; }, 2));
    ForgetAdState();
    plat::MaxSdk::Shared().network().Configure(adtest::Certain(plat::AdSimSettings::Defaults().max));
    ASSERT_NE(plat::GameObject::Find(Ad::kHostName), nullptr);
    EXPECT_EQ(Ad::instance(), nullptr);
    EXPECT_TRUE(Ad::rewardVideoAds().empty());

    Ad::Init();
    EXPECT_TRUE(Ad::isInitialized());
    ASSERT_NE(Ad::instance(), nullptr);
    ASSERT_TRUE(RunUntil([] { return !Ad::rewardVideoAds().empty(); }, 2));
    EXPECT_EQ(Ad::RewardVideo()->GetAdInfo()->unitID, "max-video");
}

// "Mediation": NetMarvel configurations before the first Bigo Ads one make units, the Bigo Ads one starts Bigo
// Ads with its app id, later ones are ignored; Bigo Ads' units take the ids and floor of the last Bigo entry.
TEST_F(AdMediationTest, TheMediationStrategyStartsBigoAndMakesNetMarvelUnits) {
    Ad::Init();
    ASSERT_NE(Ad::instance(), nullptr);
    RunUntil([] { return Ad::rewardVideoAds().size() == 1; }, 2);
    Ad::instance()->OnMediationFetched(true, Mediation(R"({"configs":[
        {"networkNameStr":"NetMarvel","videoID":"nm-v1","insID":"nm-i1","floor":0.01},
        {"networkNameStr":"bigo","appkey":"bigo-app-1","videoID":"b-v1","insID":"b-i1","openID":"b-o1","floor":0.1},
        {"networkNameStr":"NetMarvel","videoID":"nm-v2","insID":"nm-i2"},
        {"networkNameStr":"Bigo","appkey":"bigo-app-2","videoID":"b-v2","insID":"b-i2","openID":"b-o2","floor":0.2}
    ]})"));
    EXPECT_EQ(plat::BigoAdsSdk::Shared().initializeCalls(), 1);
    EXPECT_EQ(plat::BigoAdsSdk::Shared().appId(), "bigo-app-1");
    ASSERT_EQ(Ad::rewardVideoAds().size(), 2u); // MAX default, one NetMarvel
    EXPECT_EQ(Ad::rewardVideoAds()[1]->GetAdInfo()->unitID, "nm-v1");
    ASSERT_TRUE(RunUntil([] { return Ad::rewardVideoAds().size() == 3; }, 2));
    EXPECT_EQ(Ad::RewardVideo()->GetAdInfo()->unitID, "b-v2");
    EXPECT_DOUBLE_EQ(Ad::RewardVideo()->GetAdInfo()->floor, 0.2);
    EXPECT_EQ(Ad::OpenAd()->GetAdInfo()->unitID, "b-o2");
    EXPECT_EQ(Ad::interstitialAds().size(), 3u);

    // A text that does not read changes nothing.
    Ad::instance()->OnMediationFetched(true, Mediation("{\"configs\": 5}"));
    Ad::instance()->OnMediationFetched(false, std::nullopt);
    EXPECT_EQ(Ad::rewardVideoAds().size(), 3u);
}

// "ADThrottle": one MAX unit per non-empty id, appended in order, never current; a second set appends again.
TEST_F(AdMediationTest, TheThrottleTextAddsMaxUnits) {
    const char* text = R"({"configs":[{"videoID":"t-v1","insID":"t-i1","maxDisplay":3,"networkNameStr":"AppLovin"},
                                      {"videoID":"t-v2"}]})";
    Ad::StartThrottle(std::string(text));
    ASSERT_EQ(Ad::rewardVideoAds().size(), 2u);
    ASSERT_EQ(Ad::interstitialAds().size(), 1u);
    EXPECT_EQ(Ad::rewardVideoAds()[1]->GetAdInfo()->unitID, "t-v2");
    EXPECT_EQ(Ad::RewardVideo(), nullptr);
    EXPECT_EQ(Ad::throttleConfigs().size(), 2u);
    Ad::InitThrottle(text);
    EXPECT_EQ(Ad::rewardVideoAds().size(), 4u);
    Ad::InitThrottle("not json");
    EXPECT_EQ(Ad::rewardVideoAds().size(), 4u);
}

// The current interstitial is asked first; a true answer leaves the rewarded unit's flag for the next call.
TEST_F(AdMediationTest, BackFromAndroidActivityAsksTheCurrentUnits) {
    auto video = std::make_shared<FakeRewarded>("v", 0.01);
    auto ins = std::make_shared<FakeInterstitial>("i", 0.01);
    EXPECT_FALSE(Ad::CheckBackFromAndroidActivity());
    Ad::SetCurrent(video, ins);
    video->back = ins->back = true;
    EXPECT_TRUE(Ad::CheckBackFromAndroidActivity());
    EXPECT_TRUE(Ad::CheckBackFromAndroidActivity());
    EXPECT_FALSE(Ad::CheckBackFromAndroidActivity());
}

// The pause notice goes to the first Bigo Ads unit of each list only.
TEST_F(AdMediationTest, PauseNoticesReachTheFirstBigoUnits) {
    auto max = std::make_shared<FakeRewarded>("m", 0.01);
    auto bigo1 = std::make_shared<FakeRewarded>("b1", 0.01);
    auto bigo2 = std::make_shared<FakeRewarded>("b2", 0.01);
    auto bigoIns = std::make_shared<FakeInterstitial>("bi", 0.01);
    bigo1->network = bigo2->network = bigoIns->network = "bigo_native";
    Ad::Append(std::shared_ptr<iRewardVideoAd>(max));
    Ad::Append(std::shared_ptr<iRewardVideoAd>(bigo1));
    Ad::Append(std::shared_ptr<iRewardVideoAd>(bigo2));
    Ad::Append(std::shared_ptr<iInterstitialAd>(bigoIns));
    Ad::CheckBigoDisplayStatus(false);
    EXPECT_TRUE(max->pauses.empty());
    EXPECT_EQ(bigo1->pauses, std::vector<bool>{false});
    EXPECT_TRUE(bigo2->pauses.empty());
    EXPECT_EQ(bigoIns->pauses, std::vector<bool>{false});
}

// The start-up port reaches the orchestrator.
TEST_F(AdMediationTest, TheInstalledStartPortStartsTheAds) {
    InstallAdPorts();
    ASSERT_NE(AdStartSlot::Get(), nullptr);
    AdStartSlot::Get()->Init();
    EXPECT_TRUE(Ad::isInitialized());
    AdStartSlot::Get()->StartThrottle(std::string(R"({"configs":[{"insID":"t-i"}]})"));
    RunUntil([] { return Ad::interstitialAds().size() == 2; }, 2);
    EXPECT_EQ(Ad::interstitialAds().size(), 2u);
    AdStartSlot::Reset();
}
