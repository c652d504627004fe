#pragma once
// TerminalPlay: a level played in a text terminal. It draws the board in colour inside its frame, with the level,
// the limit, the score with its stars and the goal counters, and reads the player's input: a cell typed as column
// letter and row number ("c4") and Enter, a mouse click on a cell where the terminal reports clicks, a prop by its
// key ("s" shovel, "r" rake, "m" lawn mower, "b" basket) before the cell it works on, "restart" and "q". Bursts and
// flights are drawn on their cells, so a booster's work shows as successive frames. The end shows one win or loss
// line. It works on streams only: the command gives it the terminal, tests a string stream.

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

// The numbers of a mouse report in the SGR form (ESC [ < button ; column ; row M), columns and rows from 1.
struct MouseReport {
    int button = 0;
    int column = 0;
    int row = 0;
};

// Reads a report's body between "ESC [ <" and its final letter ("0;12;5"); nullopt unless it is exactly three
// numbers, each within int.
std::optional<MouseReport> ParseMouseReport(std::string_view body);

// Where the player's input comes from.
class TerminalInput {
public:
    virtual ~TerminalInput() = default;
    // Bytes typed since the last call ("" when none); nullopt once the input has ended. `boardReady` tells a
    // scripted source that the board waits for the next action (a person waits by looking).
    virtual std::optional<std::string> Poll(bool boardReady) = 0;
};

// A scripted player: one line of the stream per ready board.
class StreamTerminalInput final : public TerminalInput {
public:
    explicit StreamTerminalInput(std::istream& in) : m_in(in) {}
    std::optional<std::string> Poll(bool boardReady) override;

private:
    std::istream& m_in;
};

class TerminalPlay {
public:
    struct Options {
        bool colour = true;
        bool clearScreen = true; // each frame redraws the screen from its top
        bool mouse = true;       // clicks are asked for (the command switches reporting on)
    };

    TerminalPlay(LevelSession& session, std::ostream& out, Options options);

    // Handles typed bytes (several commands, partial ones and mouse reports may come in one call).
    void Feed(std::string_view bytes);
    // Draws a frame when something changed since the last one, and prints the end line once the level is over.
    void Frame(double now);
    // True once the end line is out or the player quit.
    bool Done() const { return m_done; }
    // 0 won, 1 lost, 3 quit before the end.
    int ExitCode() const { return m_exitCode; }
    // The board waits for an action: started, nothing at work, not over.
    bool Ready() const;
    // The whole current frame as text (tests read it).
    std::string Render(double now);

private:
    void Command(std::string line);
    void Tap(int cell);
    void MouseClick(int column, int row);
    std::optional<int> ParseCell(std::string_view text) const;
    void Message(std::string text);

    LevelSession& m_session;
    std::ostream& m_out;
    Options m_options;
    std::string m_line;              // the command being typed
    std::string m_pending;           // bytes of an unfinished escape sequence
    std::string m_message;           // the last notice under the board
    std::optional<PropType> m_offer; // a prop offered for a video after a press with none in stock
    bool m_videoPlaying = false;     // the offer's video covers the board until it answers
    std::shared_ptr<TerminalPlay*> m_alive = std::make_shared<TerminalPlay*>(this); // the video's answer checks it
    int m_lastChanges = -1;
    std::string m_lastFrame;
    bool m_done = false;
    bool m_showKeys = true; // the keys line: from the first frame until the first action, and after "help"
    int m_exitCode = 3;
    // The screen row (1-based) each board row was drawn on, for mouse clicks; cells start at column 6 and take
    // four columns each (three of content, then a frame column).
    static constexpr int kBoardColumn = 6;
    std::vector<int> m_rowLines;
};

// Runs the level until it ends or the input does: the engine's loop on its clock (the real one for a person),
// with input polled and a frame drawn every engine frame. Answers the exit code.
int RunTerminalPlay(plat::Engine& engine, LevelSession& session, TerminalInput& input, std::ostream& out,
                    TerminalPlay::Options options);

} // namespace game
