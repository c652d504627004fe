#pragma once
// Where the game keeps its data. The persistent data directory is, in order: the --data-dir option
// (SetPersistentDataPath), the environment variable TAPBLAST_DATA_DIR, $XDG_DATA_HOME/tapblast, and
// $HOME/.local/share/tapblast.

#include <string>

namespace plat {

class Paths {
public:
    // The persistent data directory, without a trailing slash; created on first read.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The folder the packaged assets (bundles, configuration) are read from: TAPBLAST_ASSETS_DIR, else the
    // build's output folder compiled in.
    static std::string StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    // Forget overrides (tests).
    static void Reset();
};

} // namespace plat
