#include "app/terminal/UiTerminal.h"

#include "app/terminal/CursesTerminal.h"
#include "app/terminal/TerminalPacing.h"
#include "app/terminal/TerminalPlay.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "cash/views/SpinWheelSettlement.h"
#include "cash/views/WithdrawView.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/PanelManager.h"
#include "framework/ports/CountryExchangePort.h"
#include "framework/util/UtilNumbers.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vendor/AdNetworkSim.h"
#include "match3/play/GoalItem.h"
#include "match3/play/LevelSession.h"
#include "screens/GameView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace game {

namespace {

constexpr int kFocusBg = 226; // the focused control
constexpr int kBoardBg = 234; // the board's box inside the in-level screen
constexpr int kTopLayer = 1 << 20; // the simulated ad and the last lines: above every screen
constexpr int kMostKeyLines = 3;   // the keys and the last notice take at most these lines
constexpr const char* kAdFailed = "The ad could not be shown: no reward.";
// How long a won level's result shows alone before the settlement that follows is drawn over it (game seconds).
constexpr double kResultHold = 1.5;

// One drawable piece of the UI tree, in drawing order.
struct UiPiece {
    int order = 0; // the canvas's render order
    int index = 0; // hierarchy order
    plat::Rect rect;
    const plat::GameObject* object = nullptr;
    const plat::GameObject* canvas = nullptr; // the canvas it draws into
    const plat::GameObject* panel = nullptr;  // the screen or popup it is part of (a child of a root canvas)
};

// The box colour of an image: its colour, tinting its sprite's main colour where the atlas names one.
std::optional<int> ImageColour(const plat::Image& image) {
    const plat::Color c = image.color();
    if (c.a < 0.15f) return std::nullopt;
    const plat::Color s = image.sprite() && image.sprite()->colour ? *image.sprite()->colour : plat::Color::White();
    return NearestPaletteColour(c.r * s.r, c.g * s.g, c.b * s.b);
}

// The outermost canvas with an order of its own under the root canvas (a screen or a popup), or null for an object
// that draws in the root canvas itself.
const plat::Canvas* ScreenOf(const plat::GameObject* obj) {
    const plat::Canvas* screen = nullptr;
    for (const plat::Transform* t = obj->transform(); t != nullptr && t->parent() != nullptr; t = t->parent())
        if (auto* canvas = t->gameObject()->GetComponent<plat::Canvas>(); canvas && canvas->overrideSorting())
            screen = canvas;
    return screen;
}

// The canvas an object draws into (the nearest one with an order of its own), or null.
const plat::Canvas* CanvasOf(const plat::GameObject* obj) {
    for (const plat::Transform* t = obj->transform(); t != nullptr; t = t->parent()) {
        if (auto* canvas = t->gameObject()->GetComponent<plat::Canvas>())
            if (canvas->overrideSorting() || t->parent() == nullptr) return canvas;
    }
    return nullptr;
}

void Collect(const plat::GameObject* obj, std::vector<UiPiece>& out, int& index,
             const plat::GameObject* panel = nullptr) {
    if (obj == nullptr || !obj->activeInHierarchy() || obj->IsDestroyRequested()) return;
    if (auto* rect = obj->GetComponent<plat::RectTransform>()) {
        const plat::Canvas* canvas = CanvasOf(obj);
        out.push_back(UiPiece{canvas ? canvas->sortingOrder() : 0, index++, rect->GetWorldRect(), obj,
                              canvas ? canvas->gameObject() : nullptr, panel});
    }
    for (int i = 0; i < obj->transform()->childCount(); ++i) {
        const plat::GameObject* child = obj->transform()->GetChild(i)->gameObject();
        Collect(child, out, index, panel != nullptr ? panel : obj->transform()->parent() == nullptr ? child : nullptr);
    }
}

} // namespace

// The view of the level being played, kept while that level's scene lives, so typed cells and notices carry
// across frames and the next level (or a restart) starts with none of the last one's.
struct UiTerminalView::BoardView {
    LevelSession* session = nullptr;
    plat::Ref<GameScene> scene;
    std::unique_ptr<TerminalPlay> play;
    TerminalPlay* For(LevelSession* s, bool colour) {
        GameScene* now = s ? s->scene() : nullptr;
        if (s != session || now == nullptr || scene.Get() != now) {
            session = s;
            scene = plat::Ref<GameScene>(now);
            play.reset();
            if (now != nullptr) {
                TerminalPlay::Options o;
                o.colour = colour;
                o.keysHelp = false;    // the game's key line says them
                o.aroundScreen = true; // the level screen shows the level, limit, score, goals and props
                play = std::make_unique<TerminalPlay>(*s, o);
            }
        }
        return play.get();
    }
};

