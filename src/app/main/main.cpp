// The `tapblast` command: the game and its tools behind one table of subcommands.

#include "app/Commands.h"
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"tapblast: a tap-to-blast puzzle game with a reward economy"};
    app.set_help_all_flag("--help-all", "Print help for every subcommand");
    game::GlobalOptions options;
    app.add_option("--data-dir", options.dataDir, "Persistent data directory (default: $XDG_DATA_HOME/tapblast)");
    app.add_option("--seed", options.seed, "Seed for every random stream, making the run reproducible");
    app.require_subcommand(0, 1);

    const game::Command* chosen = nullptr;
    for (const auto& command : game::Commands()) {
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        command.addOptions(*sub);
        sub->callback([&chosen, &command] { chosen = &command; });
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    game::ApplyGlobalOptions(options);
    // No subcommand: the game itself, in the terminal.
    if (chosen == nullptr) return game::RunGame(options);
    return chosen->run(options);
}
