#pragma once
// Scripted play: the game booted headless on the virtual clock and driven by a text of steps, one per line, for
// tests and for anyone who wants to check a path through the screens. Each step prints one line ("dump" and
// "board" add the text they show beneath it); the first failed step ends the run with exit status 1.
//
//   # a comment; blank lines are skipped
//   seed 7                 before the first step: seeds every random stream
//   random 0 1 2           before the first step: every draw answered from this list, cycling
//   boot                   boots to the main view (done before the first other step when not written)
//   press MainView/playBtn presses a control by its path: the open panel, then binder names (or child names)
//   tap c4                 taps a board cell (column letter, row from 1) and waits until the board rests
//   wait 2.5               lets 2.5 seconds of game time pass
//   waitfor Level 2        runs until the text is on screen (at most 300 s of game time)
//   expect Level 2         the text is on screen: the UI tree, the board and the audio line
//   reject Settings        the text is not on screen
//   dump                   prints the UI tree, the audio line and, in a level, the board
//   board                  prints the board of the level being played
//   restart                ends the game and boots it again on the same data directory
//   ports                  prints each port the game calls and what fills it

#include "app/GameBoot.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct PlayStep {
    enum class Kind { Boot, Press, Tap, Wait, WaitFor, Expect, Reject, Dump, Board, Restart, Ports, Type };
    Kind kind = Kind::Boot;
    std::string text;     // the path, cell or text
    std::string typed;    // type: the text typed into the field at `text`
    double seconds = 0.0; // wait; tap: the game time to let pass after the tap, or -1 to let the board come to rest
    int line = 0;         // 1-based line of the script
};

struct PlayScript {
    std::optional<uint64_t> seed;
    std::optional<std::vector<int>> random;
    std::vector<PlayStep> steps;
};

inline constexpr size_t kMaxScriptBytes = 1u << 20;
inline constexpr size_t kMaxScriptSteps = 10000;
inline constexpr double kMaxWaitSeconds = 24.0 * 3600.0;

// Reads a script; nullopt with `error` ("line N: ...") for an unknown step, a bad number, a header after the
// first step, or a text over the size limits.
std::optional<PlayScript> ParsePlayScript(std::string_view text, std::string& error);

// Runs a script against a game booted with `options` (its seed and random list are the script's when it gives
// them). Answers 0 when every step passed, 1 at the first failed step.
int RunPlayScript(const PlayScript& script, BootOptions options, std::ostream& out);

// A game booted headless for scripted play and driven one step at a time, for callers that choose each step from
// what is on screen (a player that reads the board). Boots before the first step that needs the game.
class ScriptedGame {
public:
    ScriptedGame(BootOptions options, std::optional<uint64_t> seed, std::optional<std::vector<int>> random);
    ~ScriptedGame();
    ScriptedGame(const ScriptedGame&) = delete;
    ScriptedGame& operator=(const ScriptedGame&) = delete;

    // Runs one step: whether it passed, its result line and what it shows beneath (`dump`, `board`).
    bool Do(const PlayStep& step, std::string& result, std::string& extra);
    // Whether the game has booted (a failed boot leaves it unbooted).
    bool Booted() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

// Everything on screen as text: the UI tree, the audio line and, in a level, the board.
std::string ScreenText();

} // namespace game
