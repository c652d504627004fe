// The backend's store on disk keeps its write-ahead log short while it runs: logins from several threads at once
// are folded into the database as they go, so the log file stays small and the close has little left to copy.

#include "platform/sys/Log.h"
#include "server/BackendStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace tapblast::server;

namespace {

// The log's length in frames and how many of them are already copied into the database, as the shared-memory
// index beside the log records them (its header: two copies of a 48-byte index header, then the count copied).
struct LogIndex {
    uint32_t frames = 0;
    uint32_t copied = 0;
};

LogIndex ReadLogIndex(const std::string& shmPath) {
    LogIndex index;
    const int fd = ::open(shmPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return index;
    unsigned char header[100] = {};
    if (::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header)) {
        std::memcpy(&index.frames, header + 16, sizeof index.frames);
        std::memcpy(&index.copied, header + 96, sizeof index.copied);
    }
    ::close(fd);
    return index;
}

} // namespace

TEST(BackendStoreLogTest, ManyLoginsLeaveTheLogShortAndLittleForTheCloseToFold) {
    plat::Log::SetEcho(false);
    testing_support::TempDir dir;
    const std::string path = dir.File("backend.sqlite");
    auto store = BackendStore::Open(path);
    ASSERT_TRUE(store);
    constexpr int kThreads = 8;
    constexpr int kLoginsPerThread = 12'500; // 100,000 in all
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLoginsPerThread; ++i) {
                const std::string device = "log-device-" + std::to_string(t) + "-" + std::to_string(i % 300);
                if (!store->Login(device, "BR", 1'700'000'000 + i)) ++failed;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failed.load(), 0);

    std::error_code error;
    const auto logBytes = std::filesystem::file_size(path + "-wal", error);
    ASSERT_FALSE(error) << "the store runs with its write-ahead log";
    EXPECT_LT(logBytes, 64u << 20) << "the log is folded in and its file cut back while the server runs";
    // What the close must still copy: no more than the bounded log holds. A fold copies only up to the oldest
    // snapshot a reader still holds, so on a busy machine the last folds can stop short of the commit threshold;
    // unfolded, the same logins leave hundreds of thousands of frames.
    const LogIndex index = ReadLogIndex(path + "-shm");
    ASSERT_GE(index.frames, index.copied);
    EXPECT_LE(index.frames - index.copied, (64u << 20) / 4096u);
    store.reset();
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << "the close folds the rest in and removes the log";
    EXPECT_EQ(BackendStore::Open(path)->IntegrityCheck(), "ok");
    plat::Log::Reset();
}
