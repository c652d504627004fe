/*
 * Exercises how the data and asset folders are chosen from explicit overrides, environment
 * variables and defaults, and how open permissions on the data folder are handled. Overrides are
 * static state shared by the process, so they are reset after each test, and inside a test where
 * one case could leak into the next. Paths point into a temporary folder where the test creates or
 * changes anything, which keeps the player's real data out of reach.
 */
#include "platform/sys/Paths.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

using plat::Paths;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

class PathsTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a chosen path does not reach the next test.
    void TearDown() override { Paths::Reset(); }
    TempDir m_dir;
};

TEST_F(PathsTest, PersistentDataPathTakesTheFirstSourceThatIsSet) {
    struct Case {
        const char* what;
        bool option;
        bool dataDir;
        std::optional<std::string> xdg;
        bool home;
        std::string expected;
    };
    const std::string d = m_dir.Path();
    // Sources are ranked from first to last, and each row removes the ones above its own. The
    // option and TAPBLAST_DATA_DIR name the folder itself; XDG_DATA_HOME and HOME name a parent,
    // to which the game's subfolder is added.
    const Case cases[] = {
        {"the option first", true, true, d + "/xdg", true, d + "/option"},
        {"then TAPBLAST_DATA_DIR", false, true, d + "/xdg", true, d + "/env"},
        {"then XDG_DATA_HOME", false, false, d + "/xdg", true, d + "/xdg/tapblast"},
        {"a relative XDG_DATA_HOME is ignored", false, false, std::string("relative/xdg"), true,
         d + "/home/.local/share/tapblast"},
        {"then HOME", false, false, std::nullopt, true, d + "/home/.local/share/tapblast"},
    };
    for (const auto& c : cases) {
        // Drops the option set by the previous row, which would otherwise win in the rows that
        // test the environment.
        Paths::Reset();
        // The trailing slash must be gone from the result, or paths built by appending "/name"
        // would hold two.
        if (c.option) Paths::SetPersistentDataPath(d + "/option/");
        ScopedEnv dataDir("TAPBLAST_DATA_DIR", c.dataDir ? std::optional<std::string>(d + "/env") : std::nullopt);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home ? std::optional<std::string>(d + "/home") : std::nullopt);
        const std::string path = Paths::PersistentDataPath();
        EXPECT_EQ(path, c.expected) << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(path)) << c.what; // created on first read
    }
}

// The folder is checked on later reads as well, so a path that was returned once is no reason to
// skip creating it.
TEST_F(PathsTest, TheDataFolderIsMadeAgainIfRemoved) {
    Paths::SetPersistentDataPath(m_dir.File("data"));
    ASSERT_TRUE(std::filesystem::is_directory(Paths::PersistentDataPath()));
    std::filesystem::remove_all(m_dir.File("data"));
    EXPECT_TRUE(std::filesystem::is_directory(Paths::PersistentDataPath()));
}

// A data folder others may list or write: the game's own default folder is made private again; a folder the
// player named keeps its mode and gets a warning naming it and the way to close it. Private folders pass quietly.
TEST_F(PathsTest, AnOpenDataFolderIsClosedWhenItIsTheGamesOwnAndReportedOtherwise) {
    struct Case {
        const char* what;
        bool ownDefault;
        mode_t mode;
        mode_t after;
        const char* said; // "" for silence
    };
    // Listing needs the read bit, so 0711 passes quietly: others can enter but not see names. With
    // 0777 the warning speaks of removing or replacing files, the graver risk, since write
    // permission on a folder allows both.
    const Case cases[] = {
        {"the default folder, open to all", true, 0755, 0700, "private (0700) again"},
        {"the default folder, writable by all", true, 0777, 0700, "private (0700) again"},
        {"the default folder, private", true, 0700, 0700, ""},
        {"a named folder, readable by others", false, 0755, 0755, "see the names of the files"},
        {"a named folder, readable by the group", false, 0750, 0750, "see the names of the files"},
        {"a named folder, writable by all", false, 0777, 0777, "remove or replace the files"},
        {"a named folder others may only pass through", false, 0711, 0711, ""},
        {"a named folder, private", false, 0700, 0700, ""},
    };
    const std::string home = m_dir.File("home");
    ScopedEnv homeEnv("HOME", home);
    // With both variables cleared, the default folder is the one under HOME, which the first three
    // cases use.
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv named("TAPBLAST_DATA_DIR", std::nullopt);
    for (const auto& c : cases) {
        const std::string folder = c.ownDefault ? home + "/.local/share/tapblast" : m_dir.File("named");
        std::filesystem::create_directories(folder);
        // The mode is set explicitly because creating a folder applies the umask and leaves the
        // mode of an existing one alone; the rows reuse the same two folders.
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0) << c.what;
        testing_support::LogCapture log;
        const std::string said = Paths::CheckDataFolderAccess(folder);
        struct stat st{};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        // The mask removes the file type and keeps the permission, set-id and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, c.after) << c.what;
        if (*c.said == '\0') {
            EXPECT_EQ(said, "") << c.what;
            EXPECT_TRUE(log.Entries().empty()) << c.what;
            continue;
        }
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find(folder), std::string::npos) << c.what;
        if (!c.ownDefault) {
            EXPECT_NE(said.find("chmod 700 " + folder), std::string::npos) << c.what;
        }
        ASSERT_EQ(log.Entries().size(), 1u) << c.what;
        EXPECT_EQ(log.Entries().front().type, plat::LogType::Warning) << c.what;
    }
    EXPECT_EQ(Paths::CheckDataFolderAccess(m_dir.File("missing")), "");
}

TEST_F(PathsTest, StreamingAssetsPathPrefersOverrideThenEnvironmentThenTheBuild) {
    {
        ScopedEnv assets("TAPBLAST_ASSETS_DIR", std::nullopt);
        const std::string built = Paths::StreamingAssetsPath();
        EXPECT_EQ(built, std::string(TAPBLAST_BINARY_DIR) + "/assets");
    }
    // The slash at the end is dropped here as well.
    ScopedEnv assets("TAPBLAST_ASSETS_DIR", m_dir.File("env-assets/"));
    EXPECT_EQ(Paths::StreamingAssetsPath(), m_dir.File("env-assets"));
    Paths::SetStreamingAssetsPath(m_dir.File("chosen"));
    EXPECT_EQ(Paths::StreamingAssetsPath(), m_dir.File("chosen"));
    // Clears the override only; the environment variable is still set and decides again.
    Paths::Reset();
    EXPECT_EQ(Paths::StreamingAssetsPath(), m_dir.File("env-assets"));
}

} // namespace
