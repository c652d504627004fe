#include "app/CommandLine.h"

#include "app/Commands.h"
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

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

    app.footer("With no subcommand, tapblast plays the game in the terminal.\n"
               "The data folder is --data-dir, else $TAPBLAST_DATA_DIR, else $XDG_DATA_HOME/tapblast, else\n"
               "~/.local/share/tapblast.");

    // The first word that is no option, nor the value of a global one, names the subcommand: an unknown one is
    // refused before help is printed for it.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--data-dir" || word == "--seed") {
            ++i;
            continue;
        }
        if (word.empty() || word[0] == '-') continue;
        bool known = false;
        for (const auto& command : Commands()) known = known || command.name == word;
        if (!known) {
            std::cerr << "tapblast: unknown subcommand \"" << word << "\"; tapblast --help lists them\n";
            return kUsageExit;
        }
        break;
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help asked for prints to standard output and is a success; every other parse error is a usage error,
        // reported under the program's name.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        std::cerr << "tapblast: " << e.what() << "\n";
        return kUsageExit;
    }

    ApplyGlobalOptions(options);
    // No subcommand: the game itself, in the terminal.
    if (chosen == nullptr) return RunGame(options);
    StartCommandLogging();
    return chosen->run(options);
}

} // namespace game
