#pragma once
// UiTerminal: the whole game in a text terminal. Each frame draws the live UI tree into a `TerminalGrid`: every
// visible canvas's images as coloured boxes and its texts in place (in white or black, whichever reads on the box
// beneath), scaled from the screen's pixels to the terminal's cells, popups over what is beneath them (canvas
// order, then hierarchy order); inside the in-level screen the board is drawn by the view of `tapblast level`.
// Each control owns its cells, so a click finds it; Tab, the arrow keys and Enter reach them too, and the focus
// starts on a screen's main action. A focused input field takes typed text at once. A board cell is typed ("c4",
// Enter) or clicked. The last lines hold the keys and the front end's status. It works on keys and grids: the
// command gives it the terminal (ncurses), tests feed keys and read the grid.

#include "app/GameBoot.h"
#include "app/terminal/TerminalGrid.h"
#include "app/terminal/TerminalKeys.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {
class GameObject;
class InputField;
} // namespace plat

namespace game {

class TerminalPlay;

class UiTerminalView {
public:
    struct Control {
        plat::GameObject* object = nullptr;
        int col = 0, row = 0, width = 0, height = 0; // terminal cells covered
        float x = 0, y = 0;                            // screen point of its centre
        int order = 0;                                 // the render order of its canvas
        // The screen (panel or popup) it belongs to: the outermost canvas of its own under the root canvas; null
        // for a control drawn in the root canvas itself (the floating cash icons).
        const plat::GameObject* screen = nullptr;
        int screenOrder = 0;
    };
    // The focus on the board of a level (no control): typed cells go to it, Tab goes on to the controls.
    static constexpr int kBoardFocus = -1;

    UiTerminalView(int columns, int rows, bool colour);
    ~UiTerminalView();
    UiTerminalView(const UiTerminalView&) = delete;
    UiTerminalView& operator=(const UiTerminalView&) = delete;
    void Resize(int columns, int rows) {
        m_cols = columns;
        m_rows = rows;
    }
    int columns() const { return m_cols; }
    int rows() const { return m_rows; }
    bool colour() const { return m_colour; }

    // Handles one key; answers false once the player asked to quit.
    bool Feed(const TerminalKey& key);
    // Handles typed text (characters, Enter, Tab, Backspace, Ctrl-C); answers false once the player asked to quit.
    bool Feed(std::string_view text);
    // Draws the frame and answers it.
    const TerminalGrid& Render();
    // The frame as plain text lines (tests).
    std::vector<std::string> PlainLines();
    // The controls that take a press now, in drawing order; the focused one is highlighted.
    const std::vector<Control>& controls() const { return m_controls; }
    // The focused control's index, or kBoardFocus: in a level with nothing over its screen the focus starts on
    // the board, its main action, and Tab goes round the controls and back to the board.
    int focus() const { return m_focus; }
    const std::string& message() const { return m_message; }
    // The board's box on the grid (rows and columns), when a level is drawn.
    struct Box {
        int row = -1, col = -1, width = 0, height = 0;
    };
    const Box& board() const { return m_board; }
    // The front end's own status line: what this build is.
    static constexpr const char* kStatus = "Local build: ads are simulated and no payout is made.";

private:
    struct BoardView;
    void Layout();
    // Where a text of `width` cells meant for (row, col) in a box of columns boxLeft..boxRight-1 hides nothing.
    std::pair<int, int> FreePlace(int row, int col, int width, int boxLeft, int boxRight) const;
    void Press(const Control& c);
    void Click(int col, int row);
    void Move(int step);
    // The board may take the focus: a level's board is drawn and no popup's controls lie over its screen.
    bool BoardFocusable() const { return m_boardFocusable; }
    // Typed cells and board commands reach the board: nothing lies over it, or its guide waits for a tap or a key.
    bool BoardTakesKeys(const TerminalPlay& play) const;
    void Submit();
    // The keys (after the last notice, when there is one) in as many lines of the width as they need.
    std::vector<std::string> KeysLines();
    // Says where the won level's wheel stopped and what it paid.
    void NameWheelResult();
    // The input field of the focused control, or null.
    plat::InputField* FocusedField();

    int m_cols, m_rows;
    bool m_colour;
    TerminalGrid m_grid;
    std::vector<Control> m_controls;
    std::vector<const plat::GameObject*> m_lastControls; // the controls of the last frame, to see a new screen
    std::vector<const plat::GameObject*> m_lastTopControls; // those of its topmost screen
    int m_focus = 0;
    std::string m_line; // a cell being typed
    std::string m_message;
    std::string m_lastAdEnd; // how the last simulated ad ended, as last seen
    size_t m_urlsSeen = 0;   // the web addresses the game opened, as last seen
    const void* m_wheelNamed = nullptr; // the wheel whose result was named, and how far (1 stopped, 2 paid)
    int m_wheelStage = 0;
    Box m_board;
    bool m_boardFocusable = false;
    int m_bottomLines = 2;    // the last lines: the keys, then the status
    bool m_laidOutAgain = false; // a layout redone for another count of key lines
    std::unique_ptr<BoardView> m_boardView;
};

// Boots the game on the real clock and plays it in the terminal until the player quits. Answers the exit status.
int RunUiTerminal(const BootOptions& options);

} // namespace game
