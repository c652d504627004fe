#include "platform/sys/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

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

// The filter drops every message less severe than it: Log lets all through, Error only errors and exceptions.
TEST(EngineLog, TheFilterDropsLessSevereMessages) {
    struct Case {
        plat::LogType filter;
        std::vector<plat::LogType> heard;
    };
    using plat::LogType;
    const Case cases[] = {
        {LogType::Log, {LogType::Log, LogType::Warning, LogType::Assert, LogType::Error, LogType::Exception}},
        {LogType::Warning, {LogType::Warning, LogType::Assert, LogType::Error, LogType::Exception}},
        {LogType::Error, {LogType::Error, LogType::Exception}},
        {LogType::Exception, {LogType::Error, LogType::Exception}},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        plat::Log::SetFilter(c.filter);
        for (LogType type : {LogType::Log, LogType::Warning, LogType::Assert, LogType::Error, LogType::Exception})
            plat::Log::Write(type, "m");
        std::vector<LogType> heard;
        for (const auto& entry : capture.Entries()) heard.push_back(entry.type);
        EXPECT_EQ(heard, c.heard) << static_cast<int>(c.filter);
        plat::Log::SetFilter(LogType::Log);
    }
    plat::Log::SetFilter(LogType::Error);
    plat::Log::Reset();
    EXPECT_EQ(plat::Log::filter(), LogType::Log) << "a reset lets everything through again";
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
