// `tapblast login` end to end: the embedded backend on loopback, the data directory, one JSON line.

#include "app/Commands.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Random.h"
#include "sdk/backend/BIWire.h"
#include "server/BackendStore.h"
#include "support/TestSupport.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// The code stays -1 until a command has run, so a run that never started can't pass for exit code
// 0 or 2.
struct CommandRun {
    int code = -1;
    std::string out;
};

// Runs `tapblast login <args>` through the command table, on `dataDir`.
CommandRun RunLogin(const std::string& dataDir, std::vector<std::string> args = {}) {
    // Looks the command up by name, gives its options to a fresh parser, then runs it with stdout
    // captured. The arguments are parsed first, so a flag such as --server is in place when run is
    // called.
    CLI::App app;
    const game::Command* login = nullptr;
    for (const auto& command : game::Commands())
        if (command.name == "login") login = &command;
    EXPECT_NE(login, nullptr);
    // EXPECT_NE records the failure but lets the function go on, so this return keeps the null
    // pointer from being dereferenced below.
    if (login == nullptr) return CommandRun{};
    CLI::App* sub = app.add_subcommand(login->name);
    login->addOptions(*sub);
    std::vector<std::string> argv = {"login"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::reverse(argv.begin(), argv.end()); // CLI11 takes them last first
    app.parse(argv);
    game::GlobalOptions options;
    options.dataDir = dataDir;
    game::ApplyGlobalOptions(options);
    // Capture starts just before the run and ends right after it, with no return in between:
    // googletest allows only one stdout capture at a time.
    testing::internal::CaptureStdout();
    CommandRun run;
    run.code = login->run(options);
    run.out = testing::internal::GetCapturedStdout();
    return run;
}

nlohmann::json OneJsonLine(const std::string& out) {
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // With exceptions off, bad JSON gives a discarded value, which fails the is_object check with
    // the output shown instead of throwing.
    auto j = nlohmann::json::parse(out, nullptr, false);
    EXPECT_TRUE(j.is_object()) << out;
    return j;
}

class LoginCommandTest : public ::testing::Test {
protected:
    void SetUp() override { plat::Log::SetEcho(false); }
    void TearDown() override {
        plat::Paths::Reset();
        plat::Random::ResetShared();
        plat::Log::Reset();
    }
    // googletest builds a new fixture for each test, so tests never share a directory, while two
    // runs inside one test do.
    testing_support::TempDir dir;
};

} // namespace

TEST_F(LoginCommandTest, AFreshDataDirectoryPrintsANewUserAndTheNextRunTheSameOne) {
    const CommandRun first = RunLogin(dir.Path());
    ASSERT_EQ(first.code, 0) << first.out;
    const auto user = OneJsonLine(first.out);
    ASSERT_TRUE(user["uk"].is_string());
    EXPECT_FALSE(user["uk"].get<std::string>().empty());
    EXPECT_TRUE(user["now"].is_string());
    // Read as Unix seconds, 1.7e9 falls in November 2023, so the 0 of an unsynced clock fails
    // here.
    EXPECT_GT(user["serverTimeStamp"].get<double>(), 1.7e9);
    EXPECT_EQ(user["country"], "US");
    EXPECT_EQ(user["reward"], true); // the packaged backend content makes a cash user
    EXPECT_TRUE(user["loginError"].is_null());

    const CommandRun second = RunLogin(dir.Path());
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_EQ(OneJsonLine(second.out)["uk"], user["uk"]);
}

TEST_F(LoginCommandTest, TheStartUpLeavesTheInitSessionAndUserRowsInTheStatisticsTable) {
    ASSERT_EQ(RunLogin(dir.Path()).code, 0);
    auto store = tapblast::server::BackendStore::Open(dir.File("backend.sqlite"));
    ASSERT_NE(store, nullptr);
    std::vector<std::string> events;
    int users = 0;
    for (const auto& row : store->StatRows()) {
        const auto columns = Tarnwick::BIWire::SplitColumns(row.logs);
        if (row.tb == Tarnwick::BIWire::kUserTable) {
            EXPECT_EQ(columns.size(), Tarnwick::BIWire::kUserColumns.size());
            ++users;
        } else {
            // Must stop the test on a wrong count, since columns[14] below would read past the end
            // of a short row.
            ASSERT_EQ(columns.size(), Tarnwick::BIWire::kEventColumns.size()) << row.logs;
            events.push_back(columns[14]);
        }
    }
    EXPECT_EQ(users, 1);
    // Exactly one of each: a missing row and a doubled one both fail, while other event names may
    // be present.
    for (const char* name : {"sdk_init", "sdk_session_start"})
        EXPECT_EQ(std::count(events.begin(), events.end(), name), 1) << name;
}

TEST_F(LoginCommandTest, AnUnreachableServerStillPrintsTheRecordWithTheFailure) {
    // Port 1 is privileged and unused on a test machine: connections are refused at once.
    const CommandRun run = RunLogin(dir.Path(), {"--server", "http://127.0.0.1:1"});
    // A failed login exits with 2 but still prints its one JSON line, with a null uk and the error
    // as a string.
    EXPECT_EQ(run.code, 2);
    const auto user = OneJsonLine(run.out);
    EXPECT_TRUE(user["uk"].is_null());
    EXPECT_TRUE(user["loginError"].is_string());
    EXPECT_EQ(user["serverTimeStamp"].get<double>(), 0.0) << "no server time: unsynced, never the device clock";
}