namespace {

LevelSession* CurrentSession() {
    GameView* view = GameView::Current();
    LevelSession* s = view ? view->session() : nullptr;
    return s != nullptr && s->scene() != nullptr ? s : nullptr;
}

// A guide's layer (its dimming, text, arrow and finger): it points at the board, never covers it.
bool InGuide(const plat::GameObject* obj) {
    for (const plat::Transform* t = obj->transform(); t != nullptr; t = t->parent()) {
        const std::string& name = t->gameObject()->name();
        if (name.rfind("GuideOverlay", 0) == 0 || name.rfind("fingerUI", 0) == 0) return true;
    }
    return false;
}

bool NameHas(const plat::GameObject* obj, std::initializer_list<const char*> words) {
    std::string name = obj->name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* w : words)
        if (name.find(w) != std::string::npos) return true;
    return false;
}

// The control a new screen's focus starts on: its main action (play, continue, claim, spin, ...), never its close
// or quit when something else is there.
// Only the topmost screen's controls are looked at: a control of a screen beneath or one floating in the root
// canvas (a cash icon drifting past) never takes the focus from a popup by itself.
int MainAction(const std::vector<UiTerminalView::Control>& controls, const plat::GameObject* top) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].screen == top &&
            NameHas(controls[i].object, {"play", "continue", "claim", "spin", "connect", "get", "ok", "confirm"}) &&
            !NameHas(controls[i].object, {"close", "quit", "back"}))
            return static_cast<int>(i);
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].screen == top && !NameHas(controls[i].object, {"close", "quit", "back", "btn_x", "exit"}))
            return static_cast<int>(i);
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].screen == top) return static_cast<int>(i);
    return 0;
}

// The topmost screen that has controls: the highest order, the later one among equals (it draws above); null when
// only the root canvas has any.
const plat::GameObject* TopScreen(const std::vector<UiTerminalView::Control>& controls) {
    const UiTerminalView::Control* top = nullptr;
    for (const auto& c : controls)
        if (c.screen != nullptr && (top == nullptr || c.screenOrder >= top->screenOrder)) top = &c;
    return top ? top->screen : nullptr;
}

// An item of the in-level menu (sound, music, quit) while the menu is not open: the menu slides them in on a
// phone; here they are left out until the menu toggle opens it.
bool InClosedMenu(const plat::GameObject* obj) {
    GameView* view = GameView::Current();
    const plat::Animator* menu = view ? view->MenuAnim.Get() : nullptr;
    if (menu == nullptr || menu->IsInState("Open")) return false;
    const plat::Transform* menuNode = menu->gameObject()->transform();
    for (const plat::Transform* t = obj->transform(); t != nullptr && t != menuNode; t = t->parent()) {
        const std::string& name = t->gameObject()->name();
        if (t->parent() == menuNode && (name == "Button_Quit" || name == "Toggle_Voice" || name == "Toggle_music"))
            return true;
    }
    return false;
}

// The goal counter whose number (or whose tick's text) `obj` is, or null.
const GoalItem* CounterOf(const plat::GameObject* obj) {
    const plat::Transform* parent = obj->transform()->parent();
    const bool tick = obj->name() == "Text" && parent != nullptr && parent->gameObject()->name() == "tickImage";
    if (obj->name() != "amountText" && !tick) return nullptr;
    for (const plat::Transform* t = obj->transform()->parent(); t != nullptr; t = t->parent())
        if (const auto* item = t->gameObject()->GetComponent<GoalItem>()) return item;
    return nullptr;
}

// What a goal counter's number counts, said after it: in the level, what is left of the goal (a coin or cash goal
// counts what was collected); in the loss popup and on the wheel, the pieces the level collected, which the reward
// beside them is worth; in the level entry, the goal itself (nothing said).
std::string CounterWord(const plat::GameObject* obj, const GoalItem& item) {
    for (const plat::Transform* t = obj->transform()->parent(); t != nullptr; t = t->parent()) {
        const std::string& name = t->gameObject()->name();
        if (name.rfind("GameLoseView", 0) == 0 || name.rfind("SpinWheelSettlement", 0) == 0) return " collected";
        if (name == "gameUI") return item.element.currency ? " collected" : " left";
    }
    return "";
}

// A reward text beside the cash icon, which says its currency on a phone (here it is a box): the currency's
// symbol, when the text does not start with it already.
std::string CurrencyOfIcon(const plat::GameObject* obj, const std::string& text) {
    const plat::Transform* parent = obj->transform()->parent();
    const plat::Transform* icon = parent ? parent->Find("currencyCash") : nullptr;
    const CountryExchangePort* exchange = CountryExchangeSource::Get();
    if (icon == nullptr || !icon->gameObject()->activeInHierarchy() || exchange == nullptr) return "";
    const std::string symbol = exchange->GetCountryExchange().symbol;
    return text.rfind(symbol, 0) == 0 ? "" : symbol;
}

