#pragma once
// LargeGroups: the groups of a board that are large enough to earn a booster, as the booster previews see them.
// A group is a four-connected region of equal groupable blocks (what `GameCore::GetMatches` finds from any of its
// cells; boosters, coins, cash pieces, holes and empty cells never group). Each group of at least a given size
// carries a label, its first cell in cell order, with its size and its cells.
//
// The groups are kept from one update to the next. The groups depend on the cells' types alone, and a group that
// holds no cell whose type changed is a group of the last update too: so an update searches only from the cells
// whose type changed since the last one (the board records them) and from the cells of the large groups that
// held one of them; every other large group keeps its label and its cells.

#include "match3/core/Board.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace game {

class LargeGroups {
public:
    // The next update searches the whole board (a board that took the place of the last one).
    void Invalidate() { m_valid = false; }

    // Brings the groups up to date with `board`, taking its record of changed cells. `largeSize` is the smallest
    // size of the groups kept (a change of it, or of the board's size, searches the whole board).
    void Update(Board& board, int largeSize);

    // Calls `f(label)` for every group of at least `largeSize` cells, in label order.
    template <class F> void ForEachLarge(F&& f) const {
        for (size_t word = 0; word < m_large.size(); ++word) {
            for (uint64_t bits = m_large[word]; bits != 0; bits &= bits - 1)
                f(CellOf(static_cast<int>(word * 64) + std::countr_zero(bits)));
        }
    }
    // The size of the large group with this label.
    int Size(int label) const { return m_size[static_cast<size_t>(SlotOf(label))]; }
    // Calls `f(cell)` for every cell of the large group with this label, the label first.
    template <class F> void ForEachCell(int label, F&& f) const {
        for (int p = SlotOf(label); p >= 0; p = m_next[static_cast<size_t>(p)]) f(CellOf(p));
    }

private:
    // The search works on the board with a border of one cell that never groups, so that a neighbour needs no
    // bounds check; a cell's place in that grid is its slot. Slots keep the cells' order. A board has at most
    // 64 x 64 cells (as a level has), so slots and sizes fit 16 bits, which keeps the tables a move reads small.
    using Index = int16_t;
    // A cell's slot and a slot's cell are computed, by multiplications with the reciprocals of the board's width
    // and the grid's (exact for every cell of a board up to 64 x 64), rather than read from tables.
    int SlotOf(int cell) const {
        const int y = static_cast<int>((static_cast<uint64_t>(cell) * m_widthReciprocal) >> 32);
        return cell + 2 * y + m_stride + 1;
    }
    int CellOf(int slot) const {
        const int row = static_cast<int>((static_cast<uint64_t>(slot) * m_strideReciprocal) >> 32);
        return slot - 2 * row - m_width - 1;
    }
    void Reset(const Board& board, int largeSize);
    // The large group labelled at slot `label` is no more: its cells are searched again.
    void Drop(int label);
    // Searches the region of a groupable cell not yet reached in this update; keeps it when it is large.
    void Search(int start);
    void SetLarge(int slot, bool large) {
        const uint64_t bit = uint64_t{1} << (slot & 63);
        uint64_t& word = m_large[static_cast<size_t>(slot) >> 6];
        word = large ? word | bit : word & ~bit;
    }

    bool m_valid = false;
    int m_cells = 0;
    int m_width = 0;
    int m_stride = 0; // the bordered grid's width
    int m_largeSize = 0;
    uint8_t m_stamp = 0;             // the update's mark in m_found (one byte: the marks are set again when it wraps)
    uint64_t m_widthReciprocal = 0;  // ceil(2^32 / width)
    uint64_t m_strideReciprocal = 0; // ceil(2^32 / stride)
    // By slot:
    std::vector<int8_t> m_key;     // the groupable block type, -1 for none, -2 on the border
    std::vector<Index> m_group;    // the label slot of the large group holding it, or -1
    std::vector<Index> m_next;     // the next slot of the same large group, -1 after the last
    std::vector<Index> m_size;     // the size of the large group whose label this is
    std::vector<uint8_t> m_found;  // reached by the search in the update of this stamp
    std::vector<uint64_t> m_large; // one bit per label of a large group
    std::vector<Index> m_seeds;    // the slots to search from in this update
    std::vector<Index> m_region;   // the search's region
};

} // namespace game
