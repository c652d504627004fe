/*
 * Plays each action to its end in one call: the shared steps get the caller's log, start the
 * matching flow, and the step clock then runs until nothing waits. The log has to be set before
 * the flow starts, because a flow already writes changes on its way to its first wait. Player
 * input is checked before that, so an ignored action leaves the log as it was.
 */
#include "match3/core/MoveResolver.h"

namespace game {

MoveKind MoveResolver::Tap(int cell, ChangeLog& log) {
    GameCore& core = m_core;
    if (!core.GameStarted() || core.GameFinished() || core.CurrentlyAwardingBoosters()) return MoveKind::Ignored;
    if (!core.GetBoard().IsValidCell(cell)) return MoveKind::Ignored;
    const Piece& tapped = core.GetBoard().At(cell);
    if (!tapped || core.GetBoard().Blocker(cell) == BlockerType::Ice) return MoveKind::Ignored;
    m_steps.SetLog(log);
    const MoveKind kind = m_steps.Tap(cell);
    m_steps.Clock().RunAll();
    return kind;
}

MoveKind MoveResolver::UseProp(PropType type, int cell, ChangeLog& log) {
    GameCore& core = m_core;
    if (!core.GameStarted() || core.GameFinished() || core.CurrentlyAwardingBoosters()) return MoveKind::Ignored;
    if (!core.GetBoard().IsValidCell(cell)) return MoveKind::Ignored;
    const Piece tapped = core.GetBoard().At(cell);
    // A hole is no piece to use a prop on.
    if (!tapped || tapped.IsBlock(BlockType::Empty) || core.GetBoard().Blocker(cell) == BlockerType::Ice)
        return MoveKind::Ignored;
    if (type == PropType::Basket && !tapped.IsColorBlock()) return MoveKind::Ignored;
    m_steps.SetLog(log);
    const PropTiming timing = TimingOf(type);
    // The colour counts only for the basket, and a basket has already been turned away from
    // anything but a colour block. `Block1` just fills the argument for the other props.
    m_steps.UseProp(type, cell, tapped.IsColorBlock() ? tapped.Block() : BlockType::Block1, timing.eliminateDelay,
                    timing.startDelay);
    m_steps.Clock().RunAll();
    return MoveKind::Prop;
}

// Does not look at the game state as the player actions do; the caller picks the moment.
void MoveResolver::AwardBoosters(ChangeLog& log) {
    m_steps.SetLog(log);
    m_steps.AwardBoosters();
    m_steps.Clock().RunAll();
}

void MoveResolver::DestroyBooster(PieceId booster, ChangeLog& log) {
    m_steps.SetLog(log);
    m_steps.DestroyBooster(booster);
    m_steps.Clock().RunAll();
}

} // namespace game
