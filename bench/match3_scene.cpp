// Whole random 30-move playouts of a 9x9 level through the real level scene on the headless engine, every delay
// of the board's routines included: each tap goes through the camera and the hit test, and the virtual clock
// fast-forwards until the board is idle. Side by side: the same playouts stepping every frame, and the rules alone
// (MoveResolver, no time) with the same move policy; and the fast-forwarded playouts with the board's scene objects
// (the play presenter moving pieces, covers and bursts), lent by pools of plain objects or by the pools made from
// the packed templates (the level screen's).

#include "framework/AssetBundleMgr.h"
#include "framework/ResourceManager.h"
#include "framework/SpriteManager.h"
#include "match3/core/MoveResolver.h"
#include "match3/play/BoardObjects.h"
#include "match3/play/GamePools.h"
#include "match3/play/PlayPresenter.h"
#include "match3/scene/GameScene.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

// Which scene objects the board has: none (the rules' state only), plain pooled objects, or template pools.
enum class Objects { None, Plain, Templates };

struct SceneRig {
    explicit SceneRig(bool fastForward, uint64_t seed, Objects objects = Objects::None)
        : rules(seed), policy(seed ^ 0x9e3779b97f4a7c15ull) {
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
        if (objects != Objects::None) {
            presenter = std::make_unique<PlayPresenter>(nullptr, std::vector<plat::Vector3>{});
            if (objects == Objects::Templates) {
                templates = true;
                auto& bundles = AssetBundleMgr::instance();
                bundles.SetNormalCfgBundle(bundles.LoadAssetBundle("normal_cfg.bundle"));
                ResourceManager::instance().Init();
                SpriteManager::instance().Init();
                RegisterBoardComponents();
                auto* holder = ResourceManager::instance().InstantiateGameObject(GamePools::kResId);
                if (!holder || !holder->GetComponent<GamePools>()) {
                    std::fprintf(stderr, "no pools template in the packed bundles: build tapblast-bundles first\n");
                    std::exit(1);
                }
                board = std::make_unique<BoardObjects>(holder->GetComponent<GamePools>());
            } else {
                board = std::make_unique<BoardObjects>(scene->transform());
            }
            presenter->SetObjects(board.get());
            scene->SetPresenter(presenter.get());
        }
        engine->Tick();
        if (presenter) presenter->SetCellPositions(scene->tilePositions());
    }
    ~SceneRig() {
        if (templates) {
            ResourceManager::Reset();
            SpriteManager::Reset();
            AssetBundleMgr::Reset();
        }
        plat::Engine::Reset();
    }

    // One whole playout on a freshly built board; answers the moves played.
    int Playout() {
        if (board) board->ResetPools();
        scene->RestartGame();
        if (board) board->LayCovers(scene->Core().GetBoard(), scene->tilePositions());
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
    std::unique_ptr<PlayPresenter> presenter;
    std::unique_ptr<BoardObjects> board;
    bool templates = false; // the shared bundle and resource tables were loaded
    std::vector<int> candidates;
    std::vector<int> group;
};

void RunScenePlayouts(benchmark::State& state, bool fastForward, Objects objects = Objects::None) {
    plat::Log::SetEcho(false);
    SceneRig rig(fastForward, 12345, objects);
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
void BM_ScenePlayout30Moves_PlainObjects(benchmark::State& state) {
    RunScenePlayouts(state, true, Objects::Plain);
}
void BM_ScenePlayout30Moves_TemplatePools(benchmark::State& state) {
    RunScenePlayouts(state, true, Objects::Templates);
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
BENCHMARK(BM_ScenePlayout30Moves_PlainObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScenePlayout30Moves_TemplatePools)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RulesPlayout30Moves)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
