/*
 * Works out what a firing booster hits and applies it to the board in separate steps, so that time
 * can pass between them. `Resolve` turns the board around the booster into a `BoosterFiring`:
 * ordered waves of piece ids, plus `blocksToDestroy`, which feeds the colour-bomb lines and
 * `SetAside`. The later steps look those ids up again through `FindCell` or `Find`, because pieces
 * may have moved or gone since. `usedBoosters`, owned by the caller, links one firing to the next:
 * `SetAside` fills it, `DestroyWave` spares its members and `DestroyBoosterFinish` takes the
 * finished booster out.
 */
#include "match3/core/BoosterCycle.h"

#include "match3/core/Delays.h"

#include <algorithm>
#include <cstdlib>

namespace game {

namespace {

bool Contains(const std::vector<PieceId>& list, PieceId id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Boosters never take holes or collectables, nor cells off the board or without a piece.
bool Takeable(const Piece& p) {
    return p && !p.IsBlock(BlockType::Empty) && !p.IsBlock(BlockType::Collectable);
}

// Waves are built one at a time at the end of `wavePieces`.
void BeginWave(BoosterFiring& f) {
    // The new wave starts empty, its end equal to the current size; `Push` then moves that end.
    // Waves of 1 and 2 pieces leave `waveEnds` as {1, 3}.
    f.waveEnds.push_back(static_cast<uint32_t>(f.wavePieces.size()));
}
uint32_t WaveStart(const BoosterFiring& f) {
    return f.waveEnds.size() < 2 ? 0 : f.waveEnds[f.waveEnds.size() - 2];
}
void Push(BoosterFiring& f, PieceId id) {
    f.wavePieces.push_back(id);
    f.waveEnds.back() = static_cast<uint32_t>(f.wavePieces.size());
}
// Drops the wave being built when it took nothing; true when it did.
bool KeepWave(BoosterFiring& f) {
    if (f.waveEnds.back() > WaveStart(f)) return true;
    f.waveEnds.pop_back();
    return false;
}

// Takes the piece of (x, y) into the wave being built and the booster's `blocksToDestroy`; true when taken.
bool AddTile(const Board& board, BoosterFiring& f, int x, int y) {
    if (!board.IsValid(x, y)) return false;
    const Piece& p = board.At(x, y);
    if (!Takeable(p)) return false;
    // Duplicates are dropped only within the wave being built, while `blocksToDestroy` takes the
    // id each time, so an id can stand there twice.
    const auto begin = f.wavePieces.begin() + WaveStart(f);
    if (std::find(begin, f.wavePieces.end(), p.id) == f.wavePieces.end()) Push(f, p.id);
    f.blocksToDestroy.push_back(p.id);
    return true;
}

// The id is listed before the four calls, so a neighbour looking back finds it there and the
// recursion ends. Starting on a booster puts that booster first, which `Resolve` relies on when it
// skips entry 0.
void Visit(const Board& board, int x, int y, ComboBoosterData& data) {
    if (!board.IsValid(x, y)) return;
    const Piece& p = board.At(x, y);
    if (!p || !p.booster || Contains(data.comboList, p.id)) return;
    data.comboList.push_back(p.id);
    Visit(board, x, y - 1, data);
    Visit(board, x, y + 1, data);
    Visit(board, x - 1, y, data);
    Visit(board, x + 1, y, data);
}

// One wave for the whole block, clipped at the edges by `AddTile`: radius 1 reaches 9 cells in the
// open and 4 in a corner. The centre counts, so the firing booster is in its own wave.
void Square(const Board& board, BoosterFiring& f, int x, int y, int radius) {
    BeginWave(f);
    for (int i = -radius; i <= radius; ++i)
        for (int j = -radius; j <= radius; ++j) AddTile(board, f, x + i, y + j);
}

void ColourTargets(const Board& board, BoosterFiring& f, int x, int y, ColorBlockType colour) {
    BeginWave(f);
    const BlockType t = BlockOfColor(colour);
    for (int row = 0; row < board.Height(); ++row)
        for (int col = 0; col < board.Width(); ++col)
            if (board.At(col, row).IsBlock(t)) AddTile(board, f, col, row);
    AddTile(board, f, x, y);
}

// Waves spreading one step per wave; the spreading ends at the first distance whose wave takes nothing.
template <typename Arms> void Spread(const Board& board, BoosterFiring& f, Arms arms) {
    // The loop has no bound of its own: once `i` has passed the board's edges on all sides nothing
    // can be taken, and `KeepWave` ends it, dropping the empty wave so that it costs no pause.
    for (int i = 1;; ++i) {
        BeginWave(f);
        arms(i, [&](int cx, int cy) { AddTile(board, f, cx, cy); });
        if (!KeepWave(f)) break;
    }
}

void Rings(const Board& board, BoosterFiring& f, int x, int y) {
    // The rings take pieces directly, not through `AddTile`: nothing is set aside, boosters in them are destroyed.
    for (int d = 1;; ++d) {
        BeginWave(f);
        for (int cx = x - d; cx <= x + d; ++cx)
            for (int cy = y - d; cy <= y + d; ++cy) {
                // Only cells at distance exactly `d` pass, the border of the square: d = 2 leaves
                // 25 - 9 = 16 cells before clipping at the edges. Each cell is met once, so `Push`
                // needs no duplicate check.
                if (std::max(std::abs(cx - x), std::abs(cy - y)) != d || !board.IsValid(cx, cy)) continue;
                const Piece& p = board.At(cx, cy);
                if (Takeable(p)) Push(f, p.id);
            }
        if (!KeepWave(f)) break;
    }
}

} // namespace

ComboBoosterData GetComboList(const Board& board, int x, int y) {
    ComboBoosterData data;
    Visit(board, x, y, data);
    for (const PieceId id : data.comboList) {
        const Piece& p = *board.Find(id);
        if (p.IsBomb()) {
            ++data.bombCount;
        } else if (p.Booster() == BoosterType::Dynamite) {
            ++data.dynamiteCount;
        } else if (p.IsColorBomb()) {
            if (data.colorBombCount++ == 0) {
                data.colorBomb = p.id;
                data.colorBlockType = ColorOfBomb(p.Booster());
            }
        }
    }
    data.bigColorBombCombo = data.colorBombCount > 1;
    data.colorBombCombo = data.colorBombCount >= 1;
    data.bigDynamiteCombo = data.dynamiteCount > 1;
    data.bigBombCombo = data.bombCount > 1;
    data.bombCombo = data.bombCount > 0;
    data.dynamiteCombo = data.dynamiteCount > 0;
    return data;
}

bool Resolve(GameCore& core, int cell, bool checkCombination, BoosterFiring& out) {
    const Board& board = core.GetBoard();
    if (!board.IsValidCell(cell) || !board.At(cell).booster || !board.At(cell)) return false;
    // `SetAside` passes over active boosters, so activation here keeps the firing booster from
    // being set aside by its own blast.
    core.ActivatePiece(cell);
    const Piece& self = board.At(cell);
    out = BoosterFiring{};
    out.booster = self.id;
    out.type = self.Booster();
    out.direction = self.direction;
    out.cell = cell;
    const int x = cell % board.Width();
    const int y = cell / board.Width();
    const auto& config = core.Config();

    if (checkCombination) {
        ComboBoosterData combo = GetComboList(board, x, y);
        if (combo.comboList.size() > 1) {
            // The order decides mixed groups: one colour bomb with two dynamites is a
            // `ColorConversion`, two dynamites with a rocket a `BigBlast`, one dynamite with two
            // rockets a `WideCross`.
            if (combo.colorBombCount > 1)
                out.combination = Combination::ColorBombRings;
            else if (combo.colorBombCount == 1)
                out.combination = Combination::ColorConversion;
            else if (combo.dynamiteCount > 1)
                out.combination = Combination::BigBlast;
            else if (combo.dynamiteCount >= 1 && combo.bombCount >= 1)
                out.combination = Combination::WideCross;
            else if (combo.bombCount > 1)
                out.combination = Combination::DoubleCross;
        }
        if (out.combination != Combination::Lone) out.comboBoosterData = std::move(combo);
    }

    const bool tappedColourBomb = IsColorBombType(out.type);
    switch (out.combination) {
    case Combination::Lone:
        if (IsRocket(out.type)) {
            out.waitTime = delays::bombEliminateIntervals;
            out.effectTime = delays::bombAniWaitTime;
            const bool vertical = out.direction == 1;
            const int reach = vertical ? board.Height() : board.Width();
            // At most two pieces per wave. The wave count is the full row or column length
            // wherever the rocket stands: on width 9 from column 2, wave 6 takes column 8 while
            // waves 7 and 8 stay empty.
            out.wavePieces.reserve(static_cast<size_t>(reach) * 2);
            out.waveEnds.reserve(static_cast<size_t>(reach));
            BeginWave(out);
            AddTile(board, out, x, y);
            // Every wave counts, even one that takes nothing, so the line never stops early.
            for (int k = 1; k < reach; ++k) {
                BeginWave(out);
                if (vertical) {
                    if (y + k < board.Height()) AddTile(board, out, x, y + k);
                    if (y - k >= 0) AddTile(board, out, x, y - k);
                } else {
                    if (x + k < board.Width()) AddTile(board, out, x + k, y);
                    if (x - k >= 0) AddTile(board, out, x - k, y);
                }
            }
        } else if (out.type == BoosterType::Dynamite) {
            out.effectTime = delays::dynamiteAniWaitTime;
            Square(board, out, x, y, config.dynamitePowerRadius);
        } else {
            out.effectTime = delays::colorBombAniWaitTime;
            out.lineEffect = true;
            ColourTargets(board, out, x, y, ColorOfBomb(out.type));
        }
        return true;
    case Combination::ColorBombRings:
        out.waitTime = delays::colorBombEliminateIntervals;
        out.comboAnimation = kBigColorBombAnimation;
        out.effectTime = delays::bigColorBombAniWaitTime;
        // The rings start at distance 1, so the firing booster is in none of its own waves and is
        // left for `DestroyBoosterFinish`.
        Rings(board, out, x, y);
        break;
    case Combination::ColorConversion:
        out.effectTime = delays::colorBombAniWaitTime;
        out.lineEffect = true;
        out.replaceTargets = true;
        // A tapped colour bomb hits its own colour; a tapped rocket or dynamite borrows that of
        // its colour-bomb partner, which `ClearColorBombPartner` removes later.
        ColourTargets(board, out, x, y, tappedColourBomb ? ColorOfBomb(out.type) : out.comboBoosterData.colorBlockType);
        if (!tappedColourBomb) out.colorBombPartner = out.comboBoosterData.colorBomb;
        break;
    case Combination::BigBlast:
        out.comboAnimation = kBigDynamiteAnimation;
        out.effectTime = delays::bigDynamiteAniWaitTime;
        Square(board, out, x, y, config.comboDynamitePowerRadius);
        break;
    case Combination::WideCross:
        out.waitTime = delays::bombEliminateIntervals;
        out.comboAnimation = kDynamiteAddBombAnimation;
        out.effectTime = delays::dynamiteAddBombAniWaitTime;
        // Arms three cells wide. At i = 1 the corner (x - 1, y - 1) is offered by both the upper
        // and the left arm; `AddTile` keeps it once in the wave.
        Spread(board, out, [&](int i, auto take) {
            for (int j = -1; j <= 1; ++j) {
                take(x + j, y - i);
                take(x + j, y + i);
                take(x - i, y + j);
                take(x + i, y + j);
            }
        });
        break;
    case Combination::DoubleCross:
        out.waitTime = delays::bombEliminateIntervals;
        out.comboAnimation = kBigBombAnimation;
        out.effectTime = delays::bigBombAniWaitTime;
        Spread(board, out, [&](int i, auto take) {
            take(x, y - i);
            take(x, y + i);
            take(x - i, y);
            take(x + i, y);
        });
        break;
    }
    // The partners slide into the firing booster; a colour-bomb partner of a rocket or dynamite stays where it is.
    for (size_t i = 1; i < out.comboBoosterData.comboList.size(); ++i) {
        const PieceId id = out.comboBoosterData.comboList[i];
        const Piece* p = board.Find(id);
        if (!p) continue;
        out.partners.push_back(id);
        out.partnerStays.push_back(p->IsColorBomb() && !tappedColourBomb);
    }
    return true;
}

void RemovePartner(GameCore& core, const BoosterFiring& firing, PieceId partner, ChangeLog& log) {
    for (size_t i = 0; i < firing.partners.size(); ++i) {
        if (firing.partners[i] != partner) continue;
        if (firing.partnerStays[i]) return;
        const int cell = core.GetBoard().FindCell(partner);
        if (cell < 0) return;
        core.RemovePiece(cell, ChangeKind::Removed, log);
        return;
    }
}

void ClearColorBombPartner(GameCore& core, const BoosterFiring& firing, ChangeLog& log) {
    if (!firing.colorBombPartner) return;
    const int cell = core.GetBoard().FindCell(firing.colorBombPartner);
    if (cell < 0) return;
    core.RemovePiece(cell, ChangeKind::Removed, log);
}

void ReplacementTileEntity(GameCore& core, BoosterFiring& firing, size_t index, ChangeLog& log) {
    if (index >= firing.blocksToDestroy.size()) return;
    const PieceId id = firing.blocksToDestroy[index];
    const int cell = core.GetBoard().FindCell(id);
    if (cell < 0) return;
    // Recorded while the piece still stands in the cell; after the next step `At(cell)` would no
    // longer give it.
    Record(log, ChangeKind::GoalShown, core.GetBoard().At(cell), cell, -1, 1);
    core.UpdateScore(core.DestroyTileEntity2(id, cell, log));
    BoosterType type = BoosterType::Dynamite;
    if (!firing.comboBoosterData.dynamiteCombo)
        type = core.Rng().Range(0, 2) == 0 ? BoosterType::HorizontalBomb : BoosterType::VerticalBomb;
    // The new id replaces the old one so that `SetAside` can find the new booster. `wavePieces`
    // keeps the old id, which is off the board by then, so `DestroyWave` skips it and leaves the
    // new booster alone.
    firing.blocksToDestroy[index] = core.CreateBooster(type, cell, log).id;
}

// Indices rather than ids, because `ReplacementTileEntity` overwrites entries as lines land. With
// booster 7, the list {4, 9, 7} gives {0, 1}.
std::vector<size_t> LineTargets(const BoosterFiring& firing) {
    std::vector<size_t> out;
    for (size_t i = 0; i < firing.blocksToDestroy.size(); ++i)
        if (firing.blocksToDestroy[i] != 0 && firing.blocksToDestroy[i] != firing.booster) out.push_back(i);
    return out;
}

// Has to run before the first `DestroyWave`, which would otherwise destroy the boosters meant to
// fire next. Repeated ids, within one blast or left from an earlier one, are added once.
void SetAside(const GameCore& core, const BoosterFiring& firing, std::vector<PieceId>& usedBoosters) {
    // During the award phase a blast removes other boosters like plain pieces.
    if (core.CurrentlyAwardingBoosters()) return;
    for (const PieceId id : firing.blocksToDestroy) {
        const Piece* p = core.GetBoard().Find(id);
        if (p && p->booster && !p->isActive && !Contains(usedBoosters, id)) usedBoosters.push_back(id);
    }
}

int DestroyWave(GameCore& core, std::span<const PieceId> wave, const std::vector<PieceId>& usedBoosters,
                ChangeLog& log) {
    int score = 0;
    for (const PieceId id : wave) {
        // Found by identity: a piece that gravity has moved is destroyed where it now is.
        const int cell = core.GetBoard().FindCell(id);
        if (cell < 0) continue;
        // Ice breaks before the set-aside test, so a spared booster still loses its ice and the
        // ice still scores.
        if (core.GetBoard().Blocker(cell) == BlockerType::Ice) score += core.DestroyIce(cell, log);
        if (Contains(usedBoosters, id)) continue;
        Record(log, ChangeKind::GoalShown, core.GetBoard().At(cell), cell, -1, 1);
        score += core.DestroyTileEntity(id, cell, log);
    }
    return score;
}

void DestroyBoosterFinish(GameCore& core, PieceId booster, std::vector<PieceId>& usedBoosters, ChangeLog& log) {
    usedBoosters.erase(std::remove(usedBoosters.begin(), usedBoosters.end(), booster), usedBoosters.end());
    const int cell = core.GetBoard().FindCell(booster);
    if (cell >= 0) {
        // Only a wave that takes the booster's own cell scores it; the finish adds neither score nor count.
        core.RemovePiece(cell, ChangeKind::Destroyed, log);
    }
    // Outside the test above, since a lone booster may already have been destroyed by its own wave
    // and its cycle must still be counted as finished.
    core.BoosterCycleFinished();
}

void ChangeBombType(GameCore& core, BoosterType finished, PieceId next) {
    const int cell = core.GetBoard().FindCell(next);
    if (cell < 0 || !IsRocket(finished)) return;
    const Piece& p = core.GetBoard().At(cell);
    if (!p.booster || p.Booster() != finished) return;
    // The type stays and only the direction flips, so this must come before `Resolve` copies the
    // direction. With two vertical rockets in one column, the second gets direction 0 and fires
    // along its row.
    core.SetBoosterDirection(cell, p.Booster() == BoosterType::VerticalBomb ? 0 : 1);
}

} // namespace game
