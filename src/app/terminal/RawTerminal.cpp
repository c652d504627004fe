/*
 * Puts a terminal into raw mode and undoes that from Restore(), the destructor, exit() or a signal
 * handler. All four paths end in RestoreNow(), which works from the process-wide g_saved and not
 * from the object, because a signal handler has no object to ask. The constructor fills g_saved
 * before it sets `active`, so whoever sees the flag true also finds a usable descriptor and mode.
 */
#include "app/terminal/RawTerminal.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

namespace game {

namespace {

// What the handlers need to give the terminal back; plain data, so a signal handler may read it.
struct Saved {
    int fd = -1;
    termios mode{};
    std::atomic<bool> active{false};
};
Saved g_saved;

constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l";
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
// Mouse reports off, cursor shown, main screen back.
constexpr char kLeave[] = "\x1b[?1006l\x1b[?1000l\x1b[?25h\x1b[?1049l";

void RestoreNow() {
    bool expected = true;
    // The exchange lets one caller through: exit() after Restore(), or a signal in the middle of
    // it, finds the flag false and leaves the terminal alone.
    if (!g_saved.active.compare_exchange_strong(expected, false)) return;
    // Only async-signal-safe calls: write and tcsetattr.
    ssize_t ignored = ::write(g_saved.fd, kLeave, sizeof(kLeave) - 1);
    (void)ignored;
    ::tcsetattr(g_saved.fd, TCSAFLUSH, &g_saved.mode);
}

void OnSignal(int sig) {
    RestoreNow();
    // With the default action back in place, the raised signal ends the process with that signal's
    // own status.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

} // namespace

RawTerminal::RawTerminal(int fd, bool mouse) : m_fd(fd) {
    if (g_saved.active.load() || !::isatty(fd) || ::tcgetattr(fd, &g_saved.mode) != 0) return;
    termios raw = g_saved.mode;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
    // With both at 0, read() never blocks; the waiting is left to select() in Read().
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    g_saved.fd = fd;
    if (::tcsetattr(fd, TCSAFLUSH, &raw) != 0) return;
    g_saved.active = true;
    m_ok = true;
    for (int sig : kSignals) std::signal(sig, OnSignal);
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(RestoreNow);
    }
    ssize_t ignored = ::write(fd, kEnter, sizeof(kEnter) - 1);
    if (mouse) ignored = ::write(fd, kMouseOn, sizeof(kMouseOn) - 1);
    (void)ignored;
}

RawTerminal::~RawTerminal() {
    Restore();
}

void RawTerminal::Restore() {
    if (!m_ok) return;
    m_ok = false;
    RestoreNow();
    for (int sig : kSignals) std::signal(sig, SIG_DFL);
}

std::optional<std::string> RawTerminal::Read(double timeoutSeconds) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(m_fd, &set);
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeoutSeconds);
    tv.tv_usec = static_cast<suseconds_t>((timeoutSeconds - static_cast<double>(tv.tv_sec)) * 1e6);
    const int ready = ::select(m_fd + 1, &set, nullptr, nullptr, &tv);
    if (ready <= 0) return std::string();
    char buffer[256];
    const ssize_t n = ::read(m_fd, buffer, sizeof(buffer));
    // select() reported the descriptor readable, so 0 bytes here means end of input and not an
    // empty wait.
    if (n == 0) return std::nullopt;
    if (n < 0) return std::string();
    return std::string(buffer, static_cast<size_t>(n));
}

} // namespace game
