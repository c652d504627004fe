// The network wrappers on the simulated networks: the value rule, the retry schedule on the virtual clock, the
// settlement of a show in every order of reward and close, throttled units, and the hand-over of network
// callbacks from the networks' threads to the main thread.

#include "AdHarness.h"

#include "ads/BigoInterstitialAd.h"
#include "ads/BigoOpenAd.h"
#include "ads/BigoRewardVideoAd.h"
#include "ads/MaxInterstitialAd.h"
#include "ads/MaxRewardVideoAd.h"
#include "ads/NMInterstitialAd.h"
#include "ads/NMVideoAd.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"

#include <thread>

using namespace Tarnwick;
using adtest::AdHarness;

namespace {

enum class Net { Max, Bigo, NM };

const char* Name(Net n) {
    return n == Net::Max ? "max" : n == Net::Bigo ? "bigo" : "netmarvel";
}

plat::AdNetworkSim& Sim(Net n) {
    switch (n) {
    case Net::Max: return plat::MaxSdk::Shared().network();
    case Net::Bigo: return plat::BigoAdsSdk::Shared().network();
    case Net::NM: return plat::NetMarvelSdk::Shared().network();
    }
    return plat::MaxSdk::Shared().network();
}

std::shared_ptr<iRewardVideoAd> MakeRewarded(Net n) {
    switch (n) {
    case Net::Max: return std::make_shared<MaxRewardVideoAd>();
    case Net::Bigo: return std::make_shared<BigoRewardVideoAd>();
    case Net::NM: return std::make_shared<NMVideoAd>();
    }
    return nullptr;
}

std::shared_ptr<iInterstitialAd> MakeInterstitial(Net n) {
    switch (n) {
    case Net::Max: return std::make_shared<MaxInterstitialAd>();
    case Net::Bigo: return std::make_shared<BigoInterstitialAd>();
    case Net::NM:
        return std::make_shared<NMInterstitialAd>();
    }
    return nullptr;
}

plat::AdLoadStep Fill(double revenue, const std::string& network = {}) {
    plat::AdLoadStep s;
    s.fill = true;
    s.revenue = revenue;
    s.network = network;
    return s;
}

plat::AdLoadStep NoFill() {
    plat::AdLoadStep s;
    s.fill = false;
    s.failure = {204, "No Fill"};
    return s;
}

plat::AdShowStep ShowStep(plat::AdShowStep::Result r, int clicks = 0) {
    plat::AdShowStep s;
    s.result = r;
    s.clicks = clicks;
    s.failure = {-4205, "display failed"};
    return s;
}

// What one show told its caller.
struct Outcome {
    std::vector<std::string> calls;
    std::vector<bool> onMain;
    void Note(const std::string& what) {
        calls.push_back(what);
        onMain.push_back(plat::MainThread::IsCurrent());
    }
};

class AdUnitTest : public AdHarness {};

} // namespace

// The value of a unit for a placement: revenue, 99999 at or above the floor for Bigo Ads and NetMarvel (not the
// open unit), 0 when empty, -1 when its throttle blocks it.
TEST_F(AdUnitTest, ValueRuleFollowsTheNetworkTheFloorAndTheThrottle) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<iAd>()> make;
        Net net;
        double revenue;
        double floor;
        bool loaded;
        const char* controlled; // the controlled networks of a unit blocked at "scene"; nullptr: not blocked
        double expected;
    };
    const Case cases[] = {
        {"MAX loaded", [] { return MakeRewarded(Net::Max); }, Net::Max, 0.004, 0, true, nullptr, 0.004},
        {"Bigo at the floor", [] { return MakeRewarded(Net::Bigo); }, Net::Bigo, 0.02, 0.02, true, nullptr, 99999},
        {"Bigo below the floor", [] { return MakeRewarded(Net::Bigo); }, Net::Bigo, 0.019, 0.02, true, nullptr,
         0.019},
        {"Bigo floor 0", [] { return MakeInterstitial(Net::Bigo); }, Net::Bigo, 0.001, 0, true, nullptr, 99999},
        {"NetMarvel at the floor", [] { return MakeRewarded(Net::NM); }, Net::NM, 0.03, 0.02, true, nullptr, 99999},
        {"Bigo open above its floor", [] { return std::make_shared<BigoOpenAd>(); }, Net::Bigo, 0.05, 0.01, true,
         nullptr, 0.05},
        {"empty", [] { return MakeRewarded(Net::Max); }, Net::Max, 0, 0, false, nullptr, 0},
        {"empty and blocked", [] { return MakeRewarded(Net::Bigo); }, Net::Bigo, 0, 0, false, "other", -1},
        {"MAX loaded, controlled and blocked", [] { return MakeRewarded(Net::Max); }, Net::Max, 0.004, 0, true,
         "AppLovin#bigo", -1},
        {"MAX loaded, blocked, network not controlled", [] { return MakeRewarded(Net::Max); }, Net::Max, 0.004, 0,
         true, "bigo", 0.004},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sim(c.net).ScriptLoads({c.loaded ? Fill(c.revenue, "AppLovin") : NoFill()});
        auto unit = c.make();
        ThrottleConfig config = Config(std::string("v-") + c.what, std::string("i-") + c.what, c.floor);
        config.openID = std::string("o-") + c.what;
        if (c.controlled) {
            config.isDefault = false;
            config.adSceneStr = "only_elsewhere"; // blocks the placement "scene", not the loads
            config.SetNetworkNameStr(std::string(c.controlled));
        }
        unit->Init(config);
        RunFor(0.5);
        EXPECT_EQ(unit->IsAvailable(), c.loaded);
        EXPECT_DOUBLE_EQ(unit->CheckRevenue("scene"), c.expected);
    }
}

