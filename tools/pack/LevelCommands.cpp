// "levels CONTENT_DIR OUT_FILE" packs the authored level table and layouts into the "level" configuration
// module (the table rows and the Base64-GZip-UTF-16LE layouts), checking every row and layout on the way.

#include "pack/PackCommands.h"

#include "match3/data/LevelAuthoring.h"

#include "platform/sys/Files.h"

#include <cstdio>

namespace pack {

namespace {

int Levels(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "tapblast-pack: expected CONTENT_DIR and OUT_FILE\n");
        return 1;
    }
    if (!FolderFound(args[0])) return 1;
    std::string error;
    const auto module = game::BuildLevelModule(args[0], error);
    if (!module) {
        std::fprintf(stderr, "tapblast-pack: %s\n", error.c_str());
        return 1;
    }
    if (!plat::WriteFileAtomic(args[1], *module, plat::FileAccess::Shared)) {
        std::fprintf(stderr, "tapblast-pack: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

} // namespace

std::vector<Subcommand> LevelCommands() {
    return {{{"levels"}, "CONTENT_DIR OUT_FILE", "pack the level table and layouts into the \"level\" module", Levels}};
}

} // namespace pack
