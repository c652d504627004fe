// The simulated ad networks: their settings file, outcomes scripted one by one, the same draws under the same
// seed, expiry, and answers on the network's own thread.

#include "platform/vendor/AdNetworkSim.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "platform/vendor/BigoAdsSdk.h"
#include "platform/vendor/MaxSdk.h"

#include <gtest/gtest.h>

#include <algorithm>

using plat::AdNetworkSim;
using plat::AdSimSettings;

namespace {

// Checks the simulated ad networks from their JSON settings to the order of the events one show
// gives. LoadAndShow is the common driver: it loads an ad, runs the engine until the answer is in,
// shows the ad if there is one, and turns what it hears into lines that tests compare as a list.
// The outcomes are drawn from the shared random source, so a test that compares runs seeds or
// scripts that source before driving the network. The last test goes through the Bigo SDK instead
// and looks at the thread its answers arrive on.
class AdNetworkSimTest : public ::testing::Test {
protected:
    // The fixed seed gives each test the same starting draws whatever ran before it; tests that
    // need other draws seed or script the source again.
    void SetUp() override {
        plat::Log::SetEcho(false);
        plat::Random::Shared().Seed(3);
        engine = std::make_unique<plat::Engine>();
    }
    // The SDKs go first and the main thread queue is cleared after them, so that anything queued
    // up to that point is dropped and does not run in the next test.
    void TearDown() override {
        plat::MaxSdk::ResetShared();
        plat::BigoAdsSdk::ResetShared();
        plat::MainThreadQueue::Clear();
        plat::Engine::Reset();
        engine.reset();
        plat::Random::ResetShared();
        plat::Log::Reset();
    }
    std::unique_ptr<plat::Engine> engine;
};

// Loads and shows of one network, as "fill revenue" / "fail code" and the show events in order.
std::vector<std::string> LoadAndShow(plat::Engine& engine, AdNetworkSim& sim, int loads) {
    std::vector<std::string> out;
    for (int i = 0; i < loads; ++i) {
        bool answered = false;
        uint64_t ad = 0;
        // The callback writes into locals of this turn of the loop, so the engine has to run until
        // the answer is in before the loop goes on.
        sim.Load(
            [&](const AdNetworkSim::LoadAnswer& a) {
                answered = true;
                ad = a.adId;
                out.push_back(a.filled ? "fill " + std::to_string(a.revenue) : "fail " + std::to_string(a.failure.code));
            },
            AdNetworkSim::Thread::Main);
        engine.RunUntil([&] { return answered; }, 100000);
        // An id of 0 means the load brought no ad; its "fail" line is already in the list and
        // there is nothing to show.
        if (ad == 0) continue;
        bool closed = false;
        AdNetworkSim::ShowEvents ev;
        ev.impression = [&] { out.push_back("impression"); };
        ev.clicked = [&] { out.push_back("click"); };
        ev.rewarded = [&] { out.push_back("reward"); };
        ev.closed = [&] { out.push_back("close"); };
        ev.failed = [&](const plat::AdFailure& f) {
            out.push_back("show-fail " + std::to_string(f.code));
            closed = true;
        };
        sim.Show(ad, true, ev, AdNetworkSim::Thread::Main);
        // A failed show sets the flag, while an ordinary close is recognised by its line being the
        // last one. A "close" from an earlier show cannot end the wait, because this turn's "fill"
        // line was added after it.
        engine.RunUntil([&] { return closed || (!out.empty() && out.back() == "close"); }, 100000);
        // Runs on a little, so that events arriving after the close are listed with this show and
        // not among the lines of the next load.
        engine.RunFor(2);
    }
    return out;
}

} // namespace

