/*
 * Starts a child with three pipes in place of its standard streams and gathers what it writes into
 * two growing texts. ReadLine and Wait both read through Pump, which serves both output pipes at
 * once, so a child filling one of them is not stuck while the other is awaited. A descriptor or
 * pid of -1 means closed or gone, and the methods test for it before they act. Wait ends the
 * child's life here, and the destructor does so if Wait was not called.
 */
#include "support/Program.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" char** environ;

namespace testing_support {

namespace {

using Steady = std::chrono::steady_clock;

double SecondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

Program::Program(const std::string& path, const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::optional<std::string>>>& env) {
    // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
    std::vector<std::string> environment;
    // Inherited entries named in `env` are dropped first, and those with a value are added after.
    // With A=1 and B=1 inherited, {A: nullopt, B: "2"} leaves only B=2.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [n, v] : env) replaced = replaced || n == name;
        if (!replaced) environment.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (value) environment.push_back(name + "=" + *value);
    std::vector<char*> envp;
    // These pointers reach into the strings themselves, so `environment` must not grow or change
    // from here on.
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{path};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // The close-on-exec flag rids the child of the original pipe ends, while the dup2 copies stay
    // open. Were the child to keep the write end of its own input, it would never see that input
    // end.
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    const pid_t pid = ::fork();
    // A failed execve shows up as exit status 127, not as a failed start: Started() only tells
    // that the fork worked.
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    m_in = in[1];
    m_out = out[0];
    m_err = err[0];
    m_pid = pid > 0 ? pid : -1;
    // A child that exits without reading its input must not kill us with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

Program::~Program() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    CloseFd(m_in);
    CloseFd(m_out);
    CloseFd(m_err);
}

void Program::CloseInput(const std::string& text) {
    size_t done = 0;
    // A write may take only part of the text, so the loop goes on from `done`; an error, such as a
    // child that closed its input, ends it.
    while (m_in >= 0 && done < text.size()) {
        const ssize_t n = ::write(m_in, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    CloseFd(m_in);
}

void Program::Pump(double seconds, bool untilLine) {
    const auto start = Steady::now();
    while (m_out >= 0 || m_err >= 0) {
        if (untilLine && m_outText.find('\n', m_lineAt) != std::string::npos) return;
        const double left = seconds - SecondsSince(start);
        if (left <= 0) return;
        // poll skips a negative descriptor, so a stream already closed needs no case of its own.
        pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
        // The added millisecond makes up for the cast rounding down: with 0.4 ms left the timeout
        // is 1, not a 0 that would spin.
        if (::poll(fds, 2, static_cast<int>(left * 1000) + 1) <= 0) continue;
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                CloseFd(i == 0 ? m_out : m_err);
                continue;
            }
            (i == 0 ? m_outText : m_errText).append(buffer, static_cast<size_t>(n));
        }
    }
}

std::optional<std::string> Program::ReadLine(double seconds) {
    Pump(seconds, true);
    const size_t end = m_outText.find('\n', m_lineAt);
    // An unfinished line stays in the buffer for a later call. After "a\nbc" the first call
    // returns "a", and the next waits for the end of "bc".
    if (end == std::string::npos) return std::nullopt;
    std::string line = m_outText.substr(m_lineAt, end - m_lineAt);
    m_lineAt = end + 1;
    return line;
}

void Program::Signal(int signal) {
    if (m_pid > 0) ::kill(m_pid, signal);
}

ProgramRun Program::Wait(double seconds) {
    ProgramRun run;
    if (m_pid <= 0) return run;
    // A child that reads its input to the end would otherwise not finish.
    CloseFd(m_in);
    const auto start = Steady::now();
    Pump(seconds, false);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(m_pid, &status, WNOHANG)) == 0 && SecondsSince(start) < seconds)
        ::usleep(10'000); // the child's own exit, after its output closed; never a test's timing
    if (done == 0) {
        run.timedOut = true;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
    // Once reaped, the pid may be given to another process, so neither Signal nor the destructor
    // may use it again.
    m_pid = -1;
    // An exit with 3 gives 3, and a death by SIGKILL, signal 9, gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = m_outText;
    run.err = m_errText;
    return run;
}

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args, const std::string& input,
                      const std::vector<std::pair<std::string, std::optional<std::string>>>& env, double seconds) {
    Program program(path, args, env);
    if (!program.Started()) return {};
    program.CloseInput(input);
    return program.Wait(seconds);
}

} // namespace testing_support
