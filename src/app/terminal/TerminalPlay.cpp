/*
 * Plays one level in text: draws the session's board and counters into a TerminalGrid and turns
 * typed lines and clicks into game actions. Both RunTerminalPlay loops draw first, then ask
 * CheckEnd() whether the level is over, then read input. Characters gather in m_line until Enter
 * hands them to Command(); a cell, typed or clicked, ends in TapCell(), which queues a screen tap
 * and does not change the board itself. Ready() holds back taps and props while the board moves or
 * a video plays. Notices go through m_message, which the next Draw() shows.
 */
#include "app/terminal/TerminalPlay.h"

#include "app/terminal/CursesTerminal.h"
#include "app/terminal/TerminalPacing.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/panels/GetPropView.h"
#include "match3/play/BoardFrame.h"
#include "match3/play/LevelSession.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Input.h"
#include "platform/vendor/AdNetworkSim.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <istream>
#include <ostream>

namespace game {

namespace {

// Palette colours of the board: each block colour (the pieces' art: yellow, green, blue, orange, purple, red),
// the cell backgrounds, the frame.
constexpr int kColourOf[kColorCount] = {220, 40, 33, 208, 129, 196};
constexpr int kCellBg = 236;
constexpr int kIceBg = 153;
constexpr int kFrame = 180;
constexpr int kBurstBg = 160;
constexpr int kGuideBg = 94; // the guided cell
constexpr int kStar = 220;
// Without colours, the pieces are told apart by letter.
constexpr const char* kColourLetters[kColorCount] = {"Y", "G", "B", "O", "P", "R"};
constexpr const char* kColourNames[kColorCount] = {"yellow", "green", "blue", "orange", "purple", "red"};

// Box-drawing junctions by the segments that meet: up, down, left, right (bit 0 to 3).
constexpr const char* kJunctions[16] = {" ", "╵", "╷", "│", "╴", "┘", "┐", "┤", "╶", "└", "┌", "├", "─", "┴", "┬", "┼"};

struct Glyph {
    const char* text = " ";
    int colour = -1;
};

// Boosters are tested before the block types, so a booster never reaches the colour tables. A
// colour block's type is used directly as an index into kColourOf and kColourLetters. Coin and
// cash share a sign and differ in colour alone, and a type without a sign is drawn as a blank.
Glyph PieceGlyph(const Piece& p, bool colour) {
    if (!p) return {" ", -1};
    if (p.booster) {
        const BoosterType t = p.Booster();
        if (t == BoosterType::HorizontalBomb) return {"↔", 231};
        if (t == BoosterType::VerticalBomb) return {"↕", 231};
        if (t == BoosterType::Dynamite) return {"✱", 203};
        return {"◎", kColourOf[static_cast<int>(ColorOfBomb(t)) % kColorCount]};
    }
    if (p.IsColorBlock()) return {colour ? "●" : kColourLetters[p.type], kColourOf[p.type]};
    switch (p.Block()) {
    case BlockType::Ball: return {"o", 231};
    case BlockType::Stone: return {"▓", 246};
    case BlockType::Collectable: return {"♦", 51};
    case BlockType::Coin: return {"$", 220};
    case BlockType::Cash: return {"$", 46};
    default: return {" ", -1};
    }
}

// The mark beside a piece whose group, tapped, would leave a booster (the rockets share one: the tap decides).
const char* PreviewMark(int8_t booster) {
    // A negative value means the group leaves no booster; callers test for the null.
    if (booster < 0) return nullptr;
    const auto t = static_cast<BoosterType>(booster);
    if (IsRocket(t)) return "↔";
    if (t == BoosterType::Dynamite) return "✱";
    return "◎";
}

// The keys, under the board until the first action and again after "help" or "?", in as many lines as the width
// needs (two at 120 columns).
constexpr std::string_view kKeysHelp =
    "Keys: a cell (c4) and Enter, or a click, taps it | s r m b, then a cell: shovel, rake, lawn mower, basket | "
    "a + after a prop: none left, its key offers more for a video | restart | q quit | help or ?";
// Must stay the same as the separators inside kKeysHelp, since WrapText finds the places to break
// by it.
constexpr std::string_view kKeysSeparator = " | ";
// Six blanks, the width of "Keys: ", so later lines start under the first entry.
constexpr std::string_view kKeysIndent = "      ";

constexpr const char* kBoardMoving = "The board is still moving: type it again once it settles.";

// Expects what Command() makes of the input: lower case, no spaces. A bare "b" is the basket and
// not column b, because a cell also needs its row number.
std::optional<PropType> PropOfKey(std::string_view key) {
    if (key == "s" || key == "shovel") return PropType::Shovel;
    if (key == "r" || key == "rake") return PropType::Rake;
    if (key == "m" || key == "mower") return PropType::LawnMower;
    if (key == "b" || key == "basket") return PropType::Basket;
    return std::nullopt;
}

// Cells count row by row from 0, names from a1. On a board 9 wide, cell 29 is column 29 % 9 = 2
// (c) and row 29 / 9 + 1 = 4, so "c4"; ParseCell() goes the other way.
std::string CellName(int cell, int width) {
    return std::string(1, static_cast<char>('a' + cell % width)) + std::to_string(cell / width + 1);
}

// Writes runs along a line of the grid inside a box, and moves to the next line.
struct Pen {
    TerminalGrid& grid;
    // `bottom` and `right` lie one past the box, as in a half-open range.
    int top, left, right, bottom; // the box: rows top..bottom-1, columns left..right-1
    int row, col;
    void Put(std::string_view text, int fg = TerminalGrid::kAutoColour, bool bold = false,
             int bg = TerminalGrid::kKeep, int owner = TerminalGrid::kKeep) {
        // Lines below the box are dropped without a word, so callers can go on writing without
        // checking the height.
        if (row >= bottom) return;
        const int room = right - col;
        if (room <= 0) return;
        // Clipped at the box; at the grid's edge the grid clips it, and records what it cut.
        std::string clipped;
        // `clipped` is declared outside this branch because `text` points into it afterwards.
        // Counting characters instead of bytes keeps a multi-byte sign whole.
        if (right < grid.columns()) {
            const auto chars = Utf8Characters(text);
            for (size_t i = 0; i < chars.size() && static_cast<int>(i) < room; ++i) clipped += chars[i];
            text = clipped;
        }
        // Moves on by the cells really written, which can be fewer than the text has when the grid
        // clips it.
        col += grid.Write(row, col, text, fg, bold, bg, owner);
        col = std::max(col, left);
    }
    // A picture (pieces, frame): drawn like text, kept as none.
    void Art(std::string_view text, int fg, bool bold = false, int bg = TerminalGrid::kKeep,
             int owner = TerminalGrid::kKeep) {
        if (row >= bottom || col >= right) return;
        col += grid.Draw(row, col, text, fg, bold, bg, owner);
    }
    void Skip(int n) { col += n; }
    void Line() {
        ++row;
        col = left;
    }
};

} // namespace

// A colour block is called by its colour and another block by its type name; a goal of any other
// kind than collecting blocks is shown as ice.
std::string GoalName(const Goal& g) {
    if (const auto* b = std::get_if<CollectBlockGoal>(&g)) {
        const int t = static_cast<int>(b->blockType);
        if (t >= 0 && t < kColorCount) return kColourNames[t];
        return std::string(BlockTypeName(b->blockType));
    }
    return "ice";
}

// The two empty answers differ: "" means nothing to read now, nullopt that the input has ended. No
// line is taken while the board is busy, so a script's next line waits for the last action to
// settle. getline() strips the line end, and it is put back so that Feed() sees an Enter; an empty
// line still arrives as "\n".
std::optional<std::string> LineInput::Poll(bool boardReady) {
    if (!boardReady) return std::string();
    std::string line;
    if (!std::getline(m_in, line)) return std::nullopt;
    return line + "\n";
}

TerminalPlay::TerminalPlay(LevelSession& session, Options options) : m_session(session), m_options(options) {
    // The offer of a prop with none left is this view's; the hook outlives the view only as a no-op.
    const std::weak_ptr<TerminalPlay*> alive = m_alive;
    // The hook holds a weak pointer and locks it on each call, so it never reaches through a
    // pointer to a play that is gone. It only notes the offer and tells the player; the video
    // starts when Command() gets a "y".
    m_session.props().openGetPropPanel = [alive](PropType type) {
        const auto self = alive.lock();
        if (!self) return;
        (*self)->m_offer = type;
        (*self)->Message("No " + std::string(PropTypeName(type)) + " left: type y to watch a video for " +
                         std::to_string(GameContext::Current().data.gameConfiguration.GivePropCount(type)) + ".");
    };
}

// The scene is tested first because the later tests go through it. A running video counts as busy
// even when the board itself is at rest.
bool TerminalPlay::Ready() const {
    GameScene* scene = m_session.scene();
    return scene && m_session.Started() && !m_videoPlaying && scene->IsIdle() && !scene->Core().GameFinished();
}

// Looks the overlay up by its object name, so a renamed overlay or arrow would make this answer
// false. Both must be active: an overlay without its arrow is some other step of the guide.
bool TerminalPlay::GuideNoteShowing() {
    // The move counter's note is the guide's overlay with its arrow shown.
    const plat::GameObject* overlay = plat::GameObject::Find("GuideOverlay(Clone)");
    const plat::Transform* arrow = overlay && overlay->activeInHierarchy() ? overlay->transform()->Find("arrow") : nullptr;
    return arrow != nullptr && arrow->gameObject()->activeInHierarchy();
}

// The cell the guide is waiting for, or -1. There is none while a prop is armed or the guide shows
// its note, nor when the board is too small to have that cell.
int TerminalPlay::GuidedCell() const {
    GameScene* scene = m_session.scene();
    if (!scene || !scene->ports.guide || scene->ports.guide->levelGuideComplete() || scene->propMode ||
        GuideNoteShowing())
        return -1;
    return GameScene::kGuideCell < scene->Core().GetBoard().CellCount() ? GameScene::kGuideCell : -1;
}

void TerminalPlay::Message(std::string text) { m_message = std::move(text); }

// Each key is handled before the next one, so a text with several line ends runs several commands
// in order.
void TerminalPlay::Feed(std::string_view text) {
    for (const TerminalKey& key : KeysOfText(text)) Feed(key);
}

void TerminalPlay::Feed(const TerminalKey& key) {
    using Kind = TerminalKey::Kind;
    switch (key.kind) {
    case Kind::Char:
        // The limit is checked in bytes before the append, so typing beyond it is ignored and a
        // long paste cannot stretch the prompt.
        if (m_line.size() < 32) m_line += key.text;
        break;
    // The line is emptied before the command runs, so the prompt is already clear for whatever the
    // command does.
    case Kind::Enter: Command(std::exchange(m_line, {})); break;
    case Kind::Backspace:
        if (!m_line.empty()) m_line.pop_back();
        break;
    case Kind::Interrupt:
        m_done = true;
        // The exit code for leaving early, the same as for "quit"; CheckEnd() sets 0 for a win and
        // 1 for a loss.
        m_exitCode = 3;
        break;
    case Kind::Click:
        if (m_grid.Inside(key.row, key.column)) {
            // Resolved on m_grid, the frame Render() drew last. Controls and empty cells have
            // owners below kBoardOwner, so a click on them does nothing.
            const int owner = m_grid.At(key.row, key.column).owner;
            if (owner >= TerminalGrid::kBoardOwner) TapCell(owner - TerminalGrid::kBoardOwner);
        }
        break;
    default: break;
    }
}

// Reads one column letter and a row number from 1. "c4" on a board 9 wide gives 2 + 3 * 9 = 29.
// Anything else, such as "c", "4c" or a cell outside the board, gives nullopt, and Command() then
// treats it as unknown.
std::optional<int> TerminalPlay::ParseCell(std::string_view text) const {
    const GameScene* scene = m_session.scene();
    if (!scene || text.size() < 2) return std::nullopt;
    const int width = scene->Core().GetBoard().Width();
    const int height = scene->Core().GetBoard().Height();
    const int col = std::tolower(static_cast<unsigned char>(text[0])) - 'a';
    int row = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        // The limit on `row` is tested before each further digit, so a long string of digits is
        // refused long before the number could overflow.
        if (!std::isdigit(static_cast<unsigned char>(text[i])) || row > 100) return std::nullopt;
        row = row * 10 + (text[i] - '0');
    }
    if (col < 0 || col >= width || row < 1 || row > height) return std::nullopt;
    return col + (row - 1) * width;
}

