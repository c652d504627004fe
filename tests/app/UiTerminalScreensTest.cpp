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

#include <cstdlib>
#include <regex>
#include <utility>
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

// The row and the centre column of the first text that holds `what`; (-1, -1) when none does.
std::pair<int, int> Centre(const game::TerminalGrid& grid, const std::string& what) {
    for (const game::GridText& t : grid.texts())
        if (const size_t at = t.text.find(what); at != std::string::npos) // texts of plain ASCII: bytes are cells
            return {t.row, t.col + static_cast<int>(at) + static_cast<int>(what.size()) / 2};
    return {-1, -1};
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
        std::string steps;   // the script that leads there from the last stop
        const char* shown;   // what the frame must show (a pattern)
        std::vector<const char*> once = {}; // texts the frame shows exactly once
        std::vector<const char*> absent = {}; // texts the frame must not show
        const char* underGoals = nullptr; // a text that stands centred under the title "Goals"
    };
    const std::vector<const char*> frame = {"┌", "┐", "└", "┘", "│"}; // the board's frame
    const std::vector<Stop> stops = {
        {"main view", "boot\n", "Level 1"},
        {"settings", "press MainView/settingBtn\nwait 1\n", "Sound"},
        // The history button says what it opens; a locked row's level stands right after its words.
        {"withdraw screen",
         "press SettingView/Button_close\nwait 1\npress MainView/withdrawState/WithdrawStateCard(Clone)\nwait 1\n",
         "Unlocks at level [0-9]+",
         {"Records"}},
        // The entry's goal counter names the goal the level sets, under the centred "Goals". Under a script of 0s
        // the interstitial before the entry fills and plays its five seconds first.
        {"level entry", "restart\npress MainView/playBtn\nwait 7\n", "yellow 12", {"Goals", "yellow"}, {}, "yellow 12"},
        // The level screen's own display names the level, the moves, the score and what is left of the goal;
        // the board under it adds its stars, and repeats none of them.
        {"a level",
         "press GameEnterView/Button_PlayNormalState\nwait 1\n",
         "yellow 12 left",
         {"Moves", "Score", "Goals", "yellow", "Shovel", "Stars"}},
        {"the wheel", "tap d4\nwaitfor Level Complete!\nwait 5\n", "SPIN", {}, frame},
        // The loss popup counts what the level collected, which its reward (in the currency) is worth; the board
        // beneath it shows none of its frame beside it.
        // Back on the main view, the withdraw screen and the next level's entry cover it: neither the main view's
        // texts nor its balance (its own canvas, one order above the main view) show over them.
        {"the withdraw screen after a level",
         "press SpinWheelSettlement/Btn_Spin\nwaitfor MainView\nwait 2\npress "
         "MainView/withdrawState/WithdrawStateCard(Clone)\nwait 1\n",
         "Records\n( *\n)* *Cash\n *[0-9]+\\.[0-9]{2}\n",
         {"Records"},
         {"TAP BLAST"}},
        {"the next level's entry",
         "press WithdrawView/Button_back\nwait 1\npress MainView/playBtn\nwait 1\n",
         "Play",
         {"Level 2"},
         {"TAP BLAST", "Settings", "Connect FB", "$"}},
        {"the loss popup",
         "press GameEnterView/Button_PlayNormalState\nwait 1\n" + lossToLevelTwo + "waitfor GameLoseView\nwait 2\n",
         "green 0 collected(.|\n)*\\$[0-9]+\\.[0-9]{2}",
         {"green"},
         frame},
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
            EXPECT_TRUE(std::regex_search(all, std::regex(stop.shown))) << stop.shown << "\n" << all;
            for (const char* text : stop.once) {
                const size_t first = all.find(text);
                EXPECT_TRUE(first != std::string::npos && all.find(text, first + 1) == std::string::npos)
                    << text << " does not show once:\n" << all;
            }
            for (const char* text : stop.absent) EXPECT_EQ(all.find(text), std::string::npos) << text << "\n" << all;
            if (stop.underGoals != nullptr) {
                const auto title = Centre(grid, "Goals"), counter = Centre(grid, stop.underGoals);
                EXPECT_GT(counter.first, title.first) << all;
                EXPECT_LE(std::abs(counter.second - title.second), 2) << all;
            }
            EXPECT_NE(all.find(game::UiTerminalView::kStatus), std::string::npos) << all;
            EXPECT_EQ(Faults(grid), "") << all;
        }
    }
}
