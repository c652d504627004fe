/*
 * Turns a prop and a cell into a list of piece ids, and destroys listed pieces one at a time.
 * Resolving leaves the board unchanged. Since the list holds ids and not cells, a piece is looked
 * up again when its turn comes, so it is found even if it has fallen since.
 */
#include "match3/core/Props.h"

#include "match3/core/Delays.h"

#include <algorithm>

namespace game {

namespace {

// The filter shared by all four props. Boosters and iced pieces pass it; the caller deals with
// them.
void AddTile(const Board& board, std::vector<PieceId>& out, int x, int y) {
    if (!board.IsValid(x, y)) return;
    const Piece& p = board.At(x, y);
    if (!p || p.IsBlock(BlockType::Empty) || p.IsBlock(BlockType::Collectable)) return;
    out.push_back(p.id);
}

} // namespace

PropTiming TimingOf(PropType type) {
    switch (type) {
    case PropType::Shovel:
        return {delays::shovelEliminateDelay, delays::shovelStartDelay, delays::shovelInUse};
    case PropType::Rake:
        return {delays::rakeEliminateDelay, delays::rakeStartDelay, delays::rakeInUse};
    case PropType::LawnMower:
        return {delays::lawnMowerEliminateDelay, delays::lawnMowerStartDelay, delays::lawnMowerInUse};
    case PropType::Basket:
        return {delays::basketEliminateDelay, delays::basketStartDelay, delays::basketInUse};
    }
    // Reached only by a value outside the four props: all times are zero, so nothing waits.
    return {};
}

std::vector<PieceId> PropResolve(const GameCore& core, PropType type, int cell, BlockType colour) {
    const Board& board = core.GetBoard();
    std::vector<PieceId> out;
    if (!board.IsValidCell(cell)) return out;
    // Cells count along the rows: on a board 8 wide, cell 11 is column 3, row 1.
    const int x = cell % board.Width();
    const int y = cell / board.Width();
    switch (type) {
    case PropType::Shovel:
        AddTile(board, out, x, y);
        break;
    case PropType::Rake:
        for (int row = 0; row < board.Height(); ++row) AddTile(board, out, x, row);
        break;
    case PropType::LawnMower:
        for (int col = board.Width() - 1; col >= 0; --col) AddTile(board, out, col, y);
        break;
    case PropType::Basket:
        for (int c = 0; c < board.CellCount(); ++c)
            if (board.At(c).IsBlock(colour)) AddTile(board, out, c % board.Width(), c / board.Width());
        break;
    }
    return out;
}

int DestroyPropPiece(GameCore& core, PieceId piece, bool fly, const std::vector<PieceId>& usedBoosters,
                     ChangeLog& log) {
    const int cell = core.GetBoard().FindCell(piece);
    if (cell < 0) return 0;
    int score = 0;
    if (core.GetBoard().Blocker(cell) == BlockerType::Ice) score += core.DestroyIce(cell, log);
    // Recorded while the piece is still on its cell, since the entry is read from there.
    Record(log, ChangeKind::GoalShown, core.GetBoard().At(cell), cell, -1, fly ? 1 : 0);
    // A piece set aside loses only its ice here and stays on the board.
    if (std::find(usedBoosters.begin(), usedBoosters.end(), piece) == usedBoosters.end())
        score += core.DestroyTileEntity(piece, cell, log);
    return score;
}

} // namespace game
