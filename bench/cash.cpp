// The withdrawal models' cost per won level: the four hooks (per-tier queue start and reduction, daily-cash
// Levels tasks, queue reduction and multiplier checks) with 20 queued tiers and 20 queued periods, on an
// in-memory store (the models' own work) and on the SQLite store on disk. Targets for the SQLite store: under 4 ms
// per won level on the calling (main) thread, and at most 1 durable sync (fsync, fdatasync) per won level there.

#include "cash/WithdrawMgr.h"
#include "cash/ports/fakes/FakeWithdrawServices.h"
#include "framework/TimeUtil.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"

#include <benchmark/benchmark.h>

#include "SyncCount.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace game;

// Length of both lists built below, the tiers and the periods, so changing it scales the two kinds
// of work together.
constexpr int kItems = 20;

// Everything installed here is process-wide, so each call needs a matching TearDownModels. The
// stores, the clock and the services go in before the first WithdrawMgr call.
void SetUpModels(std::unique_ptr<plat::Prefs> prefs) {
    plat::Log::SetEcho(false);
    plat::Prefs::Install(std::move(prefs));
    plat::Clock::SetSource(std::make_shared<plat::VirtualTimeSource>());
    TimeUtil::Reset();
    TimeUtil::SetServerTime(1773144000.0);
    auto services = std::make_shared<FakeWithdrawServices>();
    services->balance = 1e9;
    WithdrawServices::Install(services);
    plat::Prefs::Current().SetInt("next_level", 50);

    WithdrawConfig& c = GameContext::Current().data.withdrawConfig;
    // Starts from an empty tier list. The benchmark library may run a benchmark function several
    // times, and push_back would otherwise add 20 more tiers each time.
    c = WithdrawConfig{};
    c.newWithdrawSwitch = 1;
    c.newWithdrawextraRewardSwitch = 1;
    for (int i = 0; i < kItems; ++i) {
        WithdrawInfo w;
        w.amount = 1.0f + static_cast<float>(i);
        // Since 3 and 7 share no factor, the pair of type and withDrawTypes first repeats at i =
        // 21, so the 20 tiers all differ.
        w.type = i % 3;
        w.withDrawTypes = i % 7;
        w.level = 10;
        w.taskTime = 1e9;
        w.people = 1000000000;
        w.secondReduces = "3600,20,60|86400,10,60|172800,5,60";
        w.forward = 0.0001f;
        c.withdrawList.push_back(w);
    }
    WithdrawMgr::Reset();
    // Walks the live configuration list by reference, so CashOut must not add or remove tiers
    // while this loop runs.
    for (const auto& w : c.withdrawList) WithdrawMgr::CashOut(w);
    std::vector<CashToday> list;
    for (int i = 0; i < kItems; ++i) {
        CashToday p;
        p.ticks = 1 + i;
        p.cashoutTime = 86400;
        p.noDoubleAmount = 1.5 * i;
        p.taskType = CashTodayTaskType::Levels;
        p.passLevel = 3;
        p.targetPassLevel = 3;
        p.people = 1000000000;
        // Equal to the server time set above, so each period's queue starts with no time elapsed.
        p.queueBeginTime = 1773144000.0;
        p.cfg.secondReduce = "600,10,30|3600,5,30|7200,1,30";
        p.cfg.forward = 0.0001f;
        list.push_back(p);
    }
    WithdrawMgr::SetCashDayData(list);
}

void TearDownModels() {
    WithdrawMgr::Reset();
    WithdrawServices::Reset();
    GameContext::Current().data.withdrawConfig = WithdrawConfig{};
    TimeUtil::Reset();
    plat::Clock::Reset();
    plat::Prefs::Reset();
}

// Takes the sync baselines after the set-up, so syncs already counted by then are left out of the
// per-level figures.
void RunHooks(benchmark::State& state) {
    sync_count::Watch();
    const long allBefore = sync_count::All(), mainBefore = sync_count::OnWatchedThread();
    // One iteration stands for one won level. Nothing is reset in between, so each level works on
    // the state the previous one left.
    for (auto _ : state) {
        WithdrawMgr::CheckWithdrawItemStatus();
        WithdrawMgr::SetAllPassLevelSubPeople();
        WithdrawMgr::AddLevel();
        WithdrawMgr::PassLevelCheckCashTodayStatus();
    }
    // The floor of 1 keeps the divisions defined. As an example, 50 syncs over 100 levels are
    // reported as 0.5.
    const double levels = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["syncs"] = benchmark::Counter(static_cast<double>(sync_count::All() - allBefore) / levels);
    state.counters["main_syncs"] =
        benchmark::Counter(static_cast<double>(sync_count::OnWatchedThread() - mainBefore) / levels);
    if (double load[1]; getloadavg(load, 1) == 1) state.counters["load_1min"] = load[0];
}

void BM_WonLevelHooks_InMemory(benchmark::State& state) {
    SetUpModels(plat::Prefs::InMemory());
    RunHooks(state);
    TearDownModels();
}
BENCHMARK(BM_WonLevelHooks_InMemory)->Unit(benchmark::kMicrosecond);

void BM_WonLevelHooks_SQLite(benchmark::State& state) {
    // The process id keeps two runs at the same time from sharing a store.
    const std::string dir = std::filesystem::temp_directory_path() / ("tb_bench_cash_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SetUpModels(plat::Prefs::OpenFile(dir + "/prefs.sqlite"));
    RunHooks(state);
    // Resets the prefs before their directory is deleted. The counters are already set, so syncs
    // made from here on don't show in them.
    TearDownModels();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WonLevelHooks_SQLite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
