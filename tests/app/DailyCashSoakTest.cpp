// A soak of the daily-cash model through the game: level sessions in one booted game of a cash user under the
// daily-cash model (100 in the test suite, TAPBLAST_SOAK_SESSIONS for a longer run), played with drawn taps, presses
// and ad answers on the virtual clock, with the spin wheel's cash, and between sessions now and then the card's
// withdraw screen with a drawn cash-out (a payout way chosen on the way, or the chooser closed) and back, and now and
// then a day passing. Every session ends on the main view with no panel of the level or of the cash screens open;
// every cash-out debits its period's value once; the balance is what the periods collected less the cash-outs.

#include "ScriptRun.h"
#include "SoakSupport.h"
#include "app/GameBoot.h"
#include "cash/WithdrawMgr.h"
#include "cash/ports/CashScreensPort.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "cash/views/CashViews.h"
#include "framework/PanelManager.h"
#include "framework/TimeUtil.h"
#include "framework/PrefabBinder.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using app_test::Buttons;
using app_test::Open;

// Keeps the ledger of the cash debits (the cash-outs) booked through the cash services, on top of the game's own.
class LedgerServices final : public game::WithdrawServicesPort {
public:
    explicit LedgerServices(std::shared_ptr<game::WithdrawServicesPort> inner) : m_inner(std::move(inner)) {}
    double Balance(int type) override { return m_inner->Balance(type); }
    bool IsCashUser() override { return m_inner->IsCashUser(); }
    bool Increase(int type, double amount) override {
        const bool booked = m_inner->Increase(type, amount);
        if (booked && type == 8 && amount < 0) {
            debited += amount;
            ++debits;
        }
        return booked;
    }
    std::string UserKey() override { return m_inner->UserKey(); }
    void AddNotification(const std::string& uniqueId, float delay, const std::string& title, const std::string& body,
                         const std::string& data, std::function<void(bool, std::string)> done) override {
        m_inner->AddNotification(uniqueId, delay, title, body, data, std::move(done));
    }
    double debited = 0.0;
    int debits = 0;

private:
    std::shared_ptr<game::WithdrawServicesPort> m_inner;
};

plat::Button* BoundButton(game::BasePanel* panel, const char* name) {
    auto* binder = panel ? panel->gameObject()->GetComponent<game::PrefabBinder>() : nullptr;
    auto* button = binder ? binder->GetObj<plat::Button>(name) : nullptr;
    return button && button->gameObject()->activeInHierarchy() && button->interactable() ? button : nullptr;
}

// The daily-cash card's own button on the main view, when the card shows.
plat::Button* CardButton(game::BasePanel* main) {
    auto* binder = main ? main->gameObject()->GetComponent<game::PrefabBinder>() : nullptr;
    plat::GameObject* slot = binder ? binder->GetGameObject("newWithdrawState") : nullptr;
    if (slot == nullptr || !slot->activeInHierarchy()) return nullptr;
    for (auto* button : slot->GetComponentsInChildren<plat::Button>())
        if (button->gameObject()->activeInHierarchy() && button->interactable()) return button;
    return nullptr;
}

// The usable cash-out buttons of the withdraw screen's daily-cash rows.
std::vector<plat::Button*> CashOutButtons(game::BasePanel* withdraw) {
    std::vector<plat::Button*> out;
    if (withdraw == nullptr) return out;
    for (auto* button : withdraw->gameObject()->GetComponentsInChildren<plat::Button>())
        if (button->gameObject()->name() == "cashout_Button_CashOut" && button->gameObject()->activeInHierarchy() &&
            button->interactable())
            out.push_back(button);
    return out;
}

const char* const kCashPanels[] = {"WithdrawView", "WithdrawAccountChoseView", "WithdrawAccountView",
                                   "WithdrawRecordView", "WithdrawGuideView"};

} // namespace

