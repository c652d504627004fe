#pragma once
// The four props' cells and the destruction of one piece a prop takes. A prop spends no move; the boosters in its
// area fire through the booster cycle, and each of those spends one.

#include "match3/core/GameCore.h"

#include <vector>

namespace game {

// When a prop starts working, the pause after each piece, and how long it keeps others from starting.
struct PropTiming {
    float eliminateDelay = 0.0f;
    float startDelay = 0.0f;
    float inUse = 0.0f;
};
PropTiming TimingOf(PropType type);

// The pieces a prop takes from `cell`, in the order it destroys them (holes and collectables are passed over):
// the shovel the cell itself, the rake its column top to bottom, the lawn mower its row right to left, the basket
// every block of `colour` row by row (`colour` is read only by the basket).
std::vector<PieceId> PropResolve(const GameCore& core, PropType type, int cell, BlockType colour = BlockType::Block1);

// Destroys one non-booster piece a prop took: its ice, then (shown to the goals, flying when `fly`) the piece unless
// it is set aside. Answers the score; 0 for a piece that has left the board.
int DestroyPropPiece(GameCore& core, PieceId piece, bool fly, const std::vector<PieceId>& usedBoosters, ChangeLog& log);

} // namespace game
