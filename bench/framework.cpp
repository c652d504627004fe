// The event bus: dispatch cost by the number of handlers, and the cost of registering and removing handlers
// (each change copies the event's handler list, which keeps dispatches safe against re-entrant changes).

#include "framework/EventDispatcher.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Counter {
    long hits = 0;
    void OnEvent(const game::EventObjects& objs) { hits += static_cast<long>(objs.size()) + 1; }
};

void BM_DispatchToHandlers(benchmark::State& state) {
    game::EventDispatcher::Reset();
    auto& bus = game::EventDispatcher::instance();
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    for (auto& c : counters) bus.Register("REFRESH_BALANCE", &c, &Counter::OnEvent);
    const game::EventObjects payload{1};
    for (auto _ : state) bus.DispatchEvent("REFRESH_BALANCE", payload);
    benchmark::DoNotOptimize(counters.front().hits);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    game::EventDispatcher::Reset();
}
BENCHMARK(BM_DispatchToHandlers)->Arg(1)->Arg(10)->Arg(100);

// The baseline: the same calls through a plain list of std::function, without look-up, snapshot or guard.
void BM_PlainFunctionList(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(const game::EventObjects&)>> calls;
    for (auto& c : counters) calls.emplace_back([&c](const game::EventObjects& objs) { c.OnEvent(objs); });
    const game::EventObjects payload{1};
    for (auto _ : state) {
        for (const auto& call : calls) call(payload);
    }
    benchmark::DoNotOptimize(counters.front().hits);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainFunctionList)->Arg(1)->Arg(10)->Arg(100);

// A dispatch of a name nobody listens to: one look-up.
void BM_DispatchUnknownEvent(benchmark::State& state) {
    game::EventDispatcher::Reset();
    auto& bus = game::EventDispatcher::instance();
    for (auto _ : state) bus.DispatchEvent("NOBODY_LISTENS");
}
BENCHMARK(BM_DispatchUnknownEvent);

// A screen's show/hide cycle: register `range` handlers on one event (among 20 other events), then remove them.
void BM_RegisterUnregisterChurn(benchmark::State& state) {
    game::EventDispatcher::Reset();
    auto& bus = game::EventDispatcher::instance();
    std::vector<Counter> background(20);
    for (size_t i = 0; i < background.size(); ++i)
        bus.Register("EVENT_" + std::to_string(i), &background[i], &Counter::OnEvent);
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    const std::string name = "PASS_LEVEL";
    for (auto _ : state) {
        for (auto& c : counters) bus.Register(name, &c, &Counter::OnEvent);
        for (auto& c : counters) bus.Unregister(name, &c, &Counter::OnEvent);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    game::EventDispatcher::Reset();
}
BENCHMARK(BM_RegisterUnregisterChurn)->Arg(1)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
