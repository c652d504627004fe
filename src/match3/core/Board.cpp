/*
 * Sets up an empty grid with its bookkeeping per column and per cell, and answers a piece's pool
 * and a piece by its id.
 */
#include "match3/core/Board.h"

namespace game {

const Piece Board::kNone{};

PoolKind Piece::Pool() const {
    const auto pool = booster ? PoolOfBooster(Booster()) : PoolOfBlock(Block());
    return pool ? *pool : PoolKind::Block1;
}

// Width 9 gives a reciprocal of 466034, so cell 80 lies in row (80 * 466034) >> 22 = 8.
Board::Board(int width, int height)
    : m_width(width), m_height(height), m_cells(static_cast<size_t>(width * height)),
      m_blockers(static_cast<size_t>(width * height), uint8_t{0}), m_emptyInColumn(static_cast<size_t>(width), height),
      m_reciprocal(width > 0 ? ((uint64_t{1} << 22) + static_cast<uint64_t>(width) - 1) / static_cast<uint64_t>(width)
                             : 0),
      m_changed((static_cast<size_t>(width * height) + 63) / 64, 0) {}

const Piece* Board::Find(PieceId id) const {
    const int cell = FindCell(id);
    return cell >= 0 ? &m_cells[static_cast<size_t>(cell)] : nullptr;
}

} // namespace game
