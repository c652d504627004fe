#pragma once
// Wiring: the one place where the game's ports are installed. Every library below app/ reaches the ones above it
// through a port; InstallPorts puts the real implementation of each into its slot, and ResetPorts empties them
// all again. Each subsystem's installation is one line of InstallPorts. Report lists every port the game calls
// with what fills it now, for the wiring test and for `tapblast play`'s "ports" step. Main thread only.

#include "match3/play/LevelEnd.h"

#include <string>
#include <vector>

namespace game {

struct PortState {
    std::string name;
    bool installed = false;
    std::string filledBy; // the implementation's description, or why the port is empty
};

class Wiring {
public:
    Wiring() = delete;

    // Installs every port. Safe to call again (the implementations are replaced).
    static void InstallPorts();
    // Uninstalls every port InstallPorts fills.
    static void ResetPorts();
    // Every port the game calls, in the order InstallPorts fills them.
    static std::vector<PortState> Report();
    // The level-end ports the in-level screen hands to a level (owned by the wiring).
    static LevelEndPorts LevelPorts();
};

} // namespace game
