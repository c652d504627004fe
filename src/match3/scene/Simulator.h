#pragma once
// Simulator: plays one level headless through the real level scene from a JSON document and reports the board
// after every action. The document holds a level row, one board layout, the game configuration values, the user
// kind, a seed or a list of scripted integers, and the actions (taps by cell index, prop uses by prop name and
// cell). Each action goes through the pointer's path (cell position, camera, hit test, ice refusal, tap gate),
// then the virtual clock fast-forwards until the board is idle. The format is described in the README (Simulator).

#include <iosfwd>
#include <string_view>

namespace game {

// Plays the document and writes one JSON line per action to `out`. Answers 0, or 2 with one line on `err` when
// the document is malformed (nothing is played then).
int RunSimulation(std::string_view document, std::ostream& out, std::ostream& err);

} // namespace game
