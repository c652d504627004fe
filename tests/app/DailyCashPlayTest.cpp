// The daily-cash model through the whole game headless, as scripts a player's taps would make: a new cash user on
// a fresh data directory is led through the first-withdrawal guide at level 2, plays on to level 6, cashes a period
// out from its row and the next one from the main-view card, and finds it all again after a restart. Each script
// draws from its own list, so every board is one the taps clear.

#include "ScriptRun.h"
#include "app/GameBoot.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app_test::ScriptRun;

class DailyCashPlayTest : public app_test::GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        // The installation's first configuration chose the daily-cash model.
        auto prefs = plat::Prefs::OpenFile(dir.Path() + "/prefs.sqlite");
        ASSERT_NE(prefs, nullptr);
        prefs->SetInt("withdrawTricks", 1);
    }
    ScriptRun Play(const std::string& text) {
        ScriptRun run = app_test::Play(dir.Path(), text);
        game::ForgetGameState();
        return run;
    }
    std::string Stored(const std::string& key) {
        auto prefs = plat::Prefs::OpenFile(dir.Path() + "/prefs.sqlite");
        return prefs ? prefs->GetString(key) : std::string();
    }
    // A day passes while the game is closed: the stored periods and the grid lie one day further back.
    void ADayPasses() {
        constexpr int64_t kDay = 86400LL * 10000000LL; // date-time ticks
        auto prefs = plat::Prefs::OpenFile(dir.Path() + "/prefs.sqlite");
        ASSERT_NE(prefs, nullptr);
        auto periods = nlohmann::json::parse(prefs->GetString("WITHDRAW_EVENYDAYCASH"), nullptr, false);
        ASSERT_TRUE(periods.is_array());
        for (auto& period : periods) period["ticks"] = period["ticks"].get<int64_t>() - kDay;
        prefs->SetString("WITHDRAW_EVENYDAYCASH", periods.dump());
        const int64_t origin = std::stoll(prefs->GetString("WITHDRAW_BEGIN_CASH_DAY_TICKS"));
        prefs->SetString("WITHDRAW_BEGIN_CASH_DAY_TICKS", std::to_string(origin - kDay));
    }
    // A level from the main view on a board that `random` draws, tapping `cells` in turn until the level is over
    // (the taps after the last move are refused, which ends that run), then the next start at the next level.
    void PlayLevel(int level, const std::string& random, const std::string& playButton,
                   const std::vector<std::string>& cells) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::string script = "random " + random + "\npress MainView/playBtn\npress GameEnterView/" + playButton +
                             "\nwait 1\n";
        // More taps than the level has moves: a tap on a lone piece spends none.
        for (size_t taps = 0; taps < 3 * std::max<size_t>(cells.size(), 24);)
            for (const auto& cell : cells) {
                script += "tap " + cell + "\n";
                ++taps;
            }
        const ScriptRun run = Play(script);
        EXPECT_TRUE(Has(run.out, " finished\n")) << run.out;
        if (run.code != 0) {
            EXPECT_TRUE(Has(run.out, ": FAILED (the level is over)")) << run.out;
        }
        const ScriptRun next = Play("expect Level " + std::to_string(level + 1) + "\n");
        EXPECT_EQ(next.code, 0) << next.out;
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// The first line of `text` (a dump) that shows the object named `object`, or "" when there is none.
std::string DumpLine(const std::string& text, const std::string& object) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos || line.compare(at, object.size(), object) != 0) continue;
        const size_t end = at + object.size();
        if (end == line.size() || line[end] == ' ') return line;
    }
    return {};
}

// What the run printed from its step `step` (as "N step") on.
std::string From(const std::string& out, const std::string& step) {
    const size_t at = out.find(step);
    return at == std::string::npos ? std::string() : out.substr(at);
}

// Every cell of an 8 by 8 board, row by row.
std::vector<std::string> AllCells() {
    std::vector<std::string> cells;
    for (int row = 1; row <= 8; ++row)
        for (char col = 'a'; col <= 'h'; ++col) cells.push_back(std::string(1, col) + std::to_string(row));
    return cells;
}

} // namespace

