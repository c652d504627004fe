#pragma once
// The ad tests' world: a headless engine on the virtual clock, in-memory preferences, seeded chance, the three
// simulated networks with quick default timings (the NetMarvel classes on the simulated Java bridge), a recording
// report port, and SDK settings with ad keys. Every test starts from nothing.

#include "ads/Ad.h"
#include "ads/AdUnit.h"
#include "ads/ports/fakes/RecordingAdReport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"
#include "platform/net/Reachability.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"
#include "platform/vendor/BigoAdsSdk.h"
#include "platform/vendor/JavaBridge.h"
#include "platform/vendor/MaxSdk.h"
#include "platform/vendor/NetMarvelSdk.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/TWConfig.h"
#include "framework/EventDispatcher.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace adtest {

// What decides a simulated network's fills, timing, rewards and clicks, in one row.
struct NetworkBehaviour {
    double fillRate;
    plat::SimRange revenue, loadLatencyMs, showLatencyMs, durationMs, rewardAfterCloseMs;
    double rewardAfterCloseRate, noRewardRate, showFailRate, clickRate;
    int maxClicks;
    double expirySeconds, initLatencyMs;
};

// `base` (its names, failures and scripts) behaving as `b` says.
inline plat::AdNetworkSimSettings Behaving(plat::AdNetworkSimSettings s, const NetworkBehaviour& b) {
    s.fillRate = b.fillRate;
    s.revenue = b.revenue;
    s.loadLatencyMs = b.loadLatencyMs;
    s.showLatencyMs = b.showLatencyMs;
    s.durationMs = b.durationMs;
    s.rewardAfterCloseMs = b.rewardAfterCloseMs;
    s.rewardAfterCloseRate = b.rewardAfterCloseRate;
    s.noRewardRate = b.noRewardRate;
    s.showFailRate = b.showFailRate;
    s.clickRate = b.clickRate;
    s.maxClicks = b.maxClicks;
    s.expirySeconds = b.expirySeconds;
    s.initLatencyMs = b.initLatencyMs;
    return s;
}

// Quick, certain defaults: every load fills after 0.1 s, every show pays after 1 s, nothing fails or is clicked.
inline plat::AdNetworkSimSettings Certain(const plat::AdNetworkSimSettings& base) {
    return Behaving(base, {1.0,
                           {0.01, 0.01},
                           {100, 100},
                           {50, 50},
                           {1000, 1000},
                           {100, 100},
                           0,
                           0,
                           0,
                           0,
                           base.maxClicks,
                           base.expirySeconds,
                           10});
}

class AdHarness : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Log::SetEcho(false);
        plat::Random::Shared().Seed(11);
        plat::Prefs::Reset();
        plat::Reachability::Reset();
        ResetVendors();
        engine = std::make_unique<plat::Engine>();
        auto defaults = plat::AdSimSettings::Defaults();
        plat::MaxSdk::Shared().network().Configure(Certain(defaults.max));
        plat::BigoAdsSdk::Shared().network().Configure(Certain(defaults.bigo));
        plat::NetMarvelSdk::Shared().network().Configure(Certain(defaults.netmarvel));
        plat::NetMarvelSdk::Shared().InstallJavaClasses(plat::JavaBridge::Shared());
        report = std::make_shared<Tarnwick::RecordingAdReport>();
        Tarnwick::AdReportSlot::Install(report);
        auto config = std::make_shared<Tarnwick::TWConfig>();
        config->maxAppKey = "sim-max-key";
        config->nmKey = "sim-nm-app";
        config->videoUnitId = "max-video";
        config->insUnitId = "max-ins";
        config->bannerUnitId = "max-banner";
        Tarnwick::TWConfig::SetInstance(config);
    }
    void TearDown() override {
        Tarnwick::Ad::Reset();
        Tarnwick::AdReportSlot::Reset();
        plat::MainThreadQueue::Clear();
        plat::Engine::Reset();
        engine.reset();
        ResetVendors();
        Tarnwick::TWConfig::Reset();
        Tarnwick::Events::Reset();
        game::EventDispatcher::Reset();
        plat::Prefs::Reset();
        plat::Reachability::Reset();
        plat::Random::ResetShared();
        plat::Log::Reset();
    }
    static void ResetVendors() {
        plat::MaxSdk::ResetShared();
        plat::BigoAdsSdk::ResetShared();
        plat::NetMarvelSdk::ResetShared();
        plat::JavaBridge::ResetShared();
    }
    // Runs the engine until `done` holds, at most `seconds` of virtual time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 120) {
        return engine->RunUntil(done, static_cast<int>(seconds * 60) + 1);
    }
    void RunFor(double seconds) { engine->RunFor(seconds); }

    // A configuration of one unit that is never throttled.
    static Tarnwick::ThrottleConfig Config(const std::string& video, const std::string& ins, double floor = 0) {
        Tarnwick::ThrottleConfig c;
        c.videoID = video;
        c.insID = ins;
        c.openID = ins.empty() ? "" : ins + "-open";
        c.floor = floor;
        c.isDefault = true;
        return c;
    }

    testing_support::ScopedDataFolder data;
    std::unique_ptr<plat::Engine> engine;
    std::shared_ptr<Tarnwick::RecordingAdReport> report;
};

} // namespace adtest
