// The backend's database killed under load loses no acknowledged credit and stays sound. Each round forks a child
// that opens the store and credits one account from four threads at once, acknowledging each credit on a pipe
// once its reply is made; the parent kills it with SIGKILL at a random point, then opens the database itself and
// checks its integrity and that every acknowledged credit is there. The child is a fork of this test process
// (which holds no store open across the fork), so a hundred rounds stay quick.

#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "server/BackendHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <optional>
#include <thread>

using namespace tapblast::server;

namespace {

constexpr int kThreads = 4;

// The child's whole life: it never returns into the test framework.
[[noreturn]] void CreditUntilKilled(const std::string& dbPath, int round, int ackFd) {
    BackendSettings settings;
    settings.dbPath = dbPath;
    BackendHarness client;
    client.backend = Backend::Create(settings);
    if (!client.backend) _exit(3);
    const std::string token = client.Login("kill-device").second;
    if (token.empty()) _exit(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100000; ++i) {
                IncomingRequest in = client.Request("/zhanghu/jiaoyi", R"({"currency":"USD","total":1})", token);
                in.requestId = std::to_string(round) + "-" + std::to_string(t) + "-" + std::to_string(i);
                const BackendReply reply = client.backend->Handle(in);
                if (reply.status != 200) _exit(5);
                if (write(ackFd, "c", 1) != 1) _exit(0);
            }
        });
    }
    for (auto& t : threads) t.join();
    _exit(0);
}

// Acknowledgements already in the pipe, without waiting.
long Drain(int fd) {
    long n = 0;
    char buf[256];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 0) > 0) {
        const ssize_t got = read(fd, buf, sizeof buf);
        if (got <= 0) break;
        n += got;
    }
    return n;
}

} // namespace

TEST(BackendKillTest, AKilledBackendKeepsEveryAcknowledgedCreditAndASoundDatabase) {
    plat::Log::SetEcho(false);
    // A killed process (unlike a power cut) keeps what reached the kernel, so memory-backed files test the same.
    std::optional<testing_support::ScopedEnv> tmp;
    if (std::filesystem::is_directory("/dev/shm")) tmp.emplace("TMPDIR", "/dev/shm");
    testing_support::TempDir dir;
    const std::string dbPath = dir.File("backend.sqlite");
    plat::SeededSource rng(20261230);
    long acknowledged = 0;
    int inFlightStored = 0;
    for (int round = 0; round < 100; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            CreditUntilKilled(dbPath, round, fds[1]);
        }
        close(fds[1]);
        // Wait for a random number of acknowledgements (bounded in time), then kill.
        const long wanted = 1 + rng.Range(0, 200);
        long acked = 0;
        char buf[64];
        pollfd p{fds[0], POLLIN, 0};
        while (acked < wanted && poll(&p, 1, 5000) > 0) {
            const ssize_t got = read(fds[0], buf, std::min<size_t>(sizeof buf, static_cast<size_t>(wanted - acked)));
            if (got <= 0) break;
            acked += got;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself, status " << status;
        acked += Drain(fds[0]);
        close(fds[0]);
        acknowledged += acked;

        auto store = BackendStore::Open(dbPath);
        ASSERT_TRUE(store) << "round " << round;
        ASSERT_EQ(store->IntegrityCheck(), "ok") << "round " << round;
        const auto account = store->Login("kill-device", "US", 0);
        ASSERT_TRUE(account) << "round " << round;
        double cash = 0.0;
        for (const auto& [asset, total] : store->Balances(account->uk))
            if (asset == 1) cash = total;
        // Every acknowledged credit is stored; at most the ones in flight at the kill are stored unacknowledged.
        const long stored = std::lround(cash);
        ASSERT_GE(stored, acknowledged) << "round " << round;
        ASSERT_LE(stored, acknowledged + kThreads) << "round " << round;
        inFlightStored += stored > acknowledged ? 1 : 0;
        acknowledged = stored;
        store.reset();
    }
    EXPECT_GT(acknowledged, 0);
    RecordProperty("roundsWithCreditsStoredButNotAcknowledged", inFlightStored);
}
