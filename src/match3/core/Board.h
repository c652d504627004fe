#pragma once
// The board grid: one piece (or none) and one cover per cell, index = column + row * width, row 0 at the top.
// Pieces carry ids that are never given out twice, so a view can follow a piece across moves and tell a
// recycled pool instance from its earlier use. Every change of a cell goes through this class, which also keeps
// the cell of every piece on the board for look-ups by identity.

#include "match3/core/Types.h"

#include <cstdint>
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
    bool IsValid(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    bool IsValidCell(int idx) const { return idx >= 0 && idx < CellCount(); }

    // The piece of a cell (an empty piece for no piece or a cell off the board).
    const Piece& At(int idx) const { return IsValidCell(idx) ? m_cells[static_cast<size_t>(idx)] : kNone; }
    const Piece& At(int x, int y) const { return IsValid(x, y) ? At(Index(x, y)) : kNone; }
    Piece& Mutable(int idx) { return m_cells[static_cast<size_t>(idx)]; }
    BlockerType Blocker(int idx) const {
        return IsValidCell(idx) ? m_blockers[static_cast<size_t>(idx)] : BlockerType::None;
    }
    void SetBlocker(int idx, BlockerType b) { m_blockers[static_cast<size_t>(idx)] = b; }

    // A new piece with a fresh id, not yet placed.
    Piece NewBlock(BlockType t);
    Piece NewBooster(BoosterType t);

    // Puts a piece in a cell, replacing whatever reference was there.
    void Place(int idx, const Piece& piece);
    // Empties a cell.
    void Clear(int idx);
    // Moves the piece of `from` to the empty-or-not cell `to`; `from` becomes empty.
    void Move(int from, int to);
    // The cell of a piece on the board by identity, or -1.
    int FindCell(PieceId id) const;
    // The piece of an id while it stands on the board.
    const Piece* Find(PieceId id) const;
    // The number of ids handed out so far.
    PieceId LastId() const { return m_nextId - 1; }

private:
    static const Piece kNone;
    int m_width = 0;
    int m_height = 0;
    std::vector<Piece> m_cells;
    std::vector<BlockerType> m_blockers;
    std::vector<int32_t> m_cellOfId{-1}; // by id; -1 while off the board
    PieceId m_nextId = 1;
};

} // namespace game
