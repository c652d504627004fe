/*
 * Drives the typed key-value store against both its in-memory and its SQLite form, then puts the
 * file form through crashes, damage, missing permissions and a full disk. The shared tests run
 * once per store; the file tests write, close and reopen, because only a fresh open proves what
 * reached the disk. A damaged store is moved aside and replaced, whereas one that cannot be opened
 * is refused and left in place; the log text tells the two apart. The last test covers the
 * process-wide current store, which has to be reset around use.
 */
#include "platform/sys/Prefs.h"

#include "platform/sys/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using plat::Prefs;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Runs SQL on a database file directly, as another program (or an older version of ours) would.
void Exec(const std::string& path, const std::string& sql) {
    // The assertion on opening returns from the function on failure, which is why this helper
    // returns void. The error text stays null on success, and freeing null is harmless. Closing
    // matters too: the last connection to a write-ahead-log database normally folds the log into
    // the main file and removes it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Both stores keep the same typed semantics; the file store must also survive a reopen.
class PrefsStores : public ::testing::TestWithParam<bool> {
protected:
    std::unique_ptr<Prefs> Open() {
        // A file store opened twice in one test finds the same file, since the folder belongs to
        // the fixture. An in-memory store starts empty each time, so the tests reopen only when
        // the parameter is true.
        return GetParam() ? Prefs::OpenFile(m_dir.File("prefs.sqlite")) : Prefs::InMemory();
    }
    TempDir m_dir;
};

TEST_P(PrefsStores, KeepsEachTypeExactly) {
    auto prefs = Open();
    ASSERT_TRUE(prefs);
    const std::string big(300000, 'j');
    // The explicit length keeps the byte after the NUL; built from the bare literal, the string
    // would end at "a".
    const std::string withNul("a\0b", 3);
    EXPECT_TRUE(prefs->SetInt("min", INT_MIN));
    EXPECT_TRUE(prefs->SetInt("max", INT_MAX));
    EXPECT_TRUE(prefs->SetFloat("tenth", 0.1f));
    EXPECT_TRUE(prefs->SetFloat("inf", -std::numeric_limits<float>::infinity()));
    // SQLite turns a bound NaN into NULL, so the file store cannot get this value back from a
    // plain real column value.
    EXPECT_TRUE(prefs->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(prefs->SetString("empty", ""));
    EXPECT_TRUE(prefs->SetString("json", "{\"coins\":12,\"name\":\"Jo\xc3\xa3o \xf0\x9f\x98\x80\"}"));
    EXPECT_TRUE(prefs->SetString("nul", withNul));
    EXPECT_TRUE(prefs->SetString("big", big));
    EXPECT_TRUE(prefs->SetString("", "the empty key"));

    // Used on the live store and again after reopening, so both are held to the same values. The
    // empty string has to count as present: its key exists and the default is not returned.
    auto check = [&](const Prefs& p) {
        EXPECT_EQ(p.GetInt("min"), INT_MIN);
        EXPECT_EQ(p.GetInt("max"), INT_MAX);
        EXPECT_EQ(p.GetFloat("tenth"), 0.1f);
        EXPECT_EQ(p.GetFloat("inf"), -std::numeric_limits<float>::infinity());
        EXPECT_TRUE(std::isnan(p.GetFloat("nan")));
        EXPECT_TRUE(p.HasKey("empty"));
        EXPECT_EQ(p.GetString("empty", "default"), "");
        EXPECT_EQ(p.GetString("json"), "{\"coins\":12,\"name\":\"Jo\xc3\xa3o \xf0\x9f\x98\x80\"}");
        EXPECT_EQ(p.GetString("nul"), withNul);
        EXPECT_EQ(p.GetString("big"), big);
        EXPECT_EQ(p.GetString(""), "the empty key");
    };
    check(*prefs);
    if (GetParam()) {
        // Destroys the first store before the next open, so the values are read from the file and
        // not from its memory.
        prefs.reset();
        auto reopened = Open();
        ASSERT_TRUE(reopened);
        check(*reopened);
    }
}

TEST_P(PrefsStores, AnotherTypeOrAMissingKeyGivesTheDefault) {
    auto prefs = Open();
    prefs->SetInt("level", 7);
    prefs->SetFloat("volume", 0.5f);
    prefs->SetString("name", "12");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Reads never convert: an int 7 is not offered as 7.0 or "7". The defaults -1 and "dflt"
    // differ from the stored values, so a returned default cannot pass for a hit.
    const Case cases[] = {
        {"level", 7, -1.0f, "dflt"},
        {"volume", -1, 0.5f, "dflt"},
        {"name", -1, -1.0f, "12"}, // a number in text is still text
        {"missing", -1, -1.0f, "dflt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prefs->GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(prefs->GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(prefs->GetString(c.key, "dflt"), c.asString) << c.key;
    }
    // A new value of another type replaces the old one.
    prefs->SetString("level", "seven");
    EXPECT_EQ(prefs->GetInt("level", -1), -1);
    EXPECT_EQ(prefs->GetString("level"), "seven");
}

TEST_P(PrefsStores, DeletesAndListsKeys) {
    auto prefs = Open();
    prefs->SetInt("b", 1);
    prefs->SetInt("a", 2);
    prefs->SetString("c", "3");
    // Keys come back sorted, not in the order of insertion, which was b, a, c.
    EXPECT_EQ(prefs->Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(prefs->DeleteKey("b"));
    // Deleting an absent key counts as success, so callers need not test for it first.
    EXPECT_TRUE(prefs->DeleteKey("never there"));
    EXPECT_FALSE(prefs->HasKey("b"));
    EXPECT_EQ(prefs->GetInt("b", 9), 9);
    EXPECT_TRUE(prefs->Save());
    // Checks that the deletion itself was written; a store that only forgot the key in memory
    // would bring "b" back here.
    if (GetParam()) {
        prefs.reset();
        prefs = Open();
        EXPECT_EQ(prefs->Keys(), (std::vector<std::string>{"a", "c"}));
    }
    EXPECT_TRUE(prefs->DeleteAll());
    EXPECT_TRUE(prefs->Keys().empty());
    if (GetParam()) {
        prefs.reset();
        prefs = Open();
        EXPECT_TRUE(prefs->Keys().empty());
    }
}

// Bool() yields false and true, and the lambda turns them into test name suffixes. Such names must
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(InMemoryAndOnDisk, PrefsStores, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnDisk" : "InMemory"; });

// A write is committed when the call returns: a process that dies right after it (no destructor, no Save) still
// leaves the value on disk.
TEST(PrefsFile, AWriteSurvivesAProcessThatDiesRightAfterIt) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    // The fork comes before any store is open, because an SQLite connection must not be carried
    // into a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto prefs = Prefs::OpenFile(path);
        const bool ok = prefs && prefs->SetInt("next_level", 12) && prefs->SetString("gamePropData", "{\"1\":3}");
        // _exit runs no destructors or exit handlers, so nothing gets a late chance to flush the
        // values. The status is the child's only way to report, as assertions made there would not
        // reach this process.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code is meaningful only after a normal exit, so a child killed by a signal must be
    // ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto prefs = Prefs::OpenFile(path);
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->GetInt("next_level"), 12);
    EXPECT_EQ(prefs->GetString("gamePropData"), "{\"1\":3}");
}

TEST(PrefsFile, UsesWriteAheadLogging) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    auto prefs = Prefs::OpenFile(path);
    ASSERT_TRUE(prefs);
    prefs->SetInt("x", 1);
    // A second connection asks while the store is still open. The write-ahead mode is recorded in
    // the database file, so this one sees what the store chose.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // The text belongs to the statement and is valid only until it is finalized, so it is compared
    // first. The statement in turn has to go before the connection, which sqlite3_close would
    // otherwise refuse to close.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// The preferences hold the device id: the file and its log are the owner's alone, also when an older file was not.
TEST(PrefsFile, IsReadableByItsOwnerOnly) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    // The first round creates the file and then opens it to all with 0644; the second round has to
    // close it again on opening.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new file" : "older file open to all");
        {
            auto prefs = Prefs::OpenFile(path);
            ASSERT_TRUE(prefs);
            prefs->SetString("device_id", "secret");
            // Looked at while the store is open, since the log normally disappears when the last
            // connection closes.
            for (const std::string& file : {path, path + "-wal"}) {
                struct stat st {};
                ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
                // 077 covers the rights of group and others; the owner's bits are not judged.
                EXPECT_EQ(st.st_mode & 077, 0u) << file;
            }
        }
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    }
}

// An unusable file is moved aside byte for byte, logged, and replaced by a working empty store.
TEST(PrefsFile, AnUnusableFileIsMovedAsideNotDeleted) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
    };
    // Three kinds of damage: no SQLite header, a valid database whose table has other columns, and
    // a valid header with ruined content. The last needs more than a look at the start of the file
    // to be noticed.
    const Case cases[] = {
        {"not a database", [](const std::string& p) { ASSERT_TRUE(plat::WriteFileAtomic(p, "garbage, not SQLite")); }},
        {"a foreign table of that name",
         [](const std::string& p) { Exec(p, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);"); }},
        {"a damaged page",
         [](const std::string& p) {
             {
                 // 300 values of 200 bytes make at least 60,000 bytes, well above the 12,288
                 // needed below. The scope closes the store before the file is edited.
                 auto prefs = Prefs::OpenFile(p);
                 for (int i = 0; i < 300; ++i) prefs->SetString("key" + std::to_string(i), std::string(200, 'v'));
             }
             // Moves everything into the main file and leaves write-ahead mode, so no log remains
             // that could supply sound copies of the damaged pages.
             Exec(p, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;");
             auto bytes = plat::ReadFile(p);
             ASSERT_TRUE(bytes && bytes->size() > 3 * 4096);
             // Overwrites bytes 4104 to 12287. The first 4096 bytes, with the SQLite header, stay
             // intact, and the size check above keeps the loop inside the file.
             for (size_t i = 4096 + 8; i < 3 * 4096; ++i) (*bytes)[i] = static_cast<char>(0xA5);
             ASSERT_TRUE(plat::WriteFileAtomic(p, *bytes));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("prefs.sqlite");
        c.make(path);
        // Read before the store touches the file, as the reference for the byte comparison.
        const auto original = plat::ReadFile(path);
        ASSERT_TRUE(original.has_value());

        LogCapture log;
        auto prefs = Prefs::OpenFile(path);
        ASSERT_TRUE(prefs);
        EXPECT_TRUE(log.Contains("moved to " + path + ".corrupt-1"));
        // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
        EXPECT_TRUE(plat::ReadFile(path + ".corrupt-1") == original) << "the moved file differs from the original";
        EXPECT_TRUE(prefs->Keys().empty());
        EXPECT_TRUE(prefs->SetInt("fresh", 1));
        // Closes the replacement first, so the next line proves that it was written to disk and
        // opens without being moved aside again.
        prefs.reset();
        EXPECT_EQ(Prefs::OpenFile(path)->GetInt("fresh"), 1);
    }
}

TEST(PrefsFile, EachUnusableFileGetsItsOwnName) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    LogCapture log;
    ASSERT_TRUE(plat::WriteFileAtomic(path, "first bad file"));
    ASSERT_TRUE(plat::WriteFileAtomic(path + "-wal", "its write-ahead log"));
    // The returned store is a temporary and is closed at the end of this statement, so the file
    // can be overwritten next.
    ASSERT_TRUE(Prefs::OpenFile(path));
    ASSERT_TRUE(plat::WriteFileAtomic(path, "second bad file"));
    ASSERT_TRUE(Prefs::OpenFile(path));
    EXPECT_EQ(plat::ReadFile(path + ".corrupt-1"), std::optional<std::string>("first bad file"));
    // The log moved with its database: replayed into the new one it would corrupt it.
    EXPECT_EQ(plat::ReadFile(path + ".corrupt-1-wal"), std::optional<std::string>("its write-ahead log"));
    EXPECT_EQ(plat::ReadFile(path + ".corrupt-2"), std::optional<std::string>("second bad file"));
}

// Moved-aside files do not pile up: the newest five stay, each with its log.
TEST(PrefsFile, OnlyTheNewestFiveUnusableFilesAreKept) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    LogCapture log;
    for (int i = 1; i <= 7; ++i) {
        ASSERT_TRUE(plat::WriteFileAtomic(path, "bad file " + std::to_string(i)));
        ASSERT_TRUE(plat::WriteFileAtomic(path + "-wal", "log " + std::to_string(i)));
        ASSERT_TRUE(Prefs::OpenFile(path));
    }
    for (int i = 1; i <= 7; ++i) {
        const std::string aside = path + ".corrupt-" + std::to_string(i);
        // Seven files minus the five kept leaves numbers 1 and 2 to be deleted. Numbers are not
        // reused or shifted: file 7 is still called corrupt-7.
        EXPECT_EQ(plat::FileExists(aside), i > 2) << aside;
        EXPECT_EQ(plat::FileExists(aside + "-wal"), i > 2) << aside;
        if (i > 2) {
            EXPECT_EQ(plat::ReadFile(aside), std::optional<std::string>("bad file " + std::to_string(i)));
        }
    }
}

// A sound store that this process may not open, or something that is no regular file, is not a bad store: the
// open is refused with the reason, at once, and nothing is moved or changed.
TEST(PrefsFile, AFileThatCannotBeOpenedIsRefusedAndLeftAsItIs) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    {
        auto prefs = Prefs::OpenFile(path);
        ASSERT_TRUE(prefs);
        ASSERT_TRUE(prefs->SetInt("next_level", 40));
    }
    // Taken while the file is readable; the comparison after the refusal needs it.
    const auto before = plat::ReadFile(path);
    // Without permission: in a child that is not root (root may open anything), on a file it owns with no rights.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ownership is handed over while still root, and the group is changed before the user,
        // because after setuid the process may no longer do either. Exit code 3 marks a failed
        // setup, as opposed to 1 for a failed check.
        if (geteuid() == 0 &&
            (::chown(dir.Path().c_str(), 65534, 65534) != 0 || ::chown(path.c_str(), 65534, 65534) != 0 ||
             ::setgid(65534) != 0 || ::setuid(65534) != 0))
            _exit(3);
        LogCapture log;
        auto prefs = Prefs::OpenFile(path);
        _exit(prefs == nullptr && log.Contains("Permission denied") && log.Contains("left as it is") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Gives the owner access again, without which an ordinary user could not read the file for the
    // comparison below.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(plat::ReadFile(path), before);
    EXPECT_FALSE(plat::FileExists(path + ".corrupt-1"));
    EXPECT_EQ(Prefs::OpenFile(path)->GetInt("next_level"), 40);

    // A FIFO and a folder in its place: refused without waiting for a writer, and left there.
    struct Case {
        const char* what;
        std::function<int(const std::string&)> make;
    };
    const Case others[] = {
        {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600); }},
        {"a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700); }},
    };
    for (const auto& c : others) {
        SCOPED_TRACE(c.what);
        TempDir other;
        const std::string p = other.File("prefs.sqlite");
        // mkfifo and mkdir both return 0 on success.
        ASSERT_EQ(c.make(p), 0);
        LogCapture log;
        EXPECT_EQ(Prefs::OpenFile(p), nullptr);
        EXPECT_TRUE(log.Contains("not a regular file"));
        struct stat st {};
        // Confirms that the object is still at its path, neither removed nor replaced by a new
        // store.
        EXPECT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_FALSE(plat::FileExists(p + ".corrupt-1"));
    }
}

// A full disk is called a full disk, both when a new store cannot be made and when a write does not fit; the store
// keeps its values. Runs on a small RAM disk, which needs the right to mount one.
TEST(PrefsFile, AFullDiskIsReportedAsAFullDisk) {
    TempDir dir;
    const std::string disk = dir.File("disk");
    ASSERT_TRUE(plat::EnsureDirectory(disk));
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "cannot mount a RAM disk here";
    // Unmounts on every way out of the test, including a failed assertion. Locals are destroyed in
    // reverse order, so this happens after the store is closed and before the temporary folder
    // goes. MNT_DETACH lets the unmount succeed even if something still holds a file open.
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    // The store and its first value are made while there is room, so the later failure concerns a
    // write to an existing store.
    auto prefs = Prefs::OpenFile(disk + "/prefs.sqlite");
    ASSERT_TRUE(prefs);
    ASSERT_TRUE(prefs->SetInt("next_level", 7));
    // Fill what is left.
    {
        const std::string block(4096, 'f');
        const int fd = ::open((disk + "/fill").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // Writes until the disk takes no more; the failing write returns -1 and ends the loop.
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    LogCapture log;
    bool stored = true;
    // One write may still fit in space the store already holds, so it tries up to 64 values of 8
    // KiB. That is 512 KiB, twice the size of the disk, so a failure must come before the loop
    // runs out.
    for (int i = 0; i < 64 && stored; ++i) stored = prefs->SetString("big" + std::to_string(i), std::string(8192, 'v'));
    EXPECT_FALSE(stored);
    EXPECT_TRUE(log.Contains("the disk is full")) << "a write that does not fit";
    // SQLite can report lack of space as a general I/O error, and that wording must not reach the
    // log.
    EXPECT_FALSE(log.Contains("disk I/O error"));
    EXPECT_EQ(prefs->GetInt("next_level"), 7);
    // Removes the earlier message, which would satisfy the next check by itself.
    log.Clear();
    EXPECT_EQ(Prefs::OpenFile(disk + "/other.sqlite"), nullptr);
    EXPECT_TRUE(log.Contains("the disk is full")) << "a store that cannot be made";
    prefs.reset();
}

TEST(PrefsFile, UnreadableEntriesAreSkippedAndKept) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    {
        // Creates the file and its table, so that the rows below can be inserted from outside.
        auto prefs = Prefs::OpenFile(path);
        prefs->SetInt("good", 5);
    }
    // The columns are key, type and value. Type 9 is not one the store knows, type 1 is an integer
    // and so cannot hold 'x', and 99999999999 exceeds the int maximum of 2147483647. Together they
    // make the three skipped entries.
    Exec(path, "INSERT INTO prefs VALUES ('odd type', 9, 1); INSERT INTO prefs VALUES ('text as int', 1, 'x');"
               "INSERT INTO prefs VALUES ('too big', 1, 99999999999);");
    LogCapture log;
    auto prefs = Prefs::OpenFile(path);
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->GetInt("good"), 5);
    // Skipped rows are invisible to callers, although they remain in the file.
    EXPECT_EQ(prefs->Keys(), std::vector<std::string>{"good"});
    EXPECT_TRUE(log.Contains("skipped 3 unreadable entries"));
    EXPECT_FALSE(plat::FileExists(path + ".corrupt-1")); // the file itself is sound
    // A new write of such a key replaces the bad row.
    EXPECT_TRUE(prefs->SetInt("odd type", 1));
    // Reopening shows that the new value took the place of the bad row, instead of being shadowed
    // by it.
    prefs.reset();
    EXPECT_EQ(Prefs::OpenFile(path)->GetInt("odd type"), 1);
}

TEST(PrefsFile, AStoreThatCannotExistAnswersNull) {
    TempDir dir;
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("file"), "a file where a folder should be"));
    LogCapture log;
    // The parent of this path is a regular file, so neither a folder nor a database can be created
    // there.
    EXPECT_EQ(Prefs::OpenFile(dir.File("file/prefs.sqlite")), nullptr);
    EXPECT_TRUE(log.Contains("Prefs: "));
}

