#include "app/terminal/UiTerminal.h"

#include "app/terminal/RawTerminal.h"
#include "app/terminal/TerminalPlay.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/GameView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace game {

namespace {

constexpr size_t kMaxPending = 64;

// One drawable piece of the UI tree, in drawing order.
struct UiPiece {
    int order = 0; // the canvas's render order
    int index = 0; // hierarchy order
    plat::Rect rect;
    const plat::GameObject* object = nullptr;
};

std::u32string Utf8ToU32(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        size_t n = 1;
        if (c >= 0xF0 && i + 3 < s.size() + 0) {
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
            n = 4;
        } else if (c >= 0xE0 && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            n = 3;
        } else if (c >= 0xC0 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            n = 2;
        } else if (c >= 0x80) {
            cp = U'?';
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The 256-colour cube index nearest to a colour.
int Ansi256(const plat::Color& c) {
    auto q = [](float v) { return std::clamp(static_cast<int>(std::lround(v * 5.0f)), 0, 5); };
    return 16 + 36 * q(c.r) + 6 * q(c.g) + q(c.b);
}

// The box colour of an image: its colour, or one that says what its sprite shows when the colour is plain white.
std::optional<int> ImageColour(const plat::Image& image) {
    const plat::Color c = image.color();
    if (c.a < 0.15f) return std::nullopt;
    const bool white = c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
    if (white && image.sprite()) {
        static const std::map<std::string, int> bySprite = {
            {"btn_green", 34},  {"btn_yellow", 178}, {"btn_close", 160}, {"panel_bg", 223},
            {"tile_bg", 245},   {"icon_cash", 40},   {"icon_coin", 220}, {"img_mask", 236}};
        auto it = bySprite.find(image.sprite()->name);
        if (it != bySprite.end()) return it->second;
    }
    return Ansi256(c);
}

// The render order of the canvas an object draws into.
int CanvasOrder(const plat::GameObject* obj) {
    for (const plat::Transform* t = obj->transform(); t != nullptr; t = t->parent()) {
        if (auto* canvas = t->gameObject()->GetComponent<plat::Canvas>())
            if (canvas->overrideSorting() || t->parent() == nullptr) return canvas->sortingOrder();
    }
    return 0;
}

void Collect(const plat::GameObject* obj, std::vector<UiPiece>& out, int& index) {
    if (obj == nullptr || !obj->activeInHierarchy() || obj->IsDestroyRequested()) return;
    if (auto* rect = obj->GetComponent<plat::RectTransform>())
        out.push_back(UiPiece{CanvasOrder(obj), index++, rect->GetWorldRect(), obj});
    for (int i = 0; i < obj->transform()->childCount(); ++i)
        Collect(obj->transform()->GetChild(i)->gameObject(), out, index);
}

int TerminalSizeOr(int fd, int& cols, int& rows) {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        cols = ws.ws_col;
        rows = ws.ws_row;
        return 0;
    }
    return -1;
}

// The board renderer of `tapblast level`, kept for the level being played so clicks find their cells.
struct BoardRenderer {
    LevelSession* session = nullptr;
    std::ostringstream sink;
    std::unique_ptr<TerminalPlay> play;
    TerminalPlay* For(LevelSession* s) {
        if (s != session) {
            session = s;
            play.reset();
            if (s != nullptr) {
                TerminalPlay::Options o;
                o.colour = false;
                o.clearScreen = false;
                o.mouse = false;
                play = std::make_unique<TerminalPlay>(*s, sink, o);
            }
        }
        return play.get();
    }
};

BoardRenderer& SharedBoardRenderer() {
    static BoardRenderer renderer;
    return renderer;
}

LevelSession* CurrentSession() {
    GameView* view = GameView::Current();
    LevelSession* s = view ? view->session() : nullptr;
    return s != nullptr && s->scene() != nullptr ? s : nullptr;
}

} // namespace

void UiTerminalView::Layout() {
    const int rows = std::max(1, m_rows - 1); // the last line holds the keys
    m_grid.assign(static_cast<size_t>(rows), std::vector<Cell>(static_cast<size_t>(std::max(1, m_cols))));
    m_controls.clear();
    m_boardCol = m_boardRow = -1;
    if (GameView* view = GameView::Current()) view->SyncDisplay();
    plat::Canvas::ForceUpdateCanvases();

    std::vector<UiPiece> pieces;
    int index = 0;
    if (plat::Engine* engine = plat::Engine::CurrentOrNull())
        for (plat::Transform* root : engine->roots())
            if (root->gameObject()->GetComponent<plat::Canvas>()) Collect(root->gameObject(), pieces, index);
    std::stable_sort(pieces.begin(), pieces.end(), [](const UiPiece& a, const UiPiece& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });

    const float sw = static_cast<float>(std::max(1, plat::Screen::width()));
    const float sh = static_cast<float>(std::max(1, plat::Screen::height()));
    auto toCol = [&](float x) { return static_cast<int>(std::floor(x / sw * static_cast<float>(m_cols))); };
    auto toRow = [&](float y) { return static_cast<int>(std::floor((sh - y) / sh * static_cast<float>(rows))); };
    auto put = [&](int r, int c, char32_t ch, int fg, bool bold) {
        if (r < 0 || r >= rows || c < 0 || c >= m_cols) return;
        Cell& cell = m_grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
        cell.ch = ch;
        if (fg >= 0) cell.fg = fg;
        cell.bold = bold;
    };

    LevelSession* session = CurrentSession();
    for (const UiPiece& p : pieces) {
        const int c0 = toCol(p.rect.x), c1 = std::max(c0 + 1, toCol(p.rect.x + p.rect.width));
        const int r0 = toRow(p.rect.y + p.rect.height), r1 = std::max(r0 + 1, toRow(p.rect.y));
        if (auto* image = p.object->GetComponent<plat::Image>(); image && image->enabled()) {
            if (auto colour = ImageColour(*image)) {
                for (int r = std::max(0, r0); r < std::min(rows, r1); ++r)
                    for (int c = std::max(0, c0); c < std::min(m_cols, c1); ++c) {
                        Cell& cell = m_grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
                        cell = Cell{};
                        cell.bg = *colour;
                    }
            }
        }
        if (auto* text = p.object->GetComponent<plat::Text>(); text && text->enabled() && !text->text().empty()) {
            const std::u32string t = Utf8ToU32(text->text());
            const int width = c1 - c0;
            const int len = static_cast<int>(t.size());
            const int align = static_cast<int>(text->alignment()) % 3; // left, centre, right
            int start = align == 0 ? c0 : align == 2 ? c1 - len : c0 + (width - len) / 2;
            start = std::max(start, std::min(c0, m_cols - len));
            const int row = (r0 + r1 - 1) / 2;
            for (int i = 0; i < len; ++i) put(row, start + i, t[static_cast<size_t>(i)], 231, true);
        }
        if (session != nullptr && p.object->name() == "board" && GameView::Current() != nullptr &&
            p.object->transform()->parent() == GameView::Current()->gameObject()->transform()) {
            TerminalPlay* play = SharedBoardRenderer().For(session);
            const std::string board = play ? play->Render(plat::Time::time()) : std::string();
            std::istringstream lines(board);
            int r = std::max(0, r0);
            m_boardCol = std::max(0, c0);
            m_boardRow = r;
            for (std::string line; std::getline(lines, line) && r < rows; ++r) {
                const std::u32string u = Utf8ToU32(line);
                for (size_t i = 0; i < u.size(); ++i) {
                    Cell& cell = m_grid[static_cast<size_t>(r)][static_cast<size_t>(std::min(m_cols - 1, m_boardCol + static_cast<int>(i)))];
                    cell = Cell{};
                    cell.ch = u[i];
                    cell.bg = 17;
                    cell.fg = 230;
                }
            }
        }
        // A control that takes a press now: interactable, on screen, and on top where its centre is.
        plat::Selectable* sel = p.object->GetComponent<plat::Button>();
        if (sel == nullptr) sel = p.object->GetComponent<plat::Toggle>();
        if (sel == nullptr) sel = p.object->GetComponent<plat::InputField>();
        if (sel != nullptr && sel->IsActive() && sel->IsInteractable()) {
            const float cx = p.rect.x + p.rect.width / 2.0f, cy = p.rect.y + p.rect.height / 2.0f;
            plat::GameObject* hit = plat::EventSystem::current().RaycastTop(plat::Vector2{cx, cy});
            bool onTop = false;
            for (const plat::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
                if (t->gameObject() == p.object) onTop = true;
            if (onTop)
                m_controls.push_back(Control{const_cast<plat::GameObject*>(p.object), std::max(0, c0),
                                             std::max(0, r0), c1 - c0, r1 - r0, cx, cy});
        }
    }
    if (!m_controls.empty()) {
        m_focus = std::clamp(m_focus, 0, static_cast<int>(m_controls.size()) - 1);
        const Control& f = m_controls[static_cast<size_t>(m_focus)];
        for (int r = f.row; r < std::min(rows, f.row + f.height); ++r)
            for (int c = f.col; c < std::min(m_cols, f.col + f.width); ++c)
                m_grid[static_cast<size_t>(r)][static_cast<size_t>(c)].inverse = true;
    }
}

std::string UiTerminalView::KeysLine() const {
    std::string keys = "Tab/arrows move  Enter press  click a control";
    if (const_cast<UiTerminalView*>(this)->EditedField()) keys = "typing into the field: Enter or Tab ends it";
    if (CurrentSession()) keys += "  type a cell (c4) + Enter to tap, s r m b props";
    keys += "  q quit";
    if (!m_line.empty()) keys = "> " + m_line + "   " + keys;
    if (!m_message.empty()) keys = m_message + "  |  " + keys;
    return keys;
}

std::string UiTerminalView::Render() {
    Layout();
    std::string out;
    for (size_t r = 0; r < m_grid.size(); ++r) {
        int fg = -2, bg = -2;
        bool bold = false, inverse = false;
        for (const Cell& cell : m_grid[r]) {
            if (m_colour && (cell.fg != fg || cell.bg != bg || cell.bold != bold || cell.inverse != inverse)) {
                out += "\x1b[0m";
                if (cell.bold) out += "\x1b[1m";
                if (cell.inverse) out += "\x1b[7m";
                if (cell.fg >= 0) out += fmt::format("\x1b[38;5;{}m", cell.fg);
                if (cell.bg >= 0) out += fmt::format("\x1b[48;5;{}m", cell.bg);
                fg = cell.fg;
                bg = cell.bg;
                bold = cell.bold;
                inverse = cell.inverse;
            }
            AppendUtf8(out, cell.ch);
        }
        if (m_colour) out += "\x1b[0m";
        out += "\r\n";
    }
    std::u32string keys = Utf8ToU32(KeysLine());
    if (static_cast<int>(keys.size()) > m_cols) keys.resize(static_cast<size_t>(std::max(0, m_cols)));
    for (char32_t ch : keys) AppendUtf8(out, ch);
    return out;
}

std::vector<std::string> UiTerminalView::PlainLines() {
    Layout();
    std::vector<std::string> lines;
    for (const auto& row : m_grid) {
        std::string line;
        for (const Cell& cell : row) AppendUtf8(line, cell.ch);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    lines.push_back(KeysLine());
    return lines;
}

void UiTerminalView::Press(const Control& c) {
    m_message.clear();
    plat::EventSystem::current().Tap(plat::Vector2{c.x, c.y});
}

void UiTerminalView::Click(int col, int row) {
    Layout();
    for (const Control& c : m_controls) {
        if (col >= c.col && col < c.col + c.width && row >= c.row && row < c.row + c.height) {
            m_focus = static_cast<int>(&c - m_controls.data());
            Press(c);
            return;
        }
    }
    if (LevelSession* s = CurrentSession(); s && m_boardCol >= 0 && col >= m_boardCol && row >= m_boardRow) {
        if (TerminalPlay* play = SharedBoardRenderer().For(s)) {
            play->Render(plat::Time::time());
            play->Feed(fmt::format("\x1b[<0;{};{}M", col - m_boardCol + 1, row - m_boardRow + 1));
        }
    }
}

void UiTerminalView::Submit() {
    std::string line = std::exchange(m_line, {});
    if (LevelSession* s = CurrentSession()) {
        if (TerminalPlay* play = SharedBoardRenderer().For(s)) {
            play->Feed(line + "\n");
            if (play->Done()) EventDispatcher::instance().DispatchEvent(EventNameDef::QUIT_GAME);
        }
        return;
    }
    m_message = "Nothing to type here: use Tab and Enter, or click.";
}

plat::InputField* UiTerminalView::EditedField() {
    if (m_focus < 0 || m_focus >= static_cast<int>(m_controls.size())) return nullptr;
    plat::GameObject* obj = m_controls[static_cast<size_t>(m_focus)].object;
    auto* field = obj ? obj->GetComponent<plat::InputField>() : nullptr;
    return field != nullptr && field->isFocused() ? field : nullptr;
}

bool UiTerminalView::Feed(std::string_view bytes) {
    std::string data = m_pending + std::string(bytes);
    m_pending.clear();
    for (size_t i = 0; i < data.size(); ++i) {
        const char ch = data[i];
        // An input field being edited takes the typed text; Enter or Tab ends the edit.
        if (plat::InputField* field = EditedField(); field != nullptr && ch != '\x1b' && ch != 3 && ch != 4) {
            if (ch == '\r' || ch == '\n' || ch == '\t') {
                field->DeactivateInputField();
                if (ch == '\t') Key("next");
            } else if (ch == 127 || ch == 8) {
                field->Backspace();
            } else if (static_cast<unsigned char>(ch) >= 0x20) {
                size_t n = 1; // a whole UTF-8 character
                while (i + n < data.size() && (static_cast<unsigned char>(data[i + n]) & 0xC0) == 0x80) ++n;
                field->Type(data.substr(i, n));
                i += n - 1;
            }
            continue;
        }
        if (ch == '\x1b') {
            if (i + 1 >= data.size() || (data[i + 1] == '[' && i + 2 >= data.size())) {
                if (data.size() - i <= kMaxPending) m_pending = data.substr(i);
                return true;
            }
            if (data[i + 1] != '[') continue; // a lone Escape
            if (data[i + 2] == '<') {
                size_t end = i + 3;
                while (end < data.size() && (std::isdigit(static_cast<unsigned char>(data[end])) || data[end] == ';'))
                    ++end;
                if (end == data.size()) {
                    if (end - i <= kMaxPending) m_pending = data.substr(i);
                    return true;
                }
                // Columns and rows from 1; a report past int (or at 0) is no click.
                const auto report = ParseMouseReport(std::string_view(data).substr(i + 3, end - i - 3));
                if (data[end] == 'M' && report && report->button == 0 && report->column >= 1 && report->row >= 1)
                    Click(report->column - 1, report->row - 1);
                i = end;
                continue;
            }
            size_t j = i + 2;
            while (j < data.size() && !(data[j] >= '@' && data[j] <= '~')) ++j;
            if (j == data.size()) {
                if (data.size() - i <= kMaxPending) m_pending = data.substr(i);
                return true;
            }
            const char final = data[j];
            if (final == 'A' || final == 'D' || final == 'Z') Key("prev");
            if (final == 'B' || final == 'C') Key("next");
            i = j;
            continue;
        }
        if (ch == '\t') {
            Key("next");
        } else if (ch == '\r' || ch == '\n') {
            if (!m_line.empty()) {
                Submit();
            } else {
                Layout();
                if (!m_controls.empty()) Press(m_controls[static_cast<size_t>(m_focus)]);
            }
        } else if (ch == 127 || ch == 8) {
            if (!m_line.empty()) m_line.pop_back();
        } else if (ch == 3 || ch == 4) {
            return false;
        } else if ((ch == 'q' || ch == 'Q') && m_line.empty() && !CurrentSession()) {
            return false;
        } else if (std::isprint(static_cast<unsigned char>(ch)) && m_line.size() < 32) {
            m_line.push_back(ch);
        }
    }
    return true;
}

void UiTerminalView::Key(const std::string& key) {
    Layout();
    if (m_controls.empty()) return;
    const int n = static_cast<int>(m_controls.size());
    m_focus = key == "next" ? (m_focus + 1) % n : (m_focus + n - 1) % n;
}

int RunUiTerminal(const BootOptions& options) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::cerr << "tapblast: the game plays in a terminal; use `tapblast play --script FILE` without one\n";
        return 2;
    }
    GameBoot boot(options);
    std::string error;
    if (!boot.Start(error)) {
        std::cerr << "tapblast: " << error << "\n";
        return 2;
    }
    int cols = 80, rows = 24;
    TerminalSizeOr(STDOUT_FILENO, cols, rows);
    UiTerminalView view(cols, rows, true);
    bool quit = false;
    // Warnings and errors on a standard error that is this terminal would tear the screen: they are kept (the
    // first few) and said once the game ends. Redirected elsewhere, they go there as they come.
    std::vector<std::string> heldBack;
    size_t heldBackMore = 0;
    int holder = 0;
    struct Release {
        int& id;
        ~Release() {
            if (id != 0) plat::Log::RemoveListener(id);
        }
    } release{holder};
    if (::isatty(STDERR_FILENO)) {
        plat::Log::SetEcho(false);
        holder = plat::Log::AddListener([&](const std::string& condition, const std::string&, plat::LogType type) {
            if (type == plat::LogType::Log) return;
            if (heldBack.size() < 20)
                heldBack.push_back(condition);
            else
                ++heldBackMore;
        });
    }
    {
        RawTerminal tty(STDIN_FILENO, true);
        if (!tty.Ok()) {
            std::cerr << "tapblast: cannot switch the terminal to raw input\n";
            return 2;
        }
        std::string last;
        boot.engine().RunRealtime([&] {
            int c = cols, r = rows;
            TerminalSizeOr(STDOUT_FILENO, c, r);
            if (c != cols || r != rows) {
                cols = c;
                rows = r;
                view.Resize(cols, rows);
                last.clear();
            }
            std::string frame = view.Render();
            if (frame != last) {
                std::cout << "\x1b[H\x1b[2J" << frame << std::flush;
                last = std::move(frame);
            }
            auto bytes = tty.Read(0.0);
            if (!bytes) return true;
            if (!bytes->empty() && !view.Feed(*bytes)) quit = true;
            return quit;
        });
    }
    SharedBoardRenderer().For(nullptr);
    if (holder != 0) {
        plat::Log::RemoveListener(holder);
        holder = 0;
        for (const auto& line : heldBack) std::cerr << "tapblast: " << line << "\n";
        if (heldBackMore > 0) std::cerr << "tapblast: (" << heldBackMore << " more warnings and errors)\n";
    }
    return 0;
}

} // namespace game
