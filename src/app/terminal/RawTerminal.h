#pragma once
// RawTerminal: the terminal in the state a level needs while it is played: no line buffering, no echo, the
// cursor hidden, the alternate screen and mouse click reports on. Whatever ends the program (a return, an
// exception unwinding, exit(), SIGINT, SIGTERM, SIGHUP, SIGQUIT) gives the terminal back as it was.
// One at a time per process.

#include <optional>
#include <string>

namespace game {

class RawTerminal {
public:
    // Switches the terminal on `fd` over; `mouse` asks for click reports. Ok() is false when `fd` is no terminal.
    RawTerminal(int fd, bool mouse);
    ~RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

    bool Ok() const { return m_ok; }
    // Bytes waiting on the terminal after at most `timeoutSeconds`; "" when none; nullopt once it is closed.
    std::optional<std::string> Read(double timeoutSeconds);
    // Gives the terminal back now (also done by the destructor; safe to call twice).
    void Restore();

private:
    int m_fd;
    bool m_ok = false;
};

} // namespace game
