/*
 * Starts the game from the command line, either driven by a script on the virtual clock or played
 * in the terminal on the real one. Both ways fill a BootOptions with the data directory and the
 * global seed and hand it on. The scripted way first parses the script and applies the Facebook
 * settings, so refused input ends the run before a game is booted.
 */
#include "app/PlayCommand.h"

#include "app/PlayScript.h"
#include "app/terminal/UiTerminal.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "platform/vendor/FacebookSdk.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace game {

namespace {

struct PlayOptions {
    std::string script;
    std::string facebook;
    bool verbose = false;
};

// An empty path counts as success and leaves the simulated login unconfigured here; false means
// the caller must stop.
bool ConfigureFacebook(const std::string& path, const char* who) {
    if (path.empty()) return true;
    auto text = ReadNamedFile(who, "Facebook settings", path, 1u << 20);
    if (!text) return false;
    std::string error;
    auto settings = plat::FacebookSimSettings::FromJson(*text, &error);
    if (!settings) {
        std::cerr << who << ": Facebook settings " << path << " refused" << (error.empty() ? "" : ": " + error) << "\n";
        return false;
    }
    plat::FacebookSdk::Shared().Configure(*settings);
    return true;
}

// Status 2 marks input refused before the boot; after that the status is that of RunPlayScript, 0
// or 1.
int RunPlay(const PlayOptions& options, const GlobalOptions& global) {
    // Warnings and errors reach standard error anyway; --verbose adds every other line of the log.
    if (options.verbose) plat::Log::SetEcho(true);
    // With "-" the standard input is read to its end, so no step runs until the writer closes it.
    std::optional<std::string> text =
        options.script == "-" ? std::optional<std::string>(std::string(std::istreambuf_iterator<char>(std::cin), {}))
                              : ReadNamedFile("tapblast play", "script", options.script, kMaxScriptBytes);
    if (!text) return 2;
    std::string error;
    auto script = ParsePlayScript(*text, error);
    if (!script) {
        std::cerr << "tapblast play: " << options.script << ": " << error << "\n";
        return 2;
    }
    if (!ConfigureFacebook(options.facebook, "tapblast play")) return 2;
    BootOptions boot;
    boot.dataDir = plat::Paths::PersistentDataPath();
    boot.seed = global.seed;
    return RunPlayScript(*script, boot, std::cout);
}

} // namespace

Command PlayCommand() {
    // Held by both lambdas, because the parser fills the fields after this function has returned.
    auto options = std::make_shared<PlayOptions>();
    return Command{
        "play",
        "Boot the game headless on the virtual clock and run a script of steps (press, tap, wait, expect, dump)",
        [options](CLI::App& sub) {
            sub.add_option("--script", options->script, "The script file (- for the standard input)")->required();
            sub.add_option("--facebook", options->facebook, "Settings file of the simulated Facebook login");
            sub.add_flag("--verbose", options->verbose, "Echo the game's log to the standard error");
        },
        [options](const GlobalOptions& global) { return RunPlay(*options, global); },
    };
}

int RunGame(const GlobalOptions& options) {
    // Problems of the start (a store moved aside, a refused file) reach standard error before the screen is
    // drawn; while it is, the terminal front end holds them back (see RunUiTerminal).
    plat::Log::SetEchoProblemsOnly();
    BootOptions boot;
    boot.dataDir = plat::Paths::PersistentDataPath();
    boot.seed = options.seed;
    // RunPlay leaves this at its default; here the game has to follow the real clock for a player.
    boot.realtime = true;
    return RunUiTerminal(boot);
}

} // namespace game
