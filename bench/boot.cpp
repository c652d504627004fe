// The boot of a fresh data directory to the main view, headless, with the embedded local backend on loopback:
// preferences, backend start, settings, ports, the loading panel, the SDK's login chain (device id, attribution,
// account login, strategy fields, value service), the six bundles and the managers, the join, the configuration
// modules and the main view. Targets, with the data directory on disk: under 60 ms, and at most 5 durable syncs
// (fsync, fdatasync) in the whole process, none of them on the main thread, from the start to the main view.

#include "app/GameBoot.h"
#include "platform/sys/Log.h"

#include "BenchFolder.h"
#include "SyncCount.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_BootFreshDataDirToMainView(benchmark::State& state) {
    plat::Log::SetEcho(false);
    // $TAPBLAST_BENCH_DIR puts the data directory elsewhere (a RAM disk shows the boot without the disk's syncs).
    const char* base = std::getenv("TAPBLAST_BENCH_DIR");
    const bench_support::BenchFolder folder("boot",
                                            base && *base ? std::filesystem::path(base) : std::filesystem::path());
    if (folder.Path().empty()) {
        state.SkipWithError("no folder for the data directories");
        return;
    }
    const std::filesystem::path root = folder.Path();
    int run = 0;
    double frames = 0;
    long syncs = 0, mainSyncs = 0, laterSyncs = 0;
    sync_count::Watch();
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = root / std::to_string(run++);
        std::filesystem::remove_all(dir);
        const long allBefore = sync_count::All(), mainBefore = sync_count::OnWatchedThread();
        state.ResumeTiming();
        {
            game::BootOptions options;
            options.dataDir = dir.string();
            game::GameBoot boot(options);
            std::string error;
            if (!boot.Start(error) || !boot.RunUntilMainView(60.0)) {
                state.SkipWithError(("the boot did not reach the main view: " + error).c_str());
                break;
            }
            state.PauseTiming();
            syncs += sync_count::All() - allBefore;
            mainSyncs += sync_count::OnWatchedThread() - mainBefore;
            frames += boot.engine().clock().frame;
        } // the shutdown (backend stop, state reset) is not part of the boot
        // What the boot's writes cost the disk afterwards (the deferred syncs, the stores' final fold at the end).
        laterSyncs += sync_count::All() - allBefore;
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(std::max(run, 1));
    state.counters["frames"] = benchmark::Counter(frames / runs);
    state.counters["syncs"] = benchmark::Counter(static_cast<double>(syncs) / runs);
    state.counters["main_syncs"] = benchmark::Counter(static_cast<double>(mainSyncs) / runs);
    state.counters["syncs_incl_shutdown"] = benchmark::Counter(static_cast<double>(laterSyncs) / runs);
    if (double load[1]; getloadavg(load, 1) == 1) state.counters["load_1min"] = load[0];
}
BENCHMARK(BM_BootFreshDataDirToMainView)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
