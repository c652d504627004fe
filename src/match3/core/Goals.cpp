/*
 * Looks up per-type counts in the level's counters, tests goals against them and words a goal as
 * text.
 */
#include "match3/core/Goals.h"

namespace game {

int32_t GameState::Blocks(BlockType t) const {
    // A type value past the table's end reads as 0.
    const auto n = static_cast<size_t>(t);
    return n < collectedBlocks.size() ? collectedBlocks[n] : 0;
}

int32_t GameState::Blockers(BlockerType t) const {
    const auto n = static_cast<size_t>(t);
    return n < collectedBlockers.size() ? collectedBlockers[n] : 0;
}

bool IsComplete(const Goal& goal, const GameState& state) {
    // Overshooting counts: for amount 10, both 10 and 12 complete it; amount 0 is complete at
    // once.
    if (const auto* g = std::get_if<CollectBlockGoal>(&goal)) return state.Blocks(g->blockType) >= g->amount;
    const auto& g = std::get<CollectBlockerGoal>(goal);
    return state.Blockers(g.blockerType) >= g.amount;
}

std::string GoalText(const Goal& goal) {
    if (const auto* g = std::get_if<CollectBlockGoal>(&goal))
        return "Collect " + std::to_string(g->amount) + " " + std::string(BlockTypeName(g->blockType));
    // A third alternative added to `Goal` would throw `std::bad_variant_access` here.
    const auto& g = std::get<CollectBlockerGoal>(goal);
    return "Collect " + std::to_string(g.amount) + " " + std::string(BlockerTypeName(g.blockerType));
}

} // namespace game
