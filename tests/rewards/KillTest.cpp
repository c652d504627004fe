// A process killed at any moment loses no acknowledged credit or use and leaves no unreadable state file. Each
// round forks a child that logs in from the stored state and books credits and module uses in a loop,
// acknowledging each one on a pipe after the call has returned; the parent kills it with SIGKILL at a random
// point and checks what the next login would read. The child is a fork of this single-threaded test process
// (no exec), so 200 rounds stay fast even under the sanitizers.

#include "RewardsTestSupport.h"

#include "rewards/PersistentStorage.h"

#include "platform/sys/Log.h"
#include "support/KillRound.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace rewards_test;

namespace {

constexpr double kCredit = 0.1;

OJ KillConfig() {
    return ServerConfigJson(BaseValueConfig(), OJ::array({Module("uses", -1, 3, 0, {0})}));
}

// The child's whole life: it never returns into the test framework.
[[noreturn]] void BookUntilKilled(int ackFd) {
    Oriel::ServerMgr::Reset();
    bool ok = false;
    Oriel::ServerMgr::Init(Pack(KillConfig()), "2024-05-31 12:00:00", "US",
                           [&](bool success, const std::string&, const Oriel::UserInfo&) { ok = success; });
    if (!ok) _exit(3);
    for (int i = 0; i < 100000; ++i) {
        Oriel::ServerMgr::Increase(8, 0, kCredit, nullptr);
        if (write(ackFd, "c", 1) != 1) _exit(0);
        Oriel::ServerMgr::Settle("uses", [](const Oriel::SettleResponseBean&) {});
        if (write(ackFd, "m", 1) != 1) _exit(0);
    }
    _exit(0);
}

} // namespace

TEST(RewardsKillTest, AKilledProcessKeepsEveryAcknowledgedCreditAndUse) {
    // A killed process (unlike a power cut) keeps what reached the kernel, so memory-backed files test the same
    // thing without waiting for a busy disk's flushes.
    std::optional<testing_support::ScopedEnv> tmp;
    if (std::filesystem::is_directory("/dev/shm")) tmp.emplace("TMPDIR", "/dev/shm");
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    plat::Paths::SetPersistentDataPath(dir.Path());

    plat::SeededSource rng(20261230);
    long long credits = 0; // credits known to be stored
    long long uses = 0;
    int inFlightStored = 0; // rounds killed after a credit was stored but before its acknowledgement
    for (int round = 0; round < 200; ++round) {
        // Let the child acknowledge a random number of steps, then kill it a random moment later.
        const auto wanted = static_cast<size_t>(rng.Range(0, 6));
        const auto delay = static_cast<useconds_t>(rng.Range(0, 1000));
        const auto killed =
            testing_support::ForkAcknowledgeKill([](int ackFd) { BookUntilKilled(ackFd); }, wanted, 10000, delay);
        ASSERT_FALSE(killed.timedOut) << "the child stopped acknowledging in round " << round;
        ASSERT_FALSE(killed.ended) << "the child ended by itself in round " << round;
        const auto ackedCredits = static_cast<long long>(std::count(killed.acks.begin(), killed.acks.end(), 'c'));
        const auto ackedUses = static_cast<long long>(killed.acks.size()) - ackedCredits;

        log.Clear();
        double cash = 0;
        for (const auto& b : Oriel::PersistentStorage::Load<Oriel::BalanceList>()) {
            if (b.type == 8 && b.id == 0) cash = b.amount;
        }
        const int storedUses = Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("uses").currentTimes;
        ASSERT_TRUE(log.Entries().empty()) << "round " << round << ": " << log.Entries()[0].condition;

        const double storedCredits = cash / kCredit;
        ASSERT_NEAR(storedCredits, std::round(storedCredits), 1e-6) << "round " << round << ": cash " << cash;
        const long long minimum = credits + ackedCredits;
        ASSERT_GE(std::llround(storedCredits), minimum) << "round " << round;
        ASSERT_LE(std::llround(storedCredits), minimum + 1) << "round " << round;
        ASSERT_GE(storedUses, uses + ackedUses) << "round " << round;
        ASSERT_LE(storedUses, uses + ackedUses + 1) << "round " << round;
        inFlightStored += std::llround(storedCredits) > minimum ? 1 : 0;
        credits = std::llround(storedCredits);
        uses = storedUses;
    }
    EXPECT_GT(credits, 0);
    RecordProperty("roundsKilledBetweenStoreAndAcknowledgement", inFlightStored);
    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".bad"), std::string::npos) << name; // nothing was set aside as unreadable
        temporaries += name.find(".tmp-") != std::string::npos ? 1 : 0;
    }
    // Each start sweeps what the killed one before it left: at most the last one's temporaries remain.
    EXPECT_LE(temporaries, 2);
    plat::Paths::Reset();
}
