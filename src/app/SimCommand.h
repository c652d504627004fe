#pragma once
// `tapblast sim FILE`: plays a level headless from a JSON document and prints the board after every action.

#include "app/Commands.h"

namespace game {

Command SimCommand();

} // namespace game
