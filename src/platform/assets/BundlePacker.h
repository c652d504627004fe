#pragma once
// BundlePacker: turns the content folder (assets/) into the game's bundle files.
//
//   assets/config/**                 -> normal_cfg.bundle, as "Assets/GameRes/Config/<file>"
//   assets/templates/<Dir>/**        -> <dir in lower case>.bundle, as "Assets/GameRes/<Dir>/<path>"
//                                       (under a "Slot" folder the bundle follows the second folder)
//   assets/templates/Resources/**    -> resources.bundle, as "<path without extension>"
//
// Every one of the six bundles the game loads at start-up is written, empty when nothing goes into it.
// Templates and atlases are parsed while packing, so an authoring mistake fails the build instead of the game.

#include <string>
#include <vector>

namespace plat {

// The bundles the start-up loader opens, in its order.
inline const std::vector<std::string>& StartupBundleNames() {
    static const std::vector<std::string> names = {
        "normal_cfg.bundle",        "atlas.bundle",  "audio.bundle", "uiprefabs.bundle",
        "uiprefabsvertical.bundle", "prefabs.bundle"};
    return names;
}

struct PackReport {
    // Bundle file names written, and the number of assets in each, in name order.
    std::vector<std::pair<std::string, int>> bundles;
};

// Packs `contentDir` into `outDir` (created when missing). False with `error` set on the first file that cannot
// be read, parsed or placed; bundles already written stay.
bool PackBundles(const std::string& contentDir, const std::string& outDir, PackReport& report, std::string& error);

} // namespace plat
