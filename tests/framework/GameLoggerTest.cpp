#include "framework/GameLogger.h"

#include "framework/ports/fakes/FakeSdkSettings.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Paths.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

using game::FakeSdkSettings;
using game::GameLogger;
using testing_support::LogCapture;
using testing_support::ScopedEnv;
using testing_support::TempDir;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class Logger : public ::testing::Test {
protected:
    void SetUp() override {
        GameLogger::Reset();
        plat::Paths::SetPersistentDataPath(dir.Path());
        // 2026-03-04 05:06:07 UTC on the wall clock.
        plat::Clock::SetSource(std::make_shared<plat::VirtualTimeSource>(1772600767.0));
    }
    void TearDown() override {
        GameLogger::Reset();
        game::SdkSettings::Reset();
        plat::Paths::Reset();
        plat::Clock::Reset();
    }
    void InitWith(bool printLog) {
        game::SdkSettings::Install(std::make_shared<FakeSdkSettings>(printLog));
        GameLogger::Init();
    }
    std::string GameLogDir() const { return dir.Path() + "/gamelog"; }

    TempDir dir;
};

// With printLog off every switch goes off: errors are not logged and no folder is made.
TEST_F(Logger, PrintLogOffSilencesEverythingAndMakesNoFolder) {
    LogCapture log;
    InitWith(false);
    GameLogger::LogError("secret failure");
    GameLogger::LogWarning("careful");
    GameLogger::Log("hello");
    GameLogger::LogArray(std::vector<int>{1, 2});
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(GameLogDir()));
    EXPECT_TRUE(GameLogger::LogFileSavePath().empty());
}

// Without SDK settings installed, logging counts as switched off.
TEST_F(Logger, NoSettingsMeansLoggingOff) {
    GameLogger::Init();
    EXPECT_FALSE(GameLogger::s_debugLogEnable);
    EXPECT_FALSE(std::filesystem::exists(GameLogDir()));
}

// The run's file is named by the local start time, in the time zone the device is set to.
TEST_F(Logger, FileIsNamedByTheLocalStartTime) {
    struct Case {
        const char* tz;
        const char* stamp;
    };
    const Case cases[] = {
        {"UTC", "20260304050607"},
        {"XYZ-07", "20260304120607"}, // seven hours east of UTC
        {"XYZ+06", "20260303230607"}, // six hours west: the previous day
    };
    for (const auto& c : cases) {
        ScopedEnv tz("TZ", c.tz);
        GameLogger::Reset();
        InitWith(true);
        EXPECT_EQ(GameLogger::LogFileSavePath(), GameLogDir() + "//output_" + c.stamp + ".txt") << c.tz;
    }
}

// Each message is appended as its text and an empty line; errors and exceptions also carry their stack trace,
// warnings and plain messages do not. Messages written straight to the engine log reach the file too.
TEST_F(Logger, SinkWritesEntriesWithTracesOnlyForErrors) {
    InitWith(true);
    LogCapture quiet;
    GameLogger::LogWarning("low fuel");
    plat::Log::Write(plat::LogType::Warning, "engine warning", "trace-w");
    plat::Log::Write(plat::LogType::Error, "engine error", "trace-e");
    plat::Log::Write(plat::LogType::Exception, "engine exception", "trace-x");
    plat::Log::Write(plat::LogType::Assert, "engine assert", "trace-a");
    GameLogger::LogRed("<b>red</b>");
    EXPECT_EQ(ReadAll(GameLogger::LogFileSavePath()), "low fuel\n\n"
                                                      "engine warning\n\n"
                                                      "engine error\ntrace-e\n\n"
                                                      "engine exception\ntrace-x\n\n"
                                                      "engine assert\n\n"
                                                      "<b>red</b>\n\n");
}

// A run that finds an earlier file of the same name appends to it rather than replacing it.
TEST_F(Logger, SinkAppendsToAnExistingFile) {
    InitWith(true);
    {
        std::ofstream earlier(GameLogger::LogFileSavePath());
        earlier << "earlier\n";
    }
    LogCapture quiet;
    GameLogger::Log("now");
    EXPECT_EQ(ReadAll(GameLogger::LogFileSavePath()), "earlier\nnow\n\n");
}

// The collection forms write every element followed by "-", mapped first when a getter is given; an empty array
// is an empty line. Colour forms add no markup.
TEST_F(Logger, CollectionAndColourForms) {
    LogCapture log;
    GameLogger::LogArray(std::vector<int>{1, 2, 3});
    GameLogger::LogArray(std::vector<int>{});
    GameLogger::LogArray<int, int>(std::vector<int>{1, 2}, [](const int& v) { return v * 10; });
    GameLogger::LogList<std::string, size_t>(std::vector<std::string>{"ab", "c"},
                                             [](const std::string& s) { return s.size(); });
    GameLogger::LogArray<int, int>(std::vector<int>{7}, GameLogger::Getter<int, int>());
    GameLogger::LogRed("plain");
    GameLogger::LogWithColor(std::string("tinted"), "blue");
    GameLogger::LogFormat("{0} of {1}", 2, "three");
    GameLogger::LogFormatWithColor("{0}!", "red", true);
    GameLogger::LogFormat("{0} {1}", 1); // a missing argument is reported in the line, never thrown
    EXPECT_EQ(GameLogger::FmtColor("red", std::string("text")), "text");
    EXPECT_EQ(GameLogger::FmtColor("red", 5), 5);

    std::vector<std::string> lines;
    for (const auto& e : log.Entries()) lines.push_back(e.condition);
    ASSERT_EQ(lines.size(), 10u);
    const std::vector<std::string> expected = {"1-2-3-", "",       "10-20-",     "2-1-", "7-",
                                               "plain",  "tinted", "2 of three", "True!"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_NE(lines[9].find("{0} {1}"), std::string::npos);
}

// Each switch silences its own forms only.
TEST_F(Logger, SwitchesSilenceTheirForms) {
    LogCapture log;
    GameLogger::s_debugLogEnable = false;
    GameLogger::Log("debug");
    GameLogger::LogArray(std::vector<int>{1});
    GameLogger::LogWarning("warning");
    GameLogger::s_warningLogEnable = false;
    GameLogger::LogWarning("warning 2");
    GameLogger::LogError("error");
    GameLogger::s_errorLogEnable = false;
    GameLogger::LogError("error 2");
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].condition, "warning");
    EXPECT_EQ(log.Entries()[1].condition, "error");
}

