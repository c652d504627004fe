#include "match3/core/Board.h"

namespace game {

const Piece Board::kNone{};

PoolKind Piece::Pool() const {
    const auto pool = booster ? PoolOfBooster(Booster()) : PoolOfBlock(Block());
    return pool ? *pool : PoolKind::Block1;
}

Board::Board(int width, int height)
    : m_width(width), m_height(height), m_cells(static_cast<size_t>(width * height)),
      m_blockers(static_cast<size_t>(width * height), BlockerType::None) {}

Piece Board::NewBlock(BlockType t) {
    Piece p;
    p.id = m_nextId++;
    p.type = static_cast<int8_t>(t);
    m_cellOfId.push_back(-1);
    return p;
}

Piece Board::NewBooster(BoosterType t) {
    Piece p;
    p.id = m_nextId++;
    p.booster = true;
    p.type = static_cast<int8_t>(t);
    p.direction = t == BoosterType::VerticalBomb ? 1 : 0;
    m_cellOfId.push_back(-1);
    return p;
}

void Board::Place(int idx, const Piece& piece) {
    auto& cell = m_cells[static_cast<size_t>(idx)];
    if (cell && m_cellOfId[cell.id] == idx) m_cellOfId[cell.id] = -1;
    cell = piece;
    if (piece) {
        // A piece stands in one cell: placing it again elsewhere leaves the old cell empty.
        const int old = m_cellOfId[piece.id];
        if (old >= 0 && old != idx) m_cells[static_cast<size_t>(old)] = Piece{};
        m_cellOfId[piece.id] = idx;
    }
}

void Board::Clear(int idx) {
    auto& cell = m_cells[static_cast<size_t>(idx)];
    if (cell) m_cellOfId[cell.id] = -1;
    cell = Piece{};
}

void Board::Move(int from, int to) {
    if (from == to) return;
    const Piece p = m_cells[static_cast<size_t>(from)];
    m_cells[static_cast<size_t>(from)] = Piece{};
    if (p) m_cellOfId[p.id] = -1;
    Place(to, p);
}

int Board::FindCell(PieceId id) const {
    return id != 0 && id < m_cellOfId.size() ? m_cellOfId[id] : -1;
}

const Piece* Board::Find(PieceId id) const {
    const int cell = FindCell(id);
    return cell >= 0 ? &m_cells[static_cast<size_t>(cell)] : nullptr;
}

} // namespace game
