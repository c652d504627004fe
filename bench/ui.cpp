// UI stand-in costs on a large screen: ten panels with their own canvases, each a grid of fifty buttons with a
// label. A tap (hit test over every graphic), a dump of the whole tree and a turn of the screen each re-lay the
// tree out, so they are measured against the 16.7 ms of one frame.

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDump.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct BigScreen {
    BigScreen() {
        plat::Screen::Reset();
        plat::EventSystem::Reset();
        engine = std::make_unique<plat::Engine>();
        plat::Screen::SetResolution(1080, 1920);
        plat::GameObject* root = plat::CreateUIObject("Canvas");
        root->AddComponent<plat::Canvas>();
        root->AddComponent<plat::GraphicRaycaster>();
        for (int p = 0; p < 10; ++p) {
            plat::GameObject* panel = plat::CreateUIObject("Panel" + std::to_string(p), root->transform());
            plat::RectOf(panel)->SetAnchors({0, 0}, {1, 1});
            plat::RectOf(panel)->SetSizeDelta({0, 0});
            auto* canvas = panel->AddComponent<plat::Canvas>();
            canvas->SetOverrideSorting(true);
            canvas->SetSortingOrder(100 * (p + 1));
            panel->AddComponent<plat::GraphicRaycaster>();
            auto* grid = panel->AddComponent<plat::GridLayoutGroup>();
            grid->SetCellSize({200, 150});
            grid->SetSpacing({10, 10});
            for (int b = 0; b < 50; ++b) {
                plat::GameObject* button = plat::CreateUIObject("Button" + std::to_string(b), panel->transform());
                button->AddComponent<plat::Image>();
                button->AddComponent<plat::Button>()->onClick().AddListener([this] { ++clicks; });
                plat::GameObject* label = plat::CreateUIObject("Text", button->transform());
                label->AddComponent<plat::Text>()->SetText("Button " + std::to_string(b));
            }
        }
    }
    ~BigScreen() {
        engine.reset();
        plat::Screen::Reset();
        plat::EventSystem::Reset();
    }
    std::unique_ptr<plat::Engine> engine;
    int clicks = 0;
};

void BM_TapOnALargeScreen(benchmark::State& state) {
    BigScreen screen;
    for (auto _ : state) plat::EventSystem::current().Tap({105, 1845});
    benchmark::DoNotOptimize(screen.clicks);
}
BENCHMARK(BM_TapOnALargeScreen)->Unit(benchmark::kMicrosecond);

void BM_DumpOfALargeScreen(benchmark::State& state) {
    BigScreen screen;
    size_t size = 0;
    for (auto _ : state) size += plat::UiDump::DumpAll().size();
    benchmark::DoNotOptimize(size);
}
BENCHMARK(BM_DumpOfALargeScreen)->Unit(benchmark::kMicrosecond);

void BM_TurnTheScreen(benchmark::State& state) {
    BigScreen screen;
    bool landscape = false;
    for (auto _ : state) {
        landscape = !landscape;
        plat::Screen::SetResolution(landscape ? 1920 : 1080, landscape ? 1080 : 1920);
    }
}
BENCHMARK(BM_TurnTheScreen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