// Failed loads retry after 2, 4, 8, 16, 32, 64, 64, 64 s of the engine's clock; a fill starts again at 2.
TEST_F(AdUnitTest, FailedLoadsBackOffDoublingUpToSixtyFourSeconds) {
    auto& sim = Sim(Net::Max);
    auto settings = sim.settings();
    settings.loadLatencyMs = {0, 0};
    sim.Configure(settings);
    std::vector<plat::AdLoadStep> script(8, NoFill());
    script.push_back(Fill(0.01));
    script.push_back(NoFill());
    sim.ScriptLoads(script);

    std::vector<double> requests;
    auto unit = std::make_shared<MaxRewardVideoAd>();
    game::EventDispatcher::instance(); // the loaded event goes to an empty bus
    unit->Init(Config("retry-video", ""));
    requests.push_back(plat::Time::realtimeSinceStartup());
    int seen = sim.loads();
    for (int i = 0; i < 10 && RunUntil([&] { return sim.loads() > seen; }, 200); ++i) {
        requests.push_back(plat::Time::realtimeSinceStartup());
        seen = sim.loads();
        if (unit->IsAvailable() || i == 8) break;
    }
    ASSERT_GE(requests.size(), 9u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(requests[i + 1] - requests[i], expected[i], 0.1) << "retry " << i;
    ASSERT_TRUE(RunUntil([&] { return unit->IsAvailable(); }, 5));
    // The fill resets the count: a show fails (nothing, so it reloads), the next failure waits 2 s again.
    EXPECT_EQ(unit->retryAttempt(), 0);
    EXPECT_DOUBLE_EQ(AdUnit::RetryDelaySeconds(1), 2);
    EXPECT_DOUBLE_EQ(AdUnit::RetryDelaySeconds(9), 64);
}

// A rewarded show pays exactly when its network reported the reward, whichever of reward and close comes first;
// a close without the reward and a failed show both end in didFail; every answer comes on the main thread.
TEST_F(AdUnitTest, ARewardedShowEndsInExactlyOneAnswerInEveryOrder) {
    using R = plat::AdShowStep::Result;
    struct Case {
        R result;
        const char* expected;
    };
    const Case cases[] = {
        {R::Reward, "reward"}, {R::RewardAfterClose, "reward"}, {R::NoReward, "fail"}, {R::Fail, "fail"}};
    for (Net net : {Net::Max, Net::Bigo, Net::NM}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(Name(net)) + " result " + std::to_string(static_cast<int>(c.result)));
            Sim(net).ScriptShows({ShowStep(c.result)});
            auto unit = MakeRewarded(net);
            unit->Init(Config(std::string(Name(net)) + "-pay-" + std::to_string(static_cast<int>(c.result)), ""));
            ASSERT_TRUE(RunUntil([&] { return unit->IsAvailable(); }, 5));
            Outcome out;
            unit->Show(
                "video_ad_popad", [&](const std::string& scene) { out.Note("reward " + scene); },
                [&](const std::string& scene) { out.Note("fail " + scene); }, nullptr);
            RunFor(AdUnit::RewardGraceSeconds() + 3);
            ASSERT_EQ(out.calls.size(), 1u);
            EXPECT_EQ(out.calls[0], std::string(c.expected) + " video_ad_popad");
            EXPECT_TRUE(out.onMain[0]);
            // The unit loads again after the show, whatever its outcome.
            EXPECT_TRUE(RunUntil([&] { return unit->IsAvailable(); }, 5));
        }
    }
}

