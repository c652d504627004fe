#include "match3/core/MoveResolver.h"

#include <algorithm>

namespace game {

MoveKind MoveResolver::Tap(int cell, ChangeLog& log) {
    GameCore& core = m_core;
    if (!core.GameStarted() || core.GameFinished() || core.CurrentlyAwardingBoosters()) return MoveKind::Ignored;
    const Piece tapped = core.GetBoard().At(cell);
    if (!tapped || core.GetBoard().Blocker(cell) == BlockerType::Ice) return MoveKind::Ignored;
    if (tapped.booster) {
        core.SetCheckCombination(true);
        DestroyBooster(tapped.id, log);
        return MoveKind::Booster;
    }
    auto& group = m_group;
    group.clear();
    core.GetMatches(cell, group);
    if (group.empty()) {
        Record(log, ChangeKind::Shaken, tapped, cell, -1, 0);
        return MoveKind::Shaken;
    }
    auto& merges = m_merges;
    core.Config().GetMergeBoosters(static_cast<int>(group.size()), merges);
    const int score = core.DestroyGroup(group, log);
    core.UpdateScore(score);
    core.CreateBooster(merges, cell, GameCore::GroupColor(tapped), log);
    core.PerformMove(true);
    Settle(log);
    return MoveKind::Group;
}

MoveKind MoveResolver::UseProp(PropType type, int cell, ChangeLog& log) {
    GameCore& core = m_core;
    if (!core.GameStarted() || core.GameFinished() || core.CurrentlyAwardingBoosters()) return MoveKind::Ignored;
    const Piece tapped = core.GetBoard().At(cell);
    if (!tapped || core.GetBoard().Blocker(cell) == BlockerType::Ice) return MoveKind::Ignored;
    if (type == PropType::Basket && !tapped.IsColorBlock()) return MoveKind::Ignored;
    const auto pieces = PropResolve(core, type, cell, tapped.Block());
    std::vector<PieceId> usedBoosters;
    int total = 0;
    for (const PieceId id : pieces) {
        const Piece* p = core.GetBoard().Find(id);
        if (type != PropType::Basket && p && p->booster) {
            // kept: each booster in a prop's area fires through the booster cycle and so spends a move.
            usedBoosters.push_back(id);
            DestroyBooster(id, log);
            continue;
        }
        total += DestroyPropPiece(core, id, type != PropType::Basket, usedBoosters, log);
    }
    core.UpdateScore(total);
    if (usedBoosters.empty()) Settle(log);
    return MoveKind::Prop;
}

void MoveResolver::AwardBoosters(ChangeLog& log) {
    GameCore& core = m_core;
    std::vector<bool> chosen(static_cast<size_t>(core.GetBoard().CellCount()), false);
    core.BeginAwardPhase();
    while (core.CurrentLimit() > 0) {
        if (core.GetLevel().limitType == LimitType::Moves) {
            if (const auto cell = core.DrawAwardCell(chosen)) core.AwardBoosterAt(*cell, log);
        }
        core.SpendRemainingMove();
    }
    // Every firing removes its booster and no chained booster converts, so the loop ends; bounded all the same.
    for (int guard = 0; guard < core.GetBoard().CellCount() * 64; ++guard) {
        const int cell = core.FirstBoosterCell();
        if (cell < 0) break;
        core.SetCheckCombination(false);
        DestroyBooster(core.GetBoard().At(cell).id, log);
        core.ApplyGravity(log);
    }
}

void MoveResolver::DestroyBooster(PieceId booster, ChangeLog& log) {
    m_core.PerformMove(true);
    m_core.BoosterCycleStarted();
    Pending pending = Start(booster);
    Complete(pending, log);
}

EndOutcome MoveResolver::TakeOutcome() {
    const EndOutcome o = m_outcome;
    m_outcome = EndOutcome::None;
    return o;
}

MoveResolver::Pending MoveResolver::Start(PieceId booster) {
    Pending pending;
    pending.booster = booster;
    const int cell = m_core.GetBoard().FindCell(booster);
    pending.found = cell >= 0 && Resolve(m_core, cell, m_core.CheckCombination(), pending.firing);
    return pending;
}

void MoveResolver::Complete(Pending& pending, ChangeLog& log) {
    GameCore& core = m_core;
    std::vector<PieceId> usedBoosters;
    if (pending.found) {
        BoosterFiring& f = pending.firing;
        for (const PieceId partner : f.partners) RemovePartner(core, f, partner, log);
        ClearColorBombPartner(core, f, log);
        if (f.lineEffect && f.replaceTargets)
            for (const size_t i : LineTargets(f)) ReplacementTileEntity(core, f, i, log);
        SetAside(core, f, usedBoosters);
        int score = 0;
        for (size_t i = 0; i < f.WaveCount(); ++i) score += DestroyWave(core, f.Wave(i), usedBoosters, log);
        core.UpdateScore(score);
    }
    DestroyBoosterFinish(core, pending.booster, usedBoosters, log);
    // The set-aside boosters resolve before the gravity pass that the finish begins, and fire alone.
    const BoosterType finished = pending.firing.type;
    std::vector<Pending> chained;
    for (const PieceId next : std::vector<PieceId>(usedBoosters)) {
        usedBoosters.erase(std::remove(usedBoosters.begin(), usedBoosters.end(), next), usedBoosters.end());
        if (core.GetBoard().FindCell(next) < 0) continue;
        if (pending.found) ChangeBombType(core, finished, next);
        core.SetCheckCombination(false);
        core.BoosterCycleStarted();
        chained.push_back(Start(next));
    }
    Settle(log);
    for (auto& next : chained) Complete(next, log);
}

void MoveResolver::Settle(ChangeLog& log) {
    // A collectable taken out starts another pass so that the next one may reach the bottom.
    for (int pass = 0; pass <= m_core.GetBoard().CellCount(); ++pass) {
        m_core.ApplyGravity(log);
        const bool collected = m_core.CheckForCollectables(log);
        const EndOutcome o = m_core.CheckEndGame();
        if (m_outcome == EndOutcome::None) m_outcome = o;
        // The previews draw their tie-breaks from the same source, so they run here as in the scene.
        m_core.CheckMergeTips(m_previews);
        if (!collected) break;
    }
}

} // namespace game
