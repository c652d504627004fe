// Loading the level table with all its layouts, as every level start does: the shipped "level" module (packed by
// the build from assets/levels), and synthetic tables of 9 x 9 boards, one layout per level, to show how the
// load grows. Next to them, the two parts of the load on their own: unpacking the layouts (Base64, GZip, UTF-16)
// and reading the unpacked layouts.

#include "match3/core/Level.h"
#include "match3/data/GameData.h"
#include "match3/data/LevelTable.h"
#include "match3/ports/fakes/RecordingPorts.h"

#include "platform/codec/Codec.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const std::string& ShippedModule() {
    static const std::string text = [] {
        const std::string path = plat::Paths::StreamingAssetsPath() + "/modules/level.json";
        auto read = plat::ReadFile(path);
        if (!read) {
            std::fprintf(stderr, "no %s: build the tapblast-levels target first\n", path.c_str());
            std::exit(1);
        }
        return *read;
    }();
    return text;
}

// A table of `levels` rows, each on its own 9 x 9 layout with some holes, ice and stones.
std::string SyntheticModule(int levels) {
    std::vector<std::string> layouts;
    nlohmann::json rows = nlohmann::json::array();
    for (int id = 1; id <= levels; ++id) {
        nlohmann::json tiles = nlohmann::json::array();
        for (int i = 0; i < 81; ++i) {
            const char* type = i % 17 == 0 ? "Empty" : i % 13 == 0 ? "Stone" : "RandomBlock";
            tiles.push_back({{"$type", "Quillfen.Game.Common.BlockTile"},
                             {"blockerType", i % 7 == 0 ? "Ice" : "None"},
                             {"type", type}});
        }
        layouts.push_back(nlohmann::json{{"id", id}, {"width", 9}, {"height", 9}, {"tiles", tiles}}.dump());
        rows.push_back({{"id", id},
                        {"chessboardID", id},
                        {"levelType", id % 3 == 0 ? 0 : 1},
                        {"limit", 25},
                        {"goals", "0,20|1,20"},
                        {"availableColors", "0,1,2,3,4"},
                        {"starTarget", "1000,2000,3000"},
                        {"chessWeight", "0,30|1,20"},
                        {"awardBoostersWithRemainingMoves", 1},
                        {"awardBoostersType", "0,1,2"}});
    }
    nlohmann::json module{{"levels", rows}, {"levelConfig", *game::PackLayouts(layouts)}};
    return module.dump();
}

// `first`: every round starts without the layouts read (the first level of a run); otherwise the rebuild of every
// later level start, which reads only the rows again.
void Load(benchmark::State& state, const std::string& text, bool first) {
    plat::Log::SetEcho(false);
    game::RecordingExtraJson modules;
    modules.modules["level"] = text;
    std::optional<game::GameData> data;
    data.emplace(&modules);
    data->InitLevelsConfigOnLine();
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            data.emplace(&modules);
            state.ResumeTiming();
        }
        data->InitLevelsConfigOnLine();
        benchmark::DoNotOptimize(data->levelDatas.size());
    }
    state.counters["levels"] = static_cast<double>(data->levelDatas.size());
    state.counters["module_bytes"] = static_cast<double>(text.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(data->levelDatas.size()));
}

void BM_LoadShippedLevelTable(benchmark::State& state) {
    Load(state, ShippedModule(), true);
}
BENCHMARK(BM_LoadShippedLevelTable)->Unit(benchmark::kMicrosecond);

void BM_RebuildShippedLevelTable(benchmark::State& state) {
    Load(state, ShippedModule(), false);
}
BENCHMARK(BM_RebuildShippedLevelTable)->Unit(benchmark::kMicrosecond);

void BM_LoadSyntheticLevelTable(benchmark::State& state) {
    const std::string text = SyntheticModule(static_cast<int>(state.range(0)));
    Load(state, text, true);
}
BENCHMARK(BM_LoadSyntheticLevelTable)->Arg(40)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_RebuildSyntheticLevelTable(benchmark::State& state) {
    const std::string text = SyntheticModule(static_cast<int>(state.range(0)));
    Load(state, text, false);
}
BENCHMARK(BM_RebuildSyntheticLevelTable)->Arg(40)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

// The parts: unpacking alone, and reading the unpacked layouts alone.
void BM_UnpackShippedLayouts(benchmark::State& state) {
    const auto module = nlohmann::json::parse(ShippedModule());
    const std::string packed = module["levelConfig"].get<std::string>();
    for (auto _ : state) benchmark::DoNotOptimize(plat::codec::UnpackText(packed));
    state.counters["packed_bytes"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_UnpackShippedLayouts)->Unit(benchmark::kMicrosecond);

void BM_ReadUnpackedShippedLayouts(benchmark::State& state) {
    const auto module = nlohmann::json::parse(ShippedModule());
    const std::string text = *plat::codec::UnpackText(module["levelConfig"].get<std::string>());
    for (auto _ : state) {
        size_t start = 0;
        int n = 0;
        while (true) {
            const size_t end = text.find('|', start);
            std::string error;
            const auto piece = std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
            n += game::ReadLayoutText(piece, error).has_value();
            if (end == std::string::npos) break;
            start = end + 1;
        }
        benchmark::DoNotOptimize(n);
    }
    state.counters["unpacked_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadUnpackedShippedLayouts)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
