#include "app/terminal/TerminalPlay.h"

#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "match3/data/GameData.h"
#include "match3/panels/GetPropView.h"
#include "match3/play/BoardFrame.h"
#include "match3/play/LevelSession.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <istream>
#include <ostream>

namespace game {

namespace {

// The longest mouse report kept while its end is still to come: ESC [ < and three numbers of five digits.
constexpr size_t kMaxReportBytes = 24;

constexpr const char* kReset = "\x1b[0m";

// Colour of each block colour (the pieces' art: yellow, green, blue, orange, purple, red).
constexpr const char* kColourCodes[kColorCount] = {"\x1b[1;33m",       "\x1b[1;32m", "\x1b[1;34m",
                                                   "\x1b[1;38;5;208m", "\x1b[1;35m", "\x1b[1;31m"};
// Without colours, the pieces are told apart by letter.
constexpr const char* kColourLetters[kColorCount] = {"Y", "G", "B", "O", "P", "R"};
constexpr const char* kColourNames[kColorCount] = {"yellow", "green", "blue", "orange", "purple", "red"};

// Box-drawing junctions by the segments that meet: up, down, left, right (bit 0 to 3).
constexpr const char* kJunctions[16] = {" ", "╵", "╷", "│", "╴", "┘", "┐", "┤", "╶", "└", "┌", "├", "─", "┴", "┬", "┼"};

struct Glyph {
    const char* text = " ";
    const char* colour = "";
};

Glyph PieceGlyph(const Piece& p, bool colour) {
    if (!p) return {" ", ""};
    if (p.booster) {
        const BoosterType t = p.Booster();
        if (t == BoosterType::HorizontalBomb) return {"↔", "\x1b[1;97m"};
        if (t == BoosterType::VerticalBomb) return {"↕", "\x1b[1;97m"};
        if (t == BoosterType::Dynamite) return {"✱", "\x1b[1;91m"};
        return {"◎", kColourCodes[static_cast<int>(ColorOfBomb(t)) % kColorCount]};
    }
    if (p.IsColorBlock()) return {colour ? "●" : kColourLetters[p.type], kColourCodes[p.type]};
    switch (p.Block()) {
    case BlockType::Ball:
        return {"o", "\x1b[97m"};
    case BlockType::Stone:
        return {"▓", "\x1b[90m"};
    case BlockType::Collectable:
        return {"♦", "\x1b[1;96m"};
    case BlockType::Coin:
        return {"$", "\x1b[33m"};
    case BlockType::Cash:
        return {"$", "\x1b[32m"};
    default:
        return {" ", ""};
    }
}

// The mark beside a piece whose group, tapped, would leave a booster (the rockets share one: the tap decides).
const char* PreviewMark(int8_t booster) {
    if (booster < 0) return nullptr;
    const auto t = static_cast<BoosterType>(booster);
    if (IsRocket(t)) return "↔";
    if (t == BoosterType::Dynamite) return "✱";
    return "◎";
}

std::string GoalName(const Goal& g) {
    if (const auto* b = std::get_if<CollectBlockGoal>(&g)) {
        const int t = static_cast<int>(b->blockType);
        if (t >= 0 && t < kColorCount) return kColourNames[t];
        return std::string(BlockTypeName(b->blockType));
    }
    return "ice";
}

// The keys, under the board until the first action and again after "help" or "?".
constexpr const char* kKeysHelp =
    "Keys: a cell (c4) and Enter, or a click, taps it | s r m b, then a cell: shovel, rake, lawn mower, basket\n"
    "      a + after a prop: none left, its key offers more for a video | restart | q quit | help or ?";

constexpr const char* kBoardMoving = "The board is still moving: type it again once it settles.";

std::optional<PropType> PropOfKey(std::string_view key) {
    if (key == "s" || key == "shovel") return PropType::Shovel;
    if (key == "r" || key == "rake") return PropType::Rake;
    if (key == "m" || key == "mower") return PropType::LawnMower;
    if (key == "b" || key == "basket") return PropType::Basket;
    return std::nullopt;
}

} // namespace

std::optional<std::string> StreamTerminalInput::Poll(bool boardReady) {
    if (!boardReady) return std::string();
    std::string line;
    if (!std::getline(m_in, line)) return std::nullopt;
    return line + "\n";
}

TerminalPlay::TerminalPlay(LevelSession& session, std::ostream& out, Options options)
    : m_session(session), m_out(out), m_options(options) {
    m_session.props().openGetPropPanel = [this](PropType type) {
        m_offer = type;
        Message("No " + std::string(PropTypeName(type)) + " left: type y to watch a video for " +
                std::to_string(GameData::gameConfiguration.GivePropCount(type)) + ".");
    };
}

bool TerminalPlay::Ready() const {
    GameScene* scene = m_session.scene();
    return scene && m_session.Started() && !m_videoPlaying && scene->IsIdle() && !scene->Core().GameFinished();
}

void TerminalPlay::Message(std::string text) {
    m_message = std::move(text);
    m_lastFrame.clear();
}

std::optional<MouseReport> ParseMouseReport(std::string_view body) {
    int numbers[3] = {};
    const char* at = body.data();
    const char* const end = body.data() + body.size();
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (at == end || *at != ';') return std::nullopt;
            ++at;
        }
        const auto [next, ec] = std::from_chars(at, end, numbers[k]);
        if (ec != std::errc() || next == at) return std::nullopt; // no digits, or past int
        at = next;
    }
    if (at != end) return std::nullopt;
    return MouseReport{numbers[0], numbers[1], numbers[2]};
}

