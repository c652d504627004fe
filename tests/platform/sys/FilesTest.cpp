#include "platform/sys/Files.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Every name in a folder, so a test can see that no temporary file was left behind.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Limits the size of files this process may write, and ignores the signal that the limit raises, for a scope.
// Unlike a read-only folder it also holds for root, so the failure path is exercised on every machine.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(ReadFile, ReadsWholeFilesUpToTheCap) {
    TempDir dir;
    const std::string path = dir.File("data.bin");
    const std::string bytes = std::string("\0\x01\xff", 3) + std::string(200000, 'x');
    ASSERT_TRUE(plat::WriteFileAtomic(path, bytes));
    EXPECT_EQ(plat::ReadFile(path), bytes);
    EXPECT_EQ(plat::ReadFile(path, bytes.size()), bytes);
    LogCapture log;
    EXPECT_FALSE(plat::ReadFile(path, bytes.size() - 1).has_value());
    EXPECT_TRUE(log.Contains("larger than"));
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("empty"), ""));
    EXPECT_EQ(plat::ReadFile(dir.File("empty")), std::optional<std::string>(""));
}

TEST(ReadFile, AMissingFileIsQuietAndAFolderIsNoFile) {
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(plat::ReadFile(dir.File("missing")).has_value());
    EXPECT_TRUE(log.Entries().empty()); // absence is an ordinary answer, not an error
    EXPECT_FALSE(plat::ReadFile(dir.Path()).has_value());
    EXPECT_FALSE(log.Entries().empty());
}

TEST(WriteFileAtomic, CreatesOrReplacesAndLeavesNothingElse) {
    TempDir dir;
    const std::string path = dir.File("a/b/state.json");
    EXPECT_TRUE(plat::WriteFileAtomic(path, "{\"v\":1}"));
    EXPECT_EQ(plat::ReadFile(path), std::optional<std::string>("{\"v\":1}"));
    EXPECT_TRUE(plat::WriteFileAtomic(path, "{\"v\":2}"));
    EXPECT_EQ(plat::ReadFile(path), std::optional<std::string>("{\"v\":2}"));
    EXPECT_TRUE(plat::WriteFileAtomic(path, ""));
    EXPECT_EQ(plat::ReadFile(path), std::optional<std::string>(""));
    EXPECT_EQ(Names(dir.File("a/b")), std::vector<std::string>{"state.json"});
}

// A write that fails part-way leaves the old file exactly as it was and no temporary file.
TEST(WriteFileAtomic, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("balance.dat");
    ASSERT_TRUE(plat::WriteFileAtomic(path, "old balance"));
    LogCapture log;
    {
        ScopedFileSizeLimit limit(4096);
        EXPECT_FALSE(plat::WriteFileAtomic(path, std::string(100000, 'n')));
    }
    EXPECT_EQ(plat::ReadFile(path), std::optional<std::string>("old balance"));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"balance.dat"});
    EXPECT_TRUE(log.Contains("WriteFileAtomic: cannot write " + path));
}

TEST(WriteFileAtomic, RefusesTargetsItCannotReplace) {
    TempDir dir;
    ASSERT_TRUE(plat::EnsureDirectory(dir.File("folder/inner")));
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("plain"), "x"));
    LogCapture log;
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"a folder in the way", dir.File("folder")},
        {"a file where a folder should be", dir.File("plain/child")},
        {"no file name", dir.Path() + "/"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(plat::WriteFileAtomic(c.path, "data")) << c.what;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder/inner")));
    EXPECT_EQ(plat::ReadFile(dir.File("plain")), std::optional<std::string>("x"));
    EXPECT_EQ(log.Count("WriteFileAtomic"), 3);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"folder", "plain"}));
}

TEST(WriteFileAtomic, AReadOnlyFolderFailsCleanly) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TempDir dir;
    const std::string folder = dir.File("locked");
    ASSERT_TRUE(plat::EnsureDirectory(folder));
    ASSERT_TRUE(plat::WriteFileAtomic(folder + "/f", "old"));
    chmod(folder.c_str(), 0555);
    LogCapture log;
    EXPECT_FALSE(plat::WriteFileAtomic(folder + "/f", "new"));
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(plat::ReadFile(folder + "/f"), std::optional<std::string>("old"));
    EXPECT_TRUE(log.Contains("cannot create a temporary file"));
}

TEST(FileHelpers, EnsureDirectoryAndFileExists) {
    TempDir dir;
    EXPECT_TRUE(plat::EnsureDirectory(dir.File("x/y/z")));
    EXPECT_TRUE(plat::EnsureDirectory(dir.File("x/y/z"))); // already there
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("file"), "1"));
    EXPECT_FALSE(plat::EnsureDirectory(dir.File("file")));
    EXPECT_FALSE(plat::EnsureDirectory(dir.File("file/sub")));
    EXPECT_FALSE(plat::EnsureDirectory(""));
    EXPECT_TRUE(plat::FileExists(dir.File("file")));
    EXPECT_FALSE(plat::FileExists(dir.File("x")));
    EXPECT_FALSE(plat::FileExists(dir.File("missing")));
}

} // namespace