TEST(PrefsFile, AReadOnlyFolderAnswersNullAndMovesNothing) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TempDir dir;
    const std::string folder = dir.File("locked");
    ASSERT_TRUE(plat::EnsureDirectory(folder));
    // 0555 allows listing and entering the folder but not creating files in it.
    chmod(folder.c_str(), 0555);
    LogCapture log;
    EXPECT_EQ(Prefs::OpenFile(folder + "/prefs.sqlite"), nullptr);
    chmod(folder.c_str(), 0755);
    EXPECT_TRUE(log.Contains("Prefs: cannot create " + folder + "/prefs.sqlite"));
    // A lack of permission is no sign of damage, so the path for damaged stores must not be taken.
    EXPECT_FALSE(log.Contains("moved to"));
}

TEST(PrefsCurrent, IsInMemoryUntilInstalledAndResets) {
    // The current store is shared by the process, so values left by an earlier test are dropped
    // first.
    Prefs::Reset();
    Prefs::Current().SetInt("k", 1);
    EXPECT_EQ(Prefs::Current().GetInt("k"), 1);
    TempDir dir;
    // Ownership passes to Prefs. The values of the replaced in-memory store are not carried over,
    // as the next check shows.
    Prefs::Install(Prefs::OpenFile(dir.File("p.sqlite")));
    EXPECT_FALSE(Prefs::Current().HasKey("k"));
    Prefs::Current().SetInt("k", 2);
    // Goes back to an empty in-memory store. The file is not cleared: opened again below, it still
    // holds 2.
    Prefs::Reset();
    EXPECT_FALSE(Prefs::Current().HasKey("k"));
    EXPECT_EQ(Prefs::OpenFile(dir.File("p.sqlite"))->GetInt("k"), 2);
    Prefs::Install(nullptr); // nothing to install: a fresh in-memory store
    EXPECT_TRUE(Prefs::Current().Keys().empty());
}

} // namespace