void TerminalPlay::Feed(std::string_view bytes) {
    std::string data = m_pending + std::string(bytes);
    m_pending.clear();
    for (size_t i = 0; i < data.size(); ++i) {
        const char ch = data[i];
        if (ch == '\x1b') {
            // A mouse report in the SGR form: ESC [ < button ; column ; row (M press | m release).
            if (data.compare(i, 3, "\x1b[<") == 0) {
                size_t end = i + 3;
                while (end < data.size() && (std::isdigit(static_cast<unsigned char>(data[end])) || data[end] == ';'))
                    ++end;
                if (end == data.size()) {
                    // The rest of the report comes in the next read; a report never runs this long, so longer
                    // text is dropped rather than held (it would swallow every key that follows, Ctrl-C too).
                    if (end - i <= kMaxReportBytes) m_pending = data.substr(i);
                    return;
                }
                if (data[end] == 'M' || data[end] == 'm') {
                    const auto report = ParseMouseReport(std::string_view(data).substr(i + 3, end - i - 3));
                    if (report && data[end] == 'M' && report->button == 0) MouseClick(report->column, report->row);
                    i = end;
                    continue;
                }
                // A broken report: what follows it is read as keys again.
                i = end - 1;
                continue;
            }
            if (data.size() - i < 3) {
                m_pending = data.substr(i); // the rest of the sequence comes in the next read
                return;
            }
            // Another escape sequence (arrow keys and such): skipped up to its final byte.
            size_t j = i + 2;
            while (j < data.size() && !(data[j] >= '@' && data[j] <= '~')) ++j;
            i = j;
            continue;
        }
        if (ch == '\r' || ch == '\n') {
            Command(std::exchange(m_line, {}));
        } else if (ch == 127 || ch == 8) {
            if (!m_line.empty()) m_line.pop_back();
        } else if (ch == 3 || ch == 4) { // Ctrl-C, Ctrl-D in raw mode
            m_done = true;
            m_exitCode = 3;
        } else if (std::isprint(static_cast<unsigned char>(ch)) && m_line.size() < 32) {
            m_line.push_back(ch);
        }
        m_lastFrame.clear();
    }
}

std::optional<int> TerminalPlay::ParseCell(std::string_view text) const {
    const GameScene* scene = m_session.scene();
    if (!scene || text.size() < 2) return std::nullopt;
    const int width = scene->Core().GetBoard().Width();
    const int height = scene->Core().GetBoard().Height();
    const int col = std::tolower(static_cast<unsigned char>(text[0])) - 'a';
    int row = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])) || row > 100) return std::nullopt;
        row = row * 10 + (text[i] - '0');
    }
    if (col < 0 || col >= width || row < 1 || row > height) return std::nullopt;
    return col + (row - 1) * width;
}

