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
    // Checks that the data folder `path` is its owner's alone, as what the game keeps there should be (the
    // account's login token, the preferences, the balances of the value service and the local backend). A folder
    // that other users may list or write is made private again (0700) when it is the game's own default folder;
    // one the player named (--data-dir, TAPBLAST_DATA_DIR) keeps its mode and gets a warning that says how to close
    // it. Answers what was logged ("" when the folder is private or missing).
    static std::string CheckDataFolderAccess(const std::string& path);
    // The folder the packaged assets (bundles, configuration) are read from: TAPBLAST_ASSETS_DIR, else the
    // build's output folder compiled in.
    static std::string StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    // Forget overrides (tests).
    static void Reset();
};

} // namespace plat
