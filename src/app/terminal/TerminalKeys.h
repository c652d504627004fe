#pragma once
// TerminalKey: one thing the player did at the terminal, as the front end's views take it: a typed character, one
// of the editing and moving keys, a click on a cell of the grid, or a new terminal size. The terminal (through
// ncurses) and scripted line input both arrive as these, so the views have one input path.

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct TerminalKey {
    enum class Kind { Char, Enter, Tab, BackTab, Up, Down, Left, Right, Backspace, Escape, Interrupt, Click, Resize };
    Kind kind = Kind::Char;
    std::string text; // Char: one UTF-8 character
    int column = 0;   // Click: the grid cell, from 0
    int row = 0;

    static TerminalKey Of(Kind kind) {
        TerminalKey k;
        k.kind = kind;
        return k;
    }
    static TerminalKey ClickAt(int column, int row) {
        TerminalKey k;
        k.kind = Kind::Click;
        k.column = column;
        k.row = row;
        return k;
    }
};

// The keys of plain typed text (a script's lines): characters, Enter for a line end, Tab, Backspace, Escape,
// Ctrl-C and Ctrl-D as an interrupt. Other control bytes are dropped.
std::vector<TerminalKey> KeysOfText(std::string_view text);

} // namespace game