TEST_F(AdNetworkSimTest, SettingsFilesAreReadOrRefusedWhole) {
    struct Case {
        const char* text;
        bool ok;
        const char* errorPart;
    };
    // An empty object is valid and leaves the defaults. The refused rows cover a rate above 1, a
    // revenue pair in falling order, a negative latency, an unknown show result, zero clicks, an
    // empty network name and a text where an object belongs.
    const Case cases[] = {
        {R"({})", true, ""},
        {R"({"max":{"fillRate":0.5,"revenue":[0.001,0.01],"loadLatencyMs":300}})", true, ""},
        {R"({"bigo":{"script":{"loads":[{"fill":false,"code":1001,"message":"no fill"}],
                               "shows":[{"result":"rewardAfterClose","clicks":2}]}}})", true, ""},
        {R"({"netmarvel":{"loadFailures":[{"code":3,"message":"x"}],"networks":["nm_native"]}})", true, ""},
        {"not json", false, "not a JSON object"},
        {R"([1,2])", false, "not a JSON object"},
        {R"({"max":{"fillRate":1.5}})", false, "max.fillRate"},
        {R"({"max":{"revenue":[0.02,0.01]}})", false, "max.revenue"},
        {R"({"bigo":{"loadLatencyMs":-1}})", false, "bigo.loadLatencyMs"},
        {R"({"bigo":{"script":{"shows":[{"result":"explode"}]}}})", false, "result"},
        {R"({"netmarvel":{"maxClicks":0}})", false, "netmarvel.maxClicks"},
        {R"({"netmarvel":{"networks":[""]}})", false, "netmarvel.networks"},
        {R"({"max":"fast"})", false, "max."},
    };
    for (const auto& c : cases) {
        std::string error;
        auto s = AdSimSettings::FromJson(c.text, &error);
        EXPECT_EQ(s.has_value(), c.ok) << c.text << " " << error;
        if (!c.ok) {
            // The message is searched for the member's path and not compared whole, so its wording
            // may change as long as it still names the member.
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
    // Revenue may also be a single number in place of the pair; its upper end is then that number.
    auto s = AdSimSettings::FromJson(R"({"max":{"fillRate":0.25,"revenue":0.5}})");
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->max.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s->max.revenue.max, 0.5);
    EXPECT_FALSE(s->max.networks.empty()); // the defaults stay where the file is silent
}

TEST_F(AdNetworkSimTest, ScriptedOutcomesComeFirstThenTheSameSeedGivesTheSameRun) {
    // Each run seeds the source and makes a new network, so two runs with one seed start alike
    // even though they share the engine and its clock.
    auto run = [&](uint64_t seed) {
        plat::Random::Shared().Seed(seed);
        AdNetworkSim sim("max");
        auto s = AdSimSettings::Defaults().max;
        s.fillRate = 0.7;
        s.clickRate = 0.5;
        s.showFailRate = 0.2;
        s.noRewardRate = 0.2;
        // The scripted step answers the first load before any drawn outcome, which is why every
        // seed's list starts with "fail 7".
        s.scriptedLoads = {plat::AdLoadStep{false, 0, "", {7, "scripted"}, 10}};
        sim.Configure(s);
        return LoadAndShow(*engine, sim, 12);
    };
    const auto a = run(42);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.front(), "fail 7");
    EXPECT_EQ(run(42), a);
    EXPECT_NE(run(43), a);
}

