// A process killed at any moment loses no acknowledged credit or use and leaves no unreadable state file. The
// test re-runs this program as a child (only the child test below, marked by an environment variable); the child
// books credits and module uses in a loop and acknowledges each one on a pipe after the call has returned.

#include "RewardsTestSupport.h"

#include "rewards/PersistentStorage.h"

#include "platform/sys/Log.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

extern char** environ;

using namespace rewards_test;

namespace {

constexpr const char* kChildFlag = "TAPBLAST_REWARDS_KILL_CHILD";
constexpr int kAckFd = 3;
constexpr double kCredit = 0.1;

OJ KillConfig() {
    return ServerConfigJson(BaseValueConfig(), OJ::array({Module("uses", -1, 3, 0, {0})}));
}

} // namespace

TEST(RewardsKillChild, BooksCreditsAndUsesUntilKilled) {
    if (std::getenv(kChildFlag) == nullptr) GTEST_SKIP() << "runs only as the child of the kill test";
    plat::Log::SetEcho(false);
    bool ok = false;
    Oriel::ServerMgr::Init(Pack(KillConfig()), "2024-05-31 12:00:00", "US",
                           [&](bool success, const std::string&, const Oriel::UserInfo&) { ok = success; });
    ASSERT_TRUE(ok);
    for (int i = 0; i < 100000; ++i) {
        Oriel::ServerMgr::Increase(8, 0, kCredit, nullptr);
        if (write(kAckFd, "c", 1) != 1) return;
        Oriel::ServerMgr::Settle("uses", [](const Oriel::SettleResponseBean&) {});
        if (write(kAckFd, "m", 1) != 1) return;
    }
}

TEST(RewardsKillTest, AKilledProcessKeepsEveryAcknowledgedCreditAndUse) {
    if (std::getenv(kChildFlag) != nullptr) GTEST_SKIP();
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    plat::Paths::SetPersistentDataPath(dir.Path());

    // The child's environment and arguments, made before any fork (only exec-safe calls happen in the child).
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (entry.rfind("TAPBLAST_DATA_DIR=", 0) != 0) env.push_back(entry);
    }
    env.push_back(std::string(kChildFlag) + "=1");
    env.push_back("TAPBLAST_DATA_DIR=" + dir.Path());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=RewardsKillChild.*";
    char* argv[] = {exe.data(), filter.data(), nullptr};

    plat::SeededSource rng(20261230);
    long long credits = 0; // credits known to be stored
    long long uses = 0;
    for (int round = 0; round < 200; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(fds[1], kAckFd);
            if (fds[0] != kAckFd) close(fds[0]);
            if (fds[1] != kAckFd) close(fds[1]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execve(exe.c_str(), argv, envp.data());
            _exit(127);
        }
        close(fds[1]);

        // Let the child acknowledge a random number of steps, then kill it a random moment later.
        const int wanted = rng.Range(0, 12);
        long long ackedCredits = 0;
        long long ackedUses = 0;
        int acks = 0;
        bool ended = false;
        while (acks < wanted) {
            pollfd p{fds[0], POLLIN, 0};
            ASSERT_EQ(poll(&p, 1, 10000), 1) << "the child stopped acknowledging in round " << round;
            char c = 0;
            if (read(fds[0], &c, 1) != 1) {
                ended = true;
                break;
            }
            ++acks;
            (c == 'c' ? ackedCredits : ackedUses) += 1;
        }
        ASSERT_FALSE(ended) << "the child ended by itself in round " << round;
        usleep(static_cast<useconds_t>(rng.Range(0, 1500)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        char buf[256];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
            for (ssize_t i = 0; i < n; ++i) (buf[i] == 'c' ? ackedCredits : ackedUses) += 1;
        }
        close(fds[0]);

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
        credits = std::llround(storedCredits);
        uses = storedUses;
    }
    EXPECT_GT(credits, 0);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_NE(entry.path().extension(), ".bad") << entry.path(); // nothing was set aside as unreadable
    }
    plat::Paths::Reset();
}
