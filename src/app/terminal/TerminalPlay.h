#pragma once
// TerminalPlay: a level played in a text terminal. It draws, into a `TerminalGrid`, the level, the limit, the
// score with its stars and the goal counters, then the board in colour inside its frame (each cell owned by its
// board cell, so a click finds it), the prop buttons with their counts and the last notice; it takes the player's
// keys: a cell typed as column letter and row number ("c4") and Enter, a click on a cell, a prop by its key ("s"
// shovel, "r" rake, "m" lawn mower, "b" basket) before the cell it works on, "restart" and "q". Bursts and flights
// are drawn on their cells, so a booster's work shows as successive frames. The end shows one win or loss line.
// `tapblast level` shows it alone; the whole game draws it where the in-level screen's board is.

#include "app/terminal/TerminalGrid.h"
#include "app/terminal/TerminalKeys.h"
#include "match3/core/Goals.h"
#include "match3/core/Types.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Engine;
}

namespace game {

class LevelSession;
class CursesTerminal;

// What a goal collects, in words ("yellow", "ice"): its counter's icon says it on a phone.
std::string GoalName(const Goal& goal);

// Where a scripted player's input comes from: one line per ready board.
class LineInput {
public:
    explicit LineInput(std::istream& in) : m_in(in) {}
    // The next line with its end (nullopt once the input has ended); "" while the board is not ready.
    std::optional<std::string> Poll(bool boardReady);

private:
    std::istream& m_in;
};

class TerminalPlay {
public:
    struct Options {
        bool colour = true;   // pieces as coloured dots (else letters), colours shown
        bool keysHelp = true; // the keys lines under the board until the first action
        // The screen around the board already shows the level, the limit, the score, the goals and the props, and
        // takes the typed cells itself: the view then leaves out its header but for the stars, its props line
        // and its prompt, so nothing reads twice.
        bool aroundScreen = false;
    };

    TerminalPlay(LevelSession& session, Options options);

    // Handles one key (a click is looked up in the grid this view last drew on its own).
    void Feed(const TerminalKey& key);
    // Handles typed text (a script's lines).
    void Feed(std::string_view text);
    // Taps a board cell as a typed or clicked cell does.
    void TapCell(int cell);
    // Draws the view into `grid` from (row, col) within `width` columns and `height` rows; answers the rows used.
    int Draw(TerminalGrid& grid, int row, int col, int width, int height, double now);
    // The won level's result in place of the board: the level, its final score and its stars. Answers the rows used.
    int DrawResult(TerminalGrid& grid, int row, int col, int width, int height) const;
    // The whole view on a grid of its own (the one clicks are looked up in), as text.
    std::string Render(double now);
    const TerminalGrid& grid() const { return m_grid; }
    // The end line once the level is over and the board at rest ("" before); also sets Done and the exit code.
    std::string CheckEnd();
    // True once the end line is out or the player quit.
    bool Done() const { return m_done; }
    // 0 won, 1 lost, 3 quit before the end.
    int ExitCode() const { return m_exitCode; }
    // The board waits for an action: started, nothing at work, not over.
    bool Ready() const;
    // The command being typed, and the last notice.
    const std::string& typed() const { return m_line; }
    const std::string& message() const { return m_message; }
    // The cell the first-play guide points at while it shows, or -1.
    int GuidedCell() const;
    // The guide's note on the move counter shows (a press anywhere ends it).
    static bool GuideNoteShowing();

private:
    void Command(std::string line);
    std::optional<int> ParseCell(std::string_view text) const;
    void Message(std::string text);

    LevelSession& m_session;
    Options m_options;
    TerminalGrid m_grid;
    std::string m_line;              // the command being typed
    std::string m_message;           // the last notice under the board
    std::optional<PropType> m_offer; // a prop offered for a video after a press with none in stock
    bool m_videoPlaying = false;     // the offer's video covers the board until it answers
    std::shared_ptr<TerminalPlay*> m_alive = std::make_shared<TerminalPlay*>(this); // the video's answer checks it
    bool m_done = false;
    bool m_showKeys = true; // the keys lines: from the first frame until the first action, and after "help"
    int m_exitCode = 3;
};

// Runs the level for a script until it ends or the input does, on the engine's clock, printing each changed frame
// to `out` (with colour codes when `options.colour`). Answers the exit code.
int RunTerminalPlay(plat::Engine& engine, LevelSession& session, LineInput& input, std::ostream& out,
                    TerminalPlay::Options options);
// The same on the player's terminal, on the real clock, until the level ends or the player quits.
int RunTerminalPlay(plat::Engine& engine, LevelSession& session, CursesTerminal& terminal,
                    TerminalPlay::Options options);

} // namespace game
