// The three programs as a person runs them from a shell: where global options may stand, what help and usage
// errors answer, what a missing or malformed file says, and the exit statuses the README lists.

#include "support/Program.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::Program;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::TempDir;

// The case table stores the addresses of these three strings, so they must outlive each row; as
// namespace constants they do.
const std::string kTapblast = std::string(TAPBLAST_BINARY_DIR) + "/tapblast";
const std::string kBackend = std::string(TAPBLAST_BINARY_DIR) + "/tapblast-backend";
const std::string kPack = std::string(TAPBLAST_BINARY_DIR) + "/tools/tapblast-pack";

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before a program under test opens it. An existing file is truncated. Parent folders
// are not created and a failed open goes unnoticed, so the folder must exist first.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". An empty fragment would match at every position and once more at the end, giving
// the length plus one.
int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

// GoogleTest builds a new fixture for each test, so tests share no folder, while the runs inside
// one test do: what one run leaves in the data folder, the next one meets.
class CommandLineTest : public ::testing::Test {
protected:
    // Runs with the data directory in the test's own folder, so nothing touches the user's.
    ProgramRun Run(const std::string& program, const std::vector<std::string>& args, const std::string& input = {}) {
        // The name "data" is spelled again in the corrupt preferences test, which plants its file
        // there; the two must stay the same.
        return RunProgram(program, args, input, {{"TAPBLAST_DATA_DIR", m_dir.File("data")}, {"NO_COLOR", std::nullopt}});
    }
    TempDir m_dir;
};

// One run and its expected answer. Both texts are fragments to be found anywhere in the output, so
// a row need not follow changes in the wording around them.
struct Case {
    const char* name;
    const std::string* program;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out; // expected in standard output ("" is in every text)
    std::string err; // expected in standard error
};

