// The backend's database killed under load loses no acknowledged credit or login and stays sound. Each round forks
// a child that opens the store and credits one account (or logs new devices in) from four threads at once,
// acknowledging each call on a pipe once its reply is made; the parent kills it with SIGKILL at a random point, then
// opens the database itself and checks its integrity and that every acknowledged call is there. The child is a fork
// of this test process (which holds no store open across the fork), so a hundred rounds stay quick.

#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "server/BackendHarness.h"
#include "support/KillRound.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
constexpr size_t kTokenAckBytes = 33; // an access token and a newline

// The child's backend on the database at `dbPath`; the child ends when it cannot be opened.
void OpenOrExit(BackendHarness& client, const std::string& dbPath) {
    BackendSettings settings;
    settings.dbPath = dbPath;
    client.backend = Backend::Create(settings);
    if (!client.backend) _exit(3);
}

// The child's whole life: it never returns into the test framework.
[[noreturn]] void CreditUntilKilled(const std::string& dbPath, int round, int ackFd) {
    BackendHarness client;
    OpenOrExit(client, dbPath);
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

// Logs a new device in from each thread, over and over, acknowledging each login with its token and a newline.
[[noreturn]] void LogInUntilKilled(const std::string& dbPath, int round, int ackFd) {
    BackendHarness client;
    OpenOrExit(client, dbPath);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100000; ++i) {
                const std::string device = "d" + std::to_string(round) + "-" + std::to_string(t) + "-" + std::to_string(i);
                const std::string ack = client.Login(device).second + "\n";
                if (ack.size() != kTokenAckBytes) _exit(5);
                // One write of less than a pipe's atomic size: acknowledgements of the threads never interleave.
                if (write(ackFd, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) _exit(0);
            }
        });
    }
    for (auto& t : threads) t.join();
    _exit(0);
}

// Runs `body` in a forked child until `wanted` acknowledgements of `recordBytes` each came (each wait bounded),
// kills it with SIGKILL and answers every acknowledgement it sent before it died. False (with a test failure) when
// the child ended by itself.
bool RunAndKill(void (*body)(const std::string&, int, int), const std::string& dbPath, int round, size_t recordBytes,
                long wanted, std::string& acks) {
    auto killed = testing_support::ForkAcknowledgeKill([&](int ackFd) { body(dbPath, round, ackFd); },
                                                       static_cast<size_t>(wanted) * recordBytes, 5000);
    acks = std::move(killed.acks);
    EXPECT_TRUE(killed.killed) << "round " << round << ": the child ended by itself, status " << killed.status;
    return killed.killed;
}

// The database of a round of kills, in a folder of its own.
class BackendKillTest : public ::testing::Test {
protected:
    BackendKillTest() {
        plat::Log::SetEcho(false);
        // A killed process (unlike a power cut) keeps what reached the kernel, so memory-backed files test the same.
        if (std::filesystem::is_directory("/dev/shm")) tmp.emplace("TMPDIR", "/dev/shm");
        dir.emplace();
        dbPath = dir->File("backend.sqlite");
    }
    ~BackendKillTest() override { plat::Log::Reset(); }

    std::optional<testing_support::ScopedEnv> tmp;
    std::optional<testing_support::TempDir> dir;
    std::string dbPath;
};

} // namespace

TEST_F(BackendKillTest, AKilledBackendKeepsEveryAcknowledgedLoginAndASoundDatabase) {
    plat::SeededSource rng(20261231);
    size_t checked = 0;
    for (int round = 0; round < 100; ++round) {
        std::string acks;
        ASSERT_TRUE(RunAndKill(LogInUntilKilled, dbPath, round, kTokenAckBytes, 1 + rng.Range(0, 300), acks));
        auto store = BackendStore::Open(dbPath);
        ASSERT_TRUE(store) << "round " << round;
        ASSERT_EQ(store->IntegrityCheck(), "ok") << "round " << round;
        // Logins written together share their commit: every acknowledged one is there, whole.
        for (size_t at = 0; at + kTokenAckBytes <= acks.size(); at += kTokenAckBytes) {
            const std::string token = acks.substr(at, kTokenAckBytes - 1);
            const auto account = store->FindByToken(token);
            ASSERT_TRUE(account) << "round " << round << ": an acknowledged login was lost";
            ASSERT_FALSE(account->inviteCode.empty());
            ++checked;
        }
    }
    EXPECT_GT(checked, 100u);
}

TEST_F(BackendKillTest, AKilledBackendKeepsEveryAcknowledgedCreditAndASoundDatabase) {
    plat::SeededSource rng(20261230);
    long acknowledged = 0;
    int inFlightStored = 0;
    for (int round = 0; round < 100; ++round) {
        // Kill after a random number of acknowledgements.
        std::string acks;
        ASSERT_TRUE(RunAndKill(CreditUntilKilled, dbPath, round, 1, 1 + rng.Range(0, 200), acks));
        acknowledged += static_cast<long>(acks.size());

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
