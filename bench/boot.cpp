// The boot of a fresh data directory to the main view, headless, with the embedded local backend on loopback:
// preferences, backend start, settings, ports, the loading panel, the SDK's login chain (device id, attribution,
// account login, strategy fields, value service), the six bundles and the managers, the join, the configuration
// modules and the main view. Target: under 200 ms on one core. Every preference and backend write is durable (an
// fsync), so the figure depends on the disk under the data directory.

#include "app/GameBoot.h"
#include "platform/sys/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_BootFreshDataDirToMainView(benchmark::State& state) {
    plat::Log::SetEcho(false);
    // $TAPBLAST_BENCH_DIR puts the data directory elsewhere (a RAM disk shows the boot without the disk's syncs).
    const char* base = std::getenv("TAPBLAST_BENCH_DIR");
    const auto root = (base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                      "tapblast_bench_boot";
    int run = 0;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = root / std::to_string(run++);
        std::filesystem::remove_all(dir);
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
            frames += boot.engine().clock().frame;
        } // the shutdown (backend stop, state reset) is not part of the boot
        state.ResumeTiming();
    }
    std::filesystem::remove_all(root);
    state.counters["frames"] = benchmark::Counter(frames / static_cast<double>(std::max(run, 1)));
}
BENCHMARK(BM_BootFreshDataDirToMainView)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
