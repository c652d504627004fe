#pragma once
// The board grid: one piece (or none) and one cover per cell, index = column + row * width, row 0 at the top.
// Pieces carry ids that are never given out twice, so a view can follow a piece across moves and tell a
// recycled pool instance from its earlier use. Every change of a cell goes through this class, which also keeps
// the cell of every piece on the board for look-ups by identity and the cells whose piece changed, so that work
// on the board's groups can start from what changed instead of the whole board.

#include "match3/core/Types.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace game {

// A piece id; 0 is "no piece".
using PieceId = uint32_t;

// One piece: a block (`type` is a `BlockType`) or a booster (`type` is a `BoosterType`).
struct Piece {
    PieceId id = 0;
    bool booster = false;
    int8_t type = 0;
    int8_t direction = 0;  // rockets: 1 fires along the column, 0 along the row
    bool isActive = false; // boosters: set once it has resolved

    explicit operator bool() const { return id != 0; }
    BlockType Block() const { return static_cast<BlockType>(type); }
    BoosterType Booster() const { return static_cast<BoosterType>(type); }
    bool IsBlock(BlockType t) const { return id != 0 && !booster && type == static_cast<int8_t>(t); }
    bool IsColorBlock() const { return id != 0 && !booster && type >= 0 && type <= 5; }
    bool IsBomb() const { return id != 0 && booster && IsRocket(Booster()); }
    bool IsColorBomb() const { return id != 0 && booster && IsColorBombType(Booster()); }
    // The pool this piece came from and goes back to.
    PoolKind Pool() const;
};

