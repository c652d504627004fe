// A soak of the level flow: level sessions in one booted game (60 in the test suite, TAPBLAST_SOAK_SESSIONS=1000
// for the long run), each entered from the main view and
// played with random taps, presses and ad outcomes (rewarded or not, answered at once, later, or after the popup
// has gone) on the virtual clock. Every session must end back on the main view with no popup of the level left
// open, and no star settlement may book more than once.

#include "ScriptRun.h"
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

// Ads with drawn outcomes; some answers are kept and given later, when the popup may have gone.
class RandomAds final : public game::AdManagerPort {
public:
    explicit RandomAds(std::mt19937& rng) : m_rng(rng) {}
    void ShowInterstitial(const std::string&, std::function<void()> onHide) override {
        ++shows;
        if (Draw(3) == 0) {
            held.push_back([onHide] { onHide(); });
        } else {
            onHide();
        }
    }
    void ShowVideo(const std::string&, std::function<void(bool)> onDone) override {
        ++shows;
        const bool rewarded = Draw(3) != 0;
        if (Draw(3) == 0) {
            held.push_back([onDone, rewarded] { onDone(rewarded); });
        } else {
            onDone(rewarded);
        }
    }
    // Gives the kept answers now (each once).
    void AnswerHeld() {
        auto due = std::move(held);
        held.clear();
        for (auto& answer : due) answer();
    }
    int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    std::vector<std::function<void()>> held;
    int shows = 0;

private:
    std::mt19937& m_rng;
};

// Counts the cash bookings in place of the boot's cash screens (the soak is about the flow, not the balances).
class CountingCash final : public game::CashScreensPort {
public:
    void CheckWithdrawItemStatue() override {}
    void CheckCashTodayStatus() override {}
    void AddNotification() override {}
    void AddCash(double) override { ++bookings; }
    void FlyReward(int, double) override {}
    void OpenWithdrawView() override {}
    void ShowMainViewCash(game::BasePanel&, bool, bool) override {}
    void OpenWithdrawGuide(std::function<void()> then) override {
        if (then) then();
    }
    int bookings = 0;
};

game::BasePanel* Open(const char* name) {
    game::BasePanel* panel = game::PanelManager::instance().GetPanel(name);
    return panel && panel->gameObject() && !panel->gameObject()->IsDestroyRequested() ? panel : nullptr;
}

// The shown, interactable buttons of a panel among `names`.
std::vector<plat::Button*> Buttons(game::BasePanel* panel, const std::vector<const char*>& names) {
    std::vector<plat::Button*> out;
    auto* binder = panel ? panel->gameObject()->GetComponent<game::PrefabBinder>() : nullptr;
    if (binder == nullptr) return out;
    for (const char* name : names) {
        auto* button = binder->GetObj<plat::Button>(name);
        if (button && button->gameObject()->activeInHierarchy() && button->interactable()) out.push_back(button);
    }
    return out;
}

const char* const kLevelPopups[] = {"GameEnterView", "GameBonusLevelEnterView", "GameLoseView", "StarSettlement",
                                    "GameLevelLoadingView", "GetPropView", "BoosterAwardPopup"};

} // namespace