TEST_F(CommandLineTest, HelpUsageErrorsAndMissingFilesAnswerTheirStatusAndMessage) {
    // Differs from the folder that the environment variable names in each run, so a row that
    // prints this path proves the option won over the variable.
    const std::string data = m_dir.File("elsewhere");
    const std::string missing = m_dir.File("no-such-file.json");
    const std::string malformed = m_dir.File("malformed.json");
    // An array cut off before its bracket, so it does not parse as JSON at all.
    WriteText(malformed, "[1, 2");
    const Case cases[] = {
        // Help is a success everywhere, on standard output.
        {"help", &kTapblast, {"--help"}, "", 0, "paths", ""},
        {"subcommand help", &kTapblast, {"level", "--help"}, "", 0, "number", ""},
        {"packer help", &kPack, {"--help"}, "", 0, "usage: tapblast-pack", ""},
        {"packer command help", &kPack, {"value", "decode", "--help"}, "", 0, "value decode FILE", ""},
        {"backend help", &kBackend, {"--help"}, "", 0, "--port", ""},
        // A command line that cannot be run: status 2, and a line saying why.
        {"unknown option", &kTapblast, {"--bogus"}, "", 2, "", "--bogus"},
        {"missing operand", &kTapblast, {"level"}, "", 2, "", "number is required"},
        {"operand out of range", &kTapblast, {"level", "0"}, "", 2, "", "number"},
        {"packer without a command", &kPack, {}, "", 2, "", "usage: tapblast-pack"},
        {"packer unknown command", &kPack, {"squash"}, "", 2, "", "unknown command 'squash'"},
        {"packer missing operand", &kPack, {"value", "decode"}, "", 2, "", "usage: tapblast-pack value decode FILE"},
        {"backend without its database", &kBackend, {}, "", 2, "", "tapblast-backend: --db is required"},
        {"help says what no subcommand does", &kTapblast, {"--help"}, "", 0, "With no subcommand, tapblast plays", ""},
        {"help names the data folder's variables", &kTapblast, {"--help"}, "", 0, "$TAPBLAST_DATA_DIR", ""},
        // Each error names its program first, and what is wrong.
        {"unknown subcommand, even with help", &kTapblast, {"bogus", "--help"}, "", 2, "",
         "tapblast: unknown subcommand \"bogus\""},
        {"unknown option under the program's name", &kTapblast, {"--bogus"}, "", 2, "", "tapblast: "},
        {"operand of the wrong type", &kTapblast, {"level", "abc"}, "", 2, "", "Failed parsing abc"},
        {"packer command word missing", &kPack, {"value"}, "", 2, "",
         "tapblast-pack: missing operand after 'value': value decode FILE | value encode FILE"},
        {"packer operand missing", &kPack, {"value", "decode"}, "", 2, "", "tapblast-pack: missing operand"},
        {"backend unknown option before a missing database", &kBackend, {"--bogus"}, "", 2, "",
         "tapblast-backend: unknown option --bogus"},
        // Global options before or after the subcommand.
        {"data dir before", &kTapblast, {"--data-dir", data, "paths"}, "", 0, ("data: " + data), ""},
        {"data dir after", &kTapblast, {"paths", "--data-dir", data}, "", 0, ("data: " + data), ""},
        {"seed after", &kTapblast, {"paths", "--seed", "7"}, "", 0, "assets: ", ""},
        {"data folder that cannot be made", &kTapblast, {"paths", "--data-dir", "/proc/tapblast/none"}, "", 1, "",
         "cannot create the data folder /proc/tapblast/none"},
        // A file named on the command line that is not there says so.
        {"sim document", &kTapblast, {"sim", missing}, "", 2, "", ("document " + missing + " not found")},
        {"play script", &kTapblast, {"play", "--script", missing}, "", 2, "", ("script " + missing + " not found")},
        {"login attribution", &kTapblast, {"login", "--attribution", missing}, "", 1, "",
         ("attribution settings " + missing + " not found")},
        {"level modules", &kTapblast, {"level", "1", "--modules", missing}, "", 2, "",
         ("modules folder " + missing + " not found")},
        {"packer input", &kPack, {"value", "decode", missing}, "", 1, "", (missing + " not found")},
        {"packer content folder", &kPack, {"bundles", missing, m_dir.File("out")}, "", 1, "",
         ("folder " + missing + " not found")},
        {"packer level folder", &kPack, {"levels", missing, m_dir.File("level.json")}, "", 1, "",
         ("folder " + missing + " not found")},
        {"backend content", &kBackend, {"--db", m_dir.File("a.sqlite"), "--content", missing}, "", 1, "",
         ("content file " + missing + " not found")},
        {"backend malformed content", &kBackend, {"--db", m_dir.File("b.sqlite"), "--content", malformed}, "", 1, "",
         ("content file " + malformed + " is not a JSON object")},
        {"sim malformed document", &kTapblast, {"sim", "-"}, "{", 2, "", "sim: "},
        // A level played from a script: quitting is 3, and no colour codes reach what is not a terminal.
        {"level quit", &kTapblast, {"level", "1"}, "q\n", 3, "Keys: ", ""},
    };
    // The checks in the loop are EXPECTs, so one failing row does not hide the later ones, and
    // each message carries the row's name because the line number is the same for all of them.
    for (const auto& c : cases) {
        const ProgramRun run = Run(*c.program, c.args, c.input);
        EXPECT_FALSE(run.timedOut) << c.name;
        // Example: "level" without its number must end with 2, name the missing number on standard
        // error and, by the last check, leave standard output empty. Status 3 is exempt from that
        // check because a level that was quit has already printed its frames and keys.
        EXPECT_EQ(run.status, c.status) << c.name << "\nout: " << run.out << "\nerr: " << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << c.name << "\nout: " << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.name << "\nerr: " << run.err;
        // A success says nothing on standard error.
        EXPECT_TRUE(c.status != 0 || run.err.empty()) << c.name << "\nerr: " << run.err;
        // A failure prints no result.
        EXPECT_TRUE(c.status == 0 || c.status == 3 || run.out.empty()) << c.name << "\nout: " << run.out;
    }
}

TEST_F(CommandLineTest, ALevelWrittenToAPipeHasNoColourCodesAndListsItsKeys) {
    const ProgramRun run = Run(kTapblast, {"level", "1"}, "help\nq\n");
    ASSERT_EQ(run.status, 3) << run.err;
    // Escape followed by "[" opens every ANSI colour sequence, so this one search covers all
    // colours.
    EXPECT_EQ(run.out.find("\x1b["), std::string::npos) << run.out;
    // Under the first frame, and again after "help".
    EXPECT_EQ(Count(run.out, "Keys: "), 2) << run.out;
    EXPECT_NE(run.out.find("a + after a prop: none left"), std::string::npos) << run.out;
}