// A close without the reward waits for a late reward before it fails; a reward inside the wait still pays once.
TEST_F(AdUnitTest, ALateRewardInsideTheWaitPaysAndOneAfterItIsIgnored) {
    for (double late : {0.5, AdUnit::RewardGraceSeconds() + 1.0}) {
        SCOPED_TRACE(late);
        auto& sim = Sim(Net::Bigo);
        auto s = sim.settings();
        s.rewardAfterCloseMs = {late * 1000, late * 1000};
        sim.Configure(s);
        sim.ScriptShows({ShowStep(plat::AdShowStep::Result::RewardAfterClose)});
        auto unit = MakeRewarded(Net::Bigo);
        unit->Init(Config("late-" + std::to_string(late), ""));
        ASSERT_TRUE(RunUntil([&] { return unit->IsAvailable(); }, 5));
        Outcome out;
        unit->Show(
            "s", [&](const std::string&) { out.Note("reward"); }, [&](const std::string&) { out.Note("fail"); },
            nullptr);
        RunFor(late + AdUnit::RewardGraceSeconds() + 3);
        ASSERT_EQ(out.calls.size(), 1u);
        EXPECT_EQ(out.calls[0], late < AdUnit::RewardGraceSeconds() ? "reward" : "fail");
    }
}

// An interstitial ends in didHide at its close, or didFail; a failed show reports the show failure and no
// trigger failure; a show with nothing loaded starts one load only.
TEST_F(AdUnitTest, InterstitialShowsHideOrFailOnceAndReloadOnlyWhenNoLoadIsOut) {
    for (Net net : {Net::Max, Net::Bigo, Net::NM}) {
        SCOPED_TRACE(Name(net));
        Sim(net).ScriptShows({ShowStep(plat::AdShowStep::Result::Reward), ShowStep(plat::AdShowStep::Result::Fail)});
        auto unit = MakeInterstitial(net);
        unit->Init(Config("", std::string(Name(net)) + "-ins"));
        for (const char* expected : {"hide", "fail"}) {
            ASSERT_TRUE(RunUntil([&] { return unit->IsAvailable(); }, 5));
            report->rows.clear();
            Outcome out;
            unit->Show("ins_ad_passlevel", [&](const std::string&) { out.Note("fail"); },
                       [&](const std::string&) { out.Note("hide"); });
            RunFor(3);
            ASSERT_EQ(out.calls.size(), 1u);
            EXPECT_EQ(out.calls[0], expected);
            EXPECT_TRUE(out.onMain[0]);
            if (std::string(expected) == "fail") {
                EXPECT_EQ(report->Of("BI", "showfinish_mediation2sdk").size(), 1u);
                EXPECT_EQ(report->Of("BI", "show_cp2sdk_fail").size(), 0u);
            }
        }
        // Nothing loaded and a load already out: two failed shows start no second load.
        auto s = Sim(net).settings();
        s.loadLatencyMs = {5000, 5000};
        Sim(net).Configure(s);
        RunUntil([&] { return unit->IsAvailable(); }, 5);
        unit->Show("a", nullptr, nullptr);
        RunFor(3);
        const int loads = Sim(net).loads();
        Outcome out;
        unit->Show("b", [&](const std::string&) { out.Note("fail"); }, nullptr);
        unit->Show("c", [&](const std::string&) { out.Note("fail"); }, nullptr);
        RunFor(0.1);
        EXPECT_EQ(out.calls.size(), 2u);
        EXPECT_EQ(Sim(net).loads(), loads);
        s.loadLatencyMs = {100, 100};
        Sim(net).Configure(s);
    }
}

