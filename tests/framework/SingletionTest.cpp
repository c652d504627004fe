#include "framework/Singletion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Reporter : Tarnwick::Singletion<Reporter> {
    Reporter() { ++made; }
    static inline std::atomic<int> made{0};
};

// Threads that ask at the same time get one object; after Dispose the next request makes a new one, while a holder
// of the old one keeps it alive.
TEST(Singletion, OneInstanceAcrossThreadsAndANewOneAfterDispose) {
    Reporter::Dispose();
    Reporter::made = 0;
    constexpr int kThreads = 8;
    std::vector<std::shared_ptr<Reporter>> seen(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            seen[i] = Reporter::Inst();
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(Reporter::made.load(), 1);
    EXPECT_EQ(Reporter::getInstance(), seen[0]);

    Reporter::Dispose();
    const auto fresh = Reporter::Inst();
    EXPECT_NE(fresh, seen[0]);
    EXPECT_EQ(Reporter::made.load(), 2);
    Reporter::Dispose();
}

// Disposing while other threads create never hands out a dangling or half-made instance.
TEST(Singletion, DisposeRacingCreationIsSafe) {
    Reporter::Dispose();
    std::atomic<bool> stop{false};
    std::thread disposer([&] {
        while (!stop.load()) Reporter::Dispose();
    });
    for (int i = 0; i < 2000; ++i) {
        const auto instance = Reporter::Inst();
        ASSERT_NE(instance, nullptr);
    }
    stop = true;
    disposer.join();
    Reporter::Dispose();
}

} // namespace
