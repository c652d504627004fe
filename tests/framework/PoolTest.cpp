#include "framework/Pool.h"
#include "framework/ListPool.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Tarnwick::ListPool;
using Tarnwick::Pool;
using testing_support::LogCapture;

struct Piece {
    int uses = 0;
    bool active = false;
};

// Get makes an element when none is free; recycling it moves it from active to inactive.
TEST(Pool, GetMakesAndRecycleReturns) {
    Pool<Piece> pool;
    Piece* piece = pool.Get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(pool.count, 1);
    EXPECT_EQ(pool.activeCount(), 1);
    EXPECT_TRUE(pool.Recycle(piece));
    EXPECT_EQ(pool.inactiveCount(), 1);
    EXPECT_EQ(pool.activeCount(), 0);
    EXPECT_EQ(pool.Get(), piece) << "a free element is reused";
    EXPECT_EQ(pool.count, 1);
}

// Free elements come back last recycled first; the get and recycle actions run on each transfer.
TEST(Pool, StackOrderAndActions) {
    Pool<Piece> pool(
        [](Piece& p) {
            p.active = true;
            ++p.uses;
        },
        [](Piece& p) { p.active = false; });
    Piece* a = pool.Get();
    Piece* b = pool.Get();
    EXPECT_TRUE(a->active && b->active);
    pool.Recycle(a);
    pool.Recycle(b);
    EXPECT_FALSE(a->active);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(a->uses, 2);
}

// Any second recycle of an element is refused with the internal-error text and leaves the pool unchanged:
// right after the first, and after other elements went back on top of it. Null and foreign elements too.
TEST(Pool, RefusesEveryDoubleRecycle) {
    Pool<Piece> other;
    Piece* foreign = other.Get();
    struct Case {
        const char* what;
        int recycledBefore; // how many of a, b, c are recycled before the bad call, in that order
        int target;         // 0 = a, 1 = b, 2 = c, 3 = null, 4 = foreign
        const char* error;
    };
    const Case cases[] = {
        {"the last recycled again", 1, 0, Pool<Piece>::kAlreadyReleasedError},
        {"an earlier recycled one again", 3, 0, Pool<Piece>::kAlreadyReleasedError},
        {"the middle one again", 3, 1, Pool<Piece>::kAlreadyReleasedError},
        {"null", 0, 3, Pool<Piece>::kForeignElementError},
        {"an element of another pool", 0, 4, Pool<Piece>::kForeignElementError},
    };
    for (const auto& c : cases) {
        Pool<Piece> pool;
        Piece* items[] = {pool.Get(), pool.Get(), pool.Get(), nullptr, foreign};
        for (int i = 0; i < c.recycledBefore; ++i) ASSERT_TRUE(pool.Recycle(items[i]));
        const int freeBefore = pool.inactiveCount();
        LogCapture log;
        EXPECT_FALSE(pool.Recycle(items[c.target])) << c.what;
        EXPECT_EQ(pool.lastError(), c.error) << c.what;
        EXPECT_TRUE(log.Contains(c.error)) << c.what;
        EXPECT_EQ(pool.inactiveCount(), freeBefore) << c.what;
        // Every free element is handed out once before new ones are made.
        std::vector<Piece*> handed;
        for (int i = 0; i < freeBefore; ++i) handed.push_back(pool.Get());
        std::sort(handed.begin(), handed.end());
        EXPECT_EQ(std::unique(handed.begin(), handed.end()), handed.end()) << c.what;
    }
}

// Clear drops the free elements and the count; lent elements stay usable and can come back.
TEST(Pool, ClearDropsFreeElements) {
    Pool<Piece> pool;
    Piece* lent = pool.Get();
    pool.Recycle(pool.Get());
    pool.Clear();
    EXPECT_EQ(pool.count, 0);
    EXPECT_EQ(pool.inactiveCount(), 0);
    lent->uses = 5;
    EXPECT_TRUE(pool.Recycle(lent));
    EXPECT_EQ(pool.Get(), lent);
}

// A list recycled into ListPool comes back empty from the next Get.
TEST(ListPool, RecycledListsComeBackEmpty) {
    ListPool<int>::Clear();
    std::vector<int>* list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    EXPECT_TRUE(ListPool<int>::Recycle(list));
    std::vector<int>* again = ListPool<int>::Get();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    LogCapture log;
    ListPool<int>::Recycle(again);
    EXPECT_FALSE(ListPool<int>::Recycle(again));
    ListPool<int>::Clear();
}

} // namespace