void TerminalPlay::Command(std::string line) {
    std::string cmd;
    for (char ch : line)
        if (!std::isspace(static_cast<unsigned char>(ch))) cmd.push_back(static_cast<char>(std::tolower(ch)));
    if (cmd.empty()) return;
    GameScene* scene = m_session.scene();
    if (cmd == "q" || cmd == "quit") {
        m_done = true;
        m_exitCode = 3;
        return;
    }
    if (!scene) return;
    if (cmd == "help" || cmd == "?") {
        m_showKeys = true;
        Message("");
        return;
    }
    m_showKeys = false;
    if (cmd == "restart") {
        m_session.Restart();
        Message("Level restarted.");
        return;
    }
    if (cmd == "y" && m_offer) {
        const PropType type = *m_offer;
        m_offer.reset();
        // The get-prop panel's offer: a video through the ad facade, or the props at once while there is none.
        // The board waits while the video covers it; an answer after this play has ended is dropped.
        m_videoPlaying = true;
        Message("Playing the video for " + std::string(PropTypeName(type)) + "...");
        const std::weak_ptr<TerminalPlay*> alive = m_alive;
        GetPropView::OfferVideo(type, [alive, type](bool given) {
            const auto self = alive.lock();
            if (!self) return;
            (*self)->m_videoPlaying = false;
            (*self)->Message(given ? "You got " + std::to_string(GameData::gameConfiguration.GivePropCount(type)) +
                                         " " + std::string(PropTypeName(type)) + "."
                                   : "No " + std::string(PropTypeName(type)) +
                                         ": the video was not watched to its end.");
        });
        return;
    }
    if (const auto prop = PropOfKey(cmd)) {
        m_offer.reset();
        if (!Ready()) {
            Message(kBoardMoving);
            return;
        }
        // An armed prop shows under the board ("... armed: type a cell"); no stock offers its video.
        Message("");
        m_session.props().OnPropBtnclick(*prop, *scene);
        return;
    }
    if (const auto cell = ParseCell(cmd)) {
        Tap(*cell);
        return;
    }
    Message("Unknown command \"" + cmd + "\": type a cell like c4, a prop key (s r m b), restart, q, or help.");
}

void TerminalPlay::Tap(int cell) {
    GameScene* scene = m_session.scene();
    if (!scene) return;
    m_showKeys = false;
    if (!Ready()) {
        Message(kBoardMoving);
        return;
    }
    const Piece& piece = scene->Core().GetBoard().At(cell);
    if (!scene->propMode && piece && piece.IsColorBlock() && scene->Core().FindGroup(cell).empty())
        Message("A lone piece does not burst: tap a group of two or more touching pieces of one colour.");
    else
        Message("");
    plat::Input::QueueTap(scene->CellScreenPoint(cell));
}

void TerminalPlay::MouseClick(int column, int row) {
    const GameScene* scene = m_session.scene();
    if (!scene) return;
    const int width = scene->Core().GetBoard().Width();
    const int height = scene->Core().GetBoard().Height();
    // Each cell is four screen columns (a frame column and three of content) and two rows (edge and content).
    const int dx = column - kBoardColumn;
    if (dx < 0 || dx % 4 == 3) return; // a frame column
    const int c = dx / 4;
    const auto it = std::find(m_rowLines.begin(), m_rowLines.end(), row);
    if (c >= width || it == m_rowLines.end()) return;
    const int r = static_cast<int>(it - m_rowLines.begin());
    if (r >= height) return;
    Tap(c + r * width);
}