// Spaces are removed and letters lowered first, so "C 4" and "c4" are the same command. The order
// of the tests matters: fixed words come first, then props, then cells, and what is left is
// reported as unknown.
void TerminalPlay::Command(std::string line) {
    std::string cmd;
    for (char ch : line)
        if (!std::isspace(static_cast<unsigned char>(ch))) cmd.push_back(static_cast<char>(std::tolower(ch)));
    if (cmd.empty()) return;
    GameScene* scene = m_session.scene();
    // Tested before the scene, so the player can leave even when there is no scene.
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
    // Any further command puts the keys help away; "help" brings it back.
    m_showKeys = false;
    if (cmd == "restart") {
        m_session.Restart();
        Message("Level restarted.");
        return;
    }
    // Without an open offer "y" falls through and ends as an unknown command.
    if (cmd == "y" && m_offer) {
        const PropType type = *m_offer;
        // Taken back before the video starts, so a second "y" cannot ask for the same offer again.
        m_offer.reset();
        // The get-prop panel's offer: a video through the ad facade, or the props at once while there is none.
        // The board waits while the video covers it; an answer after this play has ended is dropped.
        m_videoPlaying = true;
        // The flag and this message come before OfferVideo() because its answer may arrive during
        // the call. Set afterwards, they would overwrite the result and leave the board blocked.
        Message("Playing the video for " + std::string(PropTypeName(type)) + "...");
        const std::weak_ptr<TerminalPlay*> alive = m_alive;
        GetPropView::OfferVideo(type, [alive, type](bool given) {
            const auto self = alive.lock();
            if (!self) return;
            (*self)->m_videoPlaying = false;
            (*self)->Message(
                given ? "You got " + std::to_string(GameContext::Current().data.gameConfiguration.GivePropCount(type)) +
                            " " + std::string(PropTypeName(type)) + "."
                      : "No " + std::string(PropTypeName(type)) + ": the video was not watched to its end.");
        });
        return;
    }
    if (const auto prop = PropOfKey(cmd)) {
        // Choosing a prop drops an older offer, so a later "y" cannot buy something the player has
        // moved on from.
        m_offer.reset();
        if (!Ready()) {
            Message(kBoardMoving);
            return;
        }
        // An armed prop shows under the board ("... armed: type a cell"); no stock offers its video.
        Message(m_session.props().Introduced(*prop)
                    ? ""
                    : "The " + std::string(PropTypeName(*prop)) + " is not open yet: a later level introduces it.");
        // Called after the message above, because a prop with none left answers through
        // openGetPropPanel, whose own message would otherwise be lost.
        m_session.props().OnPropBtnClick(*prop, *scene);
        return;
    }
    if (const auto cell = ParseCell(cmd)) {
        TapCell(*cell);
        return;
    }
    Message("Unknown command \"" + cmd + "\": type a cell like c4, a prop key (s r m b), restart, q, or help.");
}

