#pragma once
// `tapblast play --script FILE`: the game booted headless on the virtual clock and driven by a script of steps
// (see PlayScript.h); `tapblast` without a subcommand: the game in the terminal.

#include "app/Commands.h"

namespace game {

Command PlayCommand();

// The game in the terminal on the real clock, from the boot on; answers the exit status.
int RunGame(const GlobalOptions& options);

} // namespace game
