// Whole random 30-move playouts of a 9x9 level through the real level scene on the headless engine, every delay
// of the board's routines included: each tap goes through the camera and the hit test, and the virtual clock
// fast-forwards until the board is idle. The taps are picked ahead by a move policy and replayed, so the timing
// holds the game's work only. Side by side: the same playouts stepping every frame, and the rules alone
// (MoveResolver, no time) with the same taps; and the fast-forwarded playouts with the board's scene objects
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

// The cell of move `m` of a playout: with `record`, the policy's pick, appended to `taps`; else the recorded one.
// -1 ends the playout.
int NextTap(const GameCore& core, int m, std::vector<int>& taps, bool record, plat::RandomSource& policy,
            std::vector<int>& candidates, std::vector<int>& g) {
    if (record) {
        const int cell = PickMove(core, policy, candidates, g);
        if (cell >= 0) taps.push_back(cell);
        return cell;
    }
    return static_cast<size_t>(m) < taps.size() ? taps[static_cast<size_t>(m)] : -1;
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

    // One whole playout on a freshly built board, tapping `taps` in turn (while the level goes on), or, with
    // `record`, the cells the move policy picks, appended to `taps`; answers the moves played.
    int Playout(std::vector<int>& taps, bool record) {
        if (board) board->ResetPools();
        scene->RestartGame();
        if (board) board->LayCovers(scene->Core().GetBoard(), scene->tilePositions());
        int played = 0;
        const int maxFrames = 600 * 60;
        for (int m = 0; m < kMoves; ++m) {
            GameCore& core = scene->Core();
            if (core.GameFinished()) break;
            const int cell = NextTap(core, m, taps, record, policy, candidates, group);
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

// The move policy's picks are made ahead, outside the timed playouts: a first rig plays kRecorded playouts with
// the policy and records every tap and final score. The timed rig, seeded alike, replays them in turn; each time
// the list is used up, its rules' generator is set back (outside the timing) so that the replayed taps meet the
// boards they were picked on, and a playout whose score differs from the recorded one stops the benchmark.
constexpr int kRecorded = 32;

struct Recording {
    std::vector<std::vector<int>> taps;
    std::vector<int> scores;
};

constexpr uint64_t kSeed = 12345;

Recording RecordScenePlayouts(bool fastForward, Objects objects) {
    Recording out;
    SceneRig rig(fastForward, kSeed, objects);
    for (int i = 0; i < kRecorded; ++i) {
        out.taps.emplace_back();
        rig.Playout(out.taps.back(), true);
        out.scores.push_back(rig.scene->Core().GetGameState().score);
    }
    return out;
}

void RunScenePlayouts(benchmark::State& state, bool fastForward, Objects objects = Objects::None) {
    plat::Log::SetEcho(false);
    Recording recorded = RecordScenePlayouts(fastForward, objects);
    SceneRig rig(fastForward, kSeed, objects);
    const plat::SeededSource start = rig.rules; // as the recording rig's was before its first playout
    int64_t moves = 0;
    int64_t playouts = 0;
    double gameSeconds = 0.0;
    int fullFrames = 0;
    size_t next = 0;
    for (auto _ : state) {
        if (next == recorded.taps.size()) {
            state.PauseTiming();
            rig.rules = start;
            next = 0;
            state.ResumeTiming();
        }
        const double start = rig.engine->clock().time;
        const int skippedBefore = rig.engine->SkippedFrames();
        const int framesBefore = rig.engine->clock().frame;
        moves += rig.Playout(recorded.taps[next], false);
        if (rig.scene->Core().GetGameState().score != recorded.scores[next]) {
            state.SkipWithError("a replayed playout left another score than the recorded one");
            break;
        }
        gameSeconds += rig.engine->clock().time - start;
        fullFrames += (rig.engine->clock().frame - framesBefore) - (rig.engine->SkippedFrames() - skippedBefore);
        ++next;
        ++playouts;
    }
    const double n = static_cast<double>(std::max<int64_t>(playouts, 1));
    state.SetItemsProcessed(playouts);
    state.counters["playouts/s"] = benchmark::Counter(static_cast<double>(playouts), benchmark::Counter::kIsRate);
    state.counters["moves/playout"] = static_cast<double>(moves) / n;
    state.counters["game s/playout"] = gameSeconds / n;
    state.counters["full frames/playout"] = static_cast<double>(fullFrames) / n;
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

// The same recorded taps on the rules alone: no engine, no time, no scene.
void BM_RulesPlayout30Moves(benchmark::State& state) {
    plat::Log::SetEcho(false);
    plat::SeededSource rules(kSeed);
    plat::SeededSource policy(kSeed ^ 0x9e3779b97f4a7c15ull);
    std::vector<int> candidates;
    std::vector<int> group;
    ChangeLog log;
    // One playout: the policy's picks appended to `taps` with `record`, else `taps` replayed.
    auto playout = [&](std::vector<int>& taps, bool record) {
        GameCore core(BenchLevel(), BenchConfig(), true, rules);
        log.clear();
        core.ResetLevelData(log);
        core.StartGame();
        MoveResolver resolver(core);
        for (int m = 0; m < kMoves && !core.GameFinished(); ++m) {
            const int cell = NextTap(core, m, taps, record, policy, candidates, group);
            if (cell < 0) break;
            log.clear();
            resolver.Tap(cell, log);
            if (resolver.TakeOutcome() == EndOutcome::WonAwardBoosters) resolver.AwardBoosters(log);
        }
        return core.GetGameState().score;
    };
    Recording recorded;
    for (int i = 0; i < kRecorded; ++i) {
        recorded.taps.emplace_back();
        recorded.scores.push_back(playout(recorded.taps.back(), true));
    }
    int64_t playouts = 0;
    size_t next = recorded.taps.size();
    for (auto _ : state) {
        if (next == recorded.taps.size()) {
            state.PauseTiming();
            rules = plat::SeededSource(kSeed);
            next = 0;
            state.ResumeTiming();
        }
        if (playout(recorded.taps[next], false) != recorded.scores[next]) {
            state.SkipWithError("a replayed playout left another score than the recorded one");
            break;
        }
        ++next;
        ++playouts;
    }
    state.counters["playouts/s"] = benchmark::Counter(static_cast<double>(playouts), benchmark::Counter::kIsRate);
}

// Rates per wall second: the playouts are what a simulation run waits for.
BENCHMARK(BM_ScenePlayout30Moves_FastForward)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ScenePlayout30Moves_EveryFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_ScenePlayout30Moves_PlainObjects)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ScenePlayout30Moves_TemplatePools)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RulesPlayout30Moves)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