// A text of the level's own display (its level, moves and score) whose value the level screen's top line
// already names with its label: drawn twice, the same numbers would read as two counters.
bool RepeatsTopLine(const plat::GameObject* obj) {
    const std::string& name = obj->name();
    if (name != "Text_CurLevel" && name != "limitTitleText" && name != "limitText" && name != "scoreText") return false;
    const plat::Transform* parent = obj->transform()->parent();
    if (parent == nullptr || parent->gameObject()->name() != "gameUI") return false;
    const plat::Transform* screen = parent->parent();
    const plat::Transform* top = screen ? screen->Find("top") : nullptr;
    return top != nullptr && top->gameObject()->activeInHierarchy();
}

// The count or the "+" in a prop button's corner, its box or its text: the label written over the button's icon
// says both.
bool InPropCorner(const plat::GameObject* obj) {
    for (const plat::Transform* corner = obj->transform(); corner != nullptr; corner = corner->parent()) {
        const plat::Transform* button = corner->parent();
        if (button != nullptr && button->gameObject()->name().rfind("PropButton_", 0) == 0)
            return corner->gameObject()->name() == "MoreIcon" || corner->gameObject()->name() == "BoosterAmountCircle";
    }
    return false;
}

// A contact button of the withdraw screen: it opens the phone's mail composer, which this terminal lacks.
bool IsContactButton(const plat::GameObject* obj) {
    return obj != nullptr && (obj->name() == "Button_contact" || obj->name() == "Button_InstructionsContactUs");
}

} // namespace

UiTerminalView::UiTerminalView(int columns, int rows, bool colour)
    : m_cols(columns), m_rows(rows), m_colour(colour), m_lastAdEnd(plat::AdNetworkSim::LastEnd()),
      m_urlsSeen(plat::Application::OpenedUrls().size()), m_boardView(std::make_unique<BoardView>()) {}

UiTerminalView::~UiTerminalView() = default;

