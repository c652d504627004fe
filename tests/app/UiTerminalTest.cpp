// The game in the terminal, on a headless boot: the live screens drawn to a grid of cells, the keys shown from
// the first frame, Tab and Enter pressing what is on top, the board drawn and typed into inside a level.

#include "ScriptRun.h"
#include "app/GameBoot.h"
#include "app/terminal/UiTerminal.h"
#include "framework/PanelManager.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "screens/GameView.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

class UiTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Log::SetEcho(false);
        // The first-play tutorial is done: these tests are about the drawing and the keys.
        app_test::SeedTutorialDone(dir.Path());
        game::BootOptions options;
        options.dataDir = dir.Path();
        options.script = std::vector<int>{0}; // a one-colour board
        boot = std::make_unique<game::GameBoot>(options);
        std::string error;
        ASSERT_TRUE(boot->Start(error)) << error;
        ASSERT_TRUE(boot->RunUntilMainView(60.0));
    }
    void TearDown() override {
        boot.reset();
        plat::Log::Reset();
    }
    // Focuses the control whose cells show `label` (Tab at most once round) and answers whether it got there.
    bool FocusOn(game::UiTerminalView& view, const std::string& label) {
        for (size_t i = 0; i <= view.controls().size(); ++i) {
            view.PlainLines();
            const auto& c = view.controls()[static_cast<size_t>(view.focus())];
            const auto lines = view.PlainLines();
            for (int r = c.row; r < c.row + c.height && r < static_cast<int>(lines.size()); ++r) {
                const std::string& line = lines[static_cast<size_t>(r)];
                const size_t at = line.find(label); // plain ASCII labels: bytes are cells
                if (at != std::string::npos && static_cast<int>(at) >= c.col &&
                    static_cast<int>(at + label.size()) <= c.col + c.width)
                    return true;
            }
            view.Feed("\t");
        }
        return false;
    }
    testing_support::TempDir dir;
    std::unique_ptr<game::GameBoot> boot;
};

} // namespace

TEST_F(UiTerminalTest, TheMainViewIsDrawnWithItsKeysAndTheFocusedControlPressesWithEnter) {
    game::UiTerminalView view(90, 40, false);
    const auto lines = view.PlainLines();
    ASSERT_EQ(lines.size(), 40u);
    const std::string all = Joined(lines);
    EXPECT_NE(all.find("TAP BLAST"), std::string::npos) << all;
    EXPECT_NE(all.find("Level 1"), std::string::npos) << all;
    EXPECT_NE(lines.back().find("Tab/arrows move"), std::string::npos) << lines.back();
    EXPECT_GE(view.controls().size(), 3u); // balance, settings, Facebook, play

    ASSERT_TRUE(FocusOn(view, "Settings"));
    view.Feed("\r");
    boot->engine().Tick();
    EXPECT_NE(game::PanelManager::instance().GetPanel("SettingView"), nullptr);
    // The popup is drawn over the main view, and only its controls take presses now.
    const std::string popup = Joined(view.PlainLines());
    EXPECT_NE(popup.find("Sound"), std::string::npos) << popup;
    EXPECT_FALSE(FocusOn(view, "Level 1")) << "the play button lies under the popup";
}

TEST_F(UiTerminalTest, InALevelTheBoardIsDrawnAndATypedCellIsTapped) {
    game::UiTerminalView view(100, 50, false);
    ASSERT_TRUE(FocusOn(view, "Level 1"));
    view.Feed("\r");
    boot->engine().Tick();
    // The level entry popup first: its play button opens the level behind the loading cover.
    ASSERT_NE(game::PanelManager::instance().GetPanel("GameEnterView"), nullptr);
    ASSERT_TRUE(FocusOn(view, "Play"));
    view.Feed("\r");
    boot->engine().RunFor(1.0);
    ASSERT_NE(game::GameView::Current(), nullptr);
    boot->engine().RunFor(0.5);
    std::string all = Joined(view.PlainLines());
    EXPECT_NE(all.find("a   b   c"), std::string::npos) << all;
    EXPECT_NE(all.find("Moves 20"), std::string::npos) << all;
    EXPECT_NE(view.PlainLines().back().find("type a cell"), std::string::npos);
    view.Feed("d4");
    EXPECT_NE(view.PlainLines().back().find("> d4"), std::string::npos);
    view.Feed("\r");
    boot->engine().RunFor(20.0);
    // Won: the spin wheel pays the level once its spin is pressed.
    all = Joined(view.PlainLines());
    EXPECT_NE(all.find("Level Complete!"), std::string::npos) << all;
    boot->engine().RunFor(10.0); // the base amount counts up and the stars land before the spin is offered
    ASSERT_TRUE(FocusOn(view, "SPIN"));
    view.Feed("\r");
    boot->engine().RunFor(20.0);
    all = Joined(view.PlainLines());
    EXPECT_NE(all.find("Level 2"), std::string::npos) << all; // back on the main view
}

TEST_F(UiTerminalTest, AResizedTerminalIsDrawnAgainAtItsNewSize) {
    game::UiTerminalView view(60, 20, false);
    EXPECT_EQ(view.PlainLines().size(), 20u);
    view.Resize(120, 48);
    const auto lines = view.PlainLines();
    ASSERT_EQ(lines.size(), 48u);
    size_t widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.size());
    EXPECT_GT(widest, 60u);
    EXPECT_LE(lines.back().size(), 120u);
}

TEST_F(UiTerminalTest, QuitOnTheMainViewAndBrokenMouseReportsAreSafe) {
    game::UiTerminalView view(80, 30, false);
    EXPECT_TRUE(view.Feed("\x1b[<0;9999;9999M")); // a click outside everything
    EXPECT_TRUE(view.Feed(std::string("\x1b[<") + std::string(200, '1'))); // overlong: dropped, keys read again
    EXPECT_TRUE(view.Feed("\x1b[Z\x1b[A\x1b[B"));
    EXPECT_FALSE(view.Feed("q"));
}
