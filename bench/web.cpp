// H5 web content: decoding a 512x512 PNG and a 30-frame GIF, a memory-cache hit of the picture loader, and the
// memory held by 100 cached pictures.

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Files.h"
#include "platform/sys/Paths.h"
#include "platform/vendor/GifDecoder.h"
#include "platform/vendor/ImageCodec.h"
#include "support/TestImages.h"
#include "web/WebImageManager.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_DecodePng512(benchmark::State& state) {
    const auto png = testing_support::MakePng(512, 512);
    std::string error;
    for (auto _ : state) {
        auto pixels = plat::DecodePicture(png, error);
        benchmark::DoNotOptimize(pixels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(png.size()));
}
BENCHMARK(BM_DecodePng512)->Unit(benchmark::kMillisecond);

void BM_DecodeGif30Frames(benchmark::State& state) {
    std::vector<int> delays(30, 5);
    const auto gif = testing_support::MakeGif(256, 256, delays);
    for (auto _ : state) {
        plat::GifInfo info;
        std::string error;
        int frames = 0;
        plat::DecodeGif(gif, [&](plat::GifFrame&&) { return ++frames > 0; }, info, error);
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = 30;
}
BENCHMARK(BM_DecodeGif30Frames)->Unit(benchmark::kMillisecond);

// Loads `count` distinct 128x128 pictures from files into the memory cache; answers the manager.
game::WebImageManager& Fill(const std::string& dir, int count) {
    auto& manager = game::WebImageManager::Instance();
    const auto png = testing_support::MakePng(128, 128);
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        const std::string path = dir + "/p" + std::to_string(i) + ".png";
        plat::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        manager.LoadImage("file://" + path, [&](plat::SpritePtr) { ++answered; }, nullptr);
    }
    for (int frame = 0; frame < 10 * count + 100 && answered < count; ++frame) plat::Engine::Current().Tick();
    return manager;
}

void BM_MemoryCacheHit(benchmark::State& state) {
    const bench_support::BenchFolder folder("web");
    const std::string dir = folder.Path();
    if (dir.empty()) {
        state.SkipWithError("no folder for the pictures");
        return;
    }
    plat::Paths::SetPersistentDataPath(dir + "/data");
    plat::Engine engine;
    auto& manager = Fill(dir, 1);
    const std::string url = "file://" + dir + "/p0.png";
    int answered = 0;
    for (auto _ : state) {
        // A hit: the picture is in memory, so the task reads its cached file and answers with the kept sprite.
        manager.LoadImage(url, [&](plat::SpritePtr) { ++answered; }, nullptr);
        while (manager.working()) engine.Tick();
    }
    benchmark::DoNotOptimize(answered);
    game::WebImageManager::Reset();
    plat::Engine::Reset();
}
BENCHMARK(BM_MemoryCacheHit)->Unit(benchmark::kMicrosecond);

// The memory of 100 cached 128x128 pictures (pixels kept as their textures), reported as a counter.
void BM_HundredCachedPictures(benchmark::State& state) {
    const bench_support::BenchFolder folder("web100");
    const std::string dir = folder.Path();
    if (dir.empty()) {
        state.SkipWithError("no folder for the pictures");
        return;
    }
    plat::Paths::SetPersistentDataPath(dir + "/data");
    plat::Engine engine;
    size_t bytes = 0;
    for (auto _ : state) {
        auto& manager = Fill(dir, 100);
        bytes = manager.cachedBytes();
        state.PauseTiming();
        game::WebImageManager::Reset();
        engine.Tick();
        state.ResumeTiming();
    }
    state.counters["cached_pictures_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    plat::Engine::Reset();
}
BENCHMARK(BM_HundredCachedPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
