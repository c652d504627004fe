// The main-thread hand-over: drained by the engine every frame, in order, outside the lock, with failures
// delaying only the actions behind them.

#include "framework/MainThreadDispatcher.h"

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Tarnwick::MainThreadDispatcher;

namespace {

using Journal = std::vector<std::string>;

} // namespace

TEST(MainThreadDispatcher, TheEngineDrainsTheQueueEveryFrameEvenWithoutADispatcher) {
    Journal j;
    plat::Engine engine;
    ASSERT_EQ(MainThreadDispatcher::Instance(), nullptr);
    MainThreadDispatcher::Enqueue([&] { j.push_back("a@" + std::to_string(plat::Time::frameCount())); });
    // A null action must not cost b its frame. If the drain called it and it threw, b would be
    // held back and read b@2 instead of b@1.
    MainThreadDispatcher::Enqueue(nullptr);
    MainThreadDispatcher::Enqueue([&] { j.push_back("b@" + std::to_string(plat::Time::frameCount())); });
    // Enqueue only stores the action, even on the main thread; nothing runs before Tick.
    EXPECT_TRUE(j.empty());
    engine.Tick();
    EXPECT_EQ(j, (Journal{"a@1", "b@1"}));
    auto* d = plat::GameObject::Create("host")->AddComponent<MainThreadDispatcher>();
    EXPECT_EQ(MainThreadDispatcher::Instance(), d);
}

TEST(MainThreadDispatcher, AnActionEnqueuedDuringTheDrainRunsInTheSameDrain) {
    Journal j;
    plat::Engine engine;
    // The drain goes on until the queue is empty, so the inner action is stamped with frame 1 as
    // well. Draining a copy taken at the start would leave it for frame 2.
    MainThreadDispatcher::Enqueue([&] {
        j.push_back("outer");
        MainThreadDispatcher::Enqueue([&] { j.push_back("inner@" + std::to_string(plat::Time::frameCount())); });
    });
    engine.Tick();
    EXPECT_EQ(j, (Journal{"outer", "inner@1"}));
}

TEST(MainThreadDispatcher, AThrowingActionDelaysTheActionsBehindItByExactlyOneFrame) {
    Journal j;
    plat::Engine engine;
    testing_support::LogCapture log;
    // The frame number is read when the action runs, not when it is enqueued, so the stamp shows
    // which Tick ran it.
    auto stamp = [&j](const char* what) {
        return [&j, what] { j.push_back(std::string(what) + "@" + std::to_string(plat::Time::frameCount())); };
    };
    MainThreadDispatcher::Enqueue(stamp("first"));
    MainThreadDispatcher::Enqueue([] { throw std::runtime_error("ad callback failed"); });
    MainThreadDispatcher::Enqueue(stamp("second"));
    MainThreadDispatcher::Enqueue(stamp("third"));
    engine.Tick();
    // The exception stays inside Tick and ends the drain for this frame. The two actions behind it
    // keep their order and both run in frame 2.
    EXPECT_EQ(j, (Journal{"first@1"}));
    EXPECT_TRUE(log.Contains("ad callback failed"));
    engine.Tick();
    EXPECT_EQ(j, (Journal{"first@1", "second@2", "third@2"}));
}

// A foreign thread that enqueues while the main thread is inside an action is not held up by the drain, and its
// action runs after the running one, never beside it.
TEST(MainThreadDispatcher, AForeignThreadEnqueuesWithoutWaitingForTheDrain) {
    Journal j;
    plat::Engine engine;
    std::mutex m;
    std::condition_variable cv;
    bool go = false;
    bool enqueued = false;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::thread worker([&] {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return go; });
        MainThreadDispatcher::Enqueue([&] {
            // fetch_add returns the value before the addition, so anything but 0 means another
            // action is still in progress.
            if (running.fetch_add(1) != 0) overlapped = true;
            j.push_back("from worker@" + std::to_string(plat::Time::frameCount()));
            running.fetch_sub(1);
        });
        enqueued = true;
        cv.notify_all();
    });
    // Stays false if the wait below times out, so a blocked worker shows up as a failed
    // expectation rather than a hang.
    bool workerFinishedDuringAction = false;
    MainThreadDispatcher::Enqueue([&] {
        running.fetch_add(1);
        // The worker needs this mutex to get past its own wait. wait_for releases it while
        // waiting, which lets the worker enqueue during this action.
        std::unique_lock<std::mutex> lock(m);
        go = true;
        cv.notify_all();
        // Waits (bounded) for the worker's Enqueue to return while this action still runs.
        workerFinishedDuringAction = cv.wait_for(lock, std::chrono::seconds(10), [&] { return enqueued; });
        j.push_back("main action");
        running.fetch_sub(1);
    });
    engine.Tick();
    worker.join();
    EXPECT_TRUE(workerFinishedDuringAction) << "the enqueue from the worker was blocked by the drain";
    // Covers a drain that leaves the worker's action for the next frame; either frame is accepted
    // below.
    engine.Tick();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0], "main action");
    EXPECT_TRUE(j[1] == "from worker@1" || j[1] == "from worker@2") << j[1];
    EXPECT_FALSE(overlapped);
}
