// A soak of the level flow: level sessions in one booted game (60 in the test suite, TAPBLAST_SOAK_SESSIONS=1000
// for the long run), each entered from the main view and
// played with random taps, presses and ad outcomes (rewarded or not, answered at once, later, or after the popup
// has gone) on the virtual clock. Every session must end back on the main view with no popup of the level left
// open, and no star settlement may book more than once.

#include "ScriptRun.h"
#include "SoakSupport.h"
#include "app/GameBoot.h"
#include "cash/ports/CashScreensPort.h"
#include "framework/PanelManager.h"
#include "framework/PrefabBinder.h"
#include "match3/ports/GamePorts.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "screens/GameView.h"
#include "screens/ScreenUtil.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using app_test::RandomAds;

// Counts the cash bookings in place of the boot's cash screens (the soak is about the flow, not the balances).
class CountingCash final : public game::CashScreensPort {
public:
    void CheckWithdrawItemStatus() override {}
    void CheckCashTodayStatus() override {}
    void AddNotification() override {}
    void AddCash(double) override { ++bookings; }
    void FlyReward(int, double) override {}
    void OpenWithdrawView() override {}
    void InitMainViewCards(game::BasePanel&, bool, bool) override {}
    void StartMainViewBroadcast(game::BasePanel&, bool) override {}
    void CheckMainViewWithdrawGuide(game::BasePanel&, bool, bool) override {}
    void OpenWithdrawGuide(std::function<void()> then) override {
        if (then) then();
    }
    int bookings = 0;
};

} // namespace

TEST(LevelFlowSoak, RandomSessionsEachEndOnTheMainViewWithNothingLeftOpenAndNothingPaidTwice) {
    const int total = app_test::SoakSessions(60);
    plat::Log::SetEcho(false);
    testing_support::TempDir dir;
    app_test::SeedTutorialDone(dir.Path());
    std::mt19937 rng(20261230);
    app_test::SoakCounts counts;
    int bookings = 0, adShows = 0;
    {
        const auto boot = app_test::BootToMainView(dir.Path());
        ASSERT_NE(boot, nullptr);
        auto ads = std::make_shared<RandomAds>(rng);
        game::AdManagerSlot::Install(ads);
        auto cash = std::make_shared<CountingCash>();
        game::CashScreens::Install(cash);
        auto& engine = boot->engine();
        auto draw = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

        for (counts.sessions = 0; counts.sessions < total; ++counts.sessions)
            if (!app_test::PlayOneSession(engine, *ads, draw, counts)) break;
        // Answers that come after everything has closed pay nothing more.
        const int before = cash->bookings;
        ads->AnswerHeld();
        engine.RunFor(2.0);
        EXPECT_EQ(cash->bookings, before);
        bookings = cash->bookings;
        adShows = ads->shows;
        game::AdManagerSlot::Reset();
    }
    EXPECT_EQ(counts.ended, total);
    EXPECT_EQ(counts.stuck, 0);
    EXPECT_LE(bookings, counts.settlements) << "a star settlement books at most once";
    std::cout << "sessions " << counts.ended << ", with a win " << counts.won << ", with a loss " << counts.lost
              << ", quits " << counts.quit << ", star settlements " << counts.settlements << ", bookings " << bookings
              << ", ad shows " << adShows << "\n";
    game::ForgetGameState();
    plat::Log::Reset();
}
