// The level scene plays exactly the rules the timeless resolver plays: 1,000 seeded short levels (holes, stones,
// balls, collectables, coins, ice, boosters in the layout; taps, props and the award phase), each played through
// the scene on the fast-forwarded virtual clock and through `MoveResolver` from the same seed, compared after
// every action: every cell (piece, identity, cover), the score, the limit, the collected counts and the flags.

#include "SceneHarness.h"

#include "match3/core/MoveResolver.h"

#include <gtest/gtest.h>

#include <sstream>

namespace game::test {
namespace {

// A small generator of the test's own, apart from the game's sources.
struct Lcg {
    uint32_t s;
    uint32_t Next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

struct Plan {
    LevelSpec spec;
    std::vector<int> actions; // a cell, or 1000 * (prop + 1) + cell for a prop
};

Plan MakePlan(uint32_t seed) {
    Lcg g{seed * 2654435761u + 17u};
    const int w = 4 + g.Below(4);
    const int h = 4 + g.Below(4);
    std::string board, ice;
    for (int y = 0; y < h; ++y) {
        if (y) board += '/', ice += '/';
        for (int x = 0; x < w; ++x) {
            const int r = g.Below(100);
            char c = 'r';
            if (r < 4)
                c = '#';
            else if (r < 7)
                c = 'S';
            else if (r < 10)
                c = 'B';
            else if (r < 13)
                c = 'L';
            else if (r < 15)
                c = '$';
            else if (r < 18)
                c = "hvdc"[g.Below(4)];
            board += c;
            ice += g.Below(100) < 8 ? '*' : '.';
        }
    }
    Plan plan;
    plan.spec.board = board;
    plan.spec.ice = ice;
    plan.spec.limit = 4 + g.Below(5);
    plan.spec.colours.clear();
    const int colours = 2 + g.Below(3);
    for (int c = 0; c < colours; ++c) plan.spec.colours.push_back(static_cast<ColorBlockType>(c));
    // Some levels are won (their goal is small), and some of those award their remaining moves.
    const int goal = g.Below(3) == 0 ? 3 + g.Below(6) : 99;
    plan.spec.goals = {CollectBlockGoal{BlockType::Block1, goal}};
    plan.spec.award = g.Below(2) == 0;
    plan.spec.awardTypes = {BoosterType::HorizontalBomb, BoosterType::VerticalBomb, BoosterType::Dynamite};
    plan.spec.currencyChance = g.Below(3) == 0 ? 10 : 0;
    for (int i = 0; i < 6; ++i) {
        const int cell = g.Below(w * h);
        plan.actions.push_back(g.Below(8) == 0 ? 1000 * (g.Below(4) + 1) + cell : cell);
    }
    return plan;
}

std::string Snapshot(const GameCore& core) {
    std::ostringstream out;
    const Board& b = core.GetBoard();
    for (int c = 0; c < b.CellCount(); ++c) {
        const Piece& p = b.At(c);
        out << (p ? (p.booster ? 'b' : 'p') : '.') << static_cast<int>(p.type) << ':' << p.id << ':'
            << static_cast<int>(b.Blocker(c)) << ' ';
    }
    const GameState& s = core.GetGameState();
    out << "| score " << s.score << " limit " << core.CurrentLimit() << " finished " << core.GameFinished()
        << " awarding " << core.CurrentlyAwardingBoosters() << " active " << core.BoosterActiveCount();
    for (const int n : s.collectedBlocks) out << " " << n;
    for (const int n : s.collectedBlockers) out << " i" << n;
    return out.str();
}

// Plays one level both ways; answers the first difference, or an empty text.
std::string Compare(uint32_t seed, int& actionsPlayed) {
    const Plan plan = MakePlan(seed);
    SceneHarness scene(plan.spec, {}, seed);
    // The award phase starts when the owner says so, after the winning move (as the resolver's caller does).
    scene.endGame.answer = EndStep::Deferred;
    scene.props.stock = {99, 99, 99, 99};
    if (!scene.Settle()) return "the scene never settled at the start";

    plat::SeededSource random(seed);
    GameCore core(MakeTestLevel(plan.spec), TestConfig(), false, random);
    ChangeLog log;
    core.ResetLevelData(log);
    std::vector<int8_t> previews;
    core.CheckMergeTips(previews);
    core.StartGame();
    MoveResolver resolver(core);

    if (Snapshot(scene.core()) != Snapshot(core)) return "at the start";
    for (size_t i = 0; i < plan.actions.size(); ++i) {
        const int action = plan.actions[i];
        const int cell = action % 1000;
        log.clear();
        if (action >= 1000) {
            const auto type = static_cast<PropType>(action / 1000 - 1);
            scene.scene().OnPropButtonPressed(type);
            scene.Tap(cell);
            // A prop that found nothing to work on (ice) stays armed: a tap beside the board puts it away.
            if (scene.scene().propMode) scene.TapOutside();
            resolver.UseProp(type, cell, log);
        } else {
            scene.Tap(cell);
            resolver.Tap(cell, log);
        }
        if (!scene.Settle()) return "the scene never settled after action " + std::to_string(i);
        if (resolver.TakeOutcome() == EndOutcome::WonAwardBoosters) {
            scene.scene().AwardBoosters();
            resolver.AwardBoosters(log);
            if (!scene.Settle()) return "the scene never settled after the award phase";
        }
        ++actionsPlayed;
        const std::string a = Snapshot(scene.core());
        const std::string b = Snapshot(core);
        if (a != b) return "after action " + std::to_string(i) + "\n scene    " + a + "\n resolver " + b;
    }
    return {};
}

TEST(SceneRulesParity, ThousandSeededLevelsPlayTheSameThroughTheSceneAndTheResolver) {
    int actions = 0;
    int failures = 0;
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        const std::string diff = Compare(seed, actions);
        if (!diff.empty()) {
            ADD_FAILURE() << "level " << seed << " (" << MakePlan(seed).spec.board << "): " << diff;
            if (++failures >= 5) break;
        }
    }
    EXPECT_GT(actions, 3000) << "the levels played their actions";
}

} // namespace
} // namespace game::test
