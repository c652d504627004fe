// The screens a player meets, drawn by the terminal front end at 120x40 and 80x24: no two texts overlap, no text
// hides another, none is cut at the edge, no text covers a board cell, and every text reads on the box beneath it
// (at least 4.5:1 by the WCAG formula).

#include "ScriptRun.h"
#include "app/GameBoot.h"
#include "app/PlayScript.h"
#include "app/terminal/TerminalGrid.h"
#include "app/terminal/UiTerminal.h"
#include "platform/sys/Log.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class UiTerminalScreensTest : public app_test::GameRunTest {};

// What is wrong with one frame, one line per fault ("" when nothing is).
std::string Faults(const game::TerminalGrid& grid) {
    std::string faults;
    for (const game::GridText& t : grid.hidden())
        faults += "\"" + t.text + "\" on row " + std::to_string(t.row) + " is hidden by a later text\n";
    const auto& texts = grid.texts();
    for (size_t i = 0; i < texts.size(); ++i) {
        const game::GridText& t = texts[i];
        if (t.cut) faults += "\"" + t.text + "\" on row " + std::to_string(t.row) + " is cut at the edge\n";
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const game::GridText& u = texts[j];
            if (t.row == u.row && t.col < u.col + u.width && u.col < t.col + t.width)
                faults += "\"" + t.text + "\" and \"" + u.text + "\" overlap on row " + std::to_string(t.row) + "\n";
        }
        for (int c = t.col; c < t.col + t.width; ++c) {
            const game::GridCell& cell = grid.At(t.row, c);
            if (cell.ch == " ") continue;
            if (cell.owner >= game::TerminalGrid::kBoardOwner) {
                faults += "\"" + t.text + "\" covers a board cell on row " + std::to_string(t.row) + "\n";
                break;
            }
            if (game::ContrastRatio(cell.fg, cell.bg) < 4.5) {
                faults += "\"" + t.text + "\" reads poorly (" + std::to_string(cell.fg) + " on " +
                          std::to_string(cell.bg) + ")\n";
                break;
            }
        }
    }
    return faults;
}

std::string Plain(const game::TerminalGrid& grid) {
    std::string all;
    for (const auto& line : grid.PlainLines()) all += line + "\n";
    return all;
}

} // namespace

// Level 2 asks for green pieces on an all-yellow board: it is lost when the moves run out. Level 1 is won by one
// tap, which opens the spin wheel.
TEST_F(UiTerminalScreensTest, EveryScreenIsReadableAtBothSizes) {
    app_test::SeedTutorialDone(dir.Path());
    game::BootOptions options;
    options.dataDir = dir.Path();
    game::ScriptedGame play(options, std::nullopt, std::vector<int>{0});
    std::string lossToLevelTwo;
    for (int i = 0; i < 20; ++i) lossToLevelTwo += "tap d4\n";
    struct Stop {
        const char* name;
        std::string steps; // the script that leads there from the last stop
        const char* shown; // a text the frame must show
    };
    const std::vector<Stop> stops = {
        {"main view", "boot\n", "Level 1"},
        {"settings", "press MainView/settingBtn\nwait 1\n", "Sound"},
        {"withdraw screen", "press SettingView/Button_close\nwait 1\npress MainView/withdrawState/WithdrawStateCard(Clone)\nwait 1\n",
         ""},
        {"level entry", "restart\npress MainView/playBtn\nwait 1\n", "Play"},
        {"a level", "press GameEnterView/Button_PlayNormalState\nwait 1\n", "a   b   c"},
        {"the wheel", "tap d4\nwaitfor Level Complete!\nwait 5\n", "SPIN"},
        {"the loss popup",
         "press SpinWheelSettlement/Btn_Spin\nwaitfor MainView\nwait 2\npress MainView/playBtn\n"
         "press GameEnterView/Button_PlayNormalState\nwait 1\n" +
             lossToLevelTwo + "waitfor GameLoseView\nwait 2\n",
         ""},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        std::string error;
        const auto script = game::ParsePlayScript(stop.steps, error);
        ASSERT_TRUE(script.has_value()) << error;
        for (const auto& step : script->steps) {
            std::string result, extra;
            // The star settlements on the way to the loss are claimed as they open.
            if (step.kind == game::PlayStep::Kind::Tap) {
                game::PlayStep look;
                look.kind = game::PlayStep::Kind::Expect;
                look.text = "StarSettlement(Clone)";
                if (play.Do(look, result, extra)) {
                    game::PlayStep claim;
                    claim.kind = game::PlayStep::Kind::Press;
                    claim.text = "StarSettlement/Button_claim";
                    game::PlayStep wait;
                    wait.kind = game::PlayStep::Kind::Wait;
                    wait.seconds = 3;
                    ASSERT_TRUE(play.Do(wait, result, extra)) << result;
                    ASSERT_TRUE(play.Do(claim, result, extra)) << result;
                    ASSERT_TRUE(play.Do(wait, result, extra)) << result;
                }
            }
            ASSERT_TRUE(play.Do(step, result, extra)) << step.text << ": " << result;
        }
        for (const auto& [cols, rows] : {std::pair{120, 40}, std::pair{80, 24}}) {
            SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
            game::UiTerminalView view(cols, rows, true);
            const game::TerminalGrid& grid = view.Render();
            ASSERT_EQ(grid.columns(), cols);
            ASSERT_EQ(grid.rows(), rows);
            const std::string all = Plain(grid);
            EXPECT_NE(all.find(stop.shown), std::string::npos) << all;
            EXPECT_NE(all.find(game::UiTerminalView::kStatus), std::string::npos) << all;
            EXPECT_EQ(Faults(grid), "") << all;
        }
    }
}
