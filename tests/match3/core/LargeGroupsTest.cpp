// The large groups of a board, found by growing sets of cells a word at a time, against a plain search that walks
// the board cell by cell from every cell that changed: both are kept up to date on the same boards through the same
// changes, and after each update they hold the same groups, with the same labels, sizes and cells.

#include "match3/core/LargeGroups.h"

#include "platform/sys/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <sstream>
#include <string>
#include <vector>

using namespace game;

namespace {

// The search cell by cell: a large group is kept until one of its cells changes type; then its cells, with the
// changed cells, are searched again, each region by a walk over its cells and their four neighbours.
class CellByCellGroups {
public:
    struct Group {
        int label;
        int size;
        std::vector<int> cells; // in cell order
        bool operator==(const Group&) const = default;
    };

    void Invalidate() { m_valid = false; }

    void Update(Board& board, int largeSize) {
        const int w = board.Width();
        const int h = board.Height();
        if (w != m_width || h != m_height || largeSize != m_largeSize) {
            m_width = w;
            m_height = h;
            m_largeSize = largeSize;
            m_valid = false;
        }
        std::vector<int> seeds;
        if (!m_valid) {
            board.TakeChanged([](int, uint64_t) {});
            m_key.assign(static_cast<size_t>(w * h), -1);
            m_group.assign(m_key.size(), -1);
            m_groups.clear();
            for (int c = 0; c < w * h; ++c) {
                m_key[static_cast<size_t>(c)] = KeyOf(board.Cell(c));
                seeds.push_back(c);
            }
            m_valid = true;
        } else {
            board.TakeChanged([&](int word, uint64_t bits) {
                for (; bits != 0; bits &= bits - 1) {
                    const int c = word * 64 + std::countr_zero(bits);
                    const int8_t k = KeyOf(board.Cell(c));
                    if (k == m_key[static_cast<size_t>(c)]) continue;
                    m_key[static_cast<size_t>(c)] = k;
                    Drop(m_group[static_cast<size_t>(c)], seeds);
                    seeds.push_back(c);
                }
            });
        }
        std::vector<bool> found(m_key.size(), false);
        for (size_t i = 0; i < seeds.size(); ++i) {
            const int start = seeds[i];
            const int8_t k = m_key[static_cast<size_t>(start)];
            if (k < 0 || found[static_cast<size_t>(start)]) continue;
            std::vector<int> region{start};
            found[static_cast<size_t>(start)] = true;
            for (size_t j = 0; j < region.size(); ++j) {
                const int p = region[j];
                const int x = p % w;
                const int y = p / w;
                const int around[4] = {y > 0 ? p - w : -1, y < h - 1 ? p + w : -1, x > 0 ? p - 1 : -1,
                                       x < w - 1 ? p + 1 : -1};
                for (const int nb : around) {
                    if (nb < 0 || found[static_cast<size_t>(nb)] || m_key[static_cast<size_t>(nb)] != k) continue;
                    found[static_cast<size_t>(nb)] = true;
                    // A large group that kept its cells but now meets a changed cell is part of this region.
                    Drop(m_group[static_cast<size_t>(nb)], seeds);
                    region.push_back(nb);
                }
            }
            if (region.size() < 2 || static_cast<int>(region.size()) < m_largeSize) continue;
            std::sort(region.begin(), region.end());
            for (const int c : region) m_group[static_cast<size_t>(c)] = region.front();
            m_groups.push_back({region.front(), static_cast<int>(region.size()), region});
        }
    }

