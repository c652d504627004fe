#pragma once
// `tapblast level N`: plays level N in the terminal on the real clock. The game data comes from the packaged
// configuration modules; the player's progress (level counter, props) is kept in the preferences of the data
// directory.

#include "app/Commands.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace game {

class GameContext;

struct LevelOptions {
    int level = 1;
    bool colour = true;
    bool boosters = false;  // start with the three free boosters
    std::string modulesDir; // the only folder NAME.json modules are read from; the packaged ones when empty
    // Runs once the level's engine exists, before the level opens: a caller that starts the ad layer there (and
    // installs the ad facade) has the prop offer's video played as an ad; without a facade the props are free.
    std::function<void()> startAds;
    // The run's game data and level-flow flags, current while it plays (not owned; outlives the run); a fresh one
    // of the run's own when null.
    GameContext* game = nullptr;
};

// Plays a level with input from `in` (a script: one action per line, each given once the board waits) on a
// headless engine, writing frames to `out`. The data directory's preferences are used as they are installed.
int RunLevelScript(const LevelOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

Command LevelCommand();

} // namespace game