TEST(DailyCashSoak, RandomSessionsEndOnTheMainViewPayEachCashOutOnceAndKeepTheBalanceToTheLedger) {
    const int total = app_test::SoakSessions(100);
    plat::Log::SetEcho(false);
    testing_support::TempDir dir;
    {
        auto prefs = plat::Prefs::OpenFile(dir.Path() + "/prefs.sqlite");
        ASSERT_NE(prefs, nullptr);
        // A player past the tutorials (the first-withdrawal guide has its own scripted play), on the daily-cash
        // model from the first run.
        prefs->SetString("GuideData", R"({"enterLevelGuideComplete":true,"levelGuideComplete":true,)"
                                      R"("NewWithdrawGuideComplete":true,"NewWithdrawBackComplete":true,)"
                                      R"("NewWithdrawFirstRedComplete":true})");
        prefs->SetInt("withdrawTricks", 1);
    }
    std::mt19937 rng(20261231);
    app_test::SoakCounts counts;
    int cashVisits = 0, cashOuts = 0, chooserClosed = 0, tasks = 0, days = 0;
    double start = 0.0, end = 0.0, credited = 0.0, debited = 0.0, owed = 0.0;
    int debits = 0;
    {
        const auto boot = app_test::BootToMainView(dir.Path());
        ASSERT_NE(boot, nullptr);
        ASSERT_TRUE(game::WithdrawMgr::IsCashTodayOn());
        auto ads = std::make_shared<app_test::RandomAds>(rng);
        game::AdManagerSlot::Install(ads);
        auto ledger = std::make_shared<LedgerServices>(std::make_shared<game::SdkWithdrawServices>());
        ASSERT_TRUE(ledger->IsCashUser());
        game::WithdrawServices::Install(ledger);
        start = ledger->CashBalance();
        auto& engine = boot->engine();
        auto draw = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

        for (counts.sessions = 0; counts.sessions < total; ++counts.sessions) {
            if (!app_test::PlayOneSession(engine, *ads, draw, counts, true)) break;
            if (draw(4) == 0) {
                // The player comes back a day or so later: the clock syncs to the new server time.
                game::TimeUtil::SetServerTime(std::floor(game::TimeUtil::GetRealTimeStamp()) + 86400 + draw(7200));
                ++days;
                engine.RunFor(6.0);
            }
            if (draw(3) != 0) continue;
            // The card's withdraw screen: a drawn cash-out, then back.
            plat::Button* card = CardButton(Open("MainView"));
            if (card == nullptr) continue;
            ++cashVisits;
            card->Press();
            engine.RunFor(0.5);
            game::BasePanel* withdraw = Open("WithdrawView");
            ASSERT_NE(withdraw, nullptr) << "session " << counts.sessions;
            auto outs = CashOutButtons(withdraw);
            if (!outs.empty() && draw(2) == 0) {
                const int before = ledger->debits;
                outs[static_cast<size_t>(draw(static_cast<int>(outs.size())))]->Press();
                engine.RunFor(0.3);
                if (game::BasePanel* chooser = Open("WithdrawAccountChoseView")) {
                    auto* binder = chooser->gameObject()->GetComponent<game::PrefabBinder>();
                    auto* input = binder ? binder->GetInputField("AccountInputField") : nullptr;
                    if (input != nullptr && draw(4) != 0) {
                        input->SetText("$soak" + std::to_string(counts.sessions));
                        if (plat::Button* submit = BoundButton(chooser, "Button_Submit")) submit->Press();
                    } else {
                        ++chooserClosed;
                        for (const char* name : {"Button_close", "Button_Close", "closeBtn"})
                            if (plat::Button* close = BoundButton(chooser, name)) {
                                close->Press();
                                break;
                            }
                    }
                    engine.RunFor(0.3);
                    if (Open("WithdrawAccountChoseView")) game::PanelManager::instance().HidePanel("WithdrawAccountChoseView");
                }
                EXPECT_LE(ledger->debits - before, 1) << "one press, at most one debit";
                cashOuts += ledger->debits - before;
                engine.RunFor(0.3);
            }
            if (game::BasePanel* open = Open("WithdrawView")) {
                if (plat::Button* back = BoundButton(open, "Button_back")) back->Press();
            }
            engine.RunFor(0.5);
            for (const char* name : kCashPanels) EXPECT_EQ(Open(name), nullptr) << name << " left open";
        }
        // Answers that come after everything has closed pay nothing more.
        const double before = end = ledger->CashBalance();
        ads->AnswerHeld();
        engine.RunFor(2.0);
        EXPECT_EQ(ledger->CashBalance(), before);
        end = ledger->CashBalance();
        debited = ledger->debited;
        debits = ledger->debits;
        // Every cash reward of a cash user is collected by the open period: the periods hold what was credited.
        for (const auto& period : game::WithdrawMgr::GetCashDayData()) {
            credited += period.noDoubleAmount + period.doubleAmount;
            if (period.taskType == game::CashTodayTaskType::None) continue;
            ++tasks;
            owed -= game::WithdrawMgr::GetCashTodayValue(period);
        }
        game::AdManagerSlot::Reset();
        game::WithdrawServices::Reset();
    }
    EXPECT_EQ(counts.ended, total);
    EXPECT_EQ(counts.stuck, 0);
    // Each cash-out debits its period's value once and gives it its task: no period is paid twice.
    EXPECT_EQ(debits, tasks);
    EXPECT_NEAR(debited, owed, 0.005);
    EXPECT_NEAR(end, start + credited + debited, 0.005) << "the balance is the ledger's";
    EXPECT_GT(credited, 0.0) << "the soak never earned cash";
    std::cout << "sessions " << counts.ended << ", with a win " << counts.won << ", quits " << counts.quit
              << ", days passed " << days << ", withdraw visits " << cashVisits << ", cash-outs " << cashOuts << " (chooser closed "
              << chooserClosed << "), credited " << credited << ", debited " << debited << "\n";
    game::ForgetGameState();
    plat::Log::Reset();
}
