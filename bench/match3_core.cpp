// Speed of the match-3 core rules.
//  (a) one plain move (group search, destruction, fall, refill) on a 9x9 board with 5 colours, next to a bare
//      flood fill, drop and refill written here with the generator called inline, both on the same positions;
//      the same move through the resolver, with boosters off and on (the previews of the settled board);
//  (b) a rocket-plus-rocket and a colour-bomb-plus-rocket combination resolved to a settled board, next to the
//      cost of building the board alone (the combinations include that build).

#include "match3/core/MoveResolver.h"

#include "platform/sys/Random.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

using namespace game;

namespace {

constexpr int kSide = 9;
constexpr int kCells = kSide * kSide;
constexpr int kColours = 5;

// A small, fast generator so that the draws cost the same on both sides.
class XorShift final : public plat::RandomSource {
public:
    explicit XorShift(uint32_t seed) : m_s(seed ? seed : 1) {}
    uint32_t Next() {
        m_s ^= m_s << 13;
        m_s ^= m_s >> 17;
        m_s ^= m_s << 5;
        return m_s;
    }
    int Range(int lo, int hi) override { return hi <= lo ? lo : lo + static_cast<int>(Next() % uint32_t(hi - lo)); }
    float Range(float lo, float hi) override { return lo + (hi - lo) * static_cast<float>(Next() % 10001) / 10000.0f; }

private:
    uint32_t m_s;
};

Level BenchLevel(const std::vector<std::pair<int, BoosterType>>& boosters = {}) {
    Level level;
    level.id = 1;
    level.width = kSide;
    level.height = kSide;
    auto tiles = std::make_shared<std::vector<LevelTile>>(
        kCells, LevelTile{TileKind::BlockTile, BlockerType::None, int32_t(BlockType::RandomBlock)});
    for (const auto& [cell, type] : boosters) (*tiles)[cell] = {TileKind::BoosterTile, BlockerType::None, int(type)};
    level.tiles = tiles;
    level.limit = 1 << 30;
    level.goals = {CollectBlockGoal{BlockType::Cash, 1}}; // never met: the level keeps running
    for (int c = 0; c < kColours; ++c) {
        level.availableColors.push_back(static_cast<ColorBlockType>(c));
        level.ChessWeight[static_cast<ColorBlockType>(c)] = 20.0f;
    }
    return level;
}

GameConfiguration BenchConfig(bool boosters) {
    GameConfiguration config;
    config.defaultTileScore = 10;
    config.dynamitePowerRadius = 1;
    config.comboDynamitePowerRadius = 2;
    if (!boosters) config.boosterNeededMatches.clear(); // plain moves only
    return config;
}

// ---- (a) one plain move ----
//
// Each move is played on one of a set of random boards, tapping a cell known to hold a group there, so that every
// move is a real one (a board played on by itself soon runs out of groups). The boards wait in a pool of kPool
// copies; the pool is refilled with the next positions while the timer is paused, once every kPool moves, so no
// restore is in the timed moves on either side.

constexpr int kPool = 64;

struct Position {
    Board board;
    int tap = 0;
};

const std::vector<Position>& Positions() {
    static const std::vector<Position> positions = [] {
        std::vector<Position> out;
        XorShift random(4242);
        GameCore core(BenchLevel(), BenchConfig(false), false, random);
        ChangeLog log;
        while (out.size() < 256) {
            core.ResetLevelData(log);
            const int from = static_cast<int>(random.Next() % kCells);
            for (int k = 0; k < kCells; ++k) {
                const int cell = (from + k) % kCells;
                if (core.FindGroup(cell).empty()) continue;
                out.push_back({core.GetBoard(), cell});
                break;
            }
        }
        return out;
    }();
    return positions;
}

// Plays `move(slot, position)` once per iteration on the pool's slots in turn; `load(slot, position)` refills a
// slot, outside the timed region.
template <class Load, class Move> void RunPooled(benchmark::State& state, Load&& load, Move&& move) {
    const auto& positions = Positions();
    size_t next = 0; // the next position to load
    int slot = kPool;
    int64_t destroyed = 0;
    std::array<size_t, kPool> loaded{};
    for (auto _ : state) {
        if (slot == kPool) {
            state.PauseTiming();
            for (int k = 0; k < kPool; ++k) {
                loaded[static_cast<size_t>(k)] = next;
                load(k, positions[next]);
                next = (next + 1) % positions.size();
            }
            slot = 0;
            state.ResumeTiming();
        }
        const Position& p = positions[loaded[static_cast<size_t>(slot)]];
        destroyed += move(slot, p);
        ++slot;
    }
    if (destroyed > 0)
        state.counters["destroyed"] = benchmark::Counter(double(destroyed), benchmark::Counter::kAvgIterations);
}

// The baseline: flood fill, drop, refill, nothing else, with the rules' generator called inline (the same two
// draws per new piece as the rules make).
struct MinimalBoard {
    std::array<int8_t, kCells> cell{};
    std::array<int, kCells> stack{};
    std::array<int, kCells> group{};
    std::array<bool, kCells> seen{};

