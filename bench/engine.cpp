// Engine frame costs: an idle headless frame, delayed calls with 10,000 pending (a frame, and arming one more),
// a frame with many routines, and a minute of idle play fast-forwarded against stepped.

#include "platform/engine/Engine.h"
#include "framework/DelayCallMgr.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"
#include "platform/sys/Log.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A behaviour with no per-frame hooks, as most screen controls are.
class Quiet : public plat::Behaviour {};

void MakeScene(int objects) {
    auto* root = plat::GameObject::Create("root");
    for (int i = 0; i < objects; ++i) {
        plat::GameObject::Create("node" + std::to_string(i), root->transform())->AddComponent<Quiet>();
    }
}

void IdleFrame(benchmark::State& state) {
    plat::Engine engine;
    MakeScene(static_cast<int>(state.range(0)));
    engine.Tick(); // Start
    engine.Tick(); // the base Update hooks drop out
    for (auto _ : state) engine.Tick();
    state.SetLabel(std::to_string(state.range(0)) + " quiet behaviours");
}
BENCHMARK(IdleFrame)->Arg(0)->Arg(1000)->Arg(10000);

void ArmPending(int pending) {
    auto* mgr = game::DelayCallMgr::instance();
    // Far enough ahead that no benchmark run reaches them.
    for (int i = 0; i < pending; ++i) mgr->Call(1e7f + static_cast<float>(i), [] {});
}

void FrameWithPendingDelayedCalls(benchmark::State& state) {
    plat::Engine engine;
    ArmPending(static_cast<int>(state.range(0)));
    for (auto _ : state) engine.Tick();
    state.SetLabel(std::to_string(engine.RoutineCount()) + " pending");
}
BENCHMARK(FrameWithPendingDelayedCalls)->Arg(10000);

// A tagged call replaces the previous one under its tag, so the pending count stays at 10,000 while each
// iteration arms one call (and stops the one it replaces).
void ArmOneDelayedCallWithPending(benchmark::State& state) {
    plat::Engine engine;
    ArmPending(static_cast<int>(state.range(0)));
    auto* mgr = game::DelayCallMgr::instance();
    const std::string tag = "closeBtnShow";
    for (auto _ : state) mgr->Call(tag, 2.0f, [] {});
    engine.Tick(); // lets the replaced routines go
    state.SetLabel(std::to_string(engine.RoutineCount()) + " pending");
}
BENCHMARK(ArmOneDelayedCallWithPending)->Arg(10000);

plat::Routine EveryFrame() {
    for (;;) co_await plat::NextFrame();
}

plat::Routine Timed(float period) {
    for (;;) co_await plat::WaitForSeconds(period);
}

void FrameWithManyRoutines(benchmark::State& state) {
    plat::Engine engine;
    auto* host = plat::GameObject::Create("host")->AddComponent<Quiet>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) host->StartCoroutine(i % 2 == 0 ? EveryFrame() : Timed(0.05f + 0.001f * (i % 50)));
    for (auto _ : state) engine.Tick();
    state.SetLabel(std::to_string(n / 2) + " resumed every frame, " + std::to_string(n / 2) + " on timers");
}
BENCHMARK(FrameWithManyRoutines)->Arg(1000)->Arg(10000);

void FrameWithTweens(benchmark::State& state) {
    plat::Engine engine;
    auto* root = plat::GameObject::Create("board");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* piece = plat::GameObject::Create("piece", root->transform());
        plat::Tween::LocalMove(piece->transform(), {1, 2, 0}, 1e6f).SetLoops(-1, plat::LoopType::Yoyo);
    }
    for (auto _ : state) engine.Tick();
}
BENCHMARK(FrameWithTweens)->Arg(1000);

// A minute of play in a quiet scene (1,000 behaviours, 200 idle animators, 10,000 pending calls, a routine on a
// 0.5 s timer), fast-forwarded (arg 1) or stepped (arg 0); the scene is built outside the timing.
void IdleMinute(benchmark::State& state) {
    auto controller = std::make_shared<plat::AnimatorController>();
    controller->AddClip({"idle", 1.0f, true, {}}).AddState("Idle", "idle");
    for (auto _ : state) {
        state.PauseTiming();
        {
            plat::Engine engine;
            engine.SetFastForward(state.range(0) != 0);
            MakeScene(1000);
            for (int i = 0; i < 200; ++i) {
                plat::GameObject::Create("anim")->AddComponent<plat::Animator>()->SetController(controller);
            }
            ArmPending(10000);
            plat::GameObject::Create("host")->AddComponent<Quiet>()->StartCoroutine(Timed(0.5f));
            engine.Tick();
            state.ResumeTiming();
            engine.RunFor(60.0);
            benchmark::DoNotOptimize(engine.SkippedFrames());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) ? "fast-forward" : "stepped");
}
BENCHMARK(IdleMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    plat::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
