#include "app/Commands.h"

#include "app/LevelCommand.h"
#include "app/LoginCommand.h"
#include "app/PlayCommand.h"
#include "app/SimCommand.h"

#include "framework/GameLogger.h"
#include "framework/ports/SdkSettingsPort.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Random.h"
#include "sdk/backend/TWConfig.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace game {

namespace {

// `tapblast paths`: where this run keeps and reads its data.
Command PathsCommand() {
    return Command{
        "paths",
        "Print the persistent data directory and the packaged assets directory",
        [](CLI::App&) {},
        [](const GlobalOptions&) {
            const std::string data = plat::Paths::PersistentDataPath();
            // The folder is made on first use; one that cannot be made was reported on standard error, and
            // nothing is printed as a result.
            if (!plat::EnsureDirectory(data)) {
                std::cerr << "tapblast paths: cannot create the data folder " << data << "\n";
                return 1;
            }
            std::cout << "data: " << data << "\n";
            std::cout << "assets: " << plat::Paths::StreamingAssetsPath() << "\n";
            return 0;
        },
    };
}

} // namespace

const std::vector<Command>& Commands() {
    static const std::vector<Command> table = {
        PathsCommand(),
        LoginCommand(),
        SimCommand(),
        LevelCommand(),
        PlayCommand(),
    };
    return table;
}

std::optional<std::string> ReadNamedFile(const std::string& who, const std::string& what, const std::string& path,
                                         size_t maxBytes) {
    const std::string named = what.empty() ? path : what + " " + path;
    if (!plat::FileExists(path)) {
        std::cerr << who << ": " << named << " not found\n";
        return std::nullopt;
    }
    auto text = plat::ReadFile(path, maxBytes);
    if (!text) std::cerr << who << ": " << named << " cannot be read\n";
    return text;
}

void ApplyGlobalOptions(const GlobalOptions& options) {
    if (!options.dataDir.empty()) plat::Paths::SetPersistentDataPath(options.dataDir);
    if (options.seed) plat::Random::Shared().Seed(*options.seed);
}

void StartCommandLogging() {
    // Standard output is each command's result; what went wrong still reaches the person on standard error.
    // A command that owns the whole screen turns the echo off while it draws.
    plat::Log::SetEchoProblemsOnly();
    // The SDK settings' printLog decides whether the game's logger runs and keeps a file under gamelog/.
    SdkSettings::Install(std::make_shared<Tarnwick::TWConfigSdkSettings>());
    GameLogger::Init();
}

} // namespace game
