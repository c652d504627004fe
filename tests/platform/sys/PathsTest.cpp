#include "platform/sys/Paths.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using plat::Paths;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

class PathsTest : public ::testing::Test {
protected:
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
    const Case cases[] = {
        {"the option first", true, true, d + "/xdg", true, d + "/option"},
        {"then TAPBLAST_DATA_DIR", false, true, d + "/xdg", true, d + "/env"},
        {"then XDG_DATA_HOME", false, false, d + "/xdg", true, d + "/xdg/tapblast"},
        {"a relative XDG_DATA_HOME is ignored", false, false, std::string("relative/xdg"), true,
         d + "/home/.local/share/tapblast"},
        {"then HOME", false, false, std::nullopt, true, d + "/home/.local/share/tapblast"},
    };
    for (const auto& c : cases) {
        Paths::Reset();
        if (c.option) Paths::SetPersistentDataPath(d + "/option/");
        ScopedEnv dataDir("TAPBLAST_DATA_DIR", c.dataDir ? std::optional<std::string>(d + "/env") : std::nullopt);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home ? std::optional<std::string>(d + "/home") : std::nullopt);
        const std::string path = Paths::PersistentDataPath();
        EXPECT_EQ(path, c.expected) << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(path)) << c.what; // created on first read
    }
}

TEST_F(PathsTest, TheDataFolderIsMadeAgainIfRemoved) {
    Paths::SetPersistentDataPath(m_dir.File("data"));
    ASSERT_TRUE(std::filesystem::is_directory(Paths::PersistentDataPath()));
    std::filesystem::remove_all(m_dir.File("data"));
    EXPECT_TRUE(std::filesystem::is_directory(Paths::PersistentDataPath()));
}

TEST_F(PathsTest, StreamingAssetsPathPrefersOverrideThenEnvironmentThenTheBuild) {
    {
        ScopedEnv assets("TAPBLAST_ASSETS_DIR", std::nullopt);
        const std::string built = Paths::StreamingAssetsPath();
        EXPECT_EQ(built, std::string(TAPBLAST_BINARY_DIR) + "/assets");
    }
    ScopedEnv assets("TAPBLAST_ASSETS_DIR", m_dir.File("env-assets/"));
    EXPECT_EQ(Paths::StreamingAssetsPath(), m_dir.File("env-assets"));
    Paths::SetStreamingAssetsPath(m_dir.File("chosen"));
    EXPECT_EQ(Paths::StreamingAssetsPath(), m_dir.File("chosen"));
    Paths::Reset();
    EXPECT_EQ(Paths::StreamingAssetsPath(), m_dir.File("env-assets"));
}

} // namespace
