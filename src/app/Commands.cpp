#include "app/Commands.h"

#include "app/LevelCommand.h"
#include "app/LoginCommand.h"
#include "app/PlayCommand.h"
#include "app/SimCommand.h"

#include "platform/sys/Paths.h"
#include "platform/sys/Random.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace game {

namespace {

// `tapblast paths`: where this run keeps and reads its data.
Command PathsCommand() {
    return Command{
        "paths",
        "Print the persistent data directory and the packaged assets directory",
        [](CLI::App&) {},
        [](const GlobalOptions&) {
            std::cout << "data: " << plat::Paths::PersistentDataPath() << "\n";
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

void ApplyGlobalOptions(const GlobalOptions& options) {
    if (!options.dataDir.empty()) plat::Paths::SetPersistentDataPath(options.dataDir);
    if (options.seed) plat::Random::Shared().Seed(*options.seed);
}

} // namespace game
