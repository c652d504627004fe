// Speed of the match-3 core rules.
//  (a) one plain move (group search, destruction, fall, refill) on a 9x9 board with 5 colours, next to a minimal
//      flood-fill-and-gravity baseline written here, both choosing their tap the same way;
//  (b) a rocket-plus-rocket and a colour-bomb-plus-rocket combination resolved to a settled board, next to the
//      cost of building the board alone (the combinations include that build).

#include "match3/core/MoveResolver.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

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
// Each iteration restores one of a set of random boards and taps a cell known to hold a group there, so that
// every iteration is one real move (a board played on by itself soon runs out of groups).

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

// The baseline: flood fill, drop, refill, nothing else.
struct MinimalBoard {
    std::array<int8_t, kCells> cell{};
    std::array<int, kCells> stack{};
    std::array<int, kCells> group{};
    std::array<bool, kCells> seen{};
    XorShift generator{12345};
    // Draws go through the same interface as the rules' draws.
    plat::RandomSource& random = generator;

    int Move(int start) {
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
                (void)random.Range(0, 100); // the same two draws per new piece as the rules make
                cell[x + write * kSide] = static_cast<int8_t>((random.Range(1, 101) - 1) / 20);
            }
        }
        return n;
    }
};

void BM_PlainMove_Baseline(benchmark::State& state) {
    const auto& positions = Positions();
    std::vector<std::array<int8_t, kCells>> boards;
    for (const auto& p : positions) {
        boards.emplace_back();
        for (int c = 0; c < kCells; ++c) boards.back()[c] = p.board.At(c).type;
    }
    MinimalBoard board;
    size_t i = 0;
    int64_t destroyed = 0;
    for (auto _ : state) {
        board.cell = boards[i];
        destroyed += board.Move(positions[i].tap);
        i = (i + 1) % boards.size();
    }
    state.counters["destroyed"] = benchmark::Counter(double(destroyed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlainMove_Baseline);

// What restoring a position costs the rules' side (the baseline restores 81 bytes).
void BM_PlainMove_RestoreOnly(benchmark::State& state) {
    const auto& positions = Positions();
    Board board = positions[0].board;
    size_t i = 0;
    for (auto _ : state) {
        board = positions[i].board;
        benchmark::DoNotOptimize(board.Cell(0).id);
        i = (i + 1) % positions.size();
    }
}
BENCHMARK(BM_PlainMove_RestoreOnly);

// The rules: the same move through GameCore's steps (group search, destruction with its side effects, the
// booster choice, the move, the fall and refill passes), with the record of what changed.
void BM_PlainMove_Core(benchmark::State& state) {
    const auto& positions = Positions();
    XorShift random(12345);
    GameCore core(BenchLevel(), BenchConfig(false), false, random);
    ChangeLog log;
    log.reserve(1024);
    core.ResetLevelData(log);
    core.StartGame();
    std::vector<int> group;
    group.reserve(kCells);
    std::vector<BoosterNeed> merges;
    size_t i = 0;
    int64_t destroyed = 0;
    for (auto _ : state) {
        log.clear();
        core.LoadBoard(positions[i].board);
        const int cell = positions[i].tap;
        group.clear();
        core.GetMatches(cell, group);
        core.Config().GetMergeBoosters(static_cast<int>(group.size()), merges);
        const Piece tapped = core.GetBoard().At(cell);
        core.UpdateScore(core.DestroyGroup(group, log));
        core.CreateBooster(merges, cell, GameCore::GroupColor(tapped), log);
        core.PerformMove(true);
        core.ApplyGravity(log);
        destroyed += static_cast<int64_t>(group.size());
        i = (i + 1) % positions.size();
    }
    state.counters["destroyed"] = benchmark::Counter(double(destroyed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlainMove_Core);

// The same move through the timeless resolver, which adds the collectable pass and the end check.
void BM_PlainMove_Resolver(benchmark::State& state) {
    const auto& positions = Positions();
    XorShift random(12345);
    GameCore core(BenchLevel(), BenchConfig(false), false, random);
    MoveResolver moves(core);
    ChangeLog log;
    log.reserve(1024);
    core.ResetLevelData(log);
    core.StartGame();
    size_t i = 0;
    for (auto _ : state) {
        log.clear();
        core.LoadBoard(positions[i].board);
        if (moves.Tap(positions[i].tap, log) != MoveKind::Group) state.SkipWithError("not a group move");
        i = (i + 1) % positions.size();
    }
}
BENCHMARK(BM_PlainMove_Resolver);

// The booster previews that end every settle pass: a group search over the whole board.
void BM_MergeTips(benchmark::State& state) {
    const auto& positions = Positions();
    XorShift random(12345);
    GameCore core(BenchLevel(), BenchConfig(true), false, random);
    std::vector<int8_t> previews;
    size_t i = 0;
    for (auto _ : state) {
        core.LoadBoard(positions[i].board);
        core.CheckMergeTips(previews);
        benchmark::DoNotOptimize(previews.data());
        i = (i + 1) % positions.size();
    }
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
