#include "platform/engine/MainThreadQueue.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override { plat::MainThreadQueue::Clear(); }
    void TearDown() override { plat::MainThreadQueue::Clear(); }
};

// Actions run in the order queued; one queued during the drain runs in the same drain; null actions are skipped.
TEST_F(MainThreadQueueTest, RunsInOrderIncludingActionsQueuedDuringTheDrain) {
    std::vector<int> order;
    plat::MainThreadQueue::Enqueue([&] {
        order.push_back(1);
        plat::MainThreadQueue::Enqueue([&] { order.push_back(3); });
    });
    plat::MainThreadQueue::Enqueue(nullptr);
    plat::MainThreadQueue::Enqueue([&] { order.push_back(2); });
    EXPECT_EQ(plat::MainThreadQueue::Drain(), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(plat::MainThreadQueue::Pending(), 0u);
}

// A throwing action is logged, and the actions behind it wait for exactly the next drain.
TEST_F(MainThreadQueueTest, ThrowingActionDelaysTheRestByOneDrain) {
    testing_support::LogCapture capture;
    int ran = 0;
    plat::MainThreadQueue::Enqueue([] { throw std::runtime_error("bad action"); });
    plat::MainThreadQueue::Enqueue([&] { ++ran; });
    plat::MainThreadQueue::Drain();
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(capture.Contains("bad action"));
    plat::MainThreadQueue::Drain();
    EXPECT_EQ(ran, 1);
}

// A foreign thread can enqueue while an action runs: the drain holds no lock while running actions.
TEST_F(MainThreadQueueTest, ForeignThreadEnqueuesWhileAnActionRuns) {
    std::atomic<bool> enqueued{false};
    int later = 0;
    plat::MainThreadQueue::Enqueue([&] {
        std::thread worker([&] {
            plat::MainThreadQueue::Enqueue([&] { ++later; });
            enqueued = true;
        });
        worker.join(); // would deadlock if the drain held the lock here
    });
    plat::MainThreadQueue::Drain();
    EXPECT_TRUE(enqueued);
    EXPECT_EQ(later, 1);
}

} // namespace
