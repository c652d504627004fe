// Bundle reading and template copying: opening a bundle (index checks included), copying the sample screen into
// the scene, and a cached asset look-up.

#include "framework/AssetBundleMgr.h"
#include "framework/FrameworkComponents.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The bundles the build packed from assets/, where the game reads them.
const std::string& PackedDir() {
    static const std::string dir = [] {
        const std::string path = plat::Paths::StreamingAssetsPath();
        if (!plat::FileExists(path + "/res/uiprefabsvertical.bundle")) {
            std::fprintf(stderr, "no bundles under %s/res: build the tapblast-bundles target first\n", path.c_str());
            std::exit(1);
        }
        return path;
    }();
    return dir;
}

void BM_OpenBundle(benchmark::State& state) {
    const auto bytes = plat::ReadFile(PackedDir() + "/res/uiprefabsvertical.bundle");
    for (auto _ : state) {
        auto bundle = plat::AssetBundle::LoadFromMemory("uiprefabsvertical.bundle", *bytes);
        benchmark::DoNotOptimize(bundle);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes->size()));
}
BENCHMARK(BM_OpenBundle);

void BM_InstantiateSampleScreen(benchmark::State& state) {
    plat::Log::SetEcho(false);
    plat::Engine::Reset();
    game::RegisterFrameworkComponents();
    auto bundle = plat::AssetBundle::LoadFromFile(PackedDir() + "/res/uiprefabsvertical.bundle");
    auto prefab = bundle->LoadAsset<plat::Template>("Assets/GameRes/UIPrefabsVertical/SampleView.prefab");
    auto* canvas = plat::CreateUIObject("Canvas");
    canvas->AddComponent<plat::Canvas>();
    for (auto _ : state) {
        plat::GameObject* copy = prefab->Instantiate(canvas->transform());
        benchmark::DoNotOptimize(copy);
        plat::DestroyImmediate(copy);
    }
    state.counters["nodes"] = prefab->nodeCount();
    plat::Engine::Reset();
}
BENCHMARK(BM_InstantiateSampleScreen);

void BM_CachedAssetLookUp(benchmark::State& state) {
    plat::Log::SetEcho(false);
    (void)PackedDir();
    auto& mgr = game::AssetBundleMgr::instance();
    mgr.LoadAsset("UIPrefabsVertical/SampleView.prefab");
    for (auto _ : state) benchmark::DoNotOptimize(mgr.LoadAsset("UIPrefabsVertical/SampleView.prefab"));
    game::AssetBundleMgr::Reset();
}
BENCHMARK(BM_CachedAssetLookUp);

} // namespace

BENCHMARK_MAIN();
