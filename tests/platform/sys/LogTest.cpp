#include "platform/sys/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using testing_support::LogCapture;

// Listeners hear every main-thread message with its type and stack trace, in order.
TEST(EngineLog, ListenersHearMainThreadMessagesWithTypeAndTrace) {
    LogCapture capture;
    plat::Log::Info("plain");
    plat::Log::Warning("careful");
    plat::Log::Exception("boom", "at Frame()");
    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Entries()[0].type, plat::LogType::Log);
    EXPECT_EQ(capture.Entries()[1].type, plat::LogType::Warning);
    EXPECT_EQ(capture.Entries()[2].condition, "boom");
    EXPECT_EQ(capture.Entries()[2].stackTrace, "at Frame()");
}

// A message logged on another thread is not handed to listeners, which run on the main thread only.
TEST(EngineLog, OtherThreadsReachStandardErrorOnly) {
    LogCapture capture;
    std::thread worker([] { plat::Log::Error("from a worker"); });
    worker.join();
    EXPECT_FALSE(capture.Contains("from a worker"));
}

// A listener that logs does not recurse into the listeners, and a removed listener hears nothing more.
TEST(EngineLog, ListenerThatLogsDoesNotRecurseAndRemovalStopsDelivery) {
    plat::Log::SetEcho(false);
    int heard = 0;
    const int id = plat::Log::AddListener([&heard](const std::string&, const std::string&, plat::LogType) {
        ++heard;
        plat::Log::Info("nested");
    });
    plat::Log::Info("outer");
    EXPECT_EQ(heard, 1);
    plat::Log::RemoveListener(id);
    plat::Log::Info("after removal");
    EXPECT_EQ(heard, 1);
    plat::Log::SetEcho(true);
}

} // namespace
