#pragma once
// Plays a level through the core rules with a simple player, for the difficulty check of the shipped levels: a
// greedy player takes the largest group, a booster counting as a group of `kBoosterWorth` (it came from a group
// at least that large); a random tapper takes any move at random. Both play to a win or a loss, or give up when no
// move is left.

#include "match3/core/GameCore.h"
#include "match3/core/MoveResolver.h"

#include "platform/sys/Random.h"

#include <cstdint>

namespace game::playout {

enum class Player { Greedy, Random };

inline constexpr size_t kBoosterWorth = 5;

// True when the player wins `level` with the board drawn from `seed` (the player's own draws come from another
// stream of the same seed).
inline bool Play(const Level& level, const GameConfiguration& config, Player player, uint64_t seed) {
    plat::SeededSource rules(seed * 2654435761u + 17u);
    plat::SeededSource choice(seed * 40503u + 99u);
    GameCore core(level, config, false, rules);
    ChangeLog log;
    core.ResetLevelData(log);
    core.StartGame();
    MoveResolver resolver(core);
    std::vector<int> group;
    std::vector<int> moves;
    // Each move spends one of the level's moves, so this bounds the game far above any limit we ship.
    for (int step = 0; step < 1000; ++step) {
        log.clear();
        const int cells = core.GetBoard().CellCount();
        int best = -1;
        size_t bestSize = 1;
        moves.clear();
        for (int cell = 0; cell < cells; ++cell) {
            const Piece& p = core.GetBoard().At(cell);
            if (!p || core.GetBoard().Blocker(cell) == BlockerType::Ice) continue;
            size_t size = kBoosterWorth;
            if (!p.booster) {
                group.clear();
                core.GetMatches(cell, group);
                size = group.size();
                if (size == 0) continue;
            }
            moves.push_back(cell);
            if (size > bestSize) {
                bestSize = size;
                best = cell;
            }
        }
        if (moves.empty()) return false; // stuck: no group and no booster
        int tap = 0;
        if (player == Player::Greedy) {
            tap = best;
        } else {
            tap = moves[static_cast<size_t>(choice.Range(0, static_cast<int>(moves.size())))];
        }
        resolver.Tap(tap, log);
        switch (resolver.TakeOutcome()) {
        case EndOutcome::Won:
        case EndOutcome::WonAwardBoosters:
            return true;
        case EndOutcome::Lost:
            return false;
        case EndOutcome::None:
            break;
        }
        if (core.GameFinished()) return core.AllGoalsComplete();
    }
    return false;
}

} // namespace game::playout