// Puts a hint on the screen where the tap is likely to do nothing, then queues the tap in any
// case: the hints only explain, and the game's own input handling decides. A cell outside the
// board is ignored without a message.
void TerminalPlay::TapCell(int cell) {
    GameScene* scene = m_session.scene();
    if (!scene || cell < 0 || cell >= scene->Core().GetBoard().CellCount()) return;
    m_showKeys = false;
    if (!Ready()) {
        Message(kBoardMoving);
        return;
    }
    const int width = scene->Core().GetBoard().Width();
    const Piece& piece = scene->Core().GetBoard().At(cell);
    const int guided = GuidedCell();
    // The guide's hint wins over the others, since a tap elsewhere is pointless while it waits.
    // With a prop armed, the hints on lone and iced pieces are left out, as they speak of plain
    // taps.
    if (guided >= 0 && cell != guided)
        Message("The guide waits for its cell: tap " + CellName(guided, width) + ".");
    else if (!scene->propMode && piece && piece.IsColorBlock() && scene->Core().FindGroup(cell).empty())
        Message("A lone piece does not burst: tap a group of two or more touching pieces of one colour.");
    else if (!scene->propMode && scene->Core().GetBoard().Blocker(cell) == BlockerType::Ice)
        Message("An iced piece cannot be tapped: burst a group beside it to break the ice.");
    else
        Message("");
    // The tap takes the same way as a touch on the screen, at the point where the scene shows this
    // cell.
    plat::Input::QueueTap(scene->CellScreenPoint(cell));
}

