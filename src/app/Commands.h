#pragma once
// The subcommands of the `tapblast` command. Each subsystem that can be run from the command line adds one
// entry to the table in Commands.cpp; main() turns the table into CLI11 subcommands.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace game {

// Options every subcommand sees.
struct GlobalOptions {
    std::string dataDir;         // --data-dir: overrides the persistent data directory
    std::optional<uint64_t> seed; // --seed: makes the whole run reproducible
};

struct Command {
    std::string name;
    std::string description;
    // Adds the subcommand's own options to `sub`; the values live in state owned by the entry.
    std::function<void(CLI::App& sub)> addOptions;
    // Runs the subcommand; answers the process exit code.
    std::function<int(const GlobalOptions& options)> run;
};

// The table, in the order `--help` lists it.
const std::vector<Command>& Commands();

// The text of a file named on the command line (`what` names it in messages: "attribution settings"); nullopt
// after one line on standard error, "WHO: WHAT PATH not found" or "... cannot be read".
std::optional<std::string> ReadNamedFile(const std::string& who, const std::string& what, const std::string& path,
                                         size_t maxBytes);

// Applies the global options to the platform (data directory, random seed).
void ApplyGlobalOptions(const GlobalOptions& options);

// Before a subcommand runs (the game's own boot does this in its loading panel): warnings and errors echo on
// standard error, and the game's logger starts as the SDK settings' printLog says.
void StartCommandLogging();

} // namespace game
