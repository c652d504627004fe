// The whole game headless: booted from a fresh data directory to the main view, into a level and back, and
// restarted on the same directory, the way a player's device keeps the game between launches.

#include "ScriptRun.h"
#include "app/GameBoot.h"
#include "app/PlayScript.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using app_test::Play;
using app_test::ScriptRun;

using app_test::SeedTutorialDone;

class GameScenarioTest : public app_test::GameRunTest {};

} // namespace

// Every draw answers 0, so the level-1 board is one colour and a single tap clears the goal. The Facebook reward
// puts money in the balance first and the spin wheel adds the win's 0.16, so the restart has a balance to keep.
TEST_F(GameScenarioTest, AWonLevelAndTheBalanceOutliveARestart) {
    SeedTutorialDone(dir.Path());
    const ScriptRun run = Play(dir.Path(), R"(random 0
expect Level 1
press MainView/FBBtn
press FacebookConnectView/connectBtn
waitfor FacebookRewardView
wait 2
expect $100.00
press MainView/playBtn
press GameEnterView/Button_PlayNormalState
wait 1
expect GameView
expect Moves 20
tap d4
waitfor Level Complete!
wait 5
press SpinWheelSettlement/Btn_Spin
waitfor MainView
expect Level 2
reject GameView
reject SpinWheelSettlement
expect $100.16
restart
expect Level 2
expect $100.16
reject Connect FB
)");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("tap d4: score"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("finished"), std::string::npos) << run.out;
}

TEST_F(GameScenarioTest, TheSameScriptWithTheSameSeedPrintsTheSameLines) {
    const std::string script = R"(seed 42
press MainView/playBtn
press GameEnterView/Button_PlayNormalState
wait 1
board
tap a1
tap b2
tap c3
board
press GameView/Button_Quit
waitfor MainView
dump
)";
    testing_support::TempDir other;
    SeedTutorialDone(dir.Path());
    SeedTutorialDone(other.Path());
    const ScriptRun first = Play(dir.Path(), script);
    game::ForgetGameState();
    const ScriptRun second = Play(other.Path(), script);
    EXPECT_EQ(first.code, 0) << first.out;
    EXPECT_EQ(first.out, second.out);
}

TEST_F(GameScenarioTest, AFailedExpectationStopsTheRunWithStatusOne) {
    const ScriptRun run = Play(dir.Path(), "expect MainView\nexpect No such text\nexpect MainView\n");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("2 expect No such text: FAILED (not on screen)"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("3 expect"), std::string::npos) << run.out;
}

TEST_F(GameScenarioTest, APressOnAControlUnderAPopupIsRefused) {
    SeedTutorialDone(dir.Path());
    const ScriptRun run = Play(dir.Path(), "press MainView/settingBtn\npress MainView/playBtn\n");
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("press MainView/playBtn: FAILED (covered by"), std::string::npos) << run.out;
}

namespace {

// Preferences written into the data directory before the game starts, as an earlier session left them.
void Seed(const std::string& dataDir, const std::vector<std::pair<std::string, std::string>>& values) {
    auto prefs = plat::Prefs::OpenFile(dataDir + "/prefs.sqlite");
    ASSERT_NE(prefs, nullptr);
    for (const auto& [key, value] : values) {
        if (!value.empty() && (std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '-') &&
            value.find_first_not_of("-0123456789") == std::string::npos)
            prefs->SetInt(key, std::stoi(value));
        else
            prefs->SetString(key, value);
    }
}

} // namespace

// The packaged configuration: the Facebook offer from level 4 every 6 levels, once a day; rate-us from level 5
// every 11 levels, three times in the game's life.
TEST_F(GameScenarioTest, TheMainViewOpensItsOneOffPopupsByTheirPacing) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> prefs;
        std::vector<const char*> open;
        std::vector<const char*> closed;
    };
    const std::vector<Case> cases = {
        {"a first launch", {}, {}, {"FacebookConnectView", "PraiseGuidanceView"}},
        {"Facebook at its begin level", {{"next_level", "4"}}, {"FacebookConnectView"}, {"PraiseGuidanceView"}},
        {"another day's count is no count",
         {{"next_level", "10"}, {"FBShowCount", "2000-01-01_5"}},
         {"FacebookConnectView"},
         {}},
        {"off the Facebook pace", {{"next_level", "7"}}, {}, {"FacebookConnectView", "PraiseGuidanceView"}},
        {"rate-us at its start level", {{"next_level", "5"}}, {"PraiseGuidanceView"}, {"FacebookConnectView"}},
        {"rate-us after five stars", {{"next_level", "5"}, {"lifeTimeLimit", "-1"}}, {}, {"PraiseGuidanceView"}},
        {"rate-us used up",
         {{"next_level", "16"}, {"lifeTimeLimit", "3"}},
         {"FacebookConnectView"},
         {"PraiseGuidanceView"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data;
        Seed(data.Path(), c.prefs);
        std::string script = "random 0\n";
        for (const char* panel : c.open) script += std::string("expect ") + panel + "(Clone)\n";
        for (const char* panel : c.closed) script += std::string("reject ") + panel + "(Clone)\n";
        // Shown again at the same level and day, nothing opens by itself.
        script += "restart\nreject FacebookConnectView(Clone)\nreject PraiseGuidanceView(Clone)\n";
        const ScriptRun run = Play(data.Path(), script);
        EXPECT_EQ(run.code, 0) << run.out;
        game::ForgetGameState();
    }
}

// Level 2 asks for another colour than the one-colour board of `random 0`, so it plays on: the first tap leaves
// a colour bomb at the bottom of the first column. Tapped alone it sends its lines; beside a second one, the two
// show their combination animation; a score past the first star sends the star. A dump taken while each plays
// shows it, with the board's background and frame.
TEST_F(GameScenarioTest, TheDumpShowsTheColourBombLinesAndACombinationAnimationWhileTheyPlay) {
    struct Case {
        const char* name;
        const char* taps;
        const char* shown;
    };
    const Case cases[] = {
        {"a lone colour bomb", "tap a4\ntap a7 0.3\n", "ColorBombLineParticles#"},
        {"two colour bombs", "tap a4\ntap a5\ntap a7 0.5\n", "BigColorBombCombo(Clone) [SpriteRenderer"},
        // The second tap reaches the first star's score: its star flies under it along its spline.
        {"a star of the progress bar", "tap a4\ntap a5 0.6\n", "StarFly(Clone) [Image | Animator | StarFlyEffect]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data;
        SeedTutorialDone(data.Path());
        Seed(data.Path(), {{"next_level", "2"}});
        const ScriptRun run = Play(data.Path(), std::string("random 0\npress MainView/playBtn\n"
                                                            "press GameEnterView/Button_PlayNormalState\nwait 1\n") +
                                                    c.taps + "dump\nwait 3\nreject " + c.shown + "\n");
        EXPECT_EQ(run.code, 0) << run.out;
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("BackgroundTiles 49 sprites"), std::string::npos);
        EXPECT_NE(run.out.find("BackgroundFrames 28 sprites"), std::string::npos);
        if (const size_t star = run.out.find("StarFly(Clone)"); star != std::string::npos) {
            const size_t lineStart = run.out.rfind('\n', run.out.rfind('\n', star) - 1);
            EXPECT_NE(
                run.out.substr(lineStart, star - lineStart).find("star1Image [Image sprite=icon_coin | BezierSpline"),
                std::string::npos)
                << "the star flies under the bar's star";
        }
        game::ForgetGameState();
    }
}
