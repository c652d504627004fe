#include "framework/FilePathName.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Tarnwick::FilePathName;
using testing_support::LogCapture;
using testing_support::TempDir;

// A missing file reads as nullopt; a write into a missing folder creates it; a second write replaces the bytes.
TEST(FilePathName, ReadsWritesAndReplacesFiles) {
    TempDir dir;
    auto& files = FilePathName::Instance();
    const std::string path = dir.File("cache/images/a.bin");
    EXPECT_FALSE(files.ReadFileToBytes(path).has_value());

    const std::string bytes("\x00\x01\xffpng", 6);
    ASSERT_TRUE(files.FileStreamTo(path, bytes));
    EXPECT_EQ(files.ReadFileToBytes(path), bytes);

    ASSERT_TRUE(files.FileStreamTo(path, "short"));
    EXPECT_EQ(files.ReadFileToBytes(path), "short");
    ASSERT_TRUE(files.FileStreamTo(path, ""));
    EXPECT_EQ(files.ReadFileToBytes(path), "");
}

// A write that cannot happen is reported (false and the log line) and leaves an existing file as it was.
TEST(FilePathName, AFailedWriteIsReportedAndKeepsTheOldFile) {
    TempDir dir;
    auto& files = FilePathName::Instance();
    const std::string blocker = dir.File("blocker");
    ASSERT_TRUE(files.FileStreamTo(blocker, "old"));
    LogCapture log;
    EXPECT_FALSE(files.FileStreamTo(blocker + "/child.bin", "new")); // a file stands where the folder should be
    EXPECT_FALSE(files.FileStreamTo("", "new"));
    EXPECT_EQ(log.Count("Exception caught in process: "), 2);
    EXPECT_EQ(files.ReadFileToBytes(blocker), "old");
}

} // namespace
