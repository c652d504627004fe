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

// The number of cells of a word, without the processor's population count (not every x86-64 has one).
inline int CountOf(uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// The sets of cells of a board of at most 128 cells and 63 columns, as two words each (bit n: cell n). The width
// is a constant for the widths of the game's boards, so that a step of a region's growth shifts by constants.
struct TwoWords {
    uint64_t lo = 0; // cells 0 to 63
    uint64_t hi = 0; // cells 64 to 127
    TwoWords operator&(const TwoWords& o) const { return {lo & o.lo, hi & o.hi}; }
    TwoWords operator|(const TwoWords& o) const { return {lo | o.lo, hi | o.hi}; }
    bool operator==(const TwoWords& o) const = default;
};

template <int kWidth> struct SmallGrid {
    using Bits = TwoWords;
    static constexpr int kWords = 2;

    static Bits Load(const uint64_t* words) { return {words[0], words[1]}; }
    static void Store(uint64_t* words, const Bits& b) {
        words[0] = b.lo;
        words[1] = b.hi;
    }
    static uint64_t Word(const Bits& b, int i) { return i == 0 ? b.lo : b.hi; }
    // The neighbours of the cells of `r`, above, below, left and right, on the board or past its last cell.
    Bits Around(const Bits& r) const {
        const Bits right{r.lo << 1, r.hi << 1 | r.lo >> 63};
        const Bits left{r.lo >> 1 | r.hi << 63, r.hi >> 1};
        const int w = kWidth > 0 ? kWidth : width;
        const Bits down{r.lo << w, r.hi << w | r.lo >> (64 - w)};
        const Bits up{r.lo >> w | r.hi << (64 - w), r.hi >> w};
        return (right & notFirstColumn) | (left & notLastColumn) | down | up;
    }
    static bool Any(const Bits& b) { return (b.lo | b.hi) != 0; }
    static int Lowest(const Bits& b) { return b.lo != 0 ? std::countr_zero(b.lo) : 64 + std::countr_zero(b.hi); }
    static Bits Only(int cell) {
        const uint64_t bit = uint64_t{1} << (cell & 63);
        return cell < 64 ? Bits{bit, 0} : Bits{0, bit};
    }
    static int Count(const Bits& b) { return CountOf(b.lo) + CountOf(b.hi); }
    static Bits Without(const Bits& a, const Bits& b) { return {a.lo & ~b.lo, a.hi & ~b.hi}; }

    int width;           // 1 to 63
    Bits notFirstColumn; // the cells outside the first column
    Bits notLastColumn;  // the cells outside the last column
};

// The sets of cells of a larger board, up to 64 x 64, as 64 words each (bit n: cell n).
struct LargeGrid {
    static constexpr int kWords = 64;
    struct Bits {
        std::array<uint64_t, kWords> w{};
        Bits operator&(const Bits& o) const {
            Bits r;
            for (int i = 0; i < kWords; ++i) r.w[i] = w[i] & o.w[i];
            return r;
        }
        Bits operator|(const Bits& o) const {
            Bits r;
            for (int i = 0; i < kWords; ++i) r.w[i] = w[i] | o.w[i];
            return r;
        }
        bool operator==(const Bits& o) const = default;
    };

    Bits Load(const uint64_t* from) const {
        Bits b;
        std::copy(from, from + words, b.w.begin());
        return b;
    }
    void Store(uint64_t* to, const Bits& b) const { std::copy(b.w.begin(), b.w.begin() + words, to); }
    static uint64_t Word(const Bits& b, int i) { return b.w[i]; }
    // The cells of `b` moved `k` cells on (1 <= k <= 64), respectively back.
    static Bits On(const Bits& b, int k) {
        Bits r;
        for (int i = kWords - 1; i >= 0; --i) {
            const uint64_t below = i > 0 ? b.w[i - 1] : 0;
            r.w[i] = k == 64 ? below : b.w[i] << k | below >> (64 - k);
        }
        return r;
    }
    static Bits Back(const Bits& b, int k) {
        Bits r;
        for (int i = 0; i < kWords; ++i) {
            const uint64_t above = i + 1 < kWords ? b.w[i + 1] : 0;
            r.w[i] = k == 64 ? above : b.w[i] >> k | above << (64 - k);
        }
        return r;
    }
    Bits Around(const Bits& r) const {
        return (On(r, 1) & notFirstColumn) | (Back(r, 1) & notLastColumn) | On(r, width) | Back(r, width);
    }
    static bool Any(const Bits& b) {
        return std::any_of(b.w.begin(), b.w.end(), [](uint64_t x) { return x != 0; });
    }
    static int Lowest(const Bits& b) {
        for (int i = 0; i < kWords; ++i)
            if (b.w[i] != 0) return i * 64 + std::countr_zero(b.w[i]);
        return -1;
    }
    static Bits Only(int cell) {
        Bits b;
        b.w[cell >> 6] = uint64_t{1} << (cell & 63);
        return b;
    }
    static int Count(const Bits& b) {
        int n = 0;
        for (const uint64_t x : b.w) n += CountOf(x);
        return n;
    }
    static Bits Without(const Bits& a, const Bits& b) {
        Bits r;
        for (int i = 0; i < kWords; ++i) r.w[i] = a.w[i] & ~b.w[i];
        return r;
    }

    int width;
    int words; // the words the board's cells take
    Bits notFirstColumn;
    Bits notLastColumn;
};

// The region of `plane` that holds the cells of `r`: `r` grown by its neighbours in the plane until it stops.
template <class Grid>
typename Grid::Bits Grow(const Grid& grid, typename Grid::Bits r, const typename Grid::Bits& plane) {
    for (;;) {
        const typename Grid::Bits next = (r | grid.Around(r)) & plane;
        if (next == r) return r;
        r = next;
    }
}

} // namespace

