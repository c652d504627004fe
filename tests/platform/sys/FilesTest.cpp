#include "platform/sys/Files.h"

#include "support/KillRound.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// A pipe or a device named as a data file is refused at once with an error naming it, never read: a pipe with no
// writer would hold the reader forever, a device may never end.
TEST(ReadFile, APipeOrADeviceIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string pipe = dir.File("data.fifo");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, std::string("/dev/zero")}) {
        LogCapture log;
        EXPECT_FALSE(plat::ReadFile(path).has_value()) << path;
        EXPECT_TRUE(log.Contains("ReadFile: " + path + " is not a regular file")) << path;
    }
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

// A process forked while the syncing thread of its parent waits for work (as a kill test's writer is, after the
// tests before it wrote files) writes and syncs on its own: it never waits on the thread it did not inherit.
TEST(WriteFileAtomic, AForkedChildWritesWhileItsParentsSyncThreadWaits) {
    TempDir dir;
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("parent.txt"), "parent"));
    plat::FlushFileSyncs(); // the syncing thread is back to waiting for the next write
    const std::string path = dir.File("child.txt");
    const auto round = testing_support::ForkAcknowledgeKill(
        [&path](int ackFd) {
            for (int i = 0; i < 1000; ++i) {
                if (!plat::WriteFileAtomic(path, std::to_string(i))) _exit(4);
                if (i == 2) plat::FlushFileSyncs();
                if (write(ackFd, "w", 1) != 1) _exit(0);
            }
            _exit(0);
        },
        5, 10000);
    EXPECT_FALSE(round.timedOut) << "the child's write waited on its parent's sync thread";
    EXPECT_GE(round.acks.size(), 5u);
    EXPECT_TRUE(plat::FileExists(path));
    EXPECT_TRUE(plat::WriteFileAtomic(dir.File("parent.txt"), "after")) << "the parent's own thread still serves it";
    plat::FlushFileSyncs();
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

// What the game writes holds player data: files are made 0600 and missing folders 0700 whatever the umask, a log
// that an earlier version made readable to all becomes private on its next append, and shared build outputs stay
// readable to all.
TEST(FileHelpers, WhatTheGameWritesIsItsOwnersAlone) {
    TempDir dir;
    const mode_t oldMask = ::umask(022);
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("a/b/value.dat"), "1"));
    ASSERT_EQ(plat::AppendToFile(dir.File("a/log.txt"), "line\n"), "");
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("old.txt"), "x", plat::FileAccess::Shared));
    ASSERT_EQ(plat::AppendToFile(dir.File("old.txt"), "more\n"), "");
    ASSERT_TRUE(plat::EnsureDirectory(dir.File("c/d")));
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("out/x.bundle"), "b", plat::FileAccess::Shared));
    ::umask(oldMask);
    struct Case {
        const char* path;
        mode_t mode;
    };
    const Case cases[] = {
        {"a", 0700}, {"a/b", 0700}, {"a/b/value.dat", 0600}, {"a/log.txt", 0600},    {"old.txt", 0600},
        {"c", 0700}, {"c/d", 0700}, {"out", 0755},           {"out/x.bundle", 0644},
    };
    for (const auto& c : cases) {
        struct stat st {};
        ASSERT_EQ(::stat(dir.File(c.path).c_str(), &st), 0) << c.path;
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.path;
    }
}

} // namespace

// Temporaries of writers that are gone (killed before their rename) are swept by the next first write into the
// folder; a running writer's temporary and files that only look alike stay.
TEST(WriteFileAtomic, TheFirstWriteIntoAFolderSweepsWhatKilledWritersLeft) {
    TempDir dir;
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    waitpid(dead, nullptr, 0);
    const std::string mine = std::to_string(getpid());
    struct Case {
        std::string name;
        bool swept;
    };
    const Case cases[] = {
        {".values.json.tmp-" + std::to_string(dead) + "-0", true},   // its writer is gone
        {".other.bin.tmp-" + std::to_string(dead) + "-17", true},    // any target's
        {".values.json.tmp-" + std::to_string(getppid()) + "-3", false}, // a running writer's
        {".values.json.tmp-" + mine + "-9", true},                    // this id's, from before this process
        {"values.json.tmp-" + std::to_string(dead) + "-0", false},    // not one of ours: no leading dot
        {".values.json.tmp-x-0", false},
        {".values.json.tmp-" + std::to_string(dead) + "-", false},
        {"values.json", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(plat::AppendToFile(dir.File(c.name), "x").empty());
        if (c.name.find(mine) != std::string::npos) {
            const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
            std::filesystem::last_write_time(dir.File(c.name), old);
        }
    }
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("values.json"), "new"));
    for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(dir.File(c.name)), !c.swept) << c.name;
    EXPECT_EQ(plat::SweepStaleTemporaries(dir.Path()), 0u) << "nothing stale is left";
}

// Each unreadable file set aside keeps the earlier ones' evidence, up to a few.
TEST(FileHelpers, MoveAsideNumberedKeepsTheNewestFew) {
    TempDir dir;
    const std::string path = dir.File("state.json");
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(plat::WriteFileAtomic(path, "bad " + std::to_string(i)));
        ASSERT_TRUE(plat::MoveAsideNumbered(path, ".bad", 3));
        EXPECT_FALSE(plat::FileExists(path));
    }
    EXPECT_EQ(plat::ReadFile(path + ".bad.1"), "bad 4");
    EXPECT_EQ(plat::ReadFile(path + ".bad.2"), "bad 3");
    EXPECT_EQ(plat::ReadFile(path + ".bad.3"), "bad 2");
    EXPECT_FALSE(plat::FileExists(path + ".bad.4"));
}
