#pragma once
// The per-level counters (`GameState`) and the goal records a level is won by.

#include "match3/core/Types.h"

#include <array>
#include <string>
#include <variant>

namespace game {

// Counters of one level, reset at each level start: the score and a count for every block and blocker type.
struct GameState {
    int32_t score = 0;
    std::array<int32_t, kBlockTypeCount> collectedBlocks{};
    std::array<int32_t, kBlockerTypeCount> collectedBlockers{};

    // Score 0 and every type present with count 0.
    void Reset() { *this = GameState{}; }
    int32_t Blocks(BlockType t) const;
    int32_t Blockers(BlockerType t) const;
};

// Collect `amount` pieces of `blockType`.
struct CollectBlockGoal {
    BlockType blockType = BlockType::Block1;
    int32_t amount = 0;
    bool operator==(const CollectBlockGoal&) const = default;
};

// Break `amount` covers of `blockerType`.
struct CollectBlockerGoal {
    BlockerType blockerType = BlockerType::Ice;
    int32_t amount = 0;
    bool operator==(const CollectBlockerGoal&) const = default;
};

using Goal = std::variant<CollectBlockGoal, CollectBlockerGoal>;

// True when the counters have reached the goal's amount.
bool IsComplete(const Goal& goal, const GameState& state);
// "Collect 10 Block1".
std::string GoalText(const Goal& goal);

} // namespace game