void LargeGroups::Reset(const Board& board, int largeSize) {
    m_cells = board.CellCount();
    m_width = board.Width();
    m_largeSize = largeSize;
    m_words = m_cells <= 128 && m_width < 64 ? SmallGrid<0>::kWords : (m_cells + 63) / 64;
    m_planes = 0;
    m_bits.assign(static_cast<size_t>(kFirstPlane * m_words), 0);
    for (int c = 0; c < m_cells; ++c) {
        const uint64_t bit = uint64_t{1} << (c & 63);
        if (c % m_width != 0) Words(kNotFirstColumn)[c >> 6] |= bit;
        if (c % m_width != m_width - 1) Words(kNotLastColumn)[c >> 6] |= bit;
    }
    m_group.assign(static_cast<size_t>(m_cells), -1);
    m_next.assign(static_cast<size_t>(m_cells), -1);
    m_size.assign(static_cast<size_t>(m_cells), 0);
}

void LargeGroups::AddPlanes(int planes) {
    m_bits.resize(static_cast<size_t>((kFirstPlane + planes) * m_words), 0);
    m_planes = planes;
}

void LargeGroups::Drop(int label, bool research) {
    uint64_t* inLarge = Words(kInLarge);
    uint64_t* seeds = Words(kSeeds);
    Words(kLarge)[label >> 6] &= ~(uint64_t{1} << (label & 63));
    for (int c = label; c >= 0; c = m_next[static_cast<size_t>(c)]) {
        const uint64_t bit = uint64_t{1} << (c & 63);
        inLarge[c >> 6] &= ~bit;
        if (research) seeds[c >> 6] |= bit;
    }
}

template <class Grid> void LargeGroups::Keep(const Grid& grid, const typename Grid::Bits& region, int size) {
    // The large groups of the last update that the region took in: their cells did not change, so each lies
    // wholly inside it.
    for (auto held = region & grid.Load(Words(kInLarge)); Grid::Any(held); held = region & grid.Load(Words(kInLarge)))
        Drop(m_group[static_cast<size_t>(Grid::Lowest(held))], false);
    // The group's label is its first cell, which also heads its list of cells.
    const int label = Grid::Lowest(region);
    int prev = label;
    for (int word = 0; word < m_words; ++word) {
        for (uint64_t bits = Grid::Word(region, word); bits != 0; bits &= bits - 1) {
            const int c = word * 64 + std::countr_zero(bits);
            m_group[static_cast<size_t>(c)] = static_cast<Index>(label);
            if (c == label) continue;
            m_next[static_cast<size_t>(prev)] = static_cast<Index>(c);
            prev = c;
        }
    }
    m_next[static_cast<size_t>(prev)] = -1;
    m_size[static_cast<size_t>(label)] = static_cast<Index>(size);
    Words(kLarge)[label >> 6] |= uint64_t{1} << (label & 63);
    grid.Store(Words(kInLarge), grid.Load(Words(kInLarge)) | region);
}