// A unit of a controlled network stops at its daily limit: after the limit is reached it answers -1 and stops
// loading after its close.
TEST_F(AdUnitTest, ThrottlingBlocksAUnitAtItsDailyLimit) {
    Sim(Net::Max).ScriptLoads({Fill(0.02, "AppLovin")});
    ThrottleConfig config = Config("throttled-video", "");
    config.isDefault = false;
    config.maxDisplay = 1;
    config.SetNetworkNameStr("applovin");
    auto unit = std::make_shared<MaxRewardVideoAd>();
    unit->Init(config);
    ASSERT_TRUE(RunUntil([&] { return unit->IsAvailable(); }, 5));
    EXPECT_DOUBLE_EQ(unit->CheckRevenue("video_ad_popad"), 0.02);
    const int loads = Sim(Net::Max).loads();
    bool paid = false;
    unit->Show("video_ad_popad", [&](const std::string&) { paid = true; }, nullptr, nullptr);
    RunFor(3);
    EXPECT_TRUE(paid);
    EXPECT_EQ(Sim(Net::Max).loads(), loads); // the close found the unit blocked
    EXPECT_EQ(unit->CheckRevenue("video_ad_popad"), -1);
    EXPECT_FALSE(unit->IsAvailable());
}

// Bigo Ads and NetMarvel answer on their own thread; the unit acts only after the hand-over to the main thread.
TEST_F(AdUnitTest, NetworkCallbacksComeOffTheMainThreadAndAreHandedOver) {
    class Probe final : public plat::BigoAdLoadListener {
    public:
        void OnAdLoaded(std::shared_ptr<plat::BigoAd>) override { onMain = plat::MainThread::IsCurrent(); }
        void OnError(int, const std::string&) override { onMain = plat::MainThread::IsCurrent(); }
        std::optional<bool> onMain;
    };
    auto probe = std::make_shared<Probe>();
    plat::BigoAdsSdk::Shared().LoadAd(plat::BigoAdKind::Rewarded, "probe", probe);
    ASSERT_TRUE(RunUntil([&] { return probe->onMain.has_value(); }, 2));
    EXPECT_FALSE(*probe->onMain);

    for (Net net : {Net::Bigo, Net::NM}) {
        auto unit = MakeRewarded(net);
        unit->Init(Config(std::string("handover-") + Name(net), ""));
        // The answer has come on the network's thread and waits in the queue: the unit has not seen it yet.
        ASSERT_TRUE(RunUntil([&] { return dynamic_cast<AdUnit*>(unit.get())->loading(); }, 2)) << Name(net);
        ASSERT_TRUE(RunUntil([] { return plat::MainThreadQueue::Pending() > 0; }, 2)) << Name(net);
        EXPECT_FALSE(unit->IsAvailable() && unit->GetAdInfo()->revenue > 0);
        engine->Tick();
        EXPECT_GT(unit->GetAdInfo()->revenue, 0) << Name(net);
    }
}

// A show on Android marks the unit for the anti-fraud read, once.
TEST_F(AdUnitTest, BackFromAndroidActivityIsReadOnce) {
    auto unit = MakeRewarded(Net::Bigo);
    unit->Init(Config("back", ""));
    ASSERT_TRUE(RunUntil([&] { return unit->IsAvailable(); }, 5));
    EXPECT_FALSE(unit->IsBackFromAndroidActivity());
    unit->Show("s", nullptr, nullptr, nullptr);
    EXPECT_TRUE(unit->IsBackFromAndroidActivity());
    EXPECT_FALSE(unit->IsBackFromAndroidActivity());
}

// A Bigo Ads ad still on screen when the game resumes counts as closed; its payment follows its reward.
TEST_F(AdUnitTest, AResumeWithABigoAdOnScreenClosesIt) {
    auto& sim = Sim(Net::Bigo);
    auto s = sim.settings();
    s.durationMs = {60000, 60000};
    sim.Configure(s);
    auto unit = MakeRewarded(Net::Bigo);
    unit->Init(Config("resume", ""));
    ASSERT_TRUE(RunUntil([&] { return unit->IsAvailable(); }, 5));
    Outcome out;
    unit->Show("s", [&](const std::string&) { out.Note("reward"); }, [&](const std::string&) { out.Note("fail"); },
               nullptr);
    RunFor(1);
    unit->OnAppPause(true);
    unit->OnAppPause(false);
    RunFor(AdUnit::RewardGraceSeconds() + 1);
    ASSERT_EQ(out.calls.size(), 1u);
    EXPECT_EQ(out.calls[0], "fail"); // closed before the network reported the reward
    RunFor(70); // the network's own close and reward of that ad change nothing
    EXPECT_EQ(out.calls.size(), 1u);
}
