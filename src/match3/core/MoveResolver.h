#pragma once
// MoveResolver: plays one action of the rules through to a settled board without time, for tools, tests and
// benchmarks. The steps and draws are those of the level scene; only their interleaving is fixed: when a booster
// finishes, the boosters it set aside resolve first, then the gravity pass runs, then each of them completes its
// cycle in turn (the scene spreads the same steps over their delays); the award phase draws each move's cell and
// type together. The end check and the booster previews run after every gravity pass, as in the scene.

#include "match3/core/BoosterCycle.h"
#include "match3/core/GameCore.h"
#include "match3/core/Props.h"

#include <optional>
#include <vector>

namespace game {

// What an action did.
enum class MoveKind : uint8_t {
    Ignored, // not playing, an iced cell, no piece, or a cell off the board
    Shaken,  // a lone piece, a coin or a cash piece
    Group,   // a group was destroyed
    Booster, // a booster fired
    Prop,    // a prop was used
};

class MoveResolver {
public:
    explicit MoveResolver(GameCore& core) : m_core(core) {}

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
    EndOutcome TakeOutcome();
    // The booster previews of the last settled board (see `GameCore::CheckMergeTips`).
    const std::vector<int8_t>& Previews() const { return m_previews; }

private:
    struct Pending {
        PieceId booster = 0;
        bool found = false;
        BoosterFiring firing;
    };
    Pending Start(PieceId booster);
    void Complete(Pending& pending, ChangeLog& log);
    void Settle(ChangeLog& log);

    GameCore& m_core;
    EndOutcome m_outcome = EndOutcome::None;
    std::vector<int> m_group;          // scratch of a tap
    std::vector<BoosterNeed> m_merges; // scratch of a tap
    std::vector<int8_t> m_previews;    // the latest booster previews
};

} // namespace game
