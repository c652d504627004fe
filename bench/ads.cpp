// Ad layer speed: choosing the unit for a placement among 30 loaded units, and one whole load-show-reward cycle
// of a Bigo Ads rewarded unit on the simulated network (its callbacks on the network's thread, handed to the main
// thread; the engine fast-forwards through the latencies).

#include "ads/Ad.h"
#include "ads/BigoRewardVideoAd.h"
#include "ads/MaxRewardVideoAd.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"
#include "platform/vendor/BigoAdsSdk.h"
#include "platform/vendor/MaxSdk.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

plat::AdNetworkSimSettings Quick(plat::AdNetworkSimSettings s) {
    s.fillRate = 1;
    s.loadLatencyMs = {100, 100};
    s.showLatencyMs = {50, 50};
    s.durationMs = {1000, 1000};
    s.noRewardRate = s.showFailRate = s.clickRate = s.rewardAfterCloseRate = 0;
    return s;
}

struct World {
    World() {
        plat::Log::SetEcho(false);
        plat::Random::Shared().Seed(1);
        plat::Prefs::Reset();
        engine = std::make_unique<plat::Engine>();
        plat::MaxSdk::Shared().network().Configure(Quick(plat::AdSimSettings::Defaults().max));
        plat::BigoAdsSdk::Shared().network().Configure(Quick(plat::AdSimSettings::Defaults().bigo));
    }
    ~World() {
        Tarnwick::Ad::Reset();
        plat::MainThreadQueue::Clear();
        plat::Engine::Reset();
        engine.reset();
        plat::MaxSdk::ResetShared();
        plat::BigoAdsSdk::ResetShared();
        plat::Prefs::Reset();
        plat::Random::ResetShared();
    }
    std::unique_ptr<plat::Engine> engine;
};

Tarnwick::ThrottleConfig Config(const std::string& video) {
    Tarnwick::ThrottleConfig c;
    c.videoID = video;
    c.isDefault = true;
    return c;
}

void BM_ChooseAmongThirtyUnits(benchmark::State& state) {
    World world;
    std::vector<std::shared_ptr<Tarnwick::MaxRewardVideoAd>> units;
    for (int i = 0; i < 30; ++i) {
        auto unit = std::make_shared<Tarnwick::MaxRewardVideoAd>();
        unit->Init(Config("bench-video-" + std::to_string(i)));
        Tarnwick::Ad::Append(std::shared_ptr<Tarnwick::iRewardVideoAd>(unit));
        units.push_back(unit);
    }
    world.engine->RunFor(1);
    for (auto _ : state) benchmark::DoNotOptimize(Tarnwick::Ad::GetRewardVideoAd("video_ad_popad"));
}
BENCHMARK(BM_ChooseAmongThirtyUnits);

void BM_LoadShowRewardCycle(benchmark::State& state) {
    World world;
    auto unit = std::make_shared<Tarnwick::BigoRewardVideoAd>();
    unit->Init(Config("bench-bigo"));
    world.engine->RunUntil([&] { return unit->IsAvailable(); }, 10000);
    for (auto _ : state) {
        bool paid = false;
        unit->Show("video_ad_popad", [&](const std::string&) { paid = true; }, nullptr, nullptr);
        world.engine->RunUntil([&] { return paid && unit->IsAvailable(); }, 100000);
        if (!paid) state.SkipWithError("the show did not pay");
    }
}
BENCHMARK(BM_LoadShowRewardCycle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
