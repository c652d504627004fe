#pragma once
// LargeGroups: the groups of a board that are large enough to earn a booster, as the booster previews see them.
// A group is a four-connected region of equal groupable blocks (what `GameCore::GetMatches` finds from any of its
// cells; boosters, coins, cash pieces, holes and empty cells never group). Each group of at least a given size
// carries a label, its first cell in cell order, with its size and its cells.
//
// The board is kept as one set of cells per groupable type, a bit per cell (bit n of the set is cell n), and a
// region is found by growing a set of cells by its neighbours of the same type until it stops growing: a few
// word operations a step for the whole region instead of a test and a branch per cell and neighbour.
//
// The groups are kept from one update to the next. The groups depend on the cells' types alone, and a group that
// holds no changed cell is a group of the last update too: so an update searches only from the cells whose piece
// changed since the last one (the board records them) and from the cells of the large groups that held one of
// them; every other large group keeps its label and its cells.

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
    // size of the groups kept (a change of it, or of the board's size, searches the whole board). A board wider
    // than 64 cells (no level is) has no groups.
    void Update(Board& board, int largeSize);

    // Calls `f(label)` for every group of at least `largeSize` cells, in label order.
    template <class F> void ForEachLarge(F&& f) const {
        const uint64_t* large = Words(kLarge);
        for (int word = 0; word < m_words; ++word) {
            for (uint64_t bits = large[word]; bits != 0; bits &= bits - 1) f(word * 64 + std::countr_zero(bits));
        }
    }
    // The size of the large group with this label.
    int Size(int label) const { return m_size[static_cast<size_t>(label)]; }
    // Calls `f(cell)` for every cell of the large group with this label, the label first.
    template <class F> void ForEachCell(int label, F&& f) const {
        for (int c = label; c >= 0; c = m_next[static_cast<size_t>(c)]) f(c);
    }

private:
    // A board has at most 64 x 64 cells (as a level has), so cells and sizes fit 16 bits, which keeps the tables
    // small.
    using Index = int16_t;
    // The sets of cells, `m_words` words each, one after the other in `m_bits`: the cells outside the first and
    // outside the last column, the cells to search from, the cells of the large groups, the labels of the large
    // groups, then one set per groupable type (key).
    enum Set : int { kNotFirstColumn, kNotLastColumn, kSeeds, kInLarge, kLarge, kFirstPlane };
    uint64_t* Words(int set) { return m_bits.data() + static_cast<size_t>(set) * static_cast<size_t>(m_words); }
    const uint64_t* Words(int set) const {
        return m_bits.data() + static_cast<size_t>(set) * static_cast<size_t>(m_words);
    }
    // The set of the cells of a key, made (empty) the first time the key is seen.
    uint64_t* Plane(int key) {
        if (key >= m_planes) AddPlanes(key + 1);
        return Words(kFirstPlane + key);
    }
    void AddPlanes(int planes);
    void Reset(const Board& board, int largeSize);
    // The large group with this label is no more; with `research`, its cells are searched again.
    void Drop(int label, bool research);
    // Searches from the seeds, key by key, and keeps the large regions found.
    template <class Grid> void Search(const Grid& grid);
    // Keeps a region of `size` cells as a large group, in place of the large groups it took in.
    template <class Grid> void Keep(const Grid& grid, const typename Grid::Bits& region, int size);

    bool m_valid = false;
    int m_cells = 0;
    int m_width = 0;
    int m_largeSize = 0;
    int m_words = 0;  // words per set of cells
    int m_planes = 0; // keys 0 to m_planes - 1 have a set
    std::vector<uint64_t> m_bits;
    // By cell, read only for the cells of large groups:
    std::vector<Index> m_group; // the label of the large group holding it
    std::vector<Index> m_next;  // the next cell of the same large group, -1 after the last
    std::vector<Index> m_size;  // the size of the large group whose label this is
};

} // namespace game
