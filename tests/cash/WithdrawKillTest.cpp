// The withdrawal state survives being killed from outside: a child process advances both models with won levels
// and watched ads, acknowledging each step once it returned, and is killed with SIGKILL at random moments, 300
// times. After every kill the stored state still reads, and every counter holds each acknowledged step exactly
// once (the step in flight may or may not have landed).

#include "CashTestSupport.h"

#include "cash/WithdrawSettings.h"
#include "support/KillRound.h"
#include "support/TestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

using namespace game;
using namespace game::cashtest;

namespace {

constexpr int kKills = 300;
constexpr char kAd = 'A';
constexpr char kLevel = 'L';

struct Counters {
    int ads = 0;           // the Ads task's count
    int dailyLevels = 0;   // the Levels task's count
    int tierLevels = 0;    // the per-tier queue's level reduction (1 per won level)
};

WithdrawInfo KillTier() {
    return PayoutTier(10, 1, 1, 0, 1e9, 1000000, "1000000000,1,1000000000", 1e-9f);
}

WithdrawConfig KillConfig() {
    WithdrawConfig c;
    c.newWithdrawSwitch = 1;
    c.withdrawList = {KillTier()};
    return c;
}

// Reads the stored state as a new process would; false (with the reason) when it does not read.
bool ReadCounters(const std::string& path, Counters& out, std::string& why) {
    auto prefs = plat::Prefs::OpenFile(path);
    if (!prefs) {
        why = "the store does not open";
        return false;
    }
    std::string error;
    const auto list = ReadCashTodayList(prefs->GetString(WithdrawSettings::kEveryDayCash, "[]"), error);
    if (!list || !error.empty() || list->size() != 2) {
        why = "the period list does not read: " + error;
        return false;
    }
    out.ads = (*list)[0].showAd;
    out.dailyLevels = (*list)[1].passLevel;
    out.tierLevels = prefs->GetInt(std::string(WithdrawSettings::kPassLevelsSubPeople) + WithdrawMgr::TierKey(KillTier()), 0);
    return true;
}

// The child: steps until it is killed (or, bounded, after many steps).
[[noreturn]] void RunChild(const std::string& path, int ackFd) {
    plat::Prefs::Install(plat::Prefs::OpenFile(path));
    WithdrawMgr::Reset();
    for (int i = 0; i < 200000; ++i) {
        char kind = kAd;
        if (i % 2 == 0) {
            WithdrawMgr::AddAd();
        } else {
            kind = kLevel;
            WithdrawMgr::CheckWithdrawItemStatus();
            WithdrawMgr::SetAllPassLevelSubPeople();
            WithdrawMgr::AddLevel();
            WithdrawMgr::PassLevelCheckCashTodayStatus();
        }
        if (::write(ackFd, &kind, 1) != 1) break;
    }
    ::_exit(0);
}

class WithdrawKill : public CashTest {};

TEST_F(WithdrawKill, NoAcknowledgedStepIsLostOrAppliedTwiceWhenTheProcessIsKilled) {
    testing_support::TempDir dir;
    const std::string path = dir.Path() + "/prefs.sqlite";
    config() = KillConfig();
    {
        plat::Prefs::Install(plat::Prefs::OpenFile(path));
        plat::Prefs::Current().SetInt("next_level", 5);
        services->balance = 100;
        ASSERT_TRUE(WithdrawMgr::CashOut(KillTier())); // queued at once: its task level 0 is passed
        CashToday ads, levels;
        ads.ticks = 1;
        ads.taskType = CashTodayTaskType::Ads;
        ads.showAd = 0;
        ads.targetShowAd = 1000000000;
        levels.ticks = 2;
        levels.taskType = CashTodayTaskType::Levels;
        levels.passLevel = 0;
        levels.targetPassLevel = 1000000000;
        WithdrawMgr::SetCashDayData({ads, levels});
        WithdrawMgr::Reset();
        plat::Prefs::Install(plat::Prefs::InMemory());
    }
    // The child reaches the SDK only through the fake, which the fork copies.
    VelmothManager::instance = nullptr;

    plat::SeededSource random(42);
    Counters known;
    int acked[2] = {0, 0};
    for (int kill = 0; kill < kKills; ++kill) {
        // Wait for a few acknowledgements (or none), then kill at a random moment.
        const auto wanted = static_cast<size_t>(random.Range(0, 3));
        const auto delay = static_cast<useconds_t>(random.Range(0, 1500));
        const auto killed =
            testing_support::ForkAcknowledgeKill([&path](int ackFd) { RunChild(path, ackFd); }, wanted, 5000, delay);
        // Acknowledgements written before the kill still count.
        int got[2] = {0, 0};
        for (const char c : killed.acks) ++got[c == kAd ? 0 : 1];

        Counters now;
        std::string why;
        ASSERT_TRUE(ReadCounters(path, now, why)) << "after kill " << kill << ": " << why;
        acked[0] += got[0];
        acked[1] += got[1];
        // Each counter holds every acknowledged step once, plus at most the one in flight.
        ASSERT_GE(now.ads, known.ads + got[0]) << "kill " << kill;
        ASSERT_LE(now.ads, known.ads + got[0] + 1) << "kill " << kill;
        ASSERT_GE(now.dailyLevels, known.dailyLevels + got[1]) << "kill " << kill;
        ASSERT_LE(now.dailyLevels, known.dailyLevels + got[1] + 1) << "kill " << kill;
        ASSERT_GE(now.tierLevels, known.tierLevels + got[1]) << "kill " << kill;
        ASSERT_LE(now.tierLevels, known.tierLevels + got[1] + 1) << "kill " << kill;
        known = now;
    }
    EXPECT_GT(acked[0] + acked[1], kKills / 2) << "the children made progress";
}

} // namespace