    int Move(int start, plat::SeededSource& random) {
        seen.fill(false);
        const int8_t colour = cell[start];
        int top = 0, n = 0;
        stack[top++] = start;
        seen[start] = true;
        while (top > 0) {
            const int c = stack[--top];
            group[n++] = c;
            const int x = c % kSide, y = c / kSide;
            const int next[4] = {y > 0 ? c - kSide : -1, y < kSide - 1 ? c + kSide : -1, x > 0 ? c - 1 : -1,
                                 x < kSide - 1 ? c + 1 : -1};
            for (const int nb : next)
                if (nb >= 0 && !seen[nb] && cell[nb] == colour) {
                    seen[nb] = true;
                    stack[top++] = nb;
                }
        }
        if (n < 2) return 0;
        for (int i = 0; i < n; ++i) cell[group[i]] = -1;
        for (int x = 0; x < kSide; ++x) {
            int write = kSide - 1;
            for (int y = kSide - 1; y >= 0; --y) {
                const int8_t v = cell[x + y * kSide];
                if (v >= 0) cell[x + (write--) * kSide] = v;
            }
            for (; write >= 0; --write) {
                (void)random.Range(0, 100);
                cell[x + write * kSide] = static_cast<int8_t>((random.Range(1, 101) - 1) / 20);
            }
        }
        return n;
    }
};

void BM_PlainMove_Baseline(benchmark::State& state) {
    std::vector<MinimalBoard> boards(kPool);
    plat::SeededSource random(12345);
    RunPooled(
        state,
        [&](int slot, const Position& p) {
            for (int c = 0; c < kCells; ++c) boards[static_cast<size_t>(slot)].cell[c] = p.board.At(c).type;
        },
        [&](int slot, const Position& p) { return boards[static_cast<size_t>(slot)].Move(p.tap, random); });
}
BENCHMARK(BM_PlainMove_Baseline);

// A pool of cores with the rules' generator behind the random interface, as the game has it.
struct CorePool {
    explicit CorePool(bool boosters) {
        log.reserve(1024);
        for (int k = 0; k < kPool; ++k) {
            cores.push_back(std::make_unique<GameCore>(BenchLevel(), BenchConfig(boosters), false, random));
            cores.back()->ResetLevelData(log);
            cores.back()->StartGame();
        }
        log.clear();
    }
    GameCore& operator[](int slot) { return *cores[static_cast<size_t>(slot)]; }
    plat::SeededSource random{12345};
    std::vector<std::unique_ptr<GameCore>> cores;
    ChangeLog log;
};

// What the pool's refill pays to restore one position (outside the timed moves below).
void BM_PlainMove_RestoreOnly(benchmark::State& state) {
    const auto& positions = Positions();
    CorePool pool(false);
    size_t i = 0;
    for (auto _ : state) {
        pool[0].LoadBoard(positions[i].board);
        benchmark::DoNotOptimize(pool[0].GetBoard().Cell(0).id);
        i = (i + 1) % positions.size();
    }
}
BENCHMARK(BM_PlainMove_RestoreOnly);

// The rules: the same move through GameCore's steps (group search, destruction with its side effects, the
// booster choice, the move, the fall and refill passes), with the record of what changed.
void BM_PlainMove_Core(benchmark::State& state) {
    CorePool pool(false);
    std::vector<int> group;
    group.reserve(kCells);
    std::vector<BoosterNeed> merges;
    ChangeLog& log = pool.log;
    RunPooled(
        state, [&](int slot, const Position& p) { pool[slot].LoadBoard(p.board); },
        [&](int slot, const Position& p) {
            GameCore& core = pool[slot];
            log.clear();
            const int cell = p.tap;
            group.clear();
            core.GetMatches(cell, group);
            core.Config().GetMergeBoosters(static_cast<int>(group.size()), merges);
            const Piece tapped = core.GetBoard().At(cell);
            core.UpdateScore(core.DestroyGroup(group, log));
            core.CreateBooster(merges, cell, GameCore::GroupColor(tapped), log);
            core.PerformMove(true);
            core.ApplyGravity(log);
            return static_cast<int>(group.size());
        });
}
BENCHMARK(BM_PlainMove_Core);

// The same move through the timeless resolver, which adds the collectable pass, the end check and the previews.
// A loaded position gets its previews first, outside the timed move, as a board the game builds does.
void RunResolver(benchmark::State& state, bool boosters) {
    CorePool pool(boosters);
    std::vector<std::unique_ptr<MoveResolver>> resolvers;
    for (int k = 0; k < kPool; ++k) resolvers.push_back(std::make_unique<MoveResolver>(pool[k]));
    ChangeLog& log = pool.log;
    std::vector<int8_t> previews;
    RunPooled(
        state,
        [&](int slot, const Position& p) {
            pool[slot].LoadBoard(p.board);
            pool[slot].CheckMergeTips(previews);
        },
        [&](int slot, const Position& p) {
            log.clear();
            if (resolvers[static_cast<size_t>(slot)]->Tap(p.tap, log) != MoveKind::Group)
                state.SkipWithError("not a group move");
            return 0;
        });
}

void BM_PlainMove_Resolver(benchmark::State& state) {
    RunResolver(state, false);
}
BENCHMARK(BM_PlainMove_Resolver);

// With boosters on: the previews of the settled board follow every move.
void BM_PlainMove_ResolverBoosters(benchmark::State& state) {
    RunResolver(state, true);
}
BENCHMARK(BM_PlainMove_ResolverBoosters);

// The booster previews alone on a board just loaded: a group search over the whole board.
void BM_MergeTips(benchmark::State& state) {
    CorePool pool(true);
    std::vector<int8_t> previews;
    RunPooled(
        state, [&](int slot, const Position& p) { pool[slot].LoadBoard(p.board); },
        [&](int slot, const Position&) {
            pool[slot].CheckMergeTips(previews);
            benchmark::DoNotOptimize(previews.data());
            return 0;
        });
}
BENCHMARK(BM_MergeTips);

// ---- (b) combinations resolved to a settled board ----

void BM_BoardSetup(benchmark::State& state) {
    XorShift random(777);
    GameCore core(BenchLevel({{40, BoosterType::HorizontalBomb}, {41, BoosterType::VerticalBomb}}), BenchConfig(true),
                  false, random);
    ChangeLog log;
    log.reserve(4096);
    for (auto _ : state) {
        log.clear();
        core.ResetLevelData(log);
        core.StartGame();
        benchmark::DoNotOptimize(core.GetBoard().At(40).id);
    }
}
BENCHMARK(BM_BoardSetup);

void RunCombination(benchmark::State& state, const std::vector<std::pair<int, BoosterType>>& boosters, int tap) {
    XorShift random(777);
    GameCore core(BenchLevel(boosters), BenchConfig(true), false, random);
    MoveResolver moves(core);
    ChangeLog log;
    log.reserve(4096);
    for (auto _ : state) {
        log.clear();
        core.ResetLevelData(log);
        core.StartGame();
        if (moves.Tap(tap, log) != MoveKind::Booster) state.SkipWithError("the tap did not fire a booster");
        benchmark::DoNotOptimize(log.data());
    }
}

void BM_RocketCombination(benchmark::State& state) {
    RunCombination(state, {{40, BoosterType::HorizontalBomb}, {41, BoosterType::VerticalBomb}}, 40);
}
BENCHMARK(BM_RocketCombination);

void BM_ColorBombCombination(benchmark::State& state) {
    RunCombination(state, {{40, BoosterType::ColorBomb}, {41, BoosterType::HorizontalBomb}}, 40);
}
BENCHMARK(BM_ColorBombCombination);

} // namespace

BENCHMARK_MAIN();
