// The game in the terminal, on a headless boot: the live screens drawn to a grid of cells, the keys shown from
// the first frame, Tab and Enter pressing what is on top, the board drawn and typed into inside a level.

#include "app/terminal/UiTerminal.h"
#include "ScriptRun.h"
#include "app/GameBoot.h"
#include "app/terminal/TerminalGrid.h"
#include "framework/PanelManager.h"
#include "match3/play/LevelSession.h"
#include "match3/scene/GameScene.h"
#include "platform/engine/Sprite.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/GameView.h"
#include "screens/guide/GuideManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <utility>
#include <string>
#include <vector>

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// The last lines but the status: the keys and the last notice (which takes lines of its own when the width
// cannot hold both on one).
std::string KeyArea(const std::vector<std::string>& lines) {
    std::string area;
    for (size_t i = lines.size() >= 4 ? lines.size() - 4 : 0; i + 1 < lines.size(); ++i) area += lines[i] + "\n";
    return area;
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
    // Boots the game again on the same data folder with draws from `seed`, up to its main view.
    bool BootSeeded(uint64_t seed) {
        boot.reset();
        game::ForgetGameState();
        game::BootOptions options;
        options.dataDir = dir.Path();
        options.seed = seed;
        boot = std::make_unique<game::GameBoot>(options);
        std::string error;
        if (!boot->Start(error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return boot->RunUntilMainView(60.0);
    }
    // Focuses the control whose cells show `label` (Tab at most once round) and answers whether it got there.
    bool FocusOn(game::UiTerminalView& view, const std::string& label) {
        for (size_t i = 0; i <= view.controls().size() + 1; ++i) {
            view.PlainLines();
            if (view.focus() == game::UiTerminalView::kBoardFocus) {
                view.Feed("\t");
                continue;
            }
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
    // Presses the main view's play, then the entry popup's (both focused first), and answers whether the level opened.
    bool EnterLevel(game::UiTerminalView& view) {
        view.Feed("\r");
        boot->engine().RunFor(0.5);
        view.Feed("\r");
        boot->engine().RunFor(1.5);
        return game::GameView::Current() != nullptr;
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
    EXPECT_NE(lines[lines.size() - 2].find("Tab/arrows move"), std::string::npos) << all;
    EXPECT_NE(lines.back().find("ads are simulated and no payout is made"), std::string::npos) << all;
    EXPECT_GE(view.controls().size(), 3u); // balance, settings, Facebook, play

    ASSERT_TRUE(FocusOn(view, "Settings"));
    view.Feed("\r");
    boot->engine().Tick();
    EXPECT_NE(game::PanelManager::instance().GetPanel("SettingView"), nullptr);
    // The popup is drawn over the main view, and only its controls take presses now.
    const std::string popup = Joined(view.PlainLines());
    EXPECT_NE(popup.find("Sound"), std::string::npos) << popup;
    EXPECT_FALSE(FocusOn(view, "Level 1")) << "the play button lies under the popup";
    // A toggle says its state; an address the game opens is named, as there is no browser to show it.
    EXPECT_NE(popup.find("Sound: on"), std::string::npos) << popup;
    ASSERT_TRUE(FocusOn(view, "Terms"));
    view.Feed("\r");
    boot->engine().Tick();
    const auto after = view.PlainLines();
    EXPECT_NE(KeyArea(after).find("Opens http"), std::string::npos) << Joined(after);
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
    auto keys = view.PlainLines();
    EXPECT_NE(KeyArea(keys).find("c4 + Enter taps"), std::string::npos) << all;
    view.Feed("d4");
    keys = view.PlainLines();
    EXPECT_NE(KeyArea(keys).find("> d4"), std::string::npos);
    view.Feed("\r");
    boot->engine().RunFor(20.0);
    // Won: the spin wheel pays the level once its spin is pressed.
    all = Joined(view.PlainLines());
    EXPECT_NE(all.find("Level Complete!"), std::string::npos) << all;
    // The settlement covers the board: the key line offers no taps, and a typed cell says why it does nothing.
    EXPECT_EQ(KeyArea(view.PlainLines()).find("c4 + Enter taps"), std::string::npos) << all;
    view.Feed("c4\r");
    EXPECT_NE(KeyArea(view.PlainLines()).find("The board is covered"), std::string::npos) << all;
    boot->engine().RunFor(10.0); // the base amount counts up and the stars land before the spin is offered
    ASSERT_TRUE(FocusOn(view, "SPIN"));
    view.Feed("\r");
    // The key line names the sector the wheel stops on, then what it paid; the note stays onto the main view.
    bool stopped = false;
    for (int i = 0; i < 100 && !stopped; ++i) {
        boot->engine().RunFor(0.1);
        keys = view.PlainLines();
        stopped = KeyArea(keys).find("The wheel stops on ") != std::string::npos;
    }
    EXPECT_TRUE(stopped) << Joined(keys);
    boot->engine().RunFor(20.0);
    keys = view.PlainLines();
    all = Joined(keys);
    EXPECT_NE(all.find("Level 2"), std::string::npos) << all; // back on the main view
    const std::string note = KeyArea(keys);
    EXPECT_NE(note.find("The wheel stops on "), std::string::npos) << all;
    EXPECT_NE(note.find("X: you win $"), std::string::npos) << all;
}

// The level screen's top line names the level, the moves and the score; the level's own display, which holds the
// same numbers, shows its goals and bar only, and the board its stars, so no number reads twice at either size.
TEST_F(UiTerminalTest, ALevelNamesItsLevelMovesAndScoreOnce) {
    for (const auto& [cols, rows] : {std::pair{80, 24}, std::pair{120, 40}}) {
        SCOPED_TRACE(cols);
        game::UiTerminalView view(cols, rows, false);
        if (game::GameView::Current() == nullptr) {
            ASSERT_TRUE(EnterLevel(view));
        }
        boot->engine().RunFor(0.5);
        const std::string all = Joined(view.PlainLines());
        EXPECT_NE(all.find("Level 1"), std::string::npos) << all;
        EXPECT_NE(all.find("Score 0"), std::string::npos) << all;
        EXPECT_EQ(all.find("Lv1"), std::string::npos) << all;
        // "Moves 20" on the top line, and nowhere else: the board under the screen's display adds only its stars.
        const std::regex moves("Moves");
        const auto count = std::distance(std::sregex_iterator(all.begin(), all.end(), moves), std::sregex_iterator());
        EXPECT_EQ(count, 1) << all;
        EXPECT_NE(all.find("Moves 20"), std::string::npos) << all;
    }
}

// The level's menu holds sound, music and quit: they show once the menu toggle opens it, and go with its close.
TEST_F(UiTerminalTest, TheLevelMenuShowsItsItemsOnlyWhileOpen) {
    game::UiTerminalView view(120, 40, false);
    ASSERT_TRUE(EnterLevel(view));
    std::string all = Joined(view.PlainLines());
    EXPECT_NE(all.find("Menu: off"), std::string::npos) << all;
    EXPECT_EQ(all.find("Quit"), std::string::npos) << all;
    EXPECT_EQ(all.find("Sound: "), std::string::npos) << all;
    ASSERT_TRUE(FocusOn(view, "Menu: off"));
    view.Feed("\r");
    boot->engine().RunFor(0.5);
    all = Joined(view.PlainLines());
    EXPECT_NE(all.find("Quit"), std::string::npos) << all;
    EXPECT_NE(all.find("Sound: on"), std::string::npos) << all;
    EXPECT_NE(all.find("Music: on"), std::string::npos) << all;
    ASSERT_TRUE(FocusOn(view, "Menu: on"));
    view.Feed("\r");
    boot->engine().RunFor(0.5);
    all = Joined(view.PlainLines());
    EXPECT_EQ(all.find("Quit"), std::string::npos) << all;
}

// The withdraw screen's contact button would open the phone's mail composer: the key line names the address.
TEST_F(UiTerminalTest, ContactUsNamesTheSupportAddress) {
    game::UiTerminalView view(120, 40, false);
    ASSERT_TRUE(FocusOn(view, "$0.00/$"));
    view.Feed("\r");
    boot->engine().RunFor(1.0);
    ASSERT_NE(game::PanelManager::instance().GetPanel("WithdrawView"), nullptr) << Joined(view.PlainLines());
    ASSERT_TRUE(FocusOn(view, "Contact us")) << Joined(view.PlainLines());
    view.Feed("\r");
    boot->engine().Tick();
    const auto lines = view.PlainLines();
    EXPECT_NE(KeyArea(lines).find("Writes to support@tapblast.invalid"), std::string::npos) << Joined(lines);
    // On 80 columns the notice and the keys do not share a line: each keeps one of its own, whole.
    view.Resize(80, 24);
    const auto narrow = view.PlainLines();
    ASSERT_EQ(narrow.size(), 24u);
    EXPECT_NE(narrow[21].find("Writes to support@tapblast.invalid (no mail program here)"), std::string::npos)
        << Joined(narrow);
    EXPECT_NE(narrow[22].find("Tab/arrows move  Enter press  click a control  q quits"), std::string::npos)
        << Joined(narrow);
    EXPECT_EQ(narrow[23], game::UiTerminalView::kStatus);
    for (const auto& line : narrow) EXPECT_LE(game::Utf8Characters(line).size(), 80u) << line;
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

TEST_F(UiTerminalTest, QuitOnTheMainViewAndClicksOutsideEverythingAreSafe) {
    game::UiTerminalView view(80, 30, false);
    EXPECT_TRUE(view.Feed(game::TerminalKey::ClickAt(9999, 9999)));
    EXPECT_TRUE(view.Feed(game::TerminalKey::Of(game::TerminalKey::Kind::BackTab)));
    EXPECT_FALSE(view.Feed("q"));
}

namespace {

std::string FocusedName(game::UiTerminalView& view) {
    view.PlainLines();
    if (view.focus() == game::UiTerminalView::kBoardFocus) return "the board";
    if (view.controls().empty()) return {};
    return view.controls()[static_cast<size_t>(view.focus())].object->name();
}

} // namespace

// Each screen's focus starts on its main action, so Enter goes on: the main view's play, the entry popup's play.
TEST_F(UiTerminalTest, TheFocusStartsOnTheMainAction) {
    game::UiTerminalView view(120, 40, true);
    EXPECT_EQ(FocusedName(view), "playBtn");
    view.Feed("\r");
    boot->engine().RunFor(0.5);
    ASSERT_NE(game::PanelManager::instance().GetPanel("GameEnterView"), nullptr);
    EXPECT_EQ(FocusedName(view), "Button_PlayNormalState");
    // The entry popup's goal counter names what it counts, as its icon cannot show here.
    const std::string entry = Joined(view.PlainLines());
    EXPECT_TRUE(std::regex_search(entry, std::regex("(yellow|green|blue|orange|purple|red) [0-9]+"))) << entry;
    // In the level the board is the main action: no control is focused, Enter presses none of them (it says
    // how to tap), and Tab goes round the level's controls and back to the board.
    view.Feed("\r");
    boot->engine().RunFor(1.5);
    ASSERT_NE(game::GameView::Current(), nullptr);
    EXPECT_EQ(FocusedName(view), "the board");
    view.Feed("\r");
    boot->engine().RunFor(0.5);
    const std::string all = Joined(view.PlainLines());
    EXPECT_NE(all.find("Type a cell (c4) and Enter"), std::string::npos) << all;
    EXPECT_NE(all.find("Menu: off"), std::string::npos) << "Enter on the board leaves the menu closed\n" << all;
    std::vector<std::string> round;
    for (size_t i = 0; i <= view.controls().size(); ++i) {
        view.Feed("\t");
        round.push_back(FocusedName(view));
    }
    EXPECT_EQ(round.back(), "the board") << "Tab comes back to the board after the last control";
    EXPECT_EQ(std::count(round.begin(), round.end(), "the board"), 1);
    // The hint goes with the next typed cell: it does not stay beside the tap it was about.
    ASSERT_NE(KeyArea(view.PlainLines()).find("Type a cell (c4)"), std::string::npos);
    view.Feed("a1\r");
    const auto after = view.PlainLines();
    EXPECT_EQ(KeyArea(after).find("Type a cell (c4)"), std::string::npos) << Joined(after);
}

// In a level of the whole game, a prop with none left offers its video; the simulated ad then fills the screen
// and counts down to its close, and the board says what came of it.
TEST_F(UiTerminalTest, APropWithNoneLeftOffersItsVideoAndTheAdCountsDown) {
    // A seeded game instead of the one-colour one: a draw of 0 everywhere would fail every ad show.
    ASSERT_TRUE(BootSeeded(7));
    // The shovel has been introduced by its guide: a press on it works.
    game::GuideManager::instance().data.propGuideComplete["Shovel"] = true;
    game::UiTerminalView view(120, 40, true);
    boot->engine().RunFor(40.0); // the login ad, if one shows, closes
    view.Feed("\r");
    boot->engine().RunFor(0.5);
    view.Feed("\r");
    boot->engine().RunFor(1.5);
    ASSERT_NE(game::GameView::Current(), nullptr) << Joined(view.PlainLines());
    std::string all = Joined(view.PlainLines());
    EXPECT_NE(all.find("s Shovel +"), std::string::npos) << all; // the button shows its prop, key and count
    // At both sizes each button's label is whole, and the shovel's says "+" once: the button's own corner "+" is
    // not drawn beside it.
    for (const auto& [cols, rows] : {std::pair{120, 40}, std::pair{80, 24}}) {
        SCOPED_TRACE(cols);
        view.Resize(cols, rows);
        const auto lines = view.PlainLines();
        const auto props = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l.find("s Shovel") != std::string::npos; });
        ASSERT_NE(props, lines.end()) << Joined(lines);
        for (const char* label : {"s Shovel +", "r Rake 0", "m LawnMower 0", "b Basket 0"})
            EXPECT_NE(props->find(label), std::string::npos) << label << "\n" << *props;
        EXPECT_EQ(std::count(props->begin(), props->end(), '+'), 1) << *props;
    }
    view.Resize(120, 40);
    boot->engine().RunFor(30.0); // the simulated networks load their first video meanwhile
    view.Feed("s\r");
    boot->engine().RunFor(0.2);
    all = Joined(view.PlainLines());
    EXPECT_NE(all.find("No Shovel left: type y to watch a video for"), std::string::npos) << all;
    view.Feed("y\r");
    bool counted = false;
    std::string seen;
    for (int i = 0; i < 600 && !counted; ++i) {
        boot->engine().RunFor(0.1);
        seen = Joined(view.PlainLines());
        counted = seen.find("Ad playing: ") != std::string::npos && seen.find(" s") != std::string::npos;
    }
    EXPECT_TRUE(counted) << seen;
    // The ad covers the board: the key line says it closes by itself, and a typed cell reaches no board beneath.
    auto lines = view.PlainLines();
    EXPECT_NE(KeyArea(lines).find("The ad closes by itself"), std::string::npos) << Joined(lines);
    EXPECT_EQ(KeyArea(lines).find("c4 + Enter taps"), std::string::npos) << Joined(lines);
    view.Feed("c4\r");
    lines = view.PlainLines();
    EXPECT_NE(KeyArea(lines).find("The board is covered"), std::string::npos) << Joined(lines);
    boot->engine().RunFor(60.0);
    all = Joined(view.PlainLines());
    EXPECT_EQ(all.find("Ad playing: "), std::string::npos) << all;
    EXPECT_TRUE(all.find("You got ") != std::string::npos || all.find("No Shovel: ") != std::string::npos) << all;
    // A network that failed before the next one showed the ad is no failure of the ad.
    if (all.find("You got ") != std::string::npos) {
        EXPECT_EQ(all.find("could not be shown"), std::string::npos) << all;
    }
}

// A notice wider than the screen goes on to the next line instead of being cut at its edge: a lone piece's, at
// 80 columns, ends with its last word.
TEST_F(UiTerminalTest, ANoticeWiderThanTheScreenIsShownWhole) {
    ASSERT_TRUE(BootSeeded(7)); // a board of several colours, with lone pieces
    game::UiTerminalView view(80, 24, true);
    boot->engine().RunFor(40.0); // the login ad, if one shows, closes
    ASSERT_TRUE(EnterLevel(view)) << Joined(view.PlainLines());
    boot->engine().RunFor(1.0);
    const game::GameScene* scene = game::GameView::Current()->session()->scene();
    ASSERT_NE(scene, nullptr);
    const auto& board = scene->Core().GetBoard();
    int lone = -1;
    for (int cell = 0; cell < board.CellCount() && lone < 0; ++cell)
        if (board.At(cell).IsColorBlock() && scene->Core().FindGroup(cell).empty()) lone = cell;
    ASSERT_GE(lone, 0) << "no lone piece on this board";
    view.Feed(std::string(1, static_cast<char>('a' + lone % board.Width())) + std::to_string(lone / board.Width() + 1) +
              "\r");
    const std::string all = Joined(view.PlainLines());
    EXPECT_NE(all.find("A lone piece does not burst"), std::string::npos) << all;
    EXPECT_NE(all.find("colour."), std::string::npos) << all; // its last word, on a line of its own if need be
}

// A won level shows its result (the final score and stars) alone before the wheel is drawn over it, and keeps it
// in place of the board until the main view: no refilled board comes back after the wheel.
TEST_F(UiTerminalTest, AWonLevelShowsItsResultBeforeTheWheelAndNoBoardAfterIt) {
    game::UiTerminalView view(120, 40, false);
    ASSERT_TRUE(EnterLevel(view));
    view.Feed("d4\r");
    std::string all;
    bool result = false, ticked = false;
    for (int i = 0; i < 600 && !result; ++i) {
        boot->engine().RunFor(0.05);
        all = Joined(view.PlainLines());
        result = all.find("Level 1 complete!") != std::string::npos;
        ticked = ticked || all.find("yellow OK") != std::string::npos; // the met goal's tick names its goal
    }
    ASSERT_TRUE(result) << all;
    EXPECT_TRUE(ticked);
    const int score = game::GameView::Current()->session()->scene()->Core().GetGameState().score;
    EXPECT_NE(all.find("Score " + std::to_string(score) + "   "), std::string::npos) << all;
    EXPECT_TRUE(all.find("★") != std::string::npos || all.find("☆☆☆") != std::string::npos) << all;
    EXPECT_EQ(all.find("Level Complete!"), std::string::npos) << "the wheel waits for the result: " << all;
    EXPECT_EQ(all.find("a   b   c"), std::string::npos) << all;
    boot->engine().RunFor(10.0);
    ASSERT_TRUE(FocusOn(view, "SPIN")) << Joined(view.PlainLines());
    view.Feed("\r");
    bool board = false, mainView = false;
    for (int i = 0; i < 600 && !mainView; ++i) {
        boot->engine().RunFor(0.05);
        all = Joined(view.PlainLines());
        board = board || all.find("a   b   c") != std::string::npos;
        mainView = game::GameView::Current() == nullptr && all.find("Level 2") != std::string::npos;
    }
    EXPECT_TRUE(mainView) << all;
    EXPECT_FALSE(board) << "a board showed between the wheel and the main view";
}

// A button's box takes the main colour its sprite's atlas names, tinted by the image's colour.
TEST_F(UiTerminalTest, BoxesTakeTheirSpritesColourFromTheAtlas) {
    game::UiTerminalView view(120, 40, true);
    const game::TerminalGrid& grid = view.Render();
    int checked = 0;
    for (size_t i = 0; i < view.controls().size(); ++i) {
        const auto& c = view.controls()[i];
        auto* image = c.object->GetComponent<plat::Image>();
        if (static_cast<int>(i) == view.focus() || !image || !image->sprite() || !image->sprite()->colour) continue;
        const plat::Color s = *image->sprite()->colour, t = image->color();
        SCOPED_TRACE(c.object->name());
        EXPECT_EQ(grid.At(c.row, c.col).bg, game::NearestPaletteColour(s.r * t.r, s.g * t.g, s.b * t.b));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// A click lands on the control that owns its cell and presses it.
TEST_F(UiTerminalTest, AClickOnAControlPressesIt) {
    game::UiTerminalView view(120, 40, true);
    const auto lines = view.PlainLines();
    int row = -1, col = -1;
    for (size_t r = 0; r < lines.size() && row < 0; ++r)
        if (const size_t at = lines[r].find("Settings"); at != std::string::npos) {
            row = static_cast<int>(r);
            col = static_cast<int>(at) + 2;
        }
    ASSERT_GE(row, 0) << Joined(lines);
    view.Feed(game::TerminalKey::ClickAt(col, row));
    boot->engine().Tick();
    EXPECT_NE(game::PanelManager::instance().GetPanel("SettingView"), nullptr) << Joined(view.PlainLines());
}

// The wheel after a won level covers the level beneath it at both sizes: none of the level's top texts or prop
// buttons shows through or beside it.
TEST_F(UiTerminalTest, TheWheelHidesTheLevelBeneathIt) {
    for (const auto& [cols, rows] : {std::pair{80, 24}, std::pair{120, 40}}) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        game::UiTerminalView view(cols, rows, false);
        if (game::GameView::Current() == nullptr) {
            ASSERT_TRUE(EnterLevel(view));
            view.Feed("d4\r");
            for (int i = 0; i < 600 && Joined(view.PlainLines()).find("complete!") == std::string::npos; ++i)
                boot->engine().RunFor(0.05);
            boot->engine().RunFor(10.0);
        }
        const std::string all = Joined(view.PlainLines());
        ASSERT_NE(all.find("SPIN"), std::string::npos) << all;
        for (const char* beneath : {"Shovel", "Basket", "Menu", "Moves", "Score", "Goals"})
            EXPECT_EQ(all.find(beneath), std::string::npos) << beneath << " shows beneath the wheel:\n" << all;
    }
}

// The level entry popup names its level once: the main view's play button beneath it does not show through.
TEST_F(UiTerminalTest, TheLevelEntryNamesItsLevelOnce) {
    for (const auto& [cols, rows] : {std::pair{80, 24}, std::pair{120, 40}}) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        game::UiTerminalView view(cols, rows, false);
        if (game::PanelManager::instance().GetPanel("GameEnterView") == nullptr) {
            view.Feed("\r");
            boot->engine().RunFor(1.0);
        }
        const std::string all = Joined(view.PlainLines());
        ASSERT_NE(all.find("Play"), std::string::npos) << all;
        const size_t first = all.find("Level 1");
        ASSERT_NE(first, std::string::npos) << all;
        EXPECT_EQ(all.find("Level 1", first + 1), std::string::npos) << all;
    }
}

// Without colours the focus cannot show as its yellow box: its cells, and only those, are marked, so the terminal
// shows them reversed; the mark moves with Tab.
TEST_F(UiTerminalTest, WithoutColoursTheFocusIsMarkedOnItsOwnCells) {
    game::UiTerminalView view(120, 40, false);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        const game::TerminalGrid& grid = view.Render();
        ASSERT_GE(view.focus(), 0);
        const auto& f = view.controls()[static_cast<size_t>(view.focus())];
        int marked = 0, outside = 0;
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < grid.columns(); ++c) {
                if (!grid.At(r, c).marked) continue;
                ++marked;
                if (r < f.row || r >= f.row + f.height || c < f.col || c >= f.col + f.width) ++outside;
            }
        EXPECT_GT(marked, 0) << f.object->name();
        EXPECT_EQ(outside, 0) << f.object->name();
        view.Feed("\t");
    }
}

// A floating cash icon drifts in the root canvas, beneath every screen, and shows where a screen leaves room (over
// the level's goals). It never takes the focus by itself: the focus starts on the topmost screen's main action
// (the level's controls once it is won, then the wheel's SPIN), and the icon coming and going leaves the focus
// where the player put it.
TEST_F(UiTerminalTest, AFloatingIconNeverTakesTheFocusFromTheScreenAboveIt) {
    game::UiTerminalView view(120, 40, false);
    ASSERT_TRUE(EnterLevel(view));
    plat::GameObject* canvas = plat::GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    plat::GameObject* icon = plat::CreateUIObject("btn", canvas->transform());
    plat::RectOf(icon)->SetSizeDelta({160.0f, 160.0f});
    plat::RectOf(icon)->SetAnchoredPosition({240.0f, 430.0f});
    icon->AddComponent<plat::Image>();
    icon->AddComponent<plat::Button>();
    const plat::Ref<plat::GameObject> iconRef(icon);
    auto isControl = [&] {
        view.PlainLines();
        const auto& cs = view.controls();
        return std::any_of(cs.begin(), cs.end(), [&](const auto& c) { return c.object == iconRef.Get(); });
    };
    ASSERT_TRUE(isControl()) << "the icon shows over the level screen\n" << Joined(view.PlainLines());
    EXPECT_EQ(FocusedName(view), "the board");

    // The player tabs to a control of the level: the icon going out of sight and back leaves the focus there.
    view.Feed("\t");
    if (FocusedName(view) == "btn") view.Feed("\t"); // past the icon, which Tab reaches as a finger would
    const std::string chosen = FocusedName(view);
    ASSERT_NE(chosen, "the board");
    ASSERT_NE(chosen, "btn");
    for (const bool shown : {false, true}) {
        icon->SetActive(shown);
        EXPECT_EQ(isControl(), shown);
        EXPECT_EQ(FocusedName(view), chosen) << "icon shown: " << shown;
    }
    view.Feed("\t");
    while (FocusedName(view) != "the board") view.Feed("\t");

    view.Feed("d4\r");
    bool wheel = false;
    int iconFocused = 0;
    for (int i = 0; i < 1200 && !wheel; ++i) {
        boot->engine().RunFor(0.05);
        if (FocusedName(view) == "btn") ++iconFocused;
        wheel = FocusedName(view) == "Btn_Spin";
    }
    EXPECT_TRUE(wheel) << Joined(view.PlainLines());
    EXPECT_EQ(iconFocused, 0) << "frames with the focus on the icon";
}

// Back on the main view after a won level, the wheel's note takes a line of the key area, so the screen above it
// is a row shorter; at 80x24 the title then falls on the balance's row. The balance draws above the main view on a
// canvas of its own, yet both texts show, at that size as at 120x40: the later one makes room as the screen's
// own texts do.
TEST_F(UiTerminalTest, AfterAWonLevelTheMainViewShowsItsTitleAndBalance) {
    game::UiTerminalView view(80, 24, false);
    ASSERT_TRUE(EnterLevel(view));
    view.Feed("d4\r");
    for (int i = 0; i < 600 && Joined(view.PlainLines()).find("complete!") == std::string::npos; ++i)
        boot->engine().RunFor(0.05);
    boot->engine().RunFor(10.0);
    ASSERT_TRUE(FocusOn(view, "SPIN")) << Joined(view.PlainLines());
    view.Feed("\r");
    bool mainView = false;
    for (int i = 0; i < 600 && !mainView; ++i) {
        boot->engine().RunFor(0.05);
        // Drawn every step, as the game draws it: the note names the wheel's stop as it is seen.
        const std::string all = Joined(view.PlainLines());
        mainView = game::GameView::Current() == nullptr && all.find("Level 2") != std::string::npos;
    }
    ASSERT_TRUE(mainView);
    const std::regex balance(R"((^|\s)\$[0-9]+\.[0-9]{2}(\s|$))");
    for (const auto& [cols, rows] : {std::pair{80, 24}, std::pair{120, 40}}) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        view.Resize(cols, rows);
        const auto lines = view.PlainLines();
        const std::string all = Joined(lines);
        ASSERT_NE(KeyArea(lines).find("The wheel stops"), std::string::npos) << all;
        EXPECT_NE(all.find("TAP BLAST"), std::string::npos) << all;
        EXPECT_TRUE(std::regex_search(all, balance)) << all;
    }
}
