#include "framework/Singleton.h"

#include "platform/engine/Engine.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Reporter : Tarnwick::Singleton<Reporter> {
    Reporter() { ++made; }
    static inline std::atomic<int> made{0};
};

// Threads that ask at the same time get one object; after Dispose the next request makes a new one, while a holder
// of the old one keeps it alive.
TEST(Singleton, OneInstanceAcrossThreadsAndANewOneAfterDispose) {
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
TEST(Singleton, DisposeRacingCreationIsSafe) {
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

class SingletonWait : public ::testing::Test {
protected:
    void SetUp() override { plat::Engine::Reset(); }
    void TearDown() override { plat::Engine::Reset(); }
};

// The wait is whole milliseconds of real time, truncated: 0.0015 s waits 1 ms.
TEST_F(SingletonWait, WaitsWholeMillisecondsOfRealTime) {
    plat::Engine& engine = plat::Engine::Current();
    int calls = 0;
    Reporter::Wait(0.0015f, [&calls] { ++calls; });
    EXPECT_EQ(calls, 0) << "Wait returns at once";
    engine.Tick(0.0009);
    EXPECT_EQ(calls, 0);
    engine.Tick(0.0002); // 1.1 ms: past 1 ms, short of 1.5 ms
    EXPECT_EQ(calls, 1);
    engine.RunFor(1.0);
    EXPECT_EQ(calls, 1);
}

// Real time, not game time: a paused time scale does not hold the wait back.
TEST_F(SingletonWait, IgnoresTheTimeScale) {
    plat::Engine& engine = plat::Engine::Current();
    engine.SetTimeScale(0.0f);
    bool ran = false;
    Reporter::Wait(0.5f, [&ran] { ran = true; });
    engine.RunFor(0.6);
    EXPECT_TRUE(ran);
}

// Nothing runs once the application has stopped playing; a throwing action is logged and the frame goes on.
TEST_F(SingletonWait, SkipsAfterQuitAndLogsAThrowingAction) {
    {
        testing_support::LogCapture log;
        plat::Engine& engine = plat::Engine::Current();
        bool after = false;
        Reporter::Wait(0.1f, [] { throw std::runtime_error("broken action"); });
        Reporter::Wait(0.1f, [&after] { after = true; });
        engine.RunFor(0.2);
        EXPECT_TRUE(after);
        EXPECT_TRUE(log.Contains("broken action"));
    }
    plat::Engine::Reset();
    plat::Engine& engine = plat::Engine::Current();
    bool ran = false;
    Reporter::Wait(0.1f, [&ran] { ran = true; });
    engine.Quit();
    engine.Tick(0.2);
    EXPECT_FALSE(ran);
}

} // namespace