template <class Grid> void LargeGroups::Search(const Grid& grid) {
    using Bits = typename Grid::Bits;
    const Bits seeds = grid.Load(Words(kSeeds));
    std::fill_n(Words(kSeeds), m_words, 0);
    for (int key = 0; key < m_planes; ++key) {
        const Bits plane = grid.Load(Words(kFirstPlane + key));
        Bits from = seeds & plane;
        if (!Grid::Any(from)) continue;
        // A piece with no neighbour of its type is no group.
        from = from & grid.Around(plane);
        if (!Grid::Any(from)) continue;
        // The regions of the seeds all at once first: most are small, and so is their union.
        const Bits reached = Grow(grid, from, plane);
        if (Grid::Count(reached) < m_largeSize) continue;
        while (Grid::Any(from)) {
            const Bits region = Grow(grid, Grid::Only(Grid::Lowest(from)), reached);
            from = Grid::Without(from, region);
            const int size = Grid::Count(region);
            if (size >= m_largeSize) Keep(grid, region, size);
        }
    }
}

void LargeGroups::Update(Board& board, int largeSize) {
    if (board.CellCount() != m_cells || board.Width() != m_width || largeSize != m_largeSize || m_bits.empty()) {
        Reset(board, largeSize);
        m_valid = false;
    }
    if (m_width > 64) {
        board.TakeChanged([](int, uint64_t) {});
        return;
    }
    const Piece* pieces = &board.Cell(0);
    if (!m_valid) {
        // The whole board: every set made again, every groupable cell a seed.
        board.TakeChanged([](int, uint64_t) {});
        std::fill(m_bits.begin() + kSeeds * m_words, m_bits.end(), 0);
        for (int c = 0; c < m_cells; ++c) {
            const int key = GroupKey(pieces[c]);
            if (key < 0) continue;
            const uint64_t bit = uint64_t{1} << (c & 63);
            Plane(key)[c >> 6] |= bit;
            Words(kSeeds)[c >> 6] |= bit;
        }
        m_valid = true;
    } else {
        board.TakeChanged([&](int word, uint64_t changed) {
            // A large group that holds a changed cell may have split: its cells are searched again.
            for (uint64_t held = changed & Words(kInLarge)[word]; held != 0; held &= Words(kInLarge)[word])
                Drop(m_group[static_cast<size_t>(word * 64 + std::countr_zero(held))], true);
            Words(kSeeds)[word] |= changed;
            // The changed cells leave the set of their old type and join that of their new one.
            for (int key = 0; key < m_planes; ++key) Words(kFirstPlane + key)[word] &= ~changed;
            uint64_t* planes = Words(kFirstPlane) + word;
            for (uint64_t bits = changed; bits != 0; bits &= bits - 1) {
                const int key = GroupKey(pieces[word * 64 + std::countr_zero(bits)]);
                if (key < 0) continue;
                if (key >= m_planes) {
                    AddPlanes(key + 1);
                    planes = Words(kFirstPlane) + word;
                }
                planes[key * m_words] |= bits & -bits;
            }
        });
    }
    if (m_cells <= 128 && m_width < 64) {
        const auto notFirst = SmallGrid<0>::Load(Words(kNotFirstColumn));
        const auto notLast = SmallGrid<0>::Load(Words(kNotLastColumn));
        switch (m_width) {
        case 7:
            Search(SmallGrid<7>{m_width, notFirst, notLast});
            break;
        case 8:
            Search(SmallGrid<8>{m_width, notFirst, notLast});
            break;
        case 9:
            Search(SmallGrid<9>{m_width, notFirst, notLast});
            break;
        default:
            Search(SmallGrid<0>{m_width, notFirst, notLast});
            break;
        }
    } else {
        LargeGrid grid{m_width, m_words, {}, {}};
        grid.notFirstColumn = grid.Load(Words(kNotFirstColumn));
        grid.notLastColumn = grid.Load(Words(kNotLastColumn));
        Search(grid);
    }
}

} // namespace game