TEST_F(CommandLineTest, ACorruptPreferencesFileIsMovedAsideAndSaidSo) {
    const std::string data = m_dir.File("data");
    // This run comes first so that the data folder exists; without it the write below would fail
    // silently and the level would start with no corrupt file to find.
    ASSERT_EQ(Run(kTapblast, {"paths"}).status, 0);
    // An SQLite file starts with a fixed header text, which a run of x's cannot match.
    WriteText(data + "/prefs.sqlite", std::string(4096, 'x'));
    const ProgramRun run = Run(kTapblast, {"level", "1"}, "q\n");
    // Still the status of a quit level: the damaged file did not stop the game from starting.
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("moved to " + data + "/prefs.sqlite.corrupt-1"), std::string::npos) << run.err;
    std::ifstream kept(data + "/prefs.sqlite.corrupt-1", std::ios::binary);
    // Comparing all 4096 bytes shows that the player's file was kept as it was, not truncated or
    // rewritten.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), std::string(4096, 'x'));
}

TEST_F(CommandLineTest, TheBackendRefusesADatabaseFileThatIsNoneSayingItOnce) {
    // The file holds plain text, and the last check reads it back to prove that the refusal left
    // it untouched.
    const std::string db = m_dir.File("backend.sqlite");
    WriteText(db, "not a database, but somebody's file\n");
    const ProgramRun run = Run(kBackend, {"--port", "0", "--db", db});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Count(run.err, "file is not a database"), 1) << run.err;
    std::ifstream kept(db, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a database, but somebody's file\n");
}

TEST_F(CommandLineTest, ASecondBackendOnATakenPortExitsInsteadOfSharingIt) {
    // Held as a running program, because it must keep its port while the second one tries it. Port
    // 0 lets the system pick a free port, so parallel runs do not collide.
    Program first(kBackend, {"--port", "0", "--db", m_dir.File("first.sqlite")});
    ASSERT_TRUE(first.Started());
    // Waiting for this line does two things: it yields the port, and it holds back the second
    // backend until the first has announced itself.
    const auto url = first.ReadLine(30);
    ASSERT_TRUE(url.has_value());
    const std::string port = url->substr(url->rfind(':') + 1);
    ASSERT_FALSE(port.empty()) << *url;

    // It gets a database of its own, so the port is the only thing the two can quarrel over.
    const ProgramRun second = Run(kBackend, {"--port", port, "--db", m_dir.File("second.sqlite")});
    EXPECT_EQ(second.status, 1) << second.out;
    EXPECT_NE(second.err.find("cannot listen on 127.0.0.1:" + port), std::string::npos) << second.err;
    EXPECT_EQ(second.out, "") << "the second backend must not say it listens";

    first.Signal(SIGTERM);
    // Status 0 after SIGTERM means the backend handled the signal and exited by itself; an
    // unhandled one would have killed it.
    EXPECT_EQ(first.Wait(30).status, 0);
}

TEST_F(CommandLineTest, TheSdkSettingsPrintLogSwitchesTheGamesLogFolderOn) {
    std::ifstream packaged(std::string(TAPBLAST_BINARY_DIR) + "/assets/backend/TWConfig.json", std::ios::binary);
    const std::string settings(std::istreambuf_iterator<char>(packaged), {});
    // Guards the replacement below: were this exact spelling absent, find would return npos and
    // replace would throw.
    ASSERT_NE(settings.find("\"printLog\": false"), std::string::npos);
    for (const bool printLog : {false, true}) {
        TempDir assets;
        std::filesystem::create_directories(assets.File("backend"));
        std::string text = settings;
        const std::string off = "\"printLog\": false";
        // When the switch is off the text is replaced by itself, so both rounds take the same path
        // and differ only in the value.
        text.replace(text.find(off), off.size(), printLog ? "\"printLog\": true" : off);
        WriteText(assets.File("backend/TWConfig.json"), text);
        // Each round has its own data folder, so a log folder made in one cannot be mistaken for
        // the other's.
        const std::string data = m_dir.File(printLog ? "on" : "off");
        const ProgramRun run = RunProgram(kTapblast, {"paths", "--data-dir", data}, {},
                                          {{"TAPBLAST_ASSETS_DIR", assets.Path()}});
        EXPECT_EQ(run.status, 0) << run.err;
        // A missing path counts as no directory, so this one comparison demands the folder when
        // the switch is on and its absence when it is off.
        EXPECT_EQ(std::filesystem::is_directory(data + "/gamelog"), printLog) << "printLog " << printLog;
    }
}

} // namespace
