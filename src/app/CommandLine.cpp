#include "app/CommandLine.h"

#include "app/Commands.h"
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

namespace game {

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"tapblast: a tap-to-blast puzzle game with a reward economy"};
    app.set_help_all_flag("--help-all", "Print help for every subcommand");
    // Subcommands inherit this: an option they do not know goes to the global ones, so `tapblast login
    // --data-dir D` works as `tapblast --data-dir D login` does.
    app.fallthrough();
    GlobalOptions options;
    app.add_option("--data-dir", options.dataDir, "Persistent data directory (default: $XDG_DATA_HOME/tapblast)");
    app.add_option("--seed", options.seed, "Seed for every random stream, making the run reproducible");
    app.require_subcommand(0, 1);

    const Command* chosen = nullptr;
    for (const auto& command : Commands()) {
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        command.addOptions(*sub);
        sub->callback([&chosen, &command] { chosen = &command; });
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help asked for prints to standard output and is a success; every other parse error is a usage error.
        return app.exit(e) == 0 ? 0 : kUsageExit;
    }

    ApplyGlobalOptions(options);
    // No subcommand: the game itself, in the terminal.
    if (chosen == nullptr) return RunGame(options);
    StartCommandLogging();
    return chosen->run(options);
}

} // namespace game