std::string TerminalPlay::Render(double now) {
    std::ostringstream o;
    GameScene* scene = m_session.scene();
    GameUi* ui = m_session.ui();
    if (!scene || !ui) return {};
    const bool colour = m_options.colour;
    auto paint = [&](const char* code, std::string_view text) {
        if (colour && code && *code)
            o << code << text << kReset;
        else
            o << text;
    };
    const GameCore& core = scene->Core();
    const Board& board = core.GetBoard();
    const Level& level = m_session.level();
    const int w = board.Width();
    const int h = board.Height();
    const auto mark = ChessMark(level);
    auto E = [&](int r, int c) { return CheckExistenceChess(mark, w, h, r, c); };

    int line = 1;
    paint("\x1b[1m", "tapblast  Level " + std::to_string(level.id));
    o << "   " << ui->limitTitleText << ": ";
    paint("\x1b[1m", ui->limitText);
    o << "   Score: ";
    paint("\x1b[1m", ui->scoreText);
    o << "   ";
    for (int k = 0; k < 3; ++k) paint("\x1b[1;33m", ui->progressBar.hasStarSettle[static_cast<size_t>(k)] ? "★" : "☆");
    const int fill = std::clamp(ui->progressBar.fill, 0, 100);
    o << " [" << std::string(static_cast<size_t>(fill / 10), '#')
      << std::string(static_cast<size_t>(10 - fill / 10), '.') << "]\n";
    ++line;
    o << "Goals:";
    for (const GoalUiElement& g : ui->goals) {
        o << "  ";
        const auto* block = std::get_if<CollectBlockGoal>(&g.currentGoal);
        const int t = block ? static_cast<int>(block->blockType) : -1;
        if (t >= 0 && t < kColorCount) {
            paint(kColourCodes[t], colour ? "●" : kColourLetters[t]);
        } else if (block) {
            // The goal's icon is the piece as the board draws it.
            Piece shown;
            shown.id = 1;
            shown.type = static_cast<int8_t>(t);
            const Glyph g = PieceGlyph(shown, colour);
            paint(g.colour, g.text);
        } else {
            paint("\x1b[1;96m", "❄");
        }
        o << " " << GoalName(g.currentGoal) << " ";
        if (g.tickShown)
            paint("\x1b[1;32m", "✓");
        else
            o << g.amountText << (g.currency ? " collected" : " left");
    }
    if (!ui->flights.empty()) o << "   (" << ui->flights.size() << " flying)";
    o << "\n";
    ++line;

    // What each group would leave when tapped, as the board last showed it.
    static const std::vector<int8_t> kNoPreviews;
    const auto& previews = m_session.presenter() ? m_session.presenter()->previews : kNoPreviews;
    bool anyPreview = false;

    // The bursts on their cells this frame.
    std::vector<std::string> burst(static_cast<size_t>(board.CellCount()));
    if (auto* presenter = m_session.presenter())
        for (const auto& b : presenter->Bursts(now))
            if (b.cell >= 0 && b.cell < board.CellCount()) burst[static_cast<size_t>(b.cell)] = b.what;

    o << "   ";
    for (int c = 0; c < w; ++c) o << "   " << static_cast<char>('a' + c);
    o << "\n";
    ++line;
    auto hseg = [&](int r, int c) { return c >= 0 && c < w && E(r - 1, c) != E(r, c); }; // edge above row r
    auto vseg = [&](int r, int c) { return r >= 0 && r < h && E(r, c - 1) != E(r, c); }; // edge left of col c
    m_rowLines.assign(static_cast<size_t>(h), 0);
    for (int r = 0; r <= h; ++r) {
        // The edge line above row r; left out when it would only continue the side walls.
        bool plain = r > 0 && r < h;
        for (int c = 0; c < w && plain; ++c) plain = !hseg(r, c);
        for (int c = 0; c <= w && plain; ++c) plain = vseg(r - 1, c) == vseg(r, c);
        if (!plain) {
            o << "    ";
            for (int c = 0; c <= w; ++c) {
                const int bits =
                    (vseg(r - 1, c) ? 1 : 0) | (vseg(r, c) ? 2 : 0) | (hseg(r, c - 1) ? 4 : 0) | (hseg(r, c) ? 8 : 0);
                paint("\x1b[38;5;180m", kJunctions[bits]);
                if (c < w) paint("\x1b[38;5;180m", hseg(r, c) ? "───" : "   ");
            }
            o << "\n";
            ++line;
        }
        if (r == h) break;
        m_rowLines[static_cast<size_t>(r)] = line;
        o << (r + 1 < 10 ? "  " : " ") << (r + 1) << " ";
        for (int c = 0; c <= w; ++c) {
            paint("\x1b[38;5;180m", vseg(r, c) ? "│" : " ");
            if (c == w) break;
            const int cell = c + r * w;
            if (!E(r, c)) {
                o << "   ";
                continue;
            }
            const bool ice = board.Blocker(cell) == BlockerType::Ice;
            const std::string& fx = burst[static_cast<size_t>(cell)];
            if (!fx.empty()) {
                paint("\x1b[1;97;41m", fx == "ice" ? " ✧ " : " * ");
                continue;
            }
            const Glyph g = PieceGlyph(board.At(cell), colour);
            const char* mark =
                static_cast<size_t>(cell) < previews.size() ? PreviewMark(previews[static_cast<size_t>(cell)]) : nullptr;
            anyPreview = anyPreview || mark;
            if (colour) {
                o << (ice ? "\x1b[48;5;153m" : "\x1b[48;5;236m") << g.colour << " " << g.text << (mark ? mark : " ")
                  << kReset;
            } else {
                // Letters only: the brackets of ice win over the mark (the rest of the group shows it).
                o << (ice ? "[" : " ") << g.text << (ice ? "]" : mark ? mark : " ");
            }
        }
        o << "\n";
        ++line;
    }
    if (anyPreview) o << "↔ ✱ ◎ beside a piece: the booster its group leaves when tapped.\n";
    o << "Props:";
    for (int i = 0; i < kPropTypeCount; ++i) {
        const PropButtonState& b = m_session.props().Button(static_cast<PropType>(i));
        const char* keys = "srmb";
        o << "  [" << keys[i] << "] " << PropTypeName(static_cast<PropType>(i)) << " "
          << (b.moreGroup ? "+" : b.amountText);
    }
    o << "\n";
    if (m_session.presenter() && m_session.presenter()->awardBanner) paint("\x1b[1;33m", "Bonus boosters!\n");
    if (scene->propMode && scene->currentPropButton)
        o << std::string(PropTypeName(*scene->currentPropButton)) << " armed: type a cell.\n";
    if (!m_message.empty()) o << m_message << "\n";
    if (m_showKeys) o << kKeysHelp << "\n";
    o << "> " << m_line;
    return o.str();
}

