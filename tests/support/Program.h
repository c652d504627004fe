#pragma once
// Program: one of our executables run as a child process, as a person runs it from a shell: arguments, an
// optional standard input text and extra environment, its standard output and error kept apart, its exit status.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProgramRun {
    int status = -1;  // the exit status; 128 + N when signal N ended it; -1 when it could not be started
    bool timedOut = false;
    std::string out;
    std::string err;
};

class Program {
public:
    // Starts `path` with `args`; the environment is ours plus `env` (a nullopt value removes the variable).
    Program(const std::string& path, const std::vector<std::string>& args,
            const std::vector<std::pair<std::string, std::optional<std::string>>>& env = {});
    ~Program(); // ends a child still running (SIGKILL) and reaps it
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return m_pid > 0; }
    // Writes `text` to the child's standard input and closes it.
    void CloseInput(const std::string& text = {});
    // Reads standard output until a whole line is there or `seconds` pass; the line without its end.
    std::optional<std::string> ReadLine(double seconds);
    // Sends a signal (SIGINT, SIGTERM) to the child.
    void Signal(int signal);
    // Waits for the end (SIGKILL after `seconds`), with everything it wrote.
    ProgramRun Wait(double seconds);

private:
    void Pump(double seconds, bool untilLine);

    int m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_outText;
    std::string m_errText;
    size_t m_lineAt = 0; // how much of the output ReadLine handed out
};

// Runs a program to its end: standard input `input`, at most `seconds`.
ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args, const std::string& input = {},
                      const std::vector<std::pair<std::string, std::optional<std::string>>>& env = {},
                      double seconds = 60);

} // namespace testing_support
