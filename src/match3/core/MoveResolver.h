#pragma once
// MoveResolver: plays one action of the rules through to a settled board without time, for tools, tests and
// benchmarks. It runs the level scene's own sequence of steps (`RuleSteps`) to its end at once: the same steps in
// the same order with the same draws, only without waiting between them.

#include "match3/core/BoosterCycle.h"
#include "match3/core/GameCore.h"
#include "match3/core/Props.h"
#include "match3/core/RuleSteps.h"

#include <optional>
#include <vector>

namespace game {

class MoveResolver {
public:
    explicit MoveResolver(GameCore& core) : m_core(core), m_steps(core) {}

    // A tap outside prop mode on `cell`.
    MoveKind Tap(int cell, ChangeLog& log);
    // A prop used on `cell`; ignored on an iced cell, and the basket only on a colour block.
    MoveKind UseProp(PropType type, int cell, ChangeLog& log);
    // The award phase of a level won with moves left: each move becomes a booster on a drawn cell, then every
    // booster on the board fires, one at a time, until none is left.
    void AwardBoosters(ChangeLog& log);
    // Fires a booster from outside a chain (`DestroyBooster`): spends a move, then the cycle and its chain.
    void DestroyBooster(PieceId booster, ChangeLog& log);

    // The first non-None outcome of the end checks since the last call.
    EndOutcome TakeOutcome() { return m_steps.TakeOutcome(); }
    // The booster previews of the last settled board (see `GameCore::CheckMergeTips`).
    const std::vector<int8_t>& Previews() const { return m_steps.Previews(); }

private:
    GameCore& m_core;
    RuleSteps m_steps;
};

} // namespace game