// Works in two steps: first it shares out the rows of the box, then it writes from top to bottom
// with one Pen. The notices counted in the first step have to match those written in the second,
// or the last lines fall off the box. Answers the rows used, 0 when there is no scene or no level
// display yet.
int TerminalPlay::Draw(TerminalGrid& grid, int top, int left, int width, int height, double now) {
    GameScene* scene = m_session.scene();
    GameUi* ui = m_session.ui();
    if (!scene || !ui) return 0;
    const bool colour = m_options.colour;
    Pen pen{grid, top, left, std::min(grid.columns(), left + width), std::min(grid.rows(), top + height), top, left};
    const GameCore& core = scene->Core();
    const Board& board = core.GetBoard();
    const Level& level = m_session.level();
    const int w = board.Width();
    const int h = board.Height();
    const auto mark = ChessMark(level);
    // The edges below ask this one step beyond the board on all sides, for rows -1 and h and
    // columns -1 and w, so it has to take such coordinates.
    auto E = [&](int r, int c) { return CheckExistenceChess(mark, w, h, r, c); };
    const int guided = GuidedCell();
    // An edge runs wherever a cell that exists meets one that does not, which draws the outline of
    // the board and of any hole in it.
    auto hseg = [&](int r, int c) { return c >= 0 && c < w && E(r - 1, c) != E(r, c); }; // edge above row r
    auto vseg = [&](int r, int c) { return r >= 0 && r < h && E(r, c - 1) != E(r, c); }; // edge left of col c
    // The edge line above row r is left out when it would only continue the side walls.
    auto plainEdge = [&](int r) {
        // The top and bottom edges always stay. An inner one is plain when no edge runs along it
        // and the walls above and below stand in the same columns.
        bool plain = r > 0 && r < h;
        for (int c = 0; c < w && plain; ++c) plain = !hseg(r, c);
        for (int c = 0; c <= w && plain; ++c) plain = vseg(r - 1, c) == vseg(r, c);
        return plain;
    };

    // The board, its letters and the notices always show; the rest as room allows, in this order: the prompt,
    // the header, the props line, the marks' legend, the keys.
    int room = pen.bottom - top - 1 - h;
    // A full rectangle keeps two edge lines. With 9 rows of cells in a box of 30 lines, the
    // letters, cells and edges take 1 + 9 + 2 = 12 and leave 18.
    for (int r = 0; r <= h; ++r) room -= plainEdge(r) ? 0 : 1;
    const bool adShown = plat::AdNetworkSim::Showing().has_value();
    const bool armed = scene->propMode && scene->currentPropButton;
    const bool banner = m_session.presenter() && m_session.presenter()->awardBanner;
    // A notice wider than the screen goes on as many lines as it needs instead of being cut at the edge.
    const auto messageLines =
        m_message.empty() ? std::vector<std::string>{} : WrapText(m_message, pen.right - pen.left, " ", "");
    // The flags count as 0 or 1 line each. The result may fall below 0, and then every optional
    // part is refused.
    room -= (guided >= 0 || GuideNoteShowing()) + armed + adShown + banner + static_cast<int>(messageLines.size());
    // Reserves lines as it answers, so the calls below must stay in order of importance. A block
    // that does not fit takes nothing, and a smaller one after it still may.
    auto take = [&room](int lines) {
        if (room < lines) return false;
        room -= lines;
        return true;
    };
    const bool around = m_options.aroundScreen;
    // The test of `around` stands first so that no line is reserved for a part the surrounding
    // screen leaves out.
    const bool showPrompt = !around && take(1);
    const bool showHeader = take(around ? 1 : 2);
    const bool showProps = !around && take(1);
    // Reserved before it is known whether a preview shows, because that comes out only while the
    // cells are drawn.
    const bool showLegend = take(1);
    const auto keysLines = WrapText(kKeysHelp, pen.right - pen.left, kKeysSeparator, kKeysIndent);
    const bool showKeys = m_showKeys && m_options.keysHelp && take(static_cast<int>(keysLines.size()));

    std::string stars;
    for (int k = 0; k < 3; ++k) stars += ui->progressBar.hasStarSettle[static_cast<size_t>(k)] ? "★" : "☆";
    // Inside another screen the header shrinks to the stars on one line; otherwise it takes two,
    // the counters and the goals.
    if (showHeader && around) {
        pen.Put("Stars: ");
        pen.Art(stars, kStar, true);
        pen.Line();
    } else if (showHeader) {
    pen.Put("tapblast  Level " + std::to_string(level.id), TerminalGrid::kAutoColour, true);
    pen.Put("   " + ui->limitTitleText + ": ");
    pen.Put(ui->limitText, TerminalGrid::kAutoColour, true);
    pen.Put("   Score: ");
    pen.Put(ui->scoreText, TerminalGrid::kAutoColour, true);
    pen.Put("   ");
    pen.Art(stars, kStar, true);
    // The clamp keeps both lengths below from turning negative. A fill of 37 gives three # and
    // seven dots.
    const int fill = std::clamp(ui->progressBar.fill, 0, 100);
    pen.Put(" [" + std::string(static_cast<size_t>(fill / 10), '#') + std::string(static_cast<size_t>(10 - fill / 10), '.') +
            "]");
    pen.Line();
    pen.Put("Goals:");
    for (const GoalUiElement& g : ui->goals) {
        pen.Put("  ");
        const auto* block = std::get_if<CollectBlockGoal>(&g.currentGoal);
        // -1 marks a goal that collects no block, so that it fails the colour test and ends in the
        // ice sign.
        const int t = block ? static_cast<int>(block->blockType) : -1;
        if (t >= 0 && t < kColorCount) {
            pen.Art(colour ? "●" : kColourLetters[t], kColourOf[t], true);
        } else if (block) {
            // The goal's icon is the piece as the board draws it.
            Piece shown;
            shown.id = 1;
            shown.type = static_cast<int8_t>(t);
            const Glyph gl = PieceGlyph(shown, colour);
            pen.Art(gl.text, gl.colour, true);
        } else {
            pen.Art("❄", 51, true);
        }
        pen.Put(" " + GoalName(g.currentGoal) + " ");
        if (g.tickShown)
            pen.Art("✓", 40, true);
        else
            pen.Put(g.amountText + (g.currency ? " collected" : " left"));
    }
    // These icons have not landed in the counters yet; CheckEnd() waits for the same list to
    // empty.
    if (!ui->flights.empty()) pen.Put("   (" + std::to_string(ui->flights.size()) + " flying)");
    pen.Line();
    }

    // What each group would leave when tapped, as the board last showed it.
    static const std::vector<int8_t> kNoPreviews;
    // The empty list is static so that the reference has something lasting to refer to when there
    // is no presenter.
    const auto& previews = m_session.presenter() ? m_session.presenter()->previews : kNoPreviews;
    bool anyPreview = false;

    // The bursts on their cells this frame.
    std::vector<std::string> burst(static_cast<size_t>(board.CellCount()));
    // An empty string means no burst. If two bursts share a cell, the later one in the list is
    // shown.
    if (auto* presenter = m_session.presenter())
        for (const auto& b : presenter->Bursts(now))
            if (b.cell >= 0 && b.cell < board.CellCount()) burst[static_cast<size_t>(b.cell)] = b.what;

    // The letter of column c stands at 6 + 4c: 4 for the row number, 1 for the wall and 1 for the
    // blank before the piece. A change to the cell width below has to be made here too.
    std::string letters = "   ";
    for (int c = 0; c < w; ++c) letters += std::string("   ") + static_cast<char>('a' + c);
    pen.Put(letters);
    pen.Line();
    // One turn more than there are rows: the last draws the bottom edge and then leaves the loop.
    for (int r = 0; r <= h; ++r) {
        if (!plainEdge(r)) {
            pen.Skip(4);
            for (int c = 0; c <= w; ++c) {
                // Each bit is a segment that meets at this corner. At the top left of a full board
                // a wall goes down (2) and an edge goes right (8), so entry 10, "┌", is taken. The
                // two lambdas answer false for segments beyond the board.
                const int bits =
                    (vseg(r - 1, c) ? 1 : 0) | (vseg(r, c) ? 2 : 0) | (hseg(r, c - 1) ? 4 : 0) | (hseg(r, c) ? 8 : 0);
                pen.Art(kJunctions[bits], kFrame);
                if (c < w) {
                    if (hseg(r, c))
                        pen.Art("───", kFrame);
                    else
                        pen.Skip(3);
                }
            }
            pen.Line();
        }
        if (r == h) break;
        // Row numbers are padded to four columns, "  9 " and " 10 ", to match the skip before the
        // edge lines.
        pen.Put((r + 1 < 10 ? "  " : " ") + std::to_string(r + 1) + " ");
        for (int c = 0; c <= w; ++c) {
            if (vseg(r, c))
                pen.Art("│", kFrame);
            else
                pen.Skip(1);
            if (c == w) break;
            const int cell = c + r * w;
            if (!E(r, c)) {
                // A hole gets no owner here, so a click on it taps nothing.
                pen.Skip(3);
                continue;
            }
            // All three columns of the cell carry this owner, so a click beside the piece still
            // taps it; the walls between cells do not.
            const int owner = TerminalGrid::kBoardOwner + cell;
            const bool ice = board.Blocker(cell) == BlockerType::Ice;
            const std::string& fx = burst[static_cast<size_t>(cell)];
            // A burst replaces the piece and its marks for this frame, but the cell keeps its
            // owner and can still be clicked.
            if (!fx.empty()) {
                pen.Art(fx == "ice" ? " ✧ " : " * ", 231, true, kBurstBg, owner);
                continue;
            }
            const Glyph g = PieceGlyph(board.At(cell), colour);
            const char* pm =
                static_cast<size_t>(cell) < previews.size() ? PreviewMark(previews[static_cast<size_t>(cell)]) : nullptr;
            anyPreview = anyPreview || pm;
            // The guided cell wins over ice, since it is the one the player has to find.
            const int bg = cell == guided ? kGuideBg : ice ? kIceBg : kCellBg;
            if (colour) {
                pen.Art(cell == guided ? ">" : " ", 231, true, bg, owner);
                pen.Art(g.text, g.colour, true, bg, owner);
                // The booster mark takes the place of the closing bracket; the opening one and the
                // background still show the guided cell.
                pen.Art(pm ? pm : cell == guided ? "<" : " ", g.colour, true, bg, owner);
            } else {
                // Letters only: the brackets of ice win over the mark (the rest of the group shows it).
                pen.Art(cell == guided ? ">" : ice ? "[" : " ", -1, false, -1, owner);
                pen.Art(g.text, -1, false, -1, owner);
                // On the right side ice comes first, then the booster mark, then the guide's
                // bracket. On the left the guide comes before ice.
                pen.Art(ice ? "]" : pm ? pm : cell == guided ? "<" : " ", -1, false, -1, owner);
            }
        }
        pen.Line();
    }
    if (anyPreview && showLegend) {
        pen.Put("↔ ✱ ◎ beside a piece: the booster its group leaves when tapped.");
        pen.Line();
    }
    if (showProps) {
    pen.Put("Props:");
    for (int i = 0; i < kPropTypeCount; ++i) {
        // `i` picks both the prop and its letter, so "srmb" has to follow the order of PropType
        // and agree with PropOfKey().
        const PropButtonState& b = m_session.props().Button(static_cast<PropType>(i));
        const char* keys = "srmb";
        pen.Put(std::string("  [") + keys[i] + "] " + std::string(PropTypeName(static_cast<PropType>(i))) + " " +
                (b.moreGroup ? "+" : b.amountText));
    }
    pen.Line();
    }
    if (banner) {
        pen.Put("Bonus boosters!", kStar, true);
        pen.Line();
    }
    const bool note = GuideNoteShowing();
    if (guided >= 0 || note) {
        // The note is tested first because GuidedCell() gives -1 while it shows, and there is then
        // no cell to name.
        pen.Put(note ? std::string("Guide: press Enter or click to go on.")
                     : "Guide: tap " + CellName(guided, w) + " (marked > <): it bursts its group.",
                TerminalGrid::kAutoColour, true);
        pen.Line();
    }
    if (armed) {
        pen.Put(std::string(PropTypeName(*scene->currentPropButton)) + " armed: type a cell.");
        pen.Line();
    }
    if (const auto ad = plat::AdNetworkSim::Showing()) {
        // Rounded up, so 3.4 s reads 4 and 0 appears only once the time is over. FramePacing wakes
        // the loop at the same whole seconds.
        const int left = std::max(0, static_cast<int>(std::ceil(ad->closesAt - plat::Time::realtimeSinceStartup())));
        pen.Put("Ad playing: " + std::to_string(left) + " s (a simulated ad of " + ad->network + ")",
                TerminalGrid::kAutoColour, true);
        pen.Line();
    }
    for (const std::string& line : messageLines) {
        pen.Put(line);
        pen.Line();
    }
    if (showKeys) {
        for (const std::string& line : keysLines) {
            pen.Put(line);
            pen.Line();
        }
    }
    // Without the prompt the pen already stands on the row after the last one used. The prompt
    // line is left open for typing, hence the 1 added below.
    if (!showPrompt) return pen.row - top;
    pen.Put("> " + m_line);
    return pen.row - top + 1;
}