TEST(LevelFlowSoak, RandomSessionsEachEndOnTheMainViewWithNothingLeftOpenAndNothingPaidTwice) {
    const char* wanted = std::getenv("TAPBLAST_SOAK_SESSIONS");
    const int total = wanted ? std::max(1, std::atoi(wanted)) : 60;
    plat::Log::SetEcho(false);
    testing_support::TempDir dir;
    app_test::SeedTutorialDone(dir.Path());
    std::mt19937 rng(20261230);
    int sessions = 0, ended = 0, won = 0, lost = 0, quit = 0, settlements = 0, stuck = 0;
    int bookings = 0, adShows = 0;
    {
        game::BootOptions options;
        options.dataDir = dir.Path();
        game::GameBoot boot(options);
        std::string error;
        ASSERT_TRUE(boot.Start(error)) << error;
        ASSERT_TRUE(boot.RunUntilMainView(60.0));
        auto ads = std::make_shared<RandomAds>(rng);
        game::AdManagerSlot::Install(ads);
        auto cash = std::make_shared<CountingCash>();
        game::CashScreens::Install(cash);
        auto& engine = boot.engine();
        auto draw = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

        for (sessions = 0; sessions < total; ++sessions) {
            // Any one-off popup of the main view goes first.
            for (const char* name : {"BoosterUnlockView", "PropUnlockView", "FacebookConnectView", "PraiseGuidanceView",
                                     "AdRewardView", "CommonTips"})
                if (Open(name)) game::PanelManager::instance().HidePanel(name);
            engine.RunFor(0.1);
            game::BasePanel* main = Open("MainView");
            ASSERT_NE(main, nullptr) << "session " << sessions;
            auto play = Buttons(main, {"playBtn"});
            ASSERT_FALSE(play.empty());
            play[0]->Press();
            bool entered = false;
            plat::Ref<game::BasePanel> lastSettlement;
            bool sawWon = false, sawLost = false;
            int steps = 0;
            for (; steps < 400; ++steps) {
                if (draw(4) == 0) ads->AnswerHeld();
                engine.RunFor(0.05 + 0.1 * draw(15));
                if (!entered && Open("GameView")) entered = true;
                if (game::BasePanel* star = Open("StarSettlement")) {
                    if (lastSettlement.Get() != star) ++settlements;
                    lastSettlement = star;
                    auto b = Buttons(star, {"Button_claim", "Button_close"});
                    if (!b.empty()) b[static_cast<size_t>(draw(static_cast<int>(b.size())))]->Press();
                    continue;
                }
                if (game::BasePanel* lose = Open("GameLoseView")) {
                    auto b = Buttons(lose, {"playBtn", "closeBtn"});
                    if (!b.empty()) b[static_cast<size_t>(draw(static_cast<int>(b.size())))]->Press();
                    continue;
                }
                game::BasePanel* entry = Open("GameEnterView");
                if (entry == nullptr) entry = Open("GameBonusLevelEnterView");
                if (entry) {
                    auto b = Buttons(entry, {"Button_PlayNormalState", "Button_PlayAdState", "Button_adplay",
                                             "Button_close", "Button_close"});
                    if (!b.empty()) b[static_cast<size_t>(draw(static_cast<int>(b.size())))]->Press();
                    continue;
                }
                if (game::GameView* level = game::GameView::Current(); level && level->ready()) {
                    game::GameScene* scene = level->session() ? level->session()->scene() : nullptr;
                    if (draw(40) == 0 || scene == nullptr) {
                        ++quit;
                        auto b = Buttons(level, {"Button_Quit"});
                        if (!b.empty()) b[0]->Press();
                    } else if (scene->IsIdle()) {
                        const int cells = scene->Core().GetBoard().CellCount();
                        plat::Input::QueueTap(scene->CellScreenPoint(draw(cells)));
                    }
                    sawWon = sawWon || (scene && scene->IsWon());
                    sawLost = sawLost || (scene && scene->IsLost());
                    continue;
                }
                if (Open("MainView") && !Open("GameLevelLoadingView") && !Open("GameView") &&
                    !Open("GameEnterView") && !Open("GameBonusLevelEnterView"))
                    break; // back on the main view
            }
            if (steps >= 400) {
                ++stuck;
                ADD_FAILURE() << "session " << sessions << " never ended";
                break;
            }
            ++ended;
            won += sawWon;
            lost += sawLost;
            for (const char* name : kLevelPopups) EXPECT_EQ(Open(name), nullptr) << name << " left open";
        }
        // Answers that come after everything has closed pay nothing more.
        const int before = cash->bookings;
        ads->AnswerHeld();
        engine.RunFor(2.0);
        EXPECT_EQ(cash->bookings, before);
        bookings = cash->bookings;
        adShows = ads->shows;
        game::AdManagerSlot::Reset();
    }
    EXPECT_EQ(ended, total);
    EXPECT_EQ(stuck, 0);
    EXPECT_LE(bookings, settlements) << "a star settlement books at most once";
    std::cout << "sessions " << ended << ", with a win " << won << ", with a loss " << lost
              << ", quits " << quit << ", star settlements " << settlements << ", bookings " << bookings
              << ", ad shows " << adShows << "\n";
    game::ForgetGameState();
    plat::Log::Reset();
}
