#pragma once
// The record of what a rule step changed, in the order it happened, for the view to animate: pieces placed,
// moved, destroyed and removed, covers broken, goal pieces shown, draw orders set. Steps append to a log the
// caller owns, so a caller that clears and reuses one log allocates nothing per move.

#include "match3/core/Board.h"

#include <vector>

namespace game {

enum class ChangeKind : uint8_t {
    Spawned,      // `piece` placed on cell `to`; `value` = rows above row 0 it drops in from (refills), else 0
    Moved,        // `piece` fell from `from` to `to`
    Destroyed,    // `piece` left cell `from` with its destruction effect; `value` = its score
    Removed,      // `piece` left cell `from` at once, without effect or score (returned to its pool)
    Replaced,     // `piece` on cell `from` was collected quietly and replaced (no effect); `value` = its score
    IceBroken,    // the ice of cell `from` broke; `value` = its score
    GoalShown,    // `piece` is shown to the goal display; `value` = 1 when it flies there
    Collected,    // the collectable `piece` was taken out at the bottom of cell `from`
    SortingOrder, // `piece` on cell `from` gets base draw order `value`
    Shaken,       // the lone tapped `piece` on cell `from` shakes
};

struct Change {
    ChangeKind kind;
    Piece piece;
    int from = -1;
    int to = -1;
    int value = 0;
};

using ChangeLog = std::vector<Change>;

} // namespace game
