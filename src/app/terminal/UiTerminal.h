#pragma once
// UiTerminal: the whole game in a text terminal. Each frame draws the live UI tree: every visible canvas's
// images as coloured boxes and its texts in place, scaled from the screen's pixels to the terminal's cells and
// drawn again when the terminal is resized, popups over what is beneath them (canvas order, then hierarchy
// order); inside the in-level screen the board is drawn by the renderer of `tapblast level`. Buttons and toggles
// and input fields take mouse clicks and are reachable with Tab, the arrow keys and Enter (a pressed field takes
// the typed text until Enter or Tab); a board cell is typed ("c4", Enter) or
// clicked. The keys are shown on the last line from the first frame. It works on strings: the command gives it
// the terminal, tests feed bytes and read frames.

#include "app/GameBoot.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class GameObject;
class InputField;
} // namespace plat

namespace game {

class UiTerminalView {
public:
    struct Cell {
        char32_t ch = U' ';
        int fg = -1; // 256-colour index, -1 default
        int bg = -1;
        bool bold = false;
        bool inverse = false;
    };
    struct Control {
        plat::GameObject* object = nullptr;
        int col = 0, row = 0, width = 0, height = 0; // terminal cells covered
        float x = 0, y = 0;                            // screen point of its centre
    };

    UiTerminalView(int columns, int rows, bool colour) : m_cols(columns), m_rows(rows), m_colour(colour) {}
    void Resize(int columns, int rows) {
        m_cols = columns;
        m_rows = rows;
    }
    int columns() const { return m_cols; }
    int rows() const { return m_rows; }

    // Handles typed bytes: keys, mouse reports, a typed cell. Answers false once the player asked to quit.
    bool Feed(std::string_view bytes);
    // The frame as text with colour escapes (or plain when colour is off), ending with the keys line.
    std::string Render();
    // The frame as plain text lines (tests).
    std::vector<std::string> PlainLines();
    // The controls that take a press now, in drawing order; the focused one is highlighted.
    const std::vector<Control>& controls() const { return m_controls; }
    int focus() const { return m_focus; }
    const std::string& message() const { return m_message; }

private:
    void Layout();
    void Press(const Control& c);
    void Click(int col, int row);
    void Key(const std::string& key);
    void Submit();
    std::string KeysLine() const;
    // The input field of the focused control while it is being edited, or null.
    plat::InputField* EditedField();

    int m_cols, m_rows;
    bool m_colour;
    std::vector<std::vector<Cell>> m_grid;
    std::vector<Control> m_controls;
    int m_focus = 0;
    std::string m_line; // a cell being typed
    std::string m_pending;
    std::string m_message;
    // The board's place on the grid, for clicks on its cells.
    int m_boardCol = -1, m_boardRow = -1;
};

// Boots the game on the real clock and plays it in the terminal until the player quits. Answers the exit status.
int RunUiTerminal(const BootOptions& options);

} // namespace game