class Board {
public:
    Board() = default;
    Board(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int CellCount() const { return static_cast<int>(m_cells.size()); }
    int Index(int x, int y) const { return x + y * m_width; }
    // Row and column of a valid cell, by a multiplication with the width's reciprocal instead of a division on
    // the hot paths (exact for every cell of a board up to 64 x 64).
    int Y(int idx) const { return static_cast<int>((static_cast<uint64_t>(idx) * m_reciprocal) >> 22); }
    int X(int idx) const { return idx - Y(idx) * m_width; }
    bool IsValid(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    bool IsValidCell(int idx) const { return idx >= 0 && idx < CellCount(); }

    // The piece of a cell (an empty piece for no piece or a cell off the board).
    const Piece& At(int idx) const { return IsValidCell(idx) ? m_cells[static_cast<size_t>(idx)] : kNone; }
    const Piece& At(int x, int y) const { return IsValid(x, y) ? At(Index(x, y)) : kNone; }
    // The piece of a cell known to be on the board (no check, for the hot paths).
    const Piece& Cell(int idx) const { return m_cells[static_cast<size_t>(idx)]; }
    // The piece of a cell known to be on the board, to change its state in place (the cell counts as changed).
    Piece& Mutable(int idx) {
        Touch(idx);
        return m_cells[static_cast<size_t>(idx)];
    }
    BlockerType Blocker(int idx) const {
        return IsValidCell(idx) ? static_cast<BlockerType>(m_blockers[static_cast<size_t>(idx)]) : BlockerType::None;
    }
    void SetBlocker(int idx, BlockerType b) { m_blockers[static_cast<size_t>(idx)] = static_cast<uint8_t>(b); }

    // A new piece with a fresh id, not yet placed.
    Piece NewBlock(BlockType t);
    Piece NewBooster(BoosterType t);

    // Puts a piece in a cell, replacing whatever reference was there.
    void Place(int idx, const Piece& piece);
    // Puts a piece just made by this board (NewBlock, NewBooster) on the empty cell `idx` of column `x`.
    void PlaceNew(int idx, int x, const Piece& piece) {
        Touch(idx);
        m_cells[static_cast<size_t>(idx)] = piece;
        Slot(piece.id) = idx;
        --m_emptyInColumn[static_cast<size_t>(x)];
    }
    // Makes a block of type `t` with a fresh id and puts it on the empty cell `idx` of column `x`; answers it.
    const Piece& PlaceNewBlock(int idx, int x, BlockType t) {
        Touch(idx);
        Piece& cell = m_cells[static_cast<size_t>(idx)];
        cell = Piece{};
        cell.id = m_nextId++;
        cell.type = static_cast<int8_t>(t);
        m_cellOfId.push_back(idx);
        --m_emptyInColumn[static_cast<size_t>(x)];
        return cell;
    }
    // Makes room for `n` more new pieces, so that making them does not grow the look-up table.
    void ReserveNewPieces(int n) { m_cellOfId.reserve(m_cellOfId.size() + static_cast<size_t>(std::max(n, 0))); }
    // Empties a cell.
    void Clear(int idx);
    // Moves the piece of `from` to the empty-or-not cell `to`; `from` becomes empty.
    void Move(int from, int to);
    // Moves the piece of `from` down its column to the empty cell `to` (the column's empty count is unchanged).
    void Fall(int from, int to) {
        Touch(from);
        Touch(to);
        Piece& dst = m_cells[static_cast<size_t>(to)];
        dst = m_cells[static_cast<size_t>(from)];
        m_cells[static_cast<size_t>(from)] = Piece{};
        Slot(dst.id) = to;
    }
    // The cell of a piece on the board by identity, or -1.
    int FindCell(PieceId id) const;
    // The piece of an id while it stands on the board.
    const Piece* Find(PieceId id) const;
    // Empty cells (no piece) in a column, so passes can skip columns with nothing to do.
    int EmptyInColumn(int x) const { return m_emptyInColumn[static_cast<size_t>(x)]; }
    // Continues handing out ids after `last`, so that a rebuilt board never reuses an id of an earlier one.
    void ContinueIdsAfter(PieceId last) {
        if (last < m_nextId || m_nextId != m_firstId) return; // only before the first piece is made
        m_firstId = m_nextId = last + 1;
    }
    // The number of ids handed out so far.
    PieceId LastId() const { return m_nextId - 1; }
    // The cells whose piece was placed, moved, cleared or changed in place since the last call (or since the board
    // was made), 64 to a word: calls `f(word, bits)` for every word with one of them (bit b stands for cell
    // word * 64 + b), in cell order, and forgets them. Covers are not followed.
    template <class F> void TakeChanged(F&& f);

private:
    static const Piece kNone;
    void Touch(int idx) { m_changed[static_cast<size_t>(idx) >> 6] |= uint64_t{1} << (idx & 63); }
    int m_width = 0;
    int m_height = 0;
    std::vector<Piece> m_cells;
    std::vector<uint8_t> m_blockers; // `BlockerType` values, one byte each to keep copies small
    std::vector<int32_t> m_emptyInColumn;
    uint64_t m_reciprocal = 0; // ceil(2^22 / width)
    // The cell of each piece this board made, by id - m_firstId; -1 while off the board.
    int32_t& Slot(PieceId id) { return m_cellOfId[id - m_firstId]; }
    bool Mine(PieceId id) const { return id >= m_firstId && id < m_nextId; }
    std::vector<int32_t> m_cellOfId;
    PieceId m_firstId = 1; // ids below were handed out by earlier boards
    PieceId m_nextId = 1;
    std::vector<uint64_t> m_changed; // one bit per cell: its piece changed since the last `TakeChanged`
};

// ---- inline definitions: these run for every piece of every move ----

inline Piece Board::NewBlock(BlockType t) {
    Piece p;
    p.id = m_nextId++;
    p.type = static_cast<int8_t>(t);
    m_cellOfId.push_back(-1);
    return p;
}

inline Piece Board::NewBooster(BoosterType t) {
    Piece p;
    p.id = m_nextId++;
    p.booster = true;
    p.type = static_cast<int8_t>(t);
    p.direction = t == BoosterType::VerticalBomb ? 1 : 0;
    m_cellOfId.push_back(-1);
    return p;
}

inline void Board::Place(int idx, const Piece& piece) {
    if (!piece) {
        Clear(idx);
        return;
    }
    if (!Mine(piece.id)) return; // a piece of another board has no place here
    // A piece stands in one cell: placing it again elsewhere leaves the old cell empty.
    const int old = Slot(piece.id);
    if (old >= 0 && old != idx) Clear(old);
    auto& cell = m_cells[static_cast<size_t>(idx)];
    if (cell && Slot(cell.id) == idx) Slot(cell.id) = -1;
    if (!cell) --m_emptyInColumn[static_cast<size_t>(X(idx))];
    Touch(idx);
    cell = piece;
    Slot(piece.id) = idx;
}

inline void Board::Clear(int idx) {
    auto& cell = m_cells[static_cast<size_t>(idx)];
    if (!cell) return;
    Touch(idx);
    Slot(cell.id) = -1;
    ++m_emptyInColumn[static_cast<size_t>(X(idx))];
    cell = Piece{};
}

inline void Board::Move(int from, int to) {
    if (from == to) return;
    Piece& src = m_cells[static_cast<size_t>(from)];
    if (!src) {
        Clear(to);
        return;
    }
    Touch(from);
    Touch(to);
    Piece& dst = m_cells[static_cast<size_t>(to)];
    if (dst)
        Slot(dst.id) = -1;
    else
        --m_emptyInColumn[static_cast<size_t>(X(to))];
    ++m_emptyInColumn[static_cast<size_t>(X(from))];
    dst = src;
    src = Piece{};
    Slot(dst.id) = to;
}

inline int Board::FindCell(PieceId id) const {
    return Mine(id) ? m_cellOfId[id - m_firstId] : -1;
}

template <class F> void Board::TakeChanged(F&& f) {
    for (size_t word = 0; word < m_changed.size(); ++word) {
        if (const uint64_t bits = std::exchange(m_changed[word], 0)) f(static_cast<int>(word), bits);
    }
}

} // namespace game
