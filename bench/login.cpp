// Benchmarks of the SDK start-up against the local backend on 127.0.0.1: SDK::Init to its completion callback on
// a headless engine, for a first launch (new device id, new account) and for a later launch (stored id and
// attribution record). The target: well under one second per start-up; loopback only.

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"
#include "platform/vendor/AttributionSdk.h"
#include "rewards/ServerMgr.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/PYXNet.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/TimeUtil.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/SDK.h"
#include "server/BackendServer.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

using namespace Tarnwick;

namespace {

constexpr const char* kContent = R"({"strategies": {"TarnwickSdk": {"vid": "v1", "fields": [
    {"fkey": "reward_user", "fvalue": "1"}, {"fkey": "ad_throttle", "fvalue": "{\"interval\":30}"}]}}})";

class Harness {
public:
    Harness() {
        plat::Log::SetEcho(false);
        m_content = m_folder.Path() + "/content.json";
        std::ofstream(m_content) << kContent;
        tapblast::server::BackendSettings settings;
        settings.contentPath = m_content;
        m_server = std::make_unique<tapblast::server::BackendServer>(settings);
        m_ok = m_server->Start();
    }
    ~Harness() {
        plat::HttpClient::Shutdown();
        m_server->Stop();
    }
    bool ok() const { return m_ok; }

    // One start-up in a fresh "process"; `keepDevice` keeps the stored ids and attribution record.
    bool StartUp(bool keepDevice) {
        TWBase::Reset();
        SDK::Reset();
        PhoneInfoWrapper::Reset();
        Events::Reset();
        PYXNet::ResetLogin();
        TimeUtil::Reset();
        Oriel::ServerMgr::Reset();
        plat::AttributionSdk::ResetShared();
        if (!keepDevice) plat::Prefs::Reset();
        plat::Engine engine;
        auto config = std::make_shared<TWConfig>();
        config->serverUrl = m_server->BaseUrl();
        config->appKey = tapblast::server::kDefaultAppKey;
        config->appSecret = tapblast::server::kDefaultAppSecret;
        config->afDevKey = "bench";
        config->enableLocalValue = true;
        TWConfig::SetInstance(config);
        PhoneInfoWrapper::InstallPorts();
        bool done = false;
        SDK::Init([&](UserInfo&) { done = true; });
        for (int i = 0; i < 20000 && !done; ++i) {
            engine.Tick();
            if (!done && plat::MainThreadQueue::Pending() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return done;
    }

private:
    bench_support::BenchFolder m_folder{"login"}; // removed after everything else, with what it holds
    std::string m_content;
    std::unique_ptr<tapblast::server::BackendServer> m_server;
    bool m_ok = false;
};

void BM_FirstLaunch(benchmark::State& state) {
    Harness harness;
    if (!harness.ok()) {
        state.SkipWithError("the local backend did not start");
        return;
    }
    for (auto _ : state)
        if (!harness.StartUp(false)) state.SkipWithError("the start-up did not complete");
}
BENCHMARK(BM_FirstLaunch)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

void BM_LaterLaunch(benchmark::State& state) {
    Harness harness;
    if (!harness.ok() || !harness.StartUp(false)) {
        state.SkipWithError("the first start-up did not complete");
        return;
    }
    for (auto _ : state)
        if (!harness.StartUp(true)) state.SkipWithError("the start-up did not complete");
}
BENCHMARK(BM_LaterLaunch)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
