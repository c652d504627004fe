// "bundles CONTENT OUT": packs the content folder (assets/) into the game's bundle files.

#include "pack/PackCommands.h"
#include "platform/assets/BundlePacker.h"

#include <cstdio>

namespace pack {

namespace {

int RunBundles(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tapblast-pack bundles CONTENT_DIR OUT_DIR\n");
        return 2;
    }
    // A mistyped content folder would otherwise pack empty bundles and report success.
    if (!FolderFound(args[0])) return 1;
    plat::PackReport report;
    std::string error;
    if (!plat::PackBundles(args[0], args[1], report, error)) {
        std::fprintf(stderr, "tapblast-pack bundles: %s\n", error.c_str());
        return 1;
    }
    for (const auto& [name, count] : report.bundles) std::printf("%-28s %d assets\n", name.c_str(), count);
    return 0;
}

} // namespace

std::vector<Subcommand> BundleCommands() {
    return {{{"bundles"}, "CONTENT_DIR OUT_DIR", "packs the content folder into the bundle files", RunBundles}};
}

} // namespace pack