// A scripted run answers every draw from its list: the lowest draw is the ordinary path (the ad fills, shows,
// pays and closes), the highest the worst case; a seed gives each outcome about its set chance.
TEST_F(AdNetworkSimTest, TheLowestDrawIsAnOrdinaryShowAndTheHighestTheWorstCase) {
    struct Case {
        const char* name;
        std::vector<int> script;
        double fillRate;
        std::vector<std::string> events;
    };
    // A one-entry script answers all the draws of a run. With a fill rate of 0.9 the highest draw
    // misses the fill, but with 1.0 even that draw must fill, so the run gets as far as the show
    // and fails there. The revenue follows the draw from 0.001 to 0.02, printed with six decimals.
    const Case cases[] = {
        {"every draw 0", {0}, 0.9, {"fill 0.001000", "impression", "reward", "close"}},
        {"every draw 1", {10000}, 0.9, {"fail 204"}},
        {"every draw 1, a certain fill", {10000}, 1.0, {"fill 0.020000", "show-fail -4205"}},
    };
    for (const auto& c : cases) {
        plat::Random::Shared().UseScript(c.script);
        AdNetworkSim sim("max");
        auto s = AdSimSettings::Defaults().max;
        s.fillRate = c.fillRate;
        sim.Configure(s);
        EXPECT_EQ(LoadAndShow(*engine, sim, 1), c.events) << c.name;
    }
    // Seeding puts varied draws back in place of the script left by the loop above.
    plat::Random::Shared().Seed(5);
    AdNetworkSim sim("max");
    auto s = AdSimSettings::Defaults().max;
    s.fillRate = 1.0;
    s.showFailRate = 0.25;
    s.noRewardRate = 0.0;
    s.clickRate = 0.0;
    sim.Configure(s);
    const auto events = LoadAndShow(*engine, sim, 400);
    const auto failed = std::count_if(events.begin(), events.end(),
                                      [](const std::string& e) { return e.rfind("show-fail", 0) == 0; });
    // With a fill rate of 1 all 400 loads lead to a show, so about 100 failures are expected. The
    // standard deviation is about 8.7, which puts both bounds more than four deviations away.
    EXPECT_GT(failed, 60) << "a quarter of 400 shows fail";
    EXPECT_LT(failed, 140);
}

TEST_F(AdNetworkSimTest, ALoadedAdExpiresAndAShownAdIsNoLongerReady) {
    AdNetworkSim sim("bigo");
    auto s = AdSimSettings::Defaults().bigo;
    s.fillRate = 1;
    s.expirySeconds = 30;
    s.loadLatencyMs = {0, 0};
    sim.Configure(s);
    uint64_t ad = 0;
    sim.Load([&](const AdNetworkSim::LoadAnswer& a) { ad = a.adId; }, AdNetworkSim::Thread::Main);
    engine->RunUntil([&] { return ad != 0; }, 100);
    EXPECT_TRUE(sim.IsReady(ad));
    // One more than the 30 set above, with nothing but engine time passing since the ad was ready.
    engine->RunFor(31);
    EXPECT_TRUE(sim.IsExpired(ad));
    EXPECT_FALSE(sim.IsReady(ad));
}

TEST_F(AdNetworkSimTest, BigoAnswersOnItsOwnThread) {
    // Both kinds of answer end in Note, so the test holds whether the drawn outcome is a fill or a
    // failure.
    class Listener final : public plat::BigoAdLoadListener {
    public:
        void OnAdLoaded(std::shared_ptr<plat::BigoAd>) override { Note(); }
        void OnError(int, const std::string&) override { Note(); }
        void Note() {
            onMain = plat::MainThread::IsCurrent();
            onNetworkThread = plat::BigoAdsSdk::Shared().network().OnCallbackThread();
        }
        // Empty until an answer comes, which keeps "not answered yet" apart from "answered off the
        // main thread".
        std::optional<bool> onMain;
        bool onNetworkThread = false;
    };
    auto listener = std::make_shared<Listener>();
    plat::BigoAdsSdk::Shared().LoadAd(plat::BigoAdKind::Interstitial, "slot", listener);
    ASSERT_TRUE(engine->RunUntil([&] { return listener->onMain.has_value(); }, 1000));
    EXPECT_FALSE(*listener->onMain);
    EXPECT_TRUE(listener->onNetworkThread);
    // A listener that is gone hears nothing and nothing breaks.
    auto gone = std::make_shared<Listener>();
    plat::BigoAdsSdk::Shared().LoadAd(plat::BigoAdKind::Interstitial, "slot", gone);
    gone.reset();
    engine->RunFor(5);
}
