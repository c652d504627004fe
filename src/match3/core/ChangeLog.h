#pragma once
// The record of what a rule step changed, in the order it happened, for the view to animate: pieces placed,
// moved, destroyed and removed, covers broken, goal pieces shown, draw orders set. Steps append to a log the
// caller owns, so a caller that clears and reuses one log allocates nothing per move.

#include "match3/core/Board.h"

#include <utility>
#include <vector>

namespace game {

enum class ChangeKind : uint8_t {
    Spawned,      // `piece` placed on cell `to`; `value` = rows above row 0 it drops in from (refills), else 0
    Moved,        // `piece` fell from `from` to `to`
    Destroyed,    // `piece` left cell `from` with its effect (a block's animation returns it to its pool at its end,
                  // a booster goes back at once); `value` = the score it earned (0 at a booster's finish)
    Removed,      // `piece` left cell `from` at once, without effect or score (returned to its pool)
    Replaced,     // `piece` on cell `from` was collected quietly and replaced (no effect); `value` = its score
    IceBroken,    // the ice of cell `from` broke; `value` = its score
    GoalShown,    // `piece` is shown to the goal display; `value` = 1 when it flies there
    Collected,    // the collectable `piece` was taken out at the bottom of cell `from`
    ColumnSorted, // every piece of column `from` in rows 0 to `to` - 1 gets its row as its base draw order
    Shaken,       // the lone tapped `piece` on cell `from` shakes
};

struct Change {
    ChangeKind kind = ChangeKind::Spawned;
    Piece piece;
    int from = -1;
    int to = -1;
    int value = 0;
};

// An append-only list of changes that keeps its storage when cleared; appending is inline and cheap because the
// board records a few dozen changes per move.
class ChangeLog {
public:
    using value_type = Change;
    using const_iterator = const Change*;

    ChangeLog() = default;
    ChangeLog(const ChangeLog&) = default;
    ChangeLog& operator=(const ChangeLog&) = default;
    ChangeLog(ChangeLog&& other) noexcept { *this = std::move(other); }
    ChangeLog& operator=(ChangeLog&& other) noexcept {
        m_items = std::move(other.m_items);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        other.m_items.clear();
        return *this;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }
    void reserve(size_t n) {
        if (n > m_capacity) Grow(n);
    }
    const Change& operator[](size_t i) const { return m_items[i]; }
    const Change& back() const { return m_items[m_size - 1]; }
    const Change* begin() const { return m_items.data(); }
    const Change* end() const { return m_items.data() + m_size; }
    const Change* data() const { return m_items.data(); }
    void push_back(const Change& c) { Next() = c; }

    // Appends one change, writing its fields in place.
    void Record(ChangeKind kind, const Piece& piece, int from, int to, int value) {
        Change& c = Next();
        c.kind = kind;
        c.piece = piece;
        c.from = from;
        c.to = to;
        c.value = value;
    }

private:
    Change& Next() {
        if (m_size == m_capacity) [[unlikely]]
            Grow(m_capacity == 0 ? 64 : m_capacity * 2);
        return m_items[m_size++];
    }
    void Grow(size_t n) {
        m_items.resize(n);
        m_capacity = m_items.size();
    }
    std::vector<Change> m_items;
    size_t m_size = 0;
    size_t m_capacity = 0; // m_items.size(), kept apart for the append's test
};

inline void Record(ChangeLog& log, ChangeKind kind, const Piece& piece, int from, int to, int value) {
    log.Record(kind, piece, from, to, value);
}

} // namespace game
