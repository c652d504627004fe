// Benchmarks of BI reporting: queueing one event (the strategy-id merge, the row with every device value, the
// pending list), and one batch of 100 rows built, encrypted and sent to the local backend on 127.0.0.1 until its
// reply is in. Targets: queueing well under 100 microseconds; a batch well under 100 milliseconds on loopback.

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "sdk/backend/StatNet.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/device/Analytics.h"
#include "sdk/device/BIReporter.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "server/BackendServer.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

using namespace Tarnwick;

namespace {

// A device with its ids, a reporter whose timers stay out of the way, and (when asked) the local backend.
class Harness {
public:
    explicit Harness(bool withBackend) {
        plat::Log::SetEcho(false);
        plat::Prefs::Reset();
        PhoneInfoWrapper::Reset();
        BIReporter::Reset();
        m_pending = m_folder.Path() + "/bi_pending.dat";
        BIReporter::settings().pendingPath = m_pending;
        BIReporter::settings().flushIntervalSeconds = 1e6f;
        BIReporter::settings().saveIntervalSeconds = 1e6f;
        BIReporter::settings().maxPendingRows = 100000;
        auto config = std::make_shared<TWConfig>();
        config->appKey = tapblast::server::kDefaultAppKey;
        config->appSecret = tapblast::server::kDefaultAppSecret;
        if (withBackend) {
            m_server = std::make_unique<tapblast::server::BackendServer>(tapblast::server::BackendSettings{});
            m_ok = m_server->Start();
            if (m_ok) config->serverUrl = m_server->BaseUrl();
        }
        TWConfig::SetInstance(config);
        PhoneInfoWrapper::GetUniqueId([] {});
        if (withBackend) plat::GameObject::Create("bench_stat")->AddComponent<StatNet>()->Init();
    }
    ~Harness() {
        plat::HttpClient::Shutdown();
        BIReporter::Reset();
        if (m_server) m_server->Stop();
        TWConfig::Reset();
    }
    bool ok() const { return m_ok; }
    plat::Engine& engine() { return m_engine; }

private:
    bench_support::BenchFolder m_folder{"reporting"}; // removed after everything else, with what it holds
    plat::Engine m_engine;
    std::string m_pending;
    std::unique_ptr<tapblast::server::BackendServer> m_server;
    bool m_ok = true;
};

void BM_QueueOneEvent(benchmark::State& state) {
    Harness harness(false);
    auto reporter = BIReporter::Get();
    const EventMap info{{"level", "12"}, {"placement", "win_video"}};
    for (auto _ : state) {
        Analytics::Track("bench_event", info);
        if (reporter->pendingUploads.size() >= 10000) reporter->pendingUploads.clear();
    }
}
BENCHMARK(BM_QueueOneEvent)->Unit(benchmark::kMicrosecond);

void BM_SendBatchOf100(benchmark::State& state) {
    Harness harness(true);
    if (!harness.ok()) {
        state.SkipWithError("the local backend did not start");
        return;
    }
    auto reporter = BIReporter::Get();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Analytics::Track("bench_batch_row");
        reporter->FlushPendingBatch();
        for (int i = 0; i < 200000 && reporter->InFlight() > 0; ++i) {
            harness.engine().Tick();
            if (reporter->InFlight() > 0 && plat::MainThreadQueue::Pending() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        if (!reporter->pendingUploads.empty()) state.SkipWithError("the batch was not accepted");
    }
}
BENCHMARK(BM_SendBatchOf100)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