std::string TerminalPlay::Render(double now) {
    const GameScene* scene = m_session.scene();
    const int h = scene ? scene->Core().GetBoard().Height() : 0;
    // The board needs at most 2h + 2 rows: the letters, h rows of cells and h + 1 edges. That
    // leaves 14 for the header and notices. Without a scene Draw() uses no rows and the result is
    // an empty string.
    m_grid.Resize(160, 2 * h + 16);
    const int used = Draw(m_grid, 0, 0, m_grid.columns(), m_grid.rows(), now);
    return m_grid.Text(m_options.colour, used);
}

int TerminalPlay::DrawResult(TerminalGrid& grid, int top, int left, int width, int height) const {
    const GameScene* scene = m_session.scene();
    const LevelEnd* end = m_session.end();
    if (!scene || !end || height < 1) return 0;
    const std::string title = "Level " + std::to_string(m_session.level().id) + " complete!";
    const std::string score = "Score " + std::to_string(scene->Core().GetGameState().score) + "   ";
    std::string stars;
    for (int k = 0; k < 3; ++k) stars += k < end->stars() ? "★" : "☆";
    const int used = std::min(height, 5);
    // In five rows the title is on the second and the score on the fourth. With one or two rows
    // both would share a line, and the score is left out.
    const int titleRow = top + std::min(1, used - 1);
    const int scoreRow = top + std::min(3, used - 1);
    auto centred = [&](int length) { return left + std::max(0, (width - length) / 2); };
    grid.Write(titleRow, centred(static_cast<int>(title.size())), title, TerminalGrid::kAutoColour, true);
    if (scoreRow != titleRow) {
        // The 3 stands for the stars, one cell each; their size in bytes would be larger and push
        // the line off centre. Title and score are plain ASCII, so there size() equals the cells.
        const int col = centred(static_cast<int>(score.size()) + 3);
        const int written = grid.Write(scoreRow, col, score);
        grid.Draw(scoreRow, col + written, stars, kStar, true);
    }
    return used;
}