    std::vector<Group> Groups() const {
        std::vector<Group> out = m_groups;
        std::sort(out.begin(), out.end(), [](const Group& a, const Group& b) { return a.label < b.label; });
        return out;
    }

private:
    static int8_t KeyOf(const Piece& p) {
        if (!p || p.booster) return -1;
        const BlockType t = p.Block();
        if (t == BlockType::Coin || t == BlockType::Cash || t == BlockType::Empty) return -1;
        return p.type;
    }
    void Drop(int label, std::vector<int>& seeds) {
        if (label < 0) return;
        const auto it =
            std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.label == label; });
        for (const int c : it->cells) {
            m_group[static_cast<size_t>(c)] = -1;
            seeds.push_back(c);
        }
        m_groups.erase(it);
    }

    bool m_valid = false;
    int m_width = -1;
    int m_height = -1;
    int m_largeSize = -1;
    std::vector<int8_t> m_key;
    std::vector<int> m_group;
    std::vector<Group> m_groups;
};

std::vector<CellByCellGroups::Group> GroupsOf(const LargeGroups& groups) {
    std::vector<CellByCellGroups::Group> out;
    groups.ForEachLarge([&](int label) {
        CellByCellGroups::Group g{label, groups.Size(label), {}};
        groups.ForEachCell(label, [&](int cell) { g.cells.push_back(cell); });
        EXPECT_EQ(g.cells.front(), label) << "a group's cells start with its label";
        std::sort(g.cells.begin(), g.cells.end());
        out.push_back(std::move(g));
    });
    return out;
}

std::string Pieces(const Board& board) {
    std::ostringstream out;
    for (int c = 0; c < board.CellCount(); ++c) {
        const Piece& p = board.Cell(c);
        out << (c % board.Width() == 0 ? "\n" : " ") << (!p ? "." : p.booster ? "B" : std::to_string(p.type));
    }
    return out.str();
}

std::string Describe(const std::vector<CellByCellGroups::Group>& groups) {
    std::ostringstream out;
    for (const auto& g : groups) {
        out << "  label " << g.label << " size " << g.size << ":";
        for (const int c : g.cells) out << ' ' << c;
        out << '\n';
    }
    return out.str();
}

// A piece drawn from the case's kinds: colours first, then coins, cash, holes, stones, balls, collectables, boosters,
// empty cells and types that no layout holds.
Piece DrawPiece(Board& board, plat::SeededSource& random, int colours, bool others) {
    const int kind = random.Range(0, others ? colours + 9 : colours);
    if (kind < colours) return board.NewBlock(static_cast<BlockType>(kind));
    switch (kind - colours) {
    case 0:
        return board.NewBlock(BlockType::Coin);
    case 1:
        return board.NewBlock(BlockType::Cash);
    case 2:
        return board.NewBlock(BlockType::Empty);
    case 3:
        return board.NewBlock(random.Range(0, 2) == 0 ? BlockType::Stone : BlockType::Ball);
    case 4:
        return board.NewBlock(BlockType::Collectable);
    case 5:
        return board.NewBooster(static_cast<BoosterType>(random.Range(0, kBoosterTypeCount)));
    case 6:
        return {};
    case 7: {
        static constexpr int8_t kOdd[] = {20, 50, 127, -1, -7};
        Piece p = board.NewBlock(BlockType::Block1);
        p.type = kOdd[random.Range(0, 5)];
        return p;
    }
    default:
        return board.NewBlock(BlockType::Block1);
    }
}

void Fill(Board& board, plat::SeededSource& random, int colours, bool others) {
    for (int c = 0; c < board.CellCount(); ++c) board.Place(c, DrawPiece(board, random, colours, others));
}

// One round of changes as play makes them: a few cells cleared and their columns fallen and refilled, a few pieces
// replaced (some by a piece of the same type), a few swapped.
void Change(Board& board, plat::SeededSource& random, int colours, bool others) {
    const int w = board.Width();
    const int n = 1 + random.Range(0, std::max(1, board.CellCount() / 8));
    for (int i = 0; i < n; ++i) {
        const int cell = random.Range(0, board.CellCount());
        switch (random.Range(0, 4)) {
        case 0: { // the piece goes, the column above falls one row and a new piece comes in at the top
            const int x = cell % w;
            board.Clear(cell);
            for (int y = cell / w; y > 0; --y) board.Move(x + (y - 1) * w, x + y * w);
            board.Place(x, DrawPiece(board, random, colours, others));
            break;
        }
        case 1:
            board.Place(cell, DrawPiece(board, random, colours, others));
            break;
        case 2: { // a new piece of the same type
            Piece p = board.Cell(cell);
            if (!p) break;
            Piece fresh = p.booster ? board.NewBooster(p.Booster()) : board.NewBlock(p.Block());
            fresh.type = p.type;
            board.Place(cell, fresh);
            break;
        }
        default: { // two pieces change places
            const int other = random.Range(0, board.CellCount());
            if (other == cell) break;
            const Piece a = board.Cell(cell);
            const Piece b = board.Cell(other);
            board.Clear(cell);
            board.Clear(other);
            board.Place(cell, b);
            board.Place(other, a);
            break;
        }
        }
    }
}

} // namespace

