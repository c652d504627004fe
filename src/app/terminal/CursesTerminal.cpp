#include "app/terminal/CursesTerminal.h"

#include "app/terminal/TerminalGrid.h"

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <unistd.h>

#include <curses.h>

namespace game {

namespace {

std::atomic<bool> g_active{false};

void EndAtExit() {
    if (g_active.exchange(false)) endwin();
}

} // namespace

CursesTerminal::CursesTerminal(bool colour) {
    if (g_active.load() || !::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return;
    // Pieces and frames are UTF-8 characters: the locale must say so for ncurses to write them.
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    if (newterm(nullptr, stdout, stdin) == nullptr) return;
    g_active = true;
    static const bool registered = [] { return std::atexit(EndAtExit) == 0; }();
    (void)registered;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    curs_set(0);
    set_escdelay(25);
    // A press is the click: a terminal may send the release in the same read, or never.
    mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);
    m_colour = colour && has_colors();
    if (m_colour) {
        start_color();
        use_default_colors();
    }
    m_ok = true;
}

CursesTerminal::~CursesTerminal() { Restore(); }

void CursesTerminal::Restore() {
    if (!m_ok) return;
    m_ok = false;
    EndAtExit();
}

int CursesTerminal::columns() const { return m_ok ? COLS : 0; }
int CursesTerminal::rows() const { return m_ok ? LINES : 0; }

bool CursesTerminal::Draw(const TerminalGrid& grid) {
    if (!m_ok) return false;
    // A resize leaves ncurses' screen to be drawn again whatever the grid: the size then differs too.
    if (m_shown && m_shown->SameCells(grid) && grid.columns() == COLS && grid.rows() == LINES) return false;
    if (!m_shown) m_shown = std::make_unique<TerminalGrid>();
    *m_shown = grid;
    for (int r = 0; r < std::min(grid.rows(), LINES); ++r) {
        for (int c = 0; c < std::min(grid.columns(), COLS); ++c) {
            const GridCell& cell = grid.At(r, c);
            attr_t attrs = cell.bold ? A_BOLD : A_NORMAL;
            if (!m_colour && cell.marked) attrs |= A_REVERSE; // the focus, which its colour shows otherwise
            int pair = 0;
            if (m_colour && (cell.fg >= 0 || cell.bg >= 0)) {
                const int fg = cell.fg < COLORS ? cell.fg : -1;
                const int bg = cell.bg < COLORS ? cell.bg : -1;
                pair = alloc_pair(fg, bg);
                if (pair < 0) pair = 0;
            }
            attr_set(attrs, static_cast<short>(0), &pair);
            // The last cell of the screen would scroll it when written through the cursor.
            if (r == LINES - 1 && c == COLS - 1) break;
            mvaddstr(r, c, cell.ch.c_str());
        }
    }
    attr_set(A_NORMAL, 0, nullptr);
    refresh();
    return true;
}

std::vector<TerminalKey> CursesTerminal::Read(double timeoutSeconds) {
    using Kind = TerminalKey::Kind;
    std::vector<TerminalKey> keys;
    if (!m_ok) return keys;
    timeout(static_cast<int>(timeoutSeconds * 1000.0));
    for (;;) {
        wint_t ch = 0;
        const int got = get_wch(&ch);
        if (got == ERR) break;
        timeout(0); // the rest of what waits, without waiting again
        if (got == KEY_CODE_YES) {
            switch (ch) {
            case KEY_MOUSE: {
                // Every report that came in this read waits in ncurses' queue, newest first, behind one KEY_MOUSE:
                // all are taken, oldest first, so a click whose press and release came together (or two clicks)
                // is not lost behind its release.
                std::vector<MEVENT> events;
                for (MEVENT ev{}; getmouse(&ev) == OK; ev = MEVENT{}) events.push_back(ev);
                for (auto it = events.rbegin(); it != events.rend(); ++it)
                    if (it->bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED))
                        keys.push_back(TerminalKey::ClickAt(it->x, it->y));
                break;
            }
            case KEY_RESIZE: keys.push_back(TerminalKey::Of(Kind::Resize)); break;
            case KEY_UP: keys.push_back(TerminalKey::Of(Kind::Up)); break;
            case KEY_DOWN: keys.push_back(TerminalKey::Of(Kind::Down)); break;
            case KEY_LEFT: keys.push_back(TerminalKey::Of(Kind::Left)); break;
            case KEY_RIGHT: keys.push_back(TerminalKey::Of(Kind::Right)); break;
            case KEY_BTAB: keys.push_back(TerminalKey::Of(Kind::BackTab)); break;
            case KEY_BACKSPACE: keys.push_back(TerminalKey::Of(Kind::Backspace)); break;
            case KEY_ENTER: keys.push_back(TerminalKey::Of(Kind::Enter)); break;
            default: break;
            }
            continue;
        }
        if (ch < 0x80) {
            const char byte = static_cast<char>(ch);
            for (TerminalKey& k : KeysOfText(std::string_view(&byte, 1))) keys.push_back(std::move(k));
            continue;
        }
        // A wide character: back to UTF-8 for the views.
        char buffer[8] = {};
        std::mbstate_t state{};
        const size_t n = std::wcrtomb(buffer, static_cast<wchar_t>(ch), &state);
        if (n != static_cast<size_t>(-1)) {
            TerminalKey k;
            k.text.assign(buffer, n);
            keys.push_back(std::move(k));
        }
    }
    return keys;
}

} // namespace game