TEST_F(DailyCashPlayTest, ANewCashUserIsLedThroughTheFirstWithdrawalPlaysToLevelSixAndCashesOut) {
    // Level 1 with the first-play tutorial, on a one-colour board.
    ScriptRun run = Play(R"(random 0
press WithdrawGuideView/playBtn
press MainView/playBtn
press GameEnterView/Button_PlayNormalState
wait 1
tap a4
press GameView/GuideOverlay(Clone)/bg
waitfor Level Complete!
wait 5
press SpinWheelSettlement/Btn_Spin
waitfor MainView
expect Level 2
dump
)");
    ASSERT_EQ(run.code, 0) << run.out;
    // At level 2 the guide darkens the main view; the card has its own canvas above it, with the finger on it.
    std::string at = From(run.out, "dump: ok");
    EXPECT_TRUE(Has(DumpLine(at, "GuideOverlay(Clone)"), "Canvas order=2000 override")) << at;
    EXPECT_TRUE(Has(DumpLine(at, "CashTodayCard(Clone)"), "Canvas order=2100 override")) << at;
    EXPECT_TRUE(Has(DumpLine(at, "finger"), "@480,1390")) << at;
    // Nothing but the card can be pressed meanwhile.
    run = Play("press MainView/playBtn\n");
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_TRUE(Has(run.out, "press MainView/playBtn: FAILED (covered by bg)")) << run.out;

    // The card opens the withdraw screen: the text on the first row (whose cash-out is not open yet, so a tap
    // anywhere goes on), then the arrow at the account button, lifted above its overlay; its tap restores it and
    // opens the way chooser. The chooser's submit ends the account step; back on the withdraw screen the back
    // button gets its hint. Level 2 is then won on an all-green board; the game is closed on the spin wheel.
    run = Play(R"(random 50
press MainView/newWithdrawState/CashTodayCard(Clone)
wait 1
dump
press WithdrawView/GuideOverlay(Clone)/bg
wait 1
dump
press WithdrawView/withdrawAccount/Button_AccountsRevise
wait 1
dump
type WithdrawAccountChoseView/AccountInputField $dailycash
press WithdrawAccountChoseView/Button_Submit
wait 1
expect GuideFinger
press WithdrawView/Button_back
waitfor MainView
reject GuideOverlay(Clone)
press MainView/playBtn
press GameEnterView/Button_PlayNormalState
wait 1
tap d4
waitfor Level Complete!
wait 5
restart
expect Level 3
reject GuideOverlay(Clone)
)");
    ASSERT_EQ(run.code, 0) << run.out;
    at = From(run.out, "3 dump: ok");
    EXPECT_TRUE(Has(DumpLine(at, "text"), "If you reach Level 4 your balance will be doubled by 2 times")) << at;
    EXPECT_TRUE(Has(DumpLine(at, "text"), "@90,660 900x200")) << at; // at (0, -2) of the world
    at = From(run.out, "6 dump: ok");
    EXPECT_EQ(DumpLine(at.substr(0, at.find("\n7 ")), "WithdrawAccountChoseView(Clone)"), "") << at;
    EXPECT_TRUE(Has(DumpLine(at, "Button_AccountsRevise"), "Canvas order=2100 override")) << at;
    EXPECT_TRUE(Has(DumpLine(at, "arrow"), "@695,1460 120x120")) << at; // mirrored, 125 left of the button
    EXPECT_TRUE(Has(DumpLine(at, "GuideOverlay(Clone)"), "Canvas order=2000 override")) << at;
    at = From(run.out, "9 dump: ok");
    EXPECT_FALSE(Has(DumpLine(at, "Button_AccountsRevise"), "override")) << at;
    EXPECT_EQ(DumpLine(at.substr(0, at.find("\n10 ")), "arrow"), "") << at;
    EXPECT_EQ(DumpLine(at.substr(0, at.find("\n10 ")), "GuideOverlay(Clone)"), "") << at;
    EXPECT_TRUE(Has(Stored("GuideData"), "\"NewWithdrawGuideComplete\":true")) << Stored("GuideData");

    // Levels 3 to 5, each closed on its spin wheel.
    PlayLevel(3, "1 1 1 1 1 1 1 1 95 95 95 95 95 95 95 95", "Button_PlayNormalState", AllCells());
    PlayLevel(4, "95", "Button_PlayAdState", {"e5"});

    // A day later the first period's window has ended: the card shows its cash-out, and the row's cash-out debits
    // the doubled amount and starts its task. Facebook's reward then goes to the next period.
    ADayPasses();
    run = Play(R"(wait 6
dump
press MainView/newWithdrawState/CashTodayCard(Clone)
wait 1
press WithdrawView/NextDayWithdrawitems/CashTodayWithdrawItem(Clone)/cashout_Button_CashOut
wait 1
dump
press WithdrawView/Button_back
waitfor MainView
expect $0.00
press MainView/FBBtn
press FacebookConnectView/connectBtn
waitfor FacebookRewardView
wait 2
expect $100.00
)");
    ASSERT_EQ(run.code, 0) << run.out;
    at = From(run.out, "2 dump: ok");
    EXPECT_TRUE(Has(DumpLine(at, "Text_CashOutAmount"), "\"$0.31\"")) << at;
    at = From(run.out, "7 dump: ok");
    EXPECT_TRUE(Has(at, "task_Text_Task")) << at;

    PlayLevel(5, "30 30 30 30 30 30 30 30 60 60 60 60 60 60 60 60", "Button_PlayAdState", AllCells());

    // After a restart the cash-out, its task and the new period's $100 are all still there.
    run = Play("restart\nexpect Level 6\nexpect $100.00\ndump\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const auto periods = nlohmann::json::parse(Stored("WITHDRAW_EVENYDAYCASH"), nullptr, false);
    ASSERT_TRUE(periods.is_array());
    ASSERT_GE(periods.size(), 2u);
    EXPECT_NE(periods[0]["taskType"].get<int>(), 0) << periods.dump();
    EXPECT_NEAR(periods[1]["noDoubleAmount"].get<double>() + periods[1]["doubleAmount"].get<double>(), 100.0, 0.01);
}