// Gives the closing line once: m_done is set with it, and from then on the answer is empty. It
// also fixes the exit code, so a loop has to call this before it asks Done().
std::string TerminalPlay::CheckEnd() {
    GameScene* scene = m_session.scene();
    if (m_done || !scene || !m_session.Started()) return {};
    const LevelEnd* end = m_session.end();
    // The end line waits for the goal icons still in the air, so the last frame shows the final counters.
    if (!(end && end->outcome() != 0 && scene->IsIdle() && scene->Core().GameFinished() &&
          m_session.ui()->flights.empty()))
        return {};
    const int score = scene->Core().GetGameState().score;
    m_done = true;
    // An outcome of 1 is a win; 0 was turned away above, and any other value counts as a loss.
    if (end->outcome() == 1) {
        m_exitCode = 0;
        return "You won level " + std::to_string(m_session.level().id) + " with " + std::to_string(end->stars()) +
               " star" + (end->stars() == 1 ? "" : "s") + " and a score of " + std::to_string(score) + "!";
    }
    m_exitCode = 1;
    return "Level " + std::to_string(m_session.level().id) + " lost: " +
           (m_session.level().limitType == LimitType::Time ? "out of time" : "no moves left") + ", score " +
           std::to_string(score) + ".";
}

// The loop for plain text input and output. Frames are printed one after another, and a frame
// equal to the last one is not printed again. A return value of true from the function below ends
// the loop.
int RunTerminalPlay(plat::Engine& engine, LevelSession& session, LineInput& input, std::ostream& out,
                    TerminalPlay::Options options) {
    TerminalPlay play(session, options);
    std::string last;
    engine.RunRealtime([&] {
        // The frame first: the player answers what is on the screen.
        if (session.scene() && session.Started()) {
            std::string frame = play.Render(plat::Time::time());
            if (frame != last) {
                out << frame << "\n";
                last = std::move(frame);
            }
            const std::string end = play.CheckEnd();
            if (!end.empty()) out << "\n" << end << "\n";
        }
        // Comes after the frame and the end line, so the final state is printed before the loop
        // stops.
        if (play.Done()) return true;
        // Ready() is asked after the frame, so a line is read only for a board the player has
        // already seen at rest.
        auto line = input.Poll(play.Ready());
        if (!line) {
            // The input has ended: a script ran out of lines while the board waits.
            if (play.Ready() || !session.scene()) return true;
        } else if (!line->empty()) {
            play.Feed(*line);
            last.clear(); // each action is answered by a frame, changed or not
        }
        return play.Done();
    });
    out.flush();
    return play.ExitCode();
}

