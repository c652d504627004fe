/*
 * Drives a booted game through a list of steps and writes a result line for each until one fails.
 * RunPlayScript hands the steps to ScriptedGame, whose Impl owns the GameBoot and turns a step
 * into touches, typed text, frames to run or a check of the screen text. Waiting goes through
 * RunSettled, which alternates engine frames with pauses for outside work, so that answers arrive
 * at the same game time from run to run. ScreenText and BoardText read the live game and serve
 * both the checks and the dumps.
 */
#include "app/PlayScript.h"

#include "app/Wiring.h"
#include "app/terminal/TerminalPlay.h"
#include "framework/PrefabBinder.h"
#include "framework/PanelManager.h"
#include "match3/scene/GameScene.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDump.h"
#include "screens/AudioManager.h"
#include "screens/GameView.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <charconv>
#include <ostream>
#include <sstream>

namespace game {

// Empty when no level is being played, which the board step reports as a failure. Declared here
// because Impl calls it ahead of its definition.
std::string BoardText();

namespace {

// Game time, not real time: it is divided by the engine's fixed step to get a frame count. With a
// step of 0.02 s, 300 s would be 15000 frames.
constexpr double kWaitForSeconds = 300.0;
constexpr double kBootSeconds = 120.0;
// The longest a tap waits, in game time, for the board to come to rest; it applies once before the
// touch and once again after it.
constexpr double kSettleSeconds = 600.0;

const char* KindName(PlayStep::Kind k) {
    switch (k) {
    case PlayStep::Kind::Boot: return "boot";
    case PlayStep::Kind::Press: return "press";
    case PlayStep::Kind::Tap: return "tap";
    case PlayStep::Kind::Wait: return "wait";
    case PlayStep::Kind::WaitFor: return "waitfor";
    case PlayStep::Kind::Expect: return "expect";
    case PlayStep::Kind::Reject: return "reject";
    case PlayStep::Kind::Dump: return "dump";
    case PlayStep::Kind::Board: return "board";
    case PlayStep::Kind::Restart: return "restart";
    case PlayStep::Kind::Ports: return "ports";
    case PlayStep::Kind::Type: return "type";
    }
    // Reached just for a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind is left out.
    return "?";
}

// The object a path names: the open panel of the first part, then each further part through the binder of the
// object reached so far, else its child of that name.
plat::GameObject* Resolve(const std::string& path, std::string& why) {
    // Empty parts are dropped: "/Shop//Close/" gives the same two parts as "Shop/Close".
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty()) parts.push_back(part);
    if (parts.empty()) {
        why = "empty path";
        return nullptr;
    }
    plat::GameObject* at = nullptr;
    // An open panel takes precedence over an object of the same name. The check for being active
    // applies to this first part; whether a deeper object can be touched is left to the raycast in
    // Reachable.
    if (BasePanel* panel = PanelManager::instance().GetPanel(parts[0])) at = panel->gameObject();
    if (at == nullptr) at = plat::GameObject::Find(parts[0]);
    if (at == nullptr || !at->activeInHierarchy()) {
        why = parts[0] + " is not open";
        return nullptr;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        plat::GameObject* next = nullptr;
        if (auto* binder = at->GetComponent<PrefabBinder>()) {
            // A binder entry may be an object or one of its components, so both casts are tried.
            // An entry of another type leaves `next` null, and the lookup by child name below gets
            // its turn.
            if (plat::Object* bound = binder->GetObj(parts[i])) {
                if (auto* obj = dynamic_cast<plat::GameObject*>(bound)) next = obj;
                else if (auto* comp = dynamic_cast<plat::Component*>(bound)) next = comp->gameObject();
            }
        }
        if (next == nullptr) {
            if (plat::Transform* child = at->transform()->Find(parts[i])) next = child->gameObject();
        }
        if (next == nullptr) {
            why = "no " + parts[i] + " under " + parts[i - 1];
            return nullptr;
        }
        at = next;
    }
    return at;
}

// True when `hit` is the target itself or lies below it, so touching the label inside a button
// counts as touching the button. A null hit gives false.
bool IsUnder(const plat::GameObject* hit, const plat::GameObject* target) {
    for (const plat::Transform* t = hit ? hit->transform() : nullptr; t != nullptr; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

} // namespace

// Does the work behind ScriptedGame. The methods that run steps use m_boot without a check, so a
// boot has to come first; ScriptedGame::Do sees to that. They answer whether the step succeeded
// and put the wording for the output line into `result`.
class ScriptedGame::Impl {
public:
    explicit Impl(BootOptions options) : m_options(std::move(options)) {}
    ~Impl() { m_boot.reset(); }

    bool Booted() const { return m_boot != nullptr; }

    bool Boot(std::string& result) {
        // The old game is destroyed before the new one is built. The assignment below would
        // otherwise construct the second game while the first still exists, and both would share
        // singletons such as PanelManager.
        m_boot.reset();
        m_boot = std::make_unique<GameBoot>(m_options);
        std::string error;
        if (!m_boot->Start(error)) {
            result = error;
            return false;
        }
        if (!m_boot->RunUntilMainView(kBootSeconds)) {
            result = "the main view did not open";
            return false;
        }
        result = "main view";
        return true;
    }

    // `result` is set on success and on failure alike; `extra` gets the indented block that dump,
    // board and ports print below their line.
    bool Do(const PlayStep& step, std::string& result, std::string& extra) {
        switch (step.kind) {
        case PlayStep::Kind::Boot:
        case PlayStep::Kind::Restart:
            return Boot(result);
        case PlayStep::Kind::Press:
            return Press(step.text, result);
        case PlayStep::Kind::Type:
            return Type(step.text, step.typed, result);
        case PlayStep::Kind::Tap:
            return Tap(step.text, step.seconds, result);
        case PlayStep::Kind::Wait:
            // Without a condition RunSettled uses up its whole frame count, and its false answer
            // means nothing here. With a step of 0.02 s, a wait of 1.5 s runs 75 frames.
            RunSettled(nullptr, static_cast<int>(std::lround(step.seconds / m_boot->engine().options().fixedStep)));
            result = "ok";
            return true;
        case PlayStep::Kind::WaitFor: {
            const int frames = static_cast<int>(kWaitForSeconds / m_boot->engine().options().fixedStep);
            // The condition is tested before the first frame as well, so a text that is already
            // showing passes without game time moving.
            const bool seen = RunSettled([&] { return ScreenText().find(step.text) != std::string::npos; }, frames);
            result = seen ? "ok" : "not on screen";
            return seen;
        }
        case PlayStep::Kind::Expect:
        case PlayStep::Kind::Reject: {
            // One look at the screen as it is now, with no frames run; a script that expects a
            // later change needs a wait or waitfor before this step.
            const bool seen = ScreenText().find(step.text) != std::string::npos;
            const bool want = step.kind == PlayStep::Kind::Expect;
            result = seen == want ? "ok" : (seen ? "on screen" : "not on screen");
            return seen == want;
        }
        case PlayStep::Kind::Dump:
            extra = Indent(ScreenText());
            result = "ok";
            return true;
        case PlayStep::Kind::Board: {
            const std::string board = BoardText();
            if (board.empty()) {
                result = "no level is being played";
                return false;
            }
            extra = Indent(board);
            result = "ok";
            return true;
        }
        case PlayStep::Kind::Ports:
            for (const auto& p : Wiring::Report())
                extra += "  " + p.name + ": " + (p.installed ? "installed, " : "") + p.filledBy + "\n";
            result = "ok";
            return true;
        }
        return false;
    }

    // Lets work under way on other threads (HTTP, simulated vendors) finish before game time moves on, so a
    // script sees their answers at the same point of game time on every run.
    void Settle() {
        // At most about ten seconds of real time (100 000 naps of 100 us): work that never ends is left running.
        for (int nap = 0; nap < 100000 && plat::ExternalWork::Pending() > 0; ++nap) {
            // Draining between naps lets answers posted to the main thread run during the wait.
            // Outside work that those callbacks start is then waited for too, since the loop tests
            // the count again on each pass.
            if (plat::MainThreadQueue::Pending() > 0) {
                plat::MainThreadQueue::Drain();
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
    }

    // Runs frames until `done` or `maxFrames`, settling outside work whenever it starts. Answers whether `done`.
    bool RunSettled(const std::function<bool()>& done, int maxFrames) {
        plat::Engine& engine = m_boot->engine();
        int left = maxFrames;
        while (true) {
            Settle();
            // Tested before the frame allowance, so a condition that comes true on the very last
            // frame still counts.
            if (done && done()) return true;
            if (left <= 0) return false;
            const int before = engine.clock().frame;
            // The run also breaks off when outside work appears, so the next pass can settle it
            // before game time goes on.
            engine.RunUntil([&] { return (done && done()) || plat::ExternalWork::Pending() > 0; }, left);
            const int ran = engine.clock().frame - before;
            // A pass counts as at least one frame even when it stopped before running any. Without
            // that, work that stays pending would keep the loop going for ever; with maxFrames 3
            // and no frame run, `left` goes 3, 2, 1, 0 and the answer is false.
            left -= std::max(ran, 1);
        }
    }

    static std::string Indent(const std::string& text) {
        std::string out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out += "  " + line + "\n";
        return out;
    }

    // The control a path names and the point a finger would touch it at, when nothing covers it there.
    plat::GameObject* Reachable(const std::string& path, plat::Vector2& centre, std::string& result) {
        // Layout comes up to date first, because the rectangle and the raycast below depend on
        // current positions.
        plat::Canvas::ForceUpdateCanvases();
        plat::GameObject* target = Resolve(path, result);
        if (target == nullptr) return nullptr;
        auto* rect = target->GetComponent<plat::RectTransform>();
        if (rect == nullptr) {
            result = path + " is not a control on screen";
            return nullptr;
        }
        const plat::Rect r = rect->GetWorldRect();
        // The middle of the control: x 100 with width 80 gives 140.
        centre = plat::Vector2{r.x + r.width / 2.0f, r.y + r.height / 2.0f};
        plat::GameObject* hit = plat::EventSystem::current().RaycastTop(centre);
        // The topmost object at that point has to belong to the target. A popup lying over a
        // button therefore fails the step, as it would stop a finger, and the message names what
        // is in the way.
        if (hit == nullptr || !IsUnder(hit, target)) {
            result = "covered by " + (hit ? hit->name() : std::string("nothing that takes taps"));
            return nullptr;
        }
        return target;
    }

    // Touches the field as a finger would, types the text at its end as a keyboard would, and ends the edit.
    bool Type(const std::string& path, const std::string& typed, std::string& result) {
        plat::Vector2 centre;
        plat::GameObject* target = Reachable(path, centre, result);
        if (target == nullptr) return false;
        // Checked before the touch, so a refused step has not changed the game.
        auto* field = target->GetComponent<plat::InputField>();
        if (field == nullptr || !field->interactable()) {
            result = path + " is not an input field that takes text";
            return false;
        }
        plat::EventSystem::current().Tap(centre);
        // The tap may already have given the field the focus; it is activated here just when that
        // did not happen.
        if (!field->isFocused()) field->ActivateInputField();
        field->Type(typed);
        field->DeactivateInputField();
        m_boot->engine().Tick();
        Settle();
        result = "ok";
        return true;
    }

    bool Press(const std::string& path, std::string& result) {
        plat::Vector2 centre;
        if (Reachable(path, centre, result) == nullptr) return false;
        plat::EventSystem::current().Tap(centre);
        // One frame lets the game react to the touch, and Settle then waits for outside work that
        // the reaction started, so the next step sees its outcome.
        m_boot->engine().Tick();
        Settle();
        result = "ok";
        return true;
    }

    // `cellText` is a column letter and a row counted from 1. With negative `seconds` the step
    // waits until the board rests and reports score and moves; with zero or more it runs that much
    // game time and answers "ok" without looking at the board.
    bool Tap(const std::string& cellText, double seconds, std::string& result) {
        GameView* view = GameView::Current();
        LevelSession* session = view ? view->session() : nullptr;
        GameScene* scene = session ? session->scene() : nullptr;
        if (scene == nullptr) {
            result = "no level is being played";
            return false;
        }
        plat::Engine& engine = m_boot->engine();
        const int maxFrames = static_cast<int>(kSettleSeconds / engine.options().fixedStep);
        auto ready = [&] {
            GameScene* s = session->scene();
            return s != nullptr && session->Started() && s->IsIdle();
        };
        // Lets the level start and earlier movement end before the touch is made.
        RunSettled(ready, maxFrames);
        if (scene->Core().GameFinished()) {
            result = "the level is over";
            return false;
        }
        const int width = scene->Core().GetBoard().Width();
        const int height = scene->Core().GetBoard().Height();
        std::optional<int> cell;
        if (cellText.size() >= 2 && std::isalpha(static_cast<unsigned char>(cellText[0]))) {
            // Either letter case works. On a board 9 wide, "b3" gives column 1 and row 3, so cell
            // 1 + 2 * 9 = 19. The number must reach the end of the text, so "b3x" is refused, as
            // are rows and columns off the board.
            const int col = std::tolower(static_cast<unsigned char>(cellText[0])) - 'a';
            int row = 0;
            auto [end, ec] = std::from_chars(cellText.data() + 1, cellText.data() + cellText.size(), row);
            if (ec == std::errc() && end == cellText.data() + cellText.size() && col >= 0 && col < width && row >= 1 &&
                row <= height)
                cell = col + (row - 1) * width;
        }
        if (!cell) {
            result = fmt::format("no cell {} on a {}x{} board", cellText, width, height);
            return false;
        }
        // The touch is just queued here; frames have to run before the board can respond to it.
        plat::Input::QueueTap(scene->CellScreenPoint(*cell));
        engine.Tick();
        engine.Tick();
        if (seconds >= 0.0) {
            RunSettled(nullptr, static_cast<int>(std::lround(seconds / engine.options().fixedStep)));
            result = "ok";
            return true;
        }
        const bool settled = RunSettled(
            [&] {
                // The scene is asked for anew because the tap may end the level. A missing scene
                // or a finished game also ends the wait, which would otherwise last until the
                // frame limit.
                GameScene* s = session->scene();
                return s == nullptr || s->Core().GameFinished() || (session->Started() && s->IsIdle());
            },
            maxFrames);
        GameScene* now = session->scene();
        if (!settled || now == nullptr) {
            // A level that closed after the tap counts as success; a board still moving at the
            // limit does not.
            result = settled ? "the level closed" : "the board did not come to rest";
            return settled;
        }
        result = fmt::format("score {} moves {}{}", now->Core().GetGameState().score, now->Core().CurrentLimit(),
                             now->Core().GameFinished() ? " finished" : "");
        return true;
    }

    BootOptions m_options;
    std::unique_ptr<GameBoot> m_boot;
};

ScriptedGame::ScriptedGame(BootOptions options, std::optional<uint64_t> seed, std::optional<std::vector<int>> random) {
    // A seed or random list passed in replaces the one in `options`; an absent one leaves it as it
    // was.
    if (seed) options.seed = seed;
    if (random) options.script = std::move(random);
    m_impl = std::make_unique<Impl>(std::move(options));
}

// Defaulted in this file because the unique_ptr needs the complete Impl to delete it.
ScriptedGame::~ScriptedGame() = default;

bool ScriptedGame::Booted() const { return m_impl->Booted(); }

// Boots on demand unless the step is itself a boot or restart. When that boot fails, `result`
// holds its reason and the step is not run.
bool ScriptedGame::Do(const PlayStep& step, std::string& result, std::string& extra) {
    if (step.kind != PlayStep::Kind::Boot && step.kind != PlayStep::Kind::Restart && !m_impl->Booted() &&
        !m_impl->Boot(result))
        return false;
    return m_impl->Do(step, result, extra);
}

std::string BoardText() {
    GameView* view = GameView::Current();
    LevelSession* session = view ? view->session() : nullptr;
    if (session == nullptr || session->scene() == nullptr) return {};
    TerminalPlay::Options o;
    // Without colour the text can be searched and compared as plain characters.
    o.colour = false;
    TerminalPlay play(*session, o);
    return play.Render(plat::Time::time());
}

std::string ScreenText() {
    // The view and the layout are refreshed before the dump, so a check sees the game's present
    // state.
    if (GameView* view = GameView::Current()) view->SyncDisplay();
    plat::Canvas::ForceUpdateCanvases();
    std::string text = plat::UiDump::DumpAll();
    if (AudioManager::instance().initialized()) text += AudioManager::instance().Describe() + "\n";
    text += BoardText();
    if (GameView* view = GameView::Current())
        if (LevelSession* session = view->session()) {
            // The objects' text has to start on a line of its own, whatever the parts before it
            // ended with.
            if (!text.empty() && text.back() != '\n') text += '\n';
            text += session->ObjectsText();
        }
    return text;
}

// Answers 0 when the steps all pass, and 1 at the first failure, leaving the rest unrun. Steps
// count from 1, so a failing second step could print "2 press Shop/Close: FAILED (Shop is not
// open)".
int RunPlayScript(const PlayScript& script, BootOptions options, std::ostream& out) {
    ScriptedGame game(std::move(options), script.seed, script.random);
    int index = 0;
    auto fail = [&](int at, const std::string& what, const std::string& why) {
        out << at << " " << what << ": FAILED (" << why << ")\n";
        out.flush();
        return 1;
    };
    for (const PlayStep& step : script.steps) {
        ++index;
        // Do would boot by itself, but doing it here gives the implied boot an output line of its
        // own, under the number 0.
        if (step.kind != PlayStep::Kind::Boot && step.kind != PlayStep::Kind::Restart && !game.Booted()) {
            std::string result, extra;
            PlayStep boot;
            if (!game.Do(boot, result, extra)) return fail(0, "boot", result);
            out << "0 boot: " << result << "\n";
        }
        std::string result;
        std::string extra;
        const bool ok = game.Do(step, result, extra);
        // A wait has its length added: as the third step, 1.5 seconds without a text prints "3
        // wait 1.5: ok".
        const std::string what = std::string(KindName(step.kind)) + (step.text.empty() ? "" : " " + step.text) +
                                 (step.kind == PlayStep::Kind::Wait ? " " + fmt::format("{}", step.seconds) : "");
        if (!ok) return fail(index, what, result);
        out << index << " " << what << ": " << result << "\n" << extra;
    }
    out.flush();
    return 0;
}

} // namespace game