void TerminalPlay::Frame(double now) {
    GameScene* scene = m_session.scene();
    if (m_done || !scene || !m_session.Started()) return;
    const std::string frame = Render(now);
    if (frame != m_lastFrame) {
        if (m_options.clearScreen) m_out << "\x1b[H\x1b[2J";
        m_out << frame;
        if (!m_options.clearScreen) m_out << "\n";
        m_out.flush();
        m_lastFrame = frame;
    }
    const LevelEnd* end = m_session.end();
    // The end line waits for the goal icons still in the air, so the last frame shows the final counters.
    if (end && end->outcome() != 0 && scene->IsIdle() && scene->Core().GameFinished() &&
        m_session.ui()->flights.empty()) {
        const int score = scene->Core().GetGameState().score;
        m_out << "\r\n";
        if (end->outcome() == 1) {
            m_out << "You won level " << m_session.level().id << " with " << end->stars() << " star"
                  << (end->stars() == 1 ? "" : "s") << " and a score of " << score << "!\r\n";
            m_exitCode = 0;
        } else {
            m_out << "Level " << m_session.level().id
                  << " lost: " << (m_session.level().limitType == LimitType::Time ? "out of time" : "no moves left")
                  << ", score " << score << ".\r\n";
            m_exitCode = 1;
        }
        m_out.flush();
        m_done = true;
    }
}

int RunTerminalPlay(plat::Engine& engine, LevelSession& session, TerminalInput& input, std::ostream& out,
                    TerminalPlay::Options options) {
    TerminalPlay play(session, out, options);
    engine.RunRealtime([&] {
        // The frame first: the player answers what is on the screen (a click needs the board's place).
        play.Frame(plat::Time::time());
        if (play.Done()) return true;
        auto bytes = input.Poll(play.Ready());
        if (!bytes) {
            // The input has ended: a person closed it, or a script ran out of lines while the board waits.
            if (play.Ready() || !session.scene()) return true;
        } else if (!bytes->empty()) {
            play.Feed(*bytes);
        }
        return play.Done();
    });
    return play.ExitCode();
}

} // namespace game
