// The terminal front end's one input path and its grid: typed text read as keys, clicks found by the owner of the
// cell they land on, and texts written in a colour that reads on the box beneath them.

#include "app/terminal/TerminalGrid.h"
#include "app/terminal/TerminalKeys.h"
#include "app/terminal/UiTerminal.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/sys/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/UiBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Kind = game::TerminalKey::Kind;

TEST(TerminalInput, TypedTextIsReadAsKeys) {
    struct Case {
        std::string text;
        std::vector<Kind> kinds;
        std::string chars; // the characters of the Char keys, joined
    };
    const Case cases[] = {
        {"c4\n", {Kind::Char, Kind::Char, Kind::Enter}, "c4"},
        {"a\tb\r", {Kind::Char, Kind::Tab, Kind::Char, Kind::Enter}, "ab"},
        {"x\x7f\x08", {Kind::Char, Kind::Backspace, Kind::Backspace}, "x"},
        {"\x03", {Kind::Interrupt}, ""},
        {"\x1b[A", {Kind::Escape, Kind::Char, Kind::Char}, "[A"}, // no escape decoding: ncurses does that
        {"é●", {Kind::Char, Kind::Char}, "é●"},
        {"\xff" "a", {Kind::Char, Kind::Char}, "?a"}, // a broken sequence is one "?"
        {"\x01\x02", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto keys = game::KeysOfText(c.text);
        std::vector<Kind> kinds;
        std::string chars;
        for (const auto& k : keys) {
            kinds.push_back(k.kind);
            if (k.kind == Kind::Char) chars += k.text;
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(chars, c.chars);
    }
}

TEST(TerminalGrid, TextsReadOnTheirBoxAndOwnersSurviveTheirText) {
    game::TerminalGrid grid;
    grid.Resize(20, 3);
    for (int bg : {-1, 16, 34, 100, 145, 178, 196, 220, 223, 231, 244}) {
        SCOPED_TRACE(bg);
        grid.Clear();
        grid.Fill(0, 0, 20, 3, bg, 7);
        ASSERT_EQ(grid.Write(1, 18, "Play"), 2); // clipped at the edge
        EXPECT_GE(game::ContrastRatio(grid.At(1, 18).fg, grid.At(1, 18).bg), 4.5);
        EXPECT_EQ(grid.At(1, 18).owner, 7); // a label keeps its button's cells
        ASSERT_EQ(grid.texts().size(), 1u);
        EXPECT_EQ(grid.texts()[0].text, "Pl");
    }
    EXPECT_NEAR(game::ContrastRatio(231, 16), 21.0, 0.01);
    EXPECT_NEAR(game::ContrastRatio(16, 16), 1.0, 0.01);
}

// Clicks and keys far outside the screen, or with no screen at all, are safe; q quits the main view.
// A text over one of its own layer hides it, and the grid keeps what it hid; over a lower layer's text (a popup
// over the screen beneath) it only covers it. A free place hides nothing and covers no board cell.
TEST(TerminalGrid, ATextHidesItsOwnLayerCoversALowerOneAndFreePlacesSayWhere) {
    game::TerminalGrid grid;
    grid.Resize(20, 3);
    grid.Write(0, 0, "Moves");
    EXPECT_FALSE(grid.Free(0, 3, 2));
    EXPECT_TRUE(grid.Free(0, 5, 2));
    EXPECT_FALSE(grid.Free(0, 5, 2, 1)) << "no blank between the two";
    EXPECT_FALSE(grid.Free(0, 19, 2)) << "past the last column";
    grid.Own(1, 10, 1, 1, game::TerminalGrid::kBoardOwner + 3);
    EXPECT_FALSE(grid.Free(1, 9, 3));
    EXPECT_TRUE(grid.Free(1, 0, 9));
    grid.Draw(2, 0, "**", 220); // a picture is no text
    EXPECT_EQ(grid.texts().size(), 1u);
    grid.Write(0, 2, "20");
    ASSERT_EQ(grid.hidden().size(), 1u);
    EXPECT_EQ(grid.hidden()[0].text, "Moves");
    EXPECT_EQ(grid.PlainLines()[0], "  20");

    grid.Write(2, 4, "Level 1");
    grid.SetLayer(5);
    EXPECT_TRUE(grid.Free(2, 4, 3)) << "a lower layer's text does not take the place";
    grid.Write(2, 6, "Win");
    EXPECT_EQ(grid.hidden().size(), 1u) << "covered, not hidden";
    EXPECT_FALSE(grid.Free(2, 6, 3));
    grid.Clear();
    EXPECT_TRUE(grid.hidden().empty());
}

// A popup's dimming over a box blanks what the screens beneath drew there, texts and pictures (a board's frame
// and pieces) alike, and keeps the cells' colours and owners; what lies outside the box, and what the popup's own
// layer drew, stays.
TEST(TerminalGrid, ACoverBlanksTheTextsAndPicturesOfLowerLayersInsideItsBox) {
    game::TerminalGrid grid;
    grid.Resize(12, 4);
    grid.Draw(0, 0, "┌──────────┐", 180);
    grid.Draw(1, 0, "│ o  o  o  │", 180, false, 236, game::TerminalGrid::kBoardOwner);
    grid.Draw(2, 0, "└──────────┘", 180);
    grid.Write(3, 0, "Moves 20");
    grid.SetLayer(4);
    grid.Draw(1, 5, "##", 40); // the popup's own picture, drawn before its dimming
    grid.Cover(0, 2, 12, 4);
    const auto lines = grid.PlainLines();
    EXPECT_EQ(lines[0], "┌─");
    EXPECT_EQ(lines[1], "│    ##");
    EXPECT_EQ(lines[2], "└─");
    EXPECT_EQ(lines[3], "");
    EXPECT_TRUE(grid.texts().empty());
    EXPECT_EQ(grid.At(1, 3).bg, 236);
    EXPECT_EQ(grid.At(1, 3).owner, game::TerminalGrid::kBoardOwner);
    grid.Cover(0, 0, 12, 4);
    EXPECT_EQ(grid.PlainLines()[0], "");
    EXPECT_EQ(grid.PlainLines()[1], "     ##");
}

// Help and key lines wrap at their pieces to the width, a piece too long for a line at its spaces; what fits
// stays one line.
TEST(TerminalGrid, WrapTextKeepsPiecesWholeWhereTheyFit) {
    struct Case {
        const char* text;
        int width;
        const char* separator;
        const char* indent;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a b | c d", 20, " | ", "  ", {"a b | c d"}},
        {"tap it | q quit | help", 12, " | ", "  ", {"tap it", "  q quit", "  help"}},
        {"tap it | q quit | help", 16, " | ", "  ", {"tap it | q quit", "  help"}},
        {"one two three four", 9, "", "", {"one two", "three", "four"}},
        {"Tab move  Enter press  q quits", 22, "  ", "", {"Tab move  Enter press", "q quits"}},
        {"", 10, " | ", "", {}},
    };
    for (const Case& c : cases) {
        const auto lines = game::WrapText(c.text, c.width, c.separator, c.indent);
        EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
        for (const auto& line : lines) EXPECT_LE(static_cast<int>(line.size()), c.width) << line;
    }
}

TEST(TerminalInput, TheGameViewTakesClicksOutsideTheScreenAsNoClick) {
    plat::Log::SetEcho(false);
    game::UiTerminalView view(80, 24, false);
    for (const auto& key : {game::TerminalKey::ClickAt(2147483647, 2147483647), game::TerminalKey::ClickAt(-1, -1),
                            game::TerminalKey::Of(Kind::Up), game::TerminalKey::Of(Kind::BackTab),
                            game::TerminalKey::Of(Kind::Resize)})
        EXPECT_TRUE(view.Feed(key));
    EXPECT_FALSE(view.Feed("q"));
    plat::Log::Reset();
}

} // namespace

using testing_support::Box;

// A focused input field takes typed text at once, shows it as it is typed, and its key line does not claim that
// q quits (a q is a letter there).
TEST(TerminalInput, AFocusedFieldTakesTypedTextAtOnce) {
    plat::Log::SetEcho(false);
    {
        plat::Engine engine(plat::EngineOptions::Headless());
        plat::GameObject* canvas = testing_support::TapCanvas();
        auto* input = testing_support::TextField("Account", canvas, {900, 200}, {0, 0});
        engine.Tick();
        game::UiTerminalView view(80, 24, true);
        auto lines = view.PlainLines();
        ASSERT_EQ(view.controls().size(), 1u);
        EXPECT_EQ(lines[lines.size() - 2].find("q quits"), std::string::npos) << lines[lines.size() - 2];
        EXPECT_TRUE(view.Feed("quiz"));
        EXPECT_EQ(input->text(), "quiz");
        std::string all;
        for (const auto& l : view.PlainLines()) all += l + "\n";
        EXPECT_NE(all.find("quiz"), std::string::npos) << all;
        EXPECT_TRUE(view.Feed("\x7f\r"));
        EXPECT_EQ(input->text(), "qui");
        EXPECT_FALSE(input->isFocused());
        plat::EventSystem::Reset();
        plat::Input::Reset();
    }
    plat::Log::Reset();
}

// A horizontal bar is drawn as wide as its value: a cash bar near empty and one full differ.
TEST(TerminalInput, ABarIsAsWideAsItsValue) {
    plat::Log::SetEcho(false);
    struct Case {
        float amount;
        int cells; // of 40 columns across the bar
    };
    const Case cases[] = {{0.0f, 0}, {0.0002f, 0}, {0.25f, 10}, {0.5f, 20}, {1.0f, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        plat::Engine engine(plat::EngineOptions::Headless());
        plat::Screen::SetResolution(1080, 1920);
        plat::GameObject* canvas = plat::CreateUIObject("Canvas");
        canvas->AddComponent<plat::Canvas>();
        auto* bar = Box("Bar", canvas, {540, 100}, {0, 0})->gameObject()->AddComponent<plat::Image>();
        bar->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
        bar->SetType(plat::Image::Type::Filled);
        bar->SetFillMethod(plat::Image::FillMethod::Horizontal);
        bar->SetFillAmount(c.amount);
        engine.Tick();
        game::UiTerminalView view(80, 24, true);
        const game::TerminalGrid& grid = view.Render();
        int widest = 0; // the bar's cells on its rows
        for (int r = 0; r < grid.rows(); ++r) {
            int cells = 0;
            for (int col = 0; col < grid.columns(); ++col) cells += grid.At(r, col).bg == 46 ? 1 : 0;
            widest = std::max(widest, cells);
        }
        EXPECT_EQ(widest, c.cells);
    }
    plat::Log::Reset();
}