// Boards of every shape the search stores differently (a few words, many words, one row or one column, the largest
// board), with few or many colours and with the pieces that never group or group only with their own kind.
TEST(LargeGroups, HoldTheGroupsTheCellByCellSearchFindsAfterEveryChange) {
    struct Case {
        int width;
        int height;
        int colours;
        bool others;
        int largeSize;
        int boards;
    };
    const Case cases[] = {
        {9, 9, 5, false, 5, 30},  {9, 9, 2, false, 5, 20},   {9, 9, 3, true, 5, 20},   {8, 8, 4, false, 3, 20},
        {7, 7, 1, true, 5, 10},   {1, 1, 1, false, 2, 5},    {1, 12, 2, false, 3, 10}, {12, 1, 2, false, 3, 10},
        {11, 11, 3, true, 4, 10}, {12, 11, 3, false, 5, 10}, {2, 64, 2, false, 5, 10}, {64, 2, 2, true, 5, 10},
        {64, 1, 2, false, 2, 10}, {16, 16, 6, true, 10, 10}, {33, 20, 2, false, 5, 5}, {64, 64, 5, false, 5, 3},
        {64, 64, 2, true, 10, 3}, {9, 12, 3, true, 5, 10},   {9, 13, 2, false, 5, 5},  {64, 64, 3, false, 2, 2},
    };
    plat::SeededSource random(2024);
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ", " +
                                 std::to_string(c.colours) + " colours" + (c.others ? " and other pieces" : "") +
                                 ", groups of " + std::to_string(c.largeSize);
        LargeGroups groups;
        CellByCellGroups expected;
        for (int b = 0; b < c.boards; ++b) {
            Board board(c.width, c.height);
            Fill(board, random, c.colours, c.others);
            groups.Invalidate();
            expected.Invalidate();
            for (int round = 0; round < 12; ++round) {
                Board copy = board; // each search takes the record of changes of its own board
                expected.Update(copy, c.largeSize);
                groups.Update(board, c.largeSize);
                const auto want = expected.Groups();
                const auto got = GroupsOf(groups);
                ASSERT_EQ(got, want) << name << ", board " << b << ", round " << round << "\nfound:\n"
                                     << Describe(got) << "expected:\n"
                                     << Describe(want) << "board:" << Pieces(board);
                Change(board, random, c.colours, c.others);
            }
        }
    }
}

// A change of the smallest size kept, or of the board, searches the whole board again.
TEST(LargeGroups, ANewSizeOrBoardIsSearchedWhole) {
    plat::SeededSource random(7);
    LargeGroups groups;
    Board board(9, 9);
    Fill(board, random, 2, false);
    for (const int largeSize : {5, 2, 10, 5}) {
        CellByCellGroups expected;
        Board copy = board;
        expected.Update(copy, largeSize);
        groups.Update(board, largeSize);
        ASSERT_EQ(GroupsOf(groups), expected.Groups()) << "groups of " << largeSize;
    }
    Board other(12, 11);
    Fill(other, random, 2, false);
    CellByCellGroups expected;
    Board copy = other;
    expected.Update(copy, 5);
    groups.Update(other, 5);
    ASSERT_EQ(GroupsOf(groups), expected.Groups()) << "another board";
}
