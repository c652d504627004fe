// The real terminal path: ncurses on a pseudo-terminal of type xterm reads a mouse click sent the way xterm sends
// it (SGR mouse reports), also when its press and release come in one read, and typed keys around it.

#include "app/terminal/CursesTerminal.h"
#include "app/terminal/TerminalKeys.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads a line from `fd` (blocking until the writer sends it or closes).
std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// Runs a terminal on a new 80x24 pseudo-terminal in a child process, sends it `input` once it is ready, and
// answers what it read: one line per key ("click 10 5", "char q", "enter"), up to and with the first "char q".
std::vector<std::string> KeysReadFrom(const std::string& input) {
    int report[2];
    if (::pipe(report) != 0) return {"no pipe"};
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return {"no pty"};
    if (child == 0) {
        ::close(report[0]);
        ::setenv("TERM", "xterm", 1);
        std::string out;
        {
            game::CursesTerminal terminal(false);
            if (!terminal.Ok()) _exit(2);
            const std::string ready = "ready " + std::to_string(terminal.columns()) + "x" +
                                      std::to_string(terminal.rows()) + "\n";
            if (::write(report[1], ready.data(), ready.size()) < 0) _exit(3);
            bool done = false;
            // Each read waits for what the parent sends; a stuck one ends after its bound.
            for (int reads = 0; reads < 20 && !done; ++reads)
                for (const game::TerminalKey& key : terminal.Read(10.0)) {
                    using Kind = game::TerminalKey::Kind;
                    if (key.kind == Kind::Click)
                        out += "click " + std::to_string(key.column) + " " + std::to_string(key.row) + "\n";
                    else if (key.kind == Kind::Enter)
                        out += "enter\n";
                    else if (key.kind == Kind::Char)
                        out += "char " + key.text + "\n";
                    done = done || (key.kind == Kind::Char && key.text == "q");
                }
            terminal.Restore();
        }
        out += "end\n";
        if (::write(report[1], out.data(), out.size()) < 0) _exit(3);
        _exit(0);
    }
    ::close(report[1]);
    std::vector<std::string> lines;
    const std::string ready = ReadLine(report[0]);
    if (ready.rfind("ready", 0) != 0) {
        lines.push_back("not ready: " + ready);
    } else {
        lines.push_back(ready);
        if (::write(master, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
            lines.push_back("not sent");
        for (std::string line = ReadLine(report[0]); !line.empty() && line != "end"; line = ReadLine(report[0]))
            lines.push_back(line);
    }
    // What the terminal drew goes to the master: read it away so the child never waits on a full buffer.
    int status = 0;
    char sink[4096];
    while (::waitpid(child, &status, WNOHANG) == 0)
        if (::read(master, sink, sizeof sink) <= 0) break;
    ::waitpid(child, &status, 0);
    ::close(master);
    ::close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) lines.push_back("child status " + std::to_string(status));
    return lines;
}

TEST(CursesTerminal, AnSgrMouseClickIsReadAsAClickOnItsCell) {
    // Column 11, row 6 (1-based) is cell (10, 5). The second click's press and release come in one write.
    if (::access("/dev/ptmx", R_OK | W_OK) != 0) GTEST_SKIP() << "this machine offers no pseudo-terminals";
    const auto lines = KeysReadFrom("a\x1b[<0;11;6M\x1b[<0;11;6m"
                                    "\x1b[<0;42;20M\x1b[<0;42;20m\rq");
    const std::vector<std::string> expected = {"ready 80x24", "char a", "click 10 5", "click 41 19", "enter",
                                               "char q"};
    EXPECT_EQ(lines, expected);
}

} // namespace
