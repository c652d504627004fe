// The whole game headless around a level: the first-play tutorial on a fresh data directory, a level lost through
// the loss popup and retried with the star settlements on the way, a bonus level, and restarts between them that
// keep what the player reached. Every draw answers 0, so each board is one colour.

#include "ScriptRun.h"
#include "app/GameBoot.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using app_test::ScriptRun;

class LevelFlowScenarioTest : public app_test::GameRunTest {
protected:
    ScriptRun Play(const std::string& text) { return Play(text, dir.Path()); }
    ScriptRun Play(const std::string& text, const std::string& dataDir) { return app_test::Play(dataDir, text); }
    std::string Stored(const std::string& key) {
        auto prefs = plat::Prefs::OpenFile(dir.Path() + "/prefs.sqlite");
        return prefs ? prefs->GetString(key) : std::string();
    }
    void Seed(const std::string& key, int value) {
        auto prefs = plat::Prefs::OpenFile(dir.Path() + "/prefs.sqlite");
        ASSERT_NE(prefs, nullptr);
        prefs->SetInt(key, value);
    }
};

} // namespace

// A new cash user meets the first-withdrawal guide first. Then the finger on the play button, then on the entry
// popup's play button (the entry step is stored, so a restart
// skips it), then on the guided piece: only that cell takes a tap; its burst brings the move counter note, whose
// tap completes the tutorial. The next level has no tutorial left.
TEST_F(LevelFlowScenarioTest, TheTutorialOfLevelOneRunsStepByStepOnAFreshDataDirectory) {
    const ScriptRun run = Play(R"(random 0
expect WithdrawGuideView
reject GuideOverlay(Clone)
press WithdrawGuideView/playBtn
expect GuideOverlay(Clone)
press MainView/playBtn
expect GameEnterView
expect GuideOverlay(Clone)
press GameEnterView/Button_PlayNormalState
wait 1
expect Tap a group of two or more pieces
restart
reject GuideOverlay(Clone)
press MainView/playBtn
reject GuideOverlay(Clone)
press GameEnterView/Button_PlayNormalState
wait 1
expect Tap a group of two or more pieces
tap d4
expect Moves 20
tap a4
expect Complete the objective before you run out of moves.
press GameView/GuideOverlay(Clone)/bg
reject GuideOverlay(Clone)
waitfor Level Complete!
wait 5
press SpinWheelSettlement/Btn_Spin
waitfor MainView
expect Level 2
restart
reject GuideOverlay(Clone)
press MainView/playBtn
press GameEnterView/Button_PlayNormalState
wait 1
reject GuideOverlay(Clone)
)");
    EXPECT_EQ(run.code, 0) << run.out;
    const std::string guide = Stored("GuideData");
    EXPECT_NE(guide.find("\"enterLevelGuideComplete\":true"), std::string::npos) << guide;
    EXPECT_NE(guide.find("\"levelGuideComplete\":true"), std::string::npos) << guide;
}

// While a tutorial finger shows, only the lifted play button takes presses; everything else lies under it.
TEST_F(LevelFlowScenarioTest, TheTutorialsOverlayCoversEverythingButTheLiftedButton) {
    const struct {
        const char* script;
        const char* refused;
    } cases[] = {
        {"random 0\npress WithdrawGuideView/playBtn\npress MainView/settingBtn\n", "press MainView/settingBtn: FAILED (covered by"},
        {"random 0\npress WithdrawGuideView/playBtn\npress MainView/playBtn\npress GameEnterView/Button_close\n",
         "press GameEnterView/Button_close: FAILED (covered by"},
    };
    for (const auto& c : cases) {
        testing_support::TempDir fresh;
        const ScriptRun run = Play(c.script, fresh.Path());
        EXPECT_EQ(run.code, 1) << run.out;
        EXPECT_NE(run.out.find(c.refused), std::string::npos) << run.out;
        game::ForgetGameState();
    }
}

// Level 2 on an all-yellow board: every tap clears the board; the first star's settlement opens after the second
// tap, the second's after the third (a second press of the claim does nothing); the twentieth tap uses the last
// move.
const std::string kToTheLossOfLevelTwo = [] {
    std::string s = "press MainView/playBtn\npress GameEnterView/Button_PlayNormalState\nwait 1\n"
                    "tap d4\ntap d4\nwaitfor Star reward\nexpect x2\npress StarSettlement/Button_claim\n"
                    "press StarSettlement/Button_claim\nwait 1\nreject Star reward\n"
                    "tap d4\nwaitfor Star reward\npress StarSettlement/Button_claim\nwait 1\n";
    for (int i = 0; i < 17; ++i) s += "tap d4\n";
    return s + "waitfor GameLoseView\n";
}();

// Level 2 asks for green pieces on an all-yellow board: every tap clears the board, the two star settlements pay
// on the way, the moves run out, the loss popup offers five more, its close opens the retry popup, and the retry
// starts the level again from its own limit. Quitting then returns to the main view on the same level.
TEST_F(LevelFlowScenarioTest, ALevelLostThroughTheLossPopupIsRetriedFromItsOwnLimit) {
    Seed("next_level", 2);
    app_test::SeedTutorialDone(dir.Path());
    const std::string script = "random 0\nexpect Level 2\n" + kToTheLossOfLevelTwo +
                               "expect +5\nexpect Get 5 more moves to continue\n"
                               "press GameLoseView/closeBtn\nwaitfor Retry\n"
                               "press GameEnterView/Button_PlayNormalState\nwait 1\nexpect Moves 20\n"
                               "reject GameLoseView\nreject Retry\n"
                               "press GameView/Button_Quit\nwaitfor MainView\nexpect Level 2\n"
                               "restart\nexpect Level 2\n";
    const ScriptRun run = Play(script);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("moves 0 finished"), std::string::npos) << run.out;
}

// The loss popup's continue button adds the configured moves to the level that was lost.
TEST_F(LevelFlowScenarioTest, TheLossPopupsContinueGivesTheLevelFiveMoreMoves) {
    Seed("next_level", 2);
    app_test::SeedTutorialDone(dir.Path());
    const std::string script = "random 0\n" + kToTheLossOfLevelTwo +
                               "press GameLoseView/playBtn\nwait 1\nreject GameLoseView\n"
                               "expect Moves 5\n";
    const ScriptRun run = Play(script);
    EXPECT_EQ(run.code, 0) << run.out;
}

// Level 15 is a bonus level: the main view's play button opens the bonus entry, in its ad state from level 4 on;
// its play button opens the level after the paced interstitial, shown or not. (The booster unlock notice of that
// level opens first.)
TEST_F(LevelFlowScenarioTest, ABonusLevelOpensFromItsOwnEntryPopup) {
    Seed("next_level", 15);
    app_test::SeedTutorialDone(dir.Path());
    const ScriptRun run = Play(R"(random 0
press BoosterUnlockView/Button_OK
press MainView/playBtn
expect GameBonusLevelEnterView
expect Collect as many
reject GameEnterView(Clone)
press GameBonusLevelEnterView/Button_PlayAdState
waitfor GameView(Clone)
wait 1
expect Level 15
press GameView/Button_Quit
waitfor MainView
expect Level 15
)");
    EXPECT_EQ(run.code, 0) << run.out;
}
