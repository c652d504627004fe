#pragma once
// The `tapblast` command line: the global options (before or after the subcommand), the subcommand table of
// Commands.cpp, and the exit statuses every subcommand shares: 0 done, 2 for a command line that cannot be run
// (unknown option, missing or bad operand), otherwise the subcommand's own status.

namespace game {

// Exit status of a command line that cannot be run as written.
inline constexpr int kUsageExit = 2;

// Parses argv, applies the global options and runs the chosen subcommand; answers the process exit status.
int RunCommandLine(int argc, char** argv);

} // namespace game