// The same loop for a full-screen terminal. It draws straight into its own `screen` grid, and lets
// FramePacing decide how long reading the keys may take.
int RunTerminalPlay(plat::Engine& engine, LevelSession& session, CursesTerminal& terminal,
                    TerminalPlay::Options options) {
    TerminalPlay play(session, options);
    TerminalGrid screen;
    FramePacing pacing; // at rest, the loop waits for the player instead of drawing the same frame again
    bool input = false;
    engine.RunRealtime([&] {
        bool changed = true; // until the level has started, frames follow at the engine's rate
        if (session.scene() && session.Started()) {
            // Done for each frame: it follows a resized window and clears the last frame's cells.
            screen.Resize(terminal.columns(), terminal.rows());
            play.Draw(screen, 0, 0, screen.columns(), screen.rows(), plat::Time::time());
            const std::string end = play.CheckEnd();
            if (!end.empty()) screen.Write(screen.rows() - 2, 0, end + "  Press any key.", TerminalGrid::kAutoColour, true);
            changed = terminal.Draw(screen);
        }
        if (play.Done()) return true;
        const auto keys = terminal.Read(pacing.Wait(changed, input));
        // Used one frame later: a key now keeps the next frame from waiting, so its effect shows
        // without delay.
        input = !keys.empty();
        for (const TerminalKey& key : keys) {
            if (key.kind == TerminalKey::Kind::Click) {
                // The click lands on the screen's grid: its owner says which cell.
                if (screen.Inside(key.row, key.column)) {
                    // Looked up here and not in Feed(), because Feed() searches m_grid, which is
                    // filled by Render() and never by this loop.
                    const int owner = screen.At(key.row, key.column).owner;
                    if (owner >= TerminalGrid::kBoardOwner) play.TapCell(owner - TerminalGrid::kBoardOwner);
                }
                continue;
            }
            play.Feed(key);
        }
        return play.Done();
    });
    return play.ExitCode();
}

} // namespace game
