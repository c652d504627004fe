#include "match3/core/LargeGroups.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

// By block type (as a byte): the type it groups by, or -1 for the blocks that never group.
constexpr std::array<int8_t, 256> kKeyOfType = [] {
    std::array<int8_t, 256> keys{};
    for (int t = 0; t < 256; ++t) keys[static_cast<size_t>(t)] = static_cast<int8_t>(t);
    for (const BlockType never : {BlockType::Coin, BlockType::Cash, BlockType::Empty})
        keys[static_cast<size_t>(never)] = -1;
    return keys;
}();

// The type a cell's piece groups by, or -1 for no piece and for pieces that never group.
inline int8_t GroupKey(const Piece& p) {
    const bool block = (p.id != 0) & !p.booster;
    return block ? kKeyOfType[static_cast<uint8_t>(p.type)] : int8_t{-1};
}

constexpr int8_t kBorder = -2;

} // namespace

void LargeGroups::Reset(const Board& board, int largeSize) {
    m_cells = board.CellCount();
    m_width = board.Width();
    m_stride = m_width + 2;
    m_largeSize = largeSize;
    const auto slots = static_cast<size_t>(m_stride * (board.Height() + 2));
    m_widthReciprocal =
        m_width > 0 ? ((uint64_t{1} << 32) + static_cast<uint64_t>(m_width) - 1) / static_cast<uint64_t>(m_width) : 0;
    m_strideReciprocal = ((uint64_t{1} << 32) + static_cast<uint64_t>(m_stride) - 1) / static_cast<uint64_t>(m_stride);
    m_key.assign(slots, kBorder);
    m_group.assign(slots, -1);
    m_next.assign(slots, -1);
    m_size.assign(slots, 0);
    m_found.assign(slots, 0);
    m_stamp = 0;
    m_large.assign((slots + 63) / 64, 0);
    m_seeds.clear();
    m_seeds.reserve(static_cast<size_t>(m_cells));
    m_region.assign(static_cast<size_t>(m_cells), 0);
}

void LargeGroups::Drop(int label) {
    SetLarge(label, false);
    for (int p = label; p >= 0; p = m_next[static_cast<size_t>(p)]) {
        m_group[static_cast<size_t>(p)] = -1;
        m_seeds.push_back(static_cast<Index>(p));
    }
}

inline __attribute__((always_inline)) void LargeGroups::Search(int start) {
    // The tables are reached through locals: their one-byte stores may alias anything, members included.
    const int8_t* key = m_key.data();
    uint8_t* found = m_found.data();
    const uint8_t stamp = m_stamp;
    const int8_t k = key[start];
    found[start] = stamp;
    const int stride = m_stride;
    // Most cells have no neighbour of their type: a region of one is no group.
    if (key[start - stride] != k && key[start + stride] != k && key[start - 1] != k && key[start + 1] != k) return;
    Index* region = m_region.data();
    Index* group = m_group.data();
    region[0] = static_cast<Index>(start);
    int n = 1;
    int label = start;
    auto reach = [&](int nb) __attribute__((always_inline)) {
        if (key[nb] != k || found[nb] == stamp) return;
        found[nb] = stamp;
        // A large group that kept its cells but now meets a changed cell is part of this region.
        if (group[nb] >= 0) Drop(group[nb]);
        region[n++] = static_cast<Index>(nb);
        label = std::min(label, nb);
    };
    for (int j = 0; j < n; ++j) {
        const int p = region[j];
        reach(p - stride);
        reach(p + stride);
        reach(p - 1);
        reach(p + 1);
    }
    if (n < m_largeSize) return;
    // The group's label is its first cell, which also heads its list of cells.
    Index* next = m_next.data();
    int prev = label;
    for (int j = 0; j < n; ++j) {
        const int p = region[j];
        group[p] = static_cast<Index>(label);
        if (p == label) continue;
        next[prev] = static_cast<Index>(p);
        prev = p;
    }
    next[prev] = -1;
    m_size[static_cast<size_t>(label)] = static_cast<Index>(n);
    SetLarge(label, true);
}

void LargeGroups::Update(Board& board, int largeSize) {
    if (board.CellCount() != m_cells || board.Width() != m_width || largeSize != m_largeSize || m_key.empty()) {
        Reset(board, largeSize);
        m_valid = false;
    }
    if (++m_stamp == 0) {
        std::fill(m_found.begin(), m_found.end(), 0);
        m_stamp = 1;
    }
    int8_t* key = m_key.data();
    if (!m_valid) {
        board.TakeChanged([](int) {});
        std::fill(m_large.begin(), m_large.end(), 0);
        std::fill(m_group.begin(), m_group.end(), -1);
        // The whole board in cell order, row by row, the slots following the cells.
        const Piece* pieces = &board.Cell(0);
        const uint8_t* found = m_found.data();
        const uint8_t stamp = m_stamp;
        const int width = m_width;
        const int height = board.Height();
        for (int y = 0, c = 0; y < height; ++y) {
            for (int x = 0, p = (y + 1) * m_stride + 1; x < width; ++x, ++c, ++p) key[p] = GroupKey(pieces[c]);
        }
        m_valid = true;
        for (int y = 0; y < height; ++y) {
            for (int x = 0, p = (y + 1) * m_stride + 1; x < width; ++x, ++p)
                if (key[p] >= 0 && found[p] != stamp) Search(p);
        }
        return;
    }
    // A cell whose type changed may have split its large group: the group's cells are searched again. A cell
    // that changed its piece for one of the same type changes no group.
    m_seeds.clear();
    const Index* group = m_group.data();
    board.TakeChanged([&](int c) {
        const int p = SlotOf(c);
        const int8_t k = GroupKey(board.Cell(c));
        if (k == key[p]) return;
        key[p] = k;
        if (group[p] >= 0) Drop(group[p]);
        m_seeds.push_back(static_cast<Index>(p));
    });
    const uint8_t* found = m_found.data();
    const uint8_t stamp = m_stamp;
    // The seeds grow while they are walked: a large group that a search reaches is searched again whole.
    for (size_t i = 0; i < m_seeds.size(); ++i) {
        const int p = m_seeds[i];
        if (key[p] >= 0 && found[p] != stamp) Search(p);
    }
}

} // namespace game
