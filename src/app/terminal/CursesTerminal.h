#pragma once
// CursesTerminal: the player's terminal through ncurses: it shows a `TerminalGrid` and reads keys, mouse clicks
// and resizes as `TerminalKey`s, whatever the terminal type (terminfo says how). While it lives the terminal is
// in raw mode on its alternate screen with the cursor hidden; its end (a return, an exception unwinding,
// exit(), SIGINT, SIGTERM) gives the terminal back as it was. One at a time per process.

#include "app/terminal/TerminalKeys.h"

#include <memory>
#include <optional>
#include <vector>

namespace game {

class TerminalGrid;

class CursesTerminal {
public:
    // Takes the terminal; `colour` draws the grid's colours. Ok() is false when standard input or output is no
    // terminal, or its type is unknown.
    explicit CursesTerminal(bool colour);
    ~CursesTerminal();
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    bool Ok() const { return m_ok; }
    int columns() const;
    int rows() const;
    // Shows the grid (only the cells that changed reach the terminal); answers false, and leaves the terminal
    // alone, when the grid is the one shown last.
    bool Draw(const TerminalGrid& grid);
    // What the player did within `timeoutSeconds` (0: only what is waiting); empty when nothing.
    std::vector<TerminalKey> Read(double timeoutSeconds);
    // Gives the terminal back now (the destructor does it too; safe twice).
    void Restore();

private:
    bool m_ok = false;
    bool m_colour = false;
    std::unique_ptr<TerminalGrid> m_shown; // the grid on the terminal now
};

} // namespace game