// Once the file reaches its cap, one notice is written and later messages are dropped.
TEST_F(Logger, SinkStopsAtItsSizeCapWithOneNotice) {
    InitWith(true);
    GameLogger::SetFileSizeCap(40);
    LogCapture quiet;
    for (int i = 0; i < 20; ++i) GameLogger::Log("message " + std::to_string(i));
    const std::string text = ReadAll(GameLogger::LogFileSavePath());
    EXPECT_EQ(text.rfind("message 0\n\nmessage 1\n\nmessage 2\n\n", 0), 0u) << text;
    EXPECT_EQ(text.find("message 3"), std::string::npos);
    size_t notices = 0;
    for (size_t at = text.find("size cap"); at != std::string::npos; at = text.find("size cap", at + 1)) ++notices;
    EXPECT_EQ(notices, 1u) << text;
}

// A failed write is reported once and keeps its text, which goes out in front of the next message once the file
// can be written again.
TEST_F(Logger, AFailedWriteIsReportedAndKeptForTheNextMessage) {
    InitWith(true);
    const std::string path = GameLogger::LogFileSavePath();
    std::filesystem::create_directories(path); // a folder where the file should be: opening it fails
    LogCapture quiet;
    GameLogger::Log("first");
    EXPECT_NE(GameLogger::LastSinkError(), "");
    GameLogger::Log("second");
    std::filesystem::remove(path);
    GameLogger::Log("third");
    EXPECT_EQ(GameLogger::LastSinkError(), "");
    EXPECT_EQ(ReadAll(path), "first\nsecond\nthird\n\n");
}

std::set<std::string> FileNames(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Every start names a new file: across many runs the folder keeps the newest few and removes older run files,
// and nothing else in it: other names, a folder and a link with a run file's name, and the link's target stay.
TEST_F(Logger, StartsKeepTheNewestRunFilesAndTouchNothingElse) {
    auto clock = std::make_shared<plat::VirtualTimeSource>(1772600767.0); // 2026-03-04 05:06:07 UTC
    plat::Clock::SetSource(clock);
    ScopedEnv tz("TZ", "UTC");
    TempDir outside;
    const std::string target = outside.File("kept.txt");
    std::ofstream(target) << "not ours";
    const std::string logs = GameLogDir();
    std::filesystem::create_directories(logs + "/output_20200101000000.txt"); // a folder
    std::filesystem::create_symlink(target, logs + "/output_20200101000001.txt");
    const std::vector<std::string> foreign = {"notes.txt", "output_1.txt", "output_20200101000002.txt.bak",
                                              "other_20200101000003.txt"};
    for (const auto& name : foreign) std::ofstream(logs + "/" + name) << name;
    LogCapture quiet;
    std::vector<std::string> runFiles;
    for (int run = 0; run < 20; ++run) {
        GameLogger::Reset();
        clock->Advance(60.0);
        InitWith(true);
        GameLogger::Log("run " + std::to_string(run));
        runFiles.push_back(std::filesystem::path(GameLogger::LogFileSavePath()).filename().string());
    }
    std::set<std::string> expected(runFiles.end() - GameLogger::kKeptLogFiles, runFiles.end());
    expected.insert({"output_20200101000000.txt", "output_20200101000001.txt"});
    expected.insert(foreign.begin(), foreign.end());
    EXPECT_EQ(FileNames(logs), expected);
    EXPECT_EQ(ReadAll(GameLogger::LogFileSavePath()), "run 19\n\n");
    EXPECT_EQ(ReadAll(target), "not ours");
}

// The command line and then the loading panel start the logger: one run still writes one file.
TEST_F(Logger, ASecondStartInTheSameRunKeepsItsFile) {
    auto clock = std::make_shared<plat::VirtualTimeSource>(1772600767.0);
    plat::Clock::SetSource(clock);
    LogCapture quiet;
    InitWith(true);
    const std::string path = GameLogger::LogFileSavePath();
    GameLogger::Log("command line");
    clock->Advance(3.0);
    GameLogger::Init();
    GameLogger::Log("loading panel");
    EXPECT_EQ(GameLogger::LogFileSavePath(), path);
    EXPECT_EQ(ReadAll(path), "command line\n\nloading panel\n\n");
    EXPECT_EQ(FileNames(GameLogDir()).size(), 1u);
}

} // namespace
