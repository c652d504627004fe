// Whole random 30-move playouts of a 9x9 level through the real level scene on the headless engine, every delay
// of the board's routines included: each tap goes through the camera and the hit test, and the virtual clock
// fast-forwards until the board is idle. Side by side: the same playouts stepping every frame, and the rules alone
// (MoveResolver, no time) with the same move policy.

#include "match3/core/MoveResolver.h"
#include "match3/scene/GameScene.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace game;

constexpr int kSide = 9;
constexpr int kMoves = 30;

Level BenchLevel() {
    Level level;
    level.id = 1;
    level.levelType = LevelType::Config;
    level.width = level.height = kSide;
    auto tiles = std::make_shared<std::vector<LevelTile>>(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i) {
        auto& t = (*tiles)[static_cast<size_t>(i)];
        t.kind = TileKind::BlockTile;
        t.type = static_cast<int32_t>(BlockType::RandomBlock);
        if (i == 40 || i == 30 || i == 50) t.blockerType = BlockerType::Ice;
    }
    level.tiles = tiles;
    level.limit = kMoves;
    level.goals = {CollectBlockGoal{BlockType::Block1, 45}, CollectBlockGoal{BlockType::Block2, 45}};
    for (int c = 0; c < 5; ++c) {
        level.availableColors.push_back(static_cast<ColorBlockType>(c));
        level.ChessWeight[static_cast<ColorBlockType>(c)] = 20.0f;
    }
    level.score1 = 500;
    level.score2 = 1500;
    level.score3 = 3000;
    level.awardBoostersWithRemainingMoves = true;
    level.awardedBoosterTypes = {BoosterType::HorizontalBomb, BoosterType::VerticalBomb, BoosterType::Dynamite};
    level.currencyChance = 5;
    return level;
}

GameConfiguration BenchConfig() {
    GameConfiguration config;
    config.defaultTileScore = 10;
    config.dynamitePowerRadius = 1;
    config.comboDynamitePowerRadius = 2;
    return config;
}

// The move policy: a uniformly drawn cell among those a tap would play (a booster, or a group outside ice);
// -1 when there is none.
int PickMove(const GameCore& core, plat::RandomSource& policy, std::vector<int>& candidates, std::vector<int>& g) {
    candidates.clear();
    const Board& b = core.GetBoard();
    for (int c = 0; c < b.CellCount(); ++c) {
        const Piece& p = b.At(c);
        if (!p || b.Blocker(c) == BlockerType::Ice) continue;
        if (p.booster) {
            candidates.push_back(c);
            continue;
        }
        g.clear();
        core.GetMatches(c, g);
        if (!g.empty()) candidates.push_back(c);
    }
    if (candidates.empty()) return -1;
    return candidates[static_cast<size_t>(policy.Range(0, static_cast<int>(candidates.size())))];
}

struct SceneRig {
    explicit SceneRig(bool fastForward, uint64_t seed) : rules(seed), policy(seed ^ 0x9e3779b97f4a7c15ull) {
        plat::Engine::Reset();
        plat::EngineOptions options = plat::EngineOptions::Headless();
        options.fastForward = fastForward;
        engine = std::make_unique<plat::Engine>(options);
        plat::Input::Reset();
        plat::EventSystem::Reset();
        plat::Physics2D::Reset();
        auto* cam = plat::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        cam->AddComponent<plat::Camera>();
        scene = plat::GameObject::Create("GameScene")->AddComponent<GameScene>();
        scene->Setup(BenchLevel(), BenchConfig(), true, rules);
        engine->Tick();
    }
    ~SceneRig() { plat::Engine::Reset(); }

    // One whole playout on a freshly built board; answers the moves played.
    int Playout() {
        scene->RestartGame();
        int played = 0;
        const int maxFrames = 600 * 60;
        for (int m = 0; m < kMoves; ++m) {
            GameCore& core = scene->Core();
            if (core.GameFinished()) break;
            const int cell = PickMove(core, policy, candidates, group);
            if (cell < 0) break;
            plat::Input::QueueTap(scene->CellScreenPoint(cell));
            engine->Tick();
            engine->RunUntil([this] { return scene->IsIdle(); }, maxFrames);
            ++played;
        }
        // A won level runs its award phase to the win step.
        engine->RunUntil([this] { return scene->IsIdle(); }, maxFrames);
        return played;
    }

    plat::SeededSource rules;
    plat::SeededSource policy;
    std::unique_ptr<plat::Engine> engine;
    GameScene* scene = nullptr;
    std::vector<int> candidates;
    std::vector<int> group;
};

void RunScenePlayouts(benchmark::State& state, bool fastForward) {
    plat::Log::SetEcho(false);
    SceneRig rig(fastForward, 12345);
    int64_t moves = 0;
    int64_t playouts = 0;
    const double start = rig.engine->clock().time;
    const int skippedBefore = rig.engine->SkippedFrames();
    const int framesBefore = rig.engine->clock().frame;
    for (auto _ : state) {
        moves += rig.Playout();
        ++playouts;
    }
    state.SetItemsProcessed(playouts);
    state.counters["playouts/s"] = benchmark::Counter(static_cast<double>(playouts), benchmark::Counter::kIsRate);
    state.counters["moves/playout"] = static_cast<double>(moves) / static_cast<double>(std::max<int64_t>(playouts, 1));
    state.counters["game s/playout"] =
        (rig.engine->clock().time - start) / static_cast<double>(std::max<int64_t>(playouts, 1));
    const int frames = rig.engine->clock().frame - framesBefore;
    const int skipped = rig.engine->SkippedFrames() - skippedBefore;
    state.counters["full frames/playout"] =
        static_cast<double>(frames - skipped) / static_cast<double>(std::max<int64_t>(playouts, 1));
}

void BM_ScenePlayout30Moves_FastForward(benchmark::State& state) {
    RunScenePlayouts(state, true);
}
void BM_ScenePlayout30Moves_EveryFrame(benchmark::State& state) {
    RunScenePlayouts(state, false);
}

// The same policy on the rules alone: no engine, no time, no scene.
void BM_RulesPlayout30Moves(benchmark::State& state) {
    plat::Log::SetEcho(false);
    plat::SeededSource rules(12345);
    plat::SeededSource policy(12345 ^ 0x9e3779b97f4a7c15ull);
    std::vector<int> candidates;
    std::vector<int> group;
    ChangeLog log;
    int64_t playouts = 0;
    for (auto _ : state) {
        GameCore core(BenchLevel(), BenchConfig(), true, rules);
        log.clear();
        core.ResetLevelData(log);
        core.StartGame();
        MoveResolver resolver(core);
        for (int m = 0; m < kMoves && !core.GameFinished(); ++m) {
            const int cell = PickMove(core, policy, candidates, group);
            if (cell < 0) break;
            log.clear();
            resolver.Tap(cell, log);
            if (resolver.TakeOutcome() == EndOutcome::WonAwardBoosters) resolver.AwardBoosters(log);
        }
        ++playouts;
    }
    state.counters["playouts/s"] = benchmark::Counter(static_cast<double>(playouts), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ScenePlayout30Moves_FastForward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScenePlayout30Moves_EveryFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RulesPlayout30Moves)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
