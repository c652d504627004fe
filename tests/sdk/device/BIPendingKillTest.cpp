// A process killed at any moment during the pending file's saves leaves a file that reads, holding every row it
// had acknowledged as saved. Each round forks a child that reads the file, then queues one row at a time and saves
// the list (as the reporter does after a failed send), acknowledging each save on a pipe; the parent kills it with
// SIGKILL at a random point and checks the file. The list keeps its newest kWindow rows, as a capped queue does.

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "sdk/device/BIPendingFile.h"
#include "support/KillRound.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

using namespace Tarnwick;

namespace {

constexpr size_t kWindow = 40;

std::string RowText(long long n) {
    return "row-" + std::to_string(n) + std::string(BIWire::kColumnSeparator) + std::string(200, 'x');
}

long long RowNumber(const uploadData& e) {
    return std::stoll(e.logs.substr(4, e.logs.find(BIWire::kColumnSeparator) - 4));
}

// What the file holds now; nullopt when it does not read.
std::optional<std::vector<uploadData>> ReadBack(const std::string& path) {
    if (!plat::FileExists(path)) return std::vector<uploadData>{};
    auto content = plat::ReadFile(path);
    if (!content) return std::nullopt;
    return BIPendingFile::Decode(*content, "");
}

[[noreturn]] void SaveUntilKilled(const std::string& path, int ackFd) {
    auto entries = ReadBack(path);
    if (!entries) _exit(3);
    long long next = entries->empty() ? 0 : RowNumber(entries->back()) + 1;
    for (int i = 0; i < 100000; ++i, ++next) {
        entries->push_back(uploadData{RowText(next), "2026-12-30 12:00:00", 0, 0});
        if (entries->size() > kWindow) entries->erase(entries->begin());
        if (!BIPendingFile::Save(path, *entries)) _exit(4);
        if (write(ackFd, "s", 1) != 1) _exit(0);
    }
    _exit(0);
}

} // namespace

TEST(BIPendingKillTest, AKilledSaveLeavesAReadableFileWithEveryAcknowledgedRow) {
    std::optional<testing_support::ScopedEnv> tmp;
    if (std::filesystem::is_directory("/dev/shm")) tmp.emplace("TMPDIR", "/dev/shm");
    testing_support::TempDir dir;
    plat::Log::SetEcho(false);
    const std::string path = dir.File("tarnwick/bi_pending.dat");

    plat::SeededSource rng(1230);
    long long saved = -1; // the newest row known to be in the file
    for (int round = 0; round < 500; ++round) {
        const auto wanted = static_cast<size_t>(rng.Range(0, 4));
        const auto delay = static_cast<useconds_t>(rng.Range(0, 800));
        const auto killed = testing_support::ForkAcknowledgeKill([&path](int ackFd) { SaveUntilKilled(path, ackFd); },
                                                                 wanted, 10000, delay);
        ASSERT_FALSE(killed.timedOut) << "the child stopped acknowledging in round " << round;
        ASSERT_FALSE(killed.ended) << "the child ended by itself in round " << round;
        ASSERT_TRUE(killed.killed) << "round " << round << ": the child exited with " << WEXITSTATUS(killed.status);
        const auto acked = static_cast<long long>(killed.acks.size());

        const auto entries = ReadBack(path);
        ASSERT_TRUE(entries.has_value()) << "round " << round << ": the file does not read";
        const long long newest = entries->empty() ? -1 : RowNumber(entries->back());
        ASSERT_GE(newest, saved + acked) << "round " << round;
        ASSERT_LE(newest, saved + acked + 1) << "round " << round; // at most the save under way
        ASSERT_EQ(entries->size(), std::min<size_t>(kWindow, static_cast<size_t>(newest + 1))) << "round " << round;
        for (size_t i = 0; i < entries->size(); ++i)
            ASSERT_EQ(RowNumber((*entries)[i]), newest - static_cast<long long>(entries->size() - 1 - i));
        saved = newest;
    }
    EXPECT_GT(saved, 0);
}