void UiTerminalView::Layout() {
    const int rows = std::max(1, m_rows - m_bottomLines); // the last lines hold the keys and the status
    m_grid.Resize(std::max(1, m_cols), std::max(1, m_rows));
    m_controls.clear();
    m_board = Box{};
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

    LevelSession* session = CurrentSession();
    // A won level shows its result instead of its board from the settlement on, so no refilled board shows after
    // it; the result shows alone for a moment first, with nothing of the popups above the level drawn or pressed.
    const LevelEnd* end = session ? session->end() : nullptr;
    const bool won = end != nullptr && end->outcome() == 1 && end->winPopupAt() >= 0.0;
    const bool holding = won && plat::Time::time() < end->winPopupAt() + kResultHold;
    int boardOrder = -1; // the canvas order of the screen the board is on
    int boardLayer = -1; // and its layer
    // Each canvas is a layer of its own, above those drawn before it: a popup over a screen of the same order (the
    // later one in the hierarchy shows on top) covers it as one of a higher order does.
    int layer = 0;
    const plat::GameObject* lastCanvas = nullptr;
    std::unordered_map<const plat::GameObject*, int> panelLayers; // the layer of each screen's and popup's own canvas
    for (const UiPiece& p : pieces) {
        if (p.canvas != lastCanvas) {
            lastCanvas = p.canvas;
            ++layer;
            if (p.canvas != nullptr && p.canvas == p.panel) panelLayers.emplace(p.panel, layer);
        }
        // A guide's texts share the layer of the screen they point into: they make room, not cover.
        const int pieceLayer = boardLayer >= 0 && InGuide(p.object) ? std::min(layer, boardLayer) : layer;
        m_grid.SetLayer(pieceLayer);
        if (InClosedMenu(p.object)) continue;
        if (holding && boardOrder >= 0 && p.order > boardOrder) continue;
        const int c0 = toCol(p.rect.x), c1 = std::max(c0 + 1, toCol(p.rect.x + p.rect.width));
        const int r0 = toRow(p.rect.y + p.rect.height), r1 = std::min(rows, std::max(r0 + 1, toRow(p.rect.y)));
        const bool overBoard = m_board.row >= 0 && r0 < m_board.row + m_board.height && r1 > m_board.row &&
                               c0 < m_board.col + m_board.width && c1 > m_board.col;
        if (auto* image = p.object->GetComponent<plat::Image>();
            image && image->enabled() && !(overBoard && InGuide(p.object)) &&
            !(session != nullptr && InPropCorner(p.object))) {
            if (auto colour = ImageColour(*image)) {
                int f0 = c0, f1 = c1;
                // A horizontal bar is as wide as its value (none at 0); other fills show whole.
                if (image->type() == plat::Image::Type::Filled &&
                    image->fillMethod() == plat::Image::FillMethod::Horizontal) {
                    const int filled = static_cast<int>(std::lround((c1 - c0) * image->fillAmount()));
                    if (image->fillOrigin() == static_cast<int>(plat::Image::OriginHorizontal::Right))
                        f0 = c1 - filled;
                    else
                        f1 = c0 + filled;
                }
                if (f1 <= f0) {
                    // nothing of the bar shows
                } else if (image->color().a < 0.9f) {
                    // A see-through layer (a guide's or a popup's dimming): what is beneath takes the layer's
                    // colour and a colour that reads on it. A popup's dimming hides the texts of the screens
                    // beneath it, so none reads as the popup's own; a guide's keeps them, as it points into them.
                    if (!InGuide(p.object)) m_grid.Cover(r0, c0, c1 - c0, r1 - r0);
                    for (int r = std::max(0, r0); r < std::min(rows, r1); ++r)
                        for (int c = std::max(0, c0); c < std::min(m_cols, c1); ++c) {
                            GridCell& cell = m_grid.At(r, c);
                            cell.bg = *colour;
                            cell.fg = ReadableOn(*colour);
                        }
                } else {
                    m_grid.Fill(r0, f0, f1 - f0, r1 - r0, *colour);
                }
            }
        }
        if (auto* text = p.object->GetComponent<plat::Text>();
            text && text->enabled() && !text->text().empty() && !RepeatsTopLine(p.object) &&
            !(session != nullptr && InPropCorner(p.object))) {
            std::string shown = text->text();
            // A toggle's label says its state: a box's colour alone does not.
            if (const plat::Transform* parent = p.object->transform()->parent())
                if (auto* toggle = parent->gameObject()->GetComponent<plat::Toggle>())
                    shown += toggle->isOn() ? ": on" : ": off";
            shown = CurrencyOfIcon(p.object, shown) + shown;
            // A goal counter's number says what it counts: its icon is a picture here.
            if (const GoalItem* goal = CounterOf(p.object))
                shown = GoalName(goal->element.currentGoal) + " " + shown +
                        (p.object->name() == "amountText" ? CounterWord(p.object, *goal) : "");
            const int width = c1 - c0;
            const int len = static_cast<int>(Utf8Characters(shown).size());
            const int align = static_cast<int>(text->alignment()) % 3; // left, centre, right
            int start = align == 0 ? c0 : align == 2 ? c1 - len : c0 + (width - len) / 2;
            start = std::max(start, std::min(c0, m_cols - len));
            start = std::max(0, start);
            int row = std::clamp((r0 + r1 - 1) / 2, 0, rows - 1);
            // A text of the board's screen or of a guide never covers the board: one that would is put on the
            // row below it, else above. A popup covers the board, texts and all.
            if (m_board.row >= 0 && (p.order == boardOrder || InGuide(p.object)) && row >= m_board.row && row < m_board.row + m_board.height &&
                start < m_board.col + m_board.width && start + len > m_board.col) {
                row = m_board.row + m_board.height < rows ? m_board.row + m_board.height : std::max(0, m_board.row - 1);
            }
            // A canvas of its own inside a screen (the balance, a button lifted above a guide) draws above the
            // screen, but its texts make room for the screen's as the screen's own do: none hides another.
            if (auto it = panelLayers.find(p.panel); it != panelLayers.end() && it->second < pieceLayer)
                m_grid.SetLayer(it->second);
            const auto [placedRow, placedCol] = FreePlace(row, start, len, c0, c1);
            m_grid.Write(placedRow, placedCol, shown, TerminalGrid::kAutoColour, true);
            m_grid.SetLayer(pieceLayer);
        }
        if (session != nullptr && p.object->name() == "board" && GameView::Current() != nullptr &&
            p.object->transform()->parent() == GameView::Current()->gameObject()->transform()) {
            if (TerminalPlay* play = m_boardView->For(session, m_colour)) {
                // The board's box lies between the in-level display and the prop buttons.
                const plat::Transform* screen = p.object->transform()->parent();
                auto rowOf = [&](const char* name, bool bottomEdge) -> std::optional<int> {
                    const plat::Transform* t = screen->Find(name);
                    auto* rect = t ? t->gameObject()->GetComponent<plat::RectTransform>() : nullptr;
                    if (!rect || !t->gameObject()->activeInHierarchy()) return std::nullopt;
                    const plat::Rect r = rect->GetWorldRect();
                    return bottomEdge ? toRow(r.y) : toRow(r.y + r.height);
                };
                const int top = std::clamp(std::max(r0, rowOf("gameUI", true).value_or(r0)), 0, rows - 1);
                const int bottom = std::min({rows, r1, rowOf("BoosterButtons", false).value_or(rows)});
                const int left = std::max(0, std::min(c0, m_cols - 60));
                const int height = std::max(1, bottom - top);
                m_grid.Fill(top, left, m_cols - left, height, kBoardBg, TerminalGrid::kNoOwner);
                const int used = won ? play->DrawResult(m_grid, top, left, m_cols - left, height)
                                     : play->Draw(m_grid, top, left, m_cols - left, height, plat::Time::time());
                m_board = Box{top, left, m_cols - left, used};
                boardOrder = p.order;
                boardLayer = layer;
            }
        }
        // A prop button shows its prop, its key and its count (its picture alone says nothing here).
        // It is written over its icon, the button's last picture.
        const plat::Transform* iconOf = p.object->name() == "BoosterIcon" ? p.object->transform()->parent() : nullptr;
        if (session != nullptr && iconOf != nullptr && iconOf->gameObject()->name().rfind("PropButton_", 0) == 0) {
            const plat::Rect br = iconOf->gameObject()->GetComponent<plat::RectTransform>()->GetWorldRect();
            const int b0 = toCol(br.x), b1 = std::max(b0 + 1, toCol(br.x + br.width));
            // The label may take the gaps beside its button up to a blank before the next one's.
            int left = 0, right = m_cols;
            if (const plat::Transform* row = iconOf->parent())
                for (int k = 0; k < row->childCount(); ++k) {
                    const plat::GameObject* other = row->GetChild(k)->gameObject();
                    auto* rt = other->GetComponent<plat::RectTransform>();
                    if (other == iconOf->gameObject() || rt == nullptr || !other->activeInHierarchy()) continue;
                    const plat::Rect r = rt->GetWorldRect();
                    if (r.x + r.width <= br.x) left = std::max(left, (toCol(r.x + r.width) + b0 + 1) / 2);
                    if (r.x >= br.x + br.width) right = std::min(right, (b1 + toCol(r.x)) / 2);
                }
            left = std::min(left, b0);
            right = std::max(right, b1);
            for (int i = 0; i < kPropTypeCount; ++i) {
                const auto type = static_cast<PropType>(i);
                if (iconOf->gameObject()->name() != "PropButton_" + std::string(PropTypeName(type))) continue;
                const PropButtonState& b = session->props().Button(type);
                // Too long for its room, the prop's name is cut: the key and the count always show.
                const std::string key = std::string(1, "srmb"[i]) + " ";
                const std::string count = " " + (b.moreGroup ? std::string("+") : b.amountText);
                const auto name = Utf8Characters(PropTypeName(type));
                const int fixed = static_cast<int>(Utf8Characters(key + count).size());
                const int keep = std::clamp(right - left - fixed, 0, static_cast<int>(name.size()));
                std::string label = key;
                for (int k = 0; k < keep; ++k) label += name[static_cast<size_t>(k)];
                label += count;
                const int len = static_cast<int>(Utf8Characters(label).size());
                const int row = std::clamp((r0 + r1 - 1) / 2, 0, rows - 1);
                const int start = std::clamp(b0 + (b1 - b0 - len) / 2, left, std::max(left, right - len));
                m_grid.Write(row, start, label, TerminalGrid::kAutoColour, true);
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
            if (onTop) {
                m_grid.Own(std::max(0, r0), std::max(0, c0), c1 - std::max(0, c0), r1 - std::max(0, r0),
                           static_cast<int>(m_controls.size()));
                const plat::Canvas* screen = ScreenOf(p.object);
                m_controls.push_back(Control{const_cast<plat::GameObject*>(p.object), std::max(0, c0), std::max(0, r0),
                                             c1 - c0, r1 - r0, cx, cy, p.order, screen ? screen->gameObject() : nullptr,
                                             screen ? screen->sortingOrder() : 0});
            }
        }
    }
    // A new screen (another set of controls) starts with the focus on its main action: a level's board while
    // nothing is over its screen, else the main control.
    m_boardFocusable = m_board.row >= 0 && !won &&
                       std::none_of(m_controls.begin(), m_controls.end(),
                                    [&](const Control& c) { return c.order > boardOrder; });
    const plat::GameObject* top = TopScreen(m_controls);
    std::vector<const plat::GameObject*> now, nowTop;
    for (const Control& c : m_controls) {
        now.push_back(c.object);
        if (c.screen == top) nowTop.push_back(c.object);
    }
    if (now != m_lastControls) {
        // Controls that come and go beneath the topmost screen (a cash icon drifting in and out of sight) leave the
        // focus where it is; another set on the topmost screen is a new screen.
        const plat::GameObject* focused = m_focus >= 0 && m_focus < static_cast<int>(m_lastControls.size())
                                              ? m_lastControls[static_cast<size_t>(m_focus)]
                                              : nullptr;
        const auto still = std::find(now.begin(), now.end(), focused);
        if (nowTop == m_lastTopControls && (m_focus == kBoardFocus || still != now.end()))
            m_focus = m_focus == kBoardFocus ? kBoardFocus : static_cast<int>(still - now.begin());
        else
            m_focus = m_boardFocusable ? kBoardFocus : MainAction(m_controls, top);
        m_lastControls = std::move(now);
        m_lastTopControls = std::move(nowTop);
    }
    if (m_focus == kBoardFocus && !m_boardFocusable) m_focus = MainAction(m_controls, top);
    if (!m_controls.empty() && m_focus != kBoardFocus) {
        m_focus = std::clamp(m_focus, 0, static_cast<int>(m_controls.size()) - 1);
        const Control& f = m_controls[static_cast<size_t>(m_focus)];
        for (int r = f.row; r < std::min(rows, f.row + f.height); ++r)
            for (int c = f.col; c < std::min(m_cols, f.col + f.width); ++c) {
                GridCell& cell = m_grid.At(r, c);
                cell.bg = kFocusBg;
                cell.fg = ReadableOn(kFocusBg);
                cell.marked = true;
            }
    }
    m_grid.SetLayer(kTopLayer);
    // A simulated ad covers the screen as a phone's would, counting down to its close.
    if (const auto ad = plat::AdNetworkSim::Showing()) {
        const int left = std::max(0, static_cast<int>(std::ceil(ad->closesAt - plat::Time::realtimeSinceStartup())));
        const std::string line = "Ad playing: " + std::to_string(left) + " s";
        const std::string note = "(a simulated ad of " + ad->network + ")";
        m_grid.Fill(0, 0, m_cols, rows, 17, TerminalGrid::kNoOwner);
        m_grid.Write(rows / 2 - 1, std::max(0, (m_cols - static_cast<int>(line.size())) / 2), line,
                     TerminalGrid::kAutoColour, true);
        m_grid.Write(rows / 2 + 1, std::max(0, (m_cols - static_cast<int>(note.size())) / 2), note);
        m_controls.clear();
        m_boardFocusable = false; // the ad covers the board too
    }
    // One network failing before the next shows the ad is no failure of the ad.
    if (plat::AdNetworkSim::Showing() && m_message == kAdFailed) m_message.clear();
    // An address the game opened would show in the phone's browser; here the status says which one.
    if (const auto& urls = plat::Application::OpenedUrls(); urls.size() != m_urlsSeen) {
        if (urls.size() > m_urlsSeen) m_message = "Opens " + urls.back() + " (no browser here)";
        m_urlsSeen = urls.size();
    }
    NameWheelResult();
    if (const std::string& end = plat::AdNetworkSim::LastEnd(); end != m_lastAdEnd) {
        m_lastAdEnd = end;
        if (end == "closed early") m_message = "The ad was closed before its end: no reward.";
        if (end == "failed") m_message = kAdFailed;
    }
    // The keys, then the status of this build. Keys that need more lines than the last layout left take them
    // from the screens (laid out again, once, on the rows left), and give them back when they no longer need them.
    const std::vector<std::string> keys = KeysLines();
    const int bottom = std::clamp(static_cast<int>(keys.size()), 1, kMostKeyLines) + 1;
    if (bottom != m_bottomLines && !m_laidOutAgain && m_rows > bottom + 1) {
        m_bottomLines = bottom;
        m_laidOutAgain = true;
        Layout();
        m_laidOutAgain = false;
        return;
    }
    const int first = std::max(0, m_rows - m_bottomLines);
    m_grid.Fill(first, 0, m_cols, m_rows - first, -1, TerminalGrid::kNoOwner);
    for (int i = 0; i < static_cast<int>(keys.size()) && first + i < m_rows - 1; ++i)
        m_grid.Write(first + i, 0, keys[static_cast<size_t>(i)], TerminalGrid::kAutoColour);
    m_grid.Write(m_rows - 1, 0, kStatus, TerminalGrid::kAutoColour);
}

std::pair<int, int> UiTerminalView::FreePlace(int row, int col, int width, int boxLeft, int boxRight) const {
    const int rows = std::max(1, m_rows - m_bottomLines);
    auto fits = [&](int r, int c, int gap) { return r >= 0 && r < rows && m_grid.Free(r, c, width, gap); };
    if (fits(row, col, 0)) return {row, col};
    // Where it was meant to be is taken: the next row up or down, then along its own row within its box (or as
    // far as it is long), then two rows off. Nowhere free: it goes where it was meant to, over what is there.
    for (int d : {1, -1})
        if (fits(row + d, col, 1)) return {row + d, col};
    const int reach = std::max(width, boxRight - boxLeft);
    for (int shift = 1; shift <= reach; ++shift)
        for (int c : {col - shift, col + shift})
            if (fits(row, c, 1)) return {row, c};
    for (int d : {2, -2})
        if (fits(row + d, col, 1)) return {row + d, col};
    return {row, col};
}

plat::InputField* UiTerminalView::FocusedField() {
    if (m_focus < 0 || m_focus >= static_cast<int>(m_controls.size())) return nullptr;
    plat::GameObject* obj = m_controls[static_cast<size_t>(m_focus)].object;
    return obj ? obj->GetComponent<plat::InputField>() : nullptr;
}

bool UiTerminalView::BoardTakesKeys(const TerminalPlay& play) const {
    return m_boardFocusable || play.GuidedCell() >= 0 || TerminalPlay::GuideNoteShowing();
}

std::vector<std::string> UiTerminalView::KeysLines() {
    std::string keys;
    TerminalPlay* play = CurrentSession() ? m_boardView->For(CurrentSession(), m_colour) : nullptr;
    if (plat::AdNetworkSim::Showing()) {
        keys = "The ad closes by itself at its end  Ctrl-C quits";
    } else if (FocusedField()) {
        keys = "type into the field  Enter or Tab ends it  Ctrl-C quits";
    } else {
        keys = "Tab/arrows move  Enter press  click a control";
        if (play && BoardTakesKeys(*play)) {
            const int guided = play->GuidedCell();
            if (guided >= 0) {
                const int w = CurrentSession()->scene()->Core().GetBoard().Width();
                const std::string cell = static_cast<char>('a' + guided % w) + std::to_string(guided / w + 1);
                keys = "tap " + cell + ": type " + cell + " + Enter or click it  Tab move";
            } else if (TerminalPlay::GuideNoteShowing()) {
                keys = "Enter or a click goes on  Tab move";
            } else {
                keys = "Tab move  Enter press  c4 + Enter taps  s r m b props";
            }
        }
        keys += play ? "  Ctrl-C quits" : "  q quits";
    }
    if (!m_line.empty()) keys = "> " + m_line + "  " + keys;
    // The notice and the keys share a line where it holds them; else the notice has lines of its own above.
    if (const std::string both = m_message + "  |  " + keys;
        !m_message.empty() && static_cast<int>(Utf8Characters(both).size()) <= m_cols)
        return {both};
    std::vector<std::string> lines = m_message.empty() ? std::vector<std::string>{} : WrapText(m_message, m_cols, "");
    for (std::string& line : WrapText(keys, m_cols, "  ")) lines.push_back(std::move(line));
    return lines;
}

const TerminalGrid& UiTerminalView::Render() {
    Layout();
    return m_grid;
}

std::vector<std::string> UiTerminalView::PlainLines() {
    Layout();
    return m_grid.PlainLines();
}

void UiTerminalView::NameWheelResult() {
    auto* wheel = dynamic_cast<SpinWheelSettlement*>(PanelManager::instance().GetPanel(SpinWheelSettlement::m_viewName));
    if (wheel == nullptr) {
        m_wheelNamed = nullptr;
        m_wheelStage = 0;
        return;
    }
    // Once the wheel has stopped (its highlight shows) the sector under the pointer is named; once paid, the win.
    const auto* effect = wheel->transform()->Find("RewardEffect");
    const bool stopped = wheel->spinIndex >= 0 && effect != nullptr && effect->gameObject()->activeSelf();
    const int stage = wheel->paidAmount > 0.0 ? 2 : stopped ? 1 : 0;
    if (stage == 0 || (m_wheelNamed == wheel && m_wheelStage >= stage)) return;
    m_wheelNamed = wheel;
    m_wheelStage = stage;
    const bool cash = CashServices().IsCashUser();
    const std::string won = stage == 2 ? SpinWheelSettlement::AmountText(cash, wheel->paidAmount) : "";
    if (wheel->spinIndex < 0) {
        m_message = "No spin: the base amount of " + won + " is paid.";
        return;
    }
    const auto i = static_cast<size_t>(wheel->spinIndex);
    const std::string sector = (i < wheel->doubleInfos.size() ? std::to_string(wheel->doubleInfos[i]) : "?") + "X";
    m_message = "The wheel stops on " + sector + (stage == 2 ? ": you win " + won + "." : ".");
}

void UiTerminalView::Press(const Control& c) {
    m_message.clear();
    if (IsContactButton(c.object)) m_message = "Writes to " + WithdrawView::supportMailAddress + " (no mail program here)";
    plat::EventSystem::current().Tap(plat::Vector2{c.x, c.y});
}

void UiTerminalView::Click(int col, int row) {
    Layout();
    if (!m_grid.Inside(row, col)) return;
    const int owner = m_grid.At(row, col).owner;
    if (owner >= TerminalGrid::kBoardOwner) {
        if (LevelSession* s = CurrentSession())
            if (TerminalPlay* play = m_boardView->For(s, m_colour)) play->TapCell(owner - TerminalGrid::kBoardOwner);
        return;
    }
    if (owner >= 0 && owner < static_cast<int>(m_controls.size())) {
        m_focus = owner;
        Press(m_controls[static_cast<size_t>(owner)]);
    }
}

void UiTerminalView::Submit() {
    std::string line = std::exchange(m_line, {});
    m_message.clear(); // an earlier hint does not outlive the line it was about
    if (LevelSession* s = CurrentSession()) {
        if (TerminalPlay* play = m_boardView->For(s, m_colour)) {
            if (!BoardTakesKeys(*play)) {
                m_message = "The board is covered: use Tab and Enter, or click.";
                return;
            }
            play->Feed(line + "\n");
            if (play->Done()) EventDispatcher::instance().DispatchEvent(EventNameDef::QUIT_GAME);
        }
        return;
    }
    m_message = "Nothing to type here: use Tab and Enter, or click.";
}

void UiTerminalView::Move(int step) {
    Layout();
    // The board, when it may take the focus, is one more stop after the last control.
    const int n = static_cast<int>(m_controls.size()) + (m_boardFocusable ? 1 : 0);
    if (n == 0) return;
    const int at = m_focus == kBoardFocus ? n - 1 : m_focus;
    const int next = ((at + step) % n + n) % n;
    m_focus = m_boardFocusable && next == n - 1 ? kBoardFocus : next;
}

bool UiTerminalView::Feed(std::string_view text) {
    for (const TerminalKey& key : KeysOfText(text))
        if (!Feed(key)) return false;
    return true;
}

bool UiTerminalView::Feed(const TerminalKey& key) {
    using Kind = TerminalKey::Kind;
    if (key.kind == Kind::Interrupt) return false;
    if (key.kind == Kind::Resize || key.kind == Kind::Escape) return true;
    if (key.kind == Kind::Click) {
        Click(key.column, key.row);
        return true;
    }
    Layout();
    // A focused input field takes the typed text at once; Enter or Tab ends the edit.
    if (plat::InputField* field = FocusedField(); field != nullptr && m_line.empty()) {
        switch (key.kind) {
        case Kind::Char:
            if (!field->isFocused()) field->ActivateInputField();
            field->Type(key.text);
            return true;
        case Kind::Backspace:
            if (!field->isFocused()) field->ActivateInputField();
            field->Backspace();
            return true;
        case Kind::Enter:
        case Kind::Tab:
            if (field->isFocused()) field->DeactivateInputField();
            if (key.kind == Kind::Tab) Move(1);
            return true;
        default: break;
        }
    }
    switch (key.kind) {
    case Kind::Tab:
    case Kind::Down:
    case Kind::Right: Move(1); break;
    case Kind::BackTab:
    case Kind::Up:
    case Kind::Left: Move(-1); break;
    case Kind::Enter:
        if (!m_line.empty()) {
            Submit();
        } else if (m_focus == kBoardFocus) {
            m_message = "Type a cell (c4) and Enter, or click one; Tab goes to the buttons.";
        } else if (!m_controls.empty()) {
            Press(m_controls[static_cast<size_t>(m_focus)]);
        }
        break;
    case Kind::Backspace:
        if (!m_line.empty()) m_line.pop_back();
        break;
    case Kind::Char:
        if ((key.text == "q" || key.text == "Q") && m_line.empty() && !CurrentSession()) return false;
        if (m_line.size() < 32) m_line += key.text;
        break;
    default: break;
    }
    return true;
}

namespace {

// Colours unless NO_COLOR is set to anything (https://no-color.org).
bool ColourWanted() {
    const char* noColour = std::getenv("NO_COLOR");
    return noColour == nullptr || *noColour == '\0';
}

} // namespace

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
    const bool colour = ColourWanted();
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
        CursesTerminal terminal(colour);
        if (!terminal.Ok()) {
            std::cerr << "tapblast: cannot take the terminal over\n";
            return 2;
        }
        UiTerminalView view(terminal.columns(), terminal.rows(), colour);
        bool quit = false;
        bool input = false;
        FramePacing pacing; // at rest, the loop waits for the player instead of drawing the same frame again
        boot.engine().RunRealtime([&] {
            if (terminal.columns() != view.columns() || terminal.rows() != view.rows())
                view.Resize(terminal.columns(), terminal.rows());
            const bool changed = terminal.Draw(view.Render());
            const auto keys = terminal.Read(pacing.Wait(changed, input));
            input = !keys.empty();
            for (const TerminalKey& key : keys)
                if (!view.Feed(key)) quit = true;
            return quit;
        });
    }
    if (holder != 0) {
        plat::Log::RemoveListener(holder);
        holder = 0;
        for (const auto& line : heldBack) std::cerr << "tapblast: " << line << "\n";
        if (heldBackMore > 0) std::cerr << "tapblast: (" << heldBackMore << " more warnings and errors)\n";
    }
    return 0;
}

} // namespace game
