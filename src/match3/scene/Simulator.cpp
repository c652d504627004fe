/*
 * Plays a JSON-described game without a display and prints one JSON line per action. ReadInput
 * checks the document into an Input before the engine exists, so a malformed one produces no
 * report lines. RunSimulation then chooses the random source, creates a camera and the scene, and
 * for an action queues the press, ticks one frame and runs on until the scene is idle. Report
 * reads the outcome from the scene's core. Setup and the prop port must be in place before the
 * first tick, which starts the scene.
 */
#include "match3/scene/Simulator.h"

#include "match3/core/GameConfiguration.h"
#include "match3/core/Level.h"
#include "match3/scene/GameScene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"
#include "platform/sys/Random.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace game {

namespace {

using nlohmann::json;

// Game time an action may take before the run gives up waiting for the board (a level's whole award phase and
// every chain fit well inside it).
constexpr double kMaxActionSeconds = 600.0;

// Props are never short in a simulation.
class UnlimitedProps final : public PropButtonsPort {
public:
    // The answer is constant and UseProp takes nothing off, so a document can use the same prop
    // any number of times.
    int Count(PropType) const override { return 1; }
    void UseProp(PropType) override {}
    void OpenGetPropPanel(PropType) override {}
    plat::Vector3 WorldPosition(PropType) const override { return {0.0f, -6.0f, 0.0f}; }
};

// `type` has a meaning only when `prop` is true. The default cell of -1 lies off the board, so it
// would queue no tap.
struct Action {
    bool prop = false;
    PropType type = PropType::Shovel;
    int cell = -1;
};

// `scripted` decides which random input counts: `script` when true, `seed` otherwise.
// RunSimulation moves `level` and `config` into the scene, so they must not be read after that.
struct Input {
    Level level;
    GameConfiguration config;
    bool cash = false;
    bool scripted = false;
    uint64_t seed = 0;
    std::vector<int> script;
    std::vector<Action> actions;
};

// Tries the enum values from 0 to kPropTypeCount - 1, so the values must stay contiguous. The
// match is exact, including letter case.
std::optional<PropType> ParsePropName(std::string_view name) {
    for (int i = 0; i < kPropTypeCount; ++i)
        if (PropTypeName(static_cast<PropType>(i)) == name) return static_cast<PropType>(i);
    return std::nullopt;
}

// Stops at the first problem and leaves `in` partly filled, so the caller must not use it after a
// false return.
bool ReadInput(std::string_view text, Input& in, std::string& error) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // The pointer refers into `doc` and is good only while ReadInput runs; null means the member
    // is absent.
    auto member = [&](const char* key) -> const json* {
        const auto it = doc.find(key);
        return it == doc.end() ? nullptr : &*it;
    };
    const json* row = member("level");
    const json* layoutJson = member("layout");
    if (!row || !layoutJson) {
        error = "\"level\" and \"layout\" are required";
        return false;
    }
    std::string why;
    const auto levelRow = ReadLevelConfig(*row, why);
    if (!levelRow) {
        error = "level: " + why;
        return false;
    }
    const auto layout = ReadLayout(*layoutJson, why);
    if (!layout) {
        error = "layout: " + why;
        return false;
    }
    auto level = MakeLevel(*levelRow, *layout, why);
    if (!level) {
        error = "level: " + why;
        return false;
    }
    in.level = std::move(*level);
    // Applied after MakeLevel, so "Time" replaces the limit type the level was made with. "Moves"
    // passes the check and changes nothing.
    if (const json* limitType = member("limitType")) {
        if (*limitType == "Time")
            in.level.limitType = LimitType::Time;
        else if (*limitType != "Moves") {
            error = "\"limitType\" is neither \"Moves\" nor \"Time\"";
            return false;
        }
    }
    if (const json* config = member("config")) {
        auto c = ReadGameConfiguration(*config, why);
        if (!c) {
            error = "config: " + why;
            return false;
        }
        in.config = std::move(*c);
    }
    // Without this member the run is the same as with "coin", since `cash` starts false.
    if (const json* user = member("user")) {
        if (!user->is_string() || (*user != "cash" && *user != "coin")) {
            error = "\"user\" is neither \"cash\" nor \"coin\"";
            return false;
        }
        in.cash = *user == "cash";
    }
    // A script takes precedence: when both members are present, the seed is not even checked.
    if (const json* script = member("script")) {
        if (!script->is_array() || script->empty()) {
            error = "\"script\" is not a non-empty list of integers";
            return false;
        }
        for (const auto& v : *script) {
            if (!v.is_number_integer()) {
                error = "\"script\" is not a non-empty list of integers";
                return false;
            }
            in.script.push_back(v.get<int>());
        }
        in.scripted = true;
    } else if (const json* seed = member("seed")) {
        if (!seed->is_number_unsigned() && !seed->is_number_integer()) {
            error = "\"seed\" is not an integer";
            return false;
        }
        // A negative seed is accepted and wraps to unsigned, so -1 becomes 18446744073709551615.
        in.seed = seed->get<uint64_t>();
    } else {
        error = "either \"seed\" or \"script\" is required";
        return false;
    }
    // The list is required but may be empty; the run then prints no action lines and still answers
    // 0.
    const json* actions = member("actions");
    if (!actions || !actions->is_array()) {
        error = "\"actions\" is not a list";
        return false;
    }
    for (size_t i = 0; i < actions->size(); ++i) {
        const json& a = (*actions)[i];
        const std::string where = "action " + std::to_string(i) + ": ";
        Action action;
        // "tap" is tested first, so an action holding both a valid "tap" and a "prop" counts as a
        // tap. Cell numbers are not checked against the board here; RunSimulation does that once
        // the board exists.
        if (a.is_object() && a.contains("tap") && a["tap"].is_number_integer()) {
            action.cell = a["tap"].get<int>();
        } else if (a.is_object() && a.contains("prop") && a["prop"].is_string() && a.contains("cell") &&
                   a["cell"].is_number_integer()) {
            const auto type = ParsePropName(a["prop"].get<std::string>());
            if (!type) {
                error = where + "unknown prop";
                return false;
            }
            action.prop = true;
            action.type = *type;
            action.cell = a["cell"].get<int>();
        } else {
            error = where + "neither {\"tap\": cell} nor {\"prop\": name, \"cell\": cell}";
            return false;
        }
        in.actions.push_back(action);
    }
    return true;
}

// An empty cell gives an empty name rather than being left out, which keeps positions in the
// report equal to cell indices.
std::string PieceName(const Piece& p) {
    if (!p) return "";
    return std::string(p.booster ? BoosterTypeName(p.Booster()) : BlockTypeName(p.Block()));
}

// The ordered JSON type prints keys in the order they are added here; plain json would sort them
// by name.
nlohmann::ordered_json Report(size_t index, const GameScene& scene, bool settled) {
    const GameCore& core = scene.Core();
    const Board& board = core.GetBoard();
    nlohmann::ordered_json line;
    line["action"] = index;
    auto pieces = nlohmann::ordered_json::array();
    auto blockers = nlohmann::ordered_json::array();
    for (int c = 0; c < board.CellCount(); ++c) {
        pieces.push_back(PieceName(board.At(c)));
        blockers.push_back(std::string(BlockerTypeName(board.Blocker(c))));
    }
    line["pieces"] = std::move(pieces);
    line["blockers"] = std::move(blockers);
    line["score"] = core.GetGameState().score;
    line["movesLeft"] = core.CurrentLimit();
    auto goals = nlohmann::ordered_json::array();
    for (const Goal& g : core.GetLevel().goals) {
        // The entry starts as null and becomes an object at its first key. A goal of neither kind
        // would therefore print as null and keep its place in the list.
        nlohmann::ordered_json e;
        if (const auto* b = std::get_if<CollectBlockGoal>(&g)) {
            e["goal"] = std::string(BlockTypeName(b->blockType));
            e["amount"] = b->amount;
            e["collected"] = core.GetGameState().Blocks(b->blockType);
        } else if (const auto* k = std::get_if<CollectBlockerGoal>(&g)) {
            e["goal"] = std::string(BlockerTypeName(k->blockerType));
            e["amount"] = k->amount;
            e["collected"] = core.GetGameState().Blockers(k->blockerType);
        }
        goals.push_back(std::move(e));
    }
    line["goals"] = std::move(goals);
    line["state"] = scene.IsWon() ? "won" : scene.IsLost() ? "lost" : "playing";
    // Written only when the wait ran out, so a line without "settled" means the board came to
    // rest.
    if (!settled) line["settled"] = false;
    return line;
}

} // namespace

int RunSimulation(std::string_view document, std::ostream& out, std::ostream& err) {
    Input in;
    std::string error;
    if (!ReadInput(document, in, error)) {
        err << "sim: " << error << "\n";
        return 2;
    }

    // Declared ahead of the engine, so it is destroyed after it.
    std::unique_ptr<plat::RandomSource> random;
    if (in.scripted)
        random = std::make_unique<plat::ScriptedSource>(in.script);
    else
        random = std::make_unique<plat::SeededSource>(in.seed);

    plat::Engine engine(plat::EngineOptions::Headless());
    plat::Input::Reset();
    plat::EventSystem::Reset();
    plat::Physics2D::Reset();

    // Created before the scene, so the tagged camera already exists when the scene starts and when
    // taps are placed through it.
    auto* cameraObject = plat::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject->AddComponent<plat::Camera>();

    UnlimitedProps props;
    auto* sceneObject = plat::GameObject::Create("GameScene");
    auto* scene = sceneObject->AddComponent<GameScene>();
    scene->Setup(std::move(in.level), std::move(in.config), in.cash, *random);
    scene->ports.propButtons = &props;
    engine.Tick(); // the scene starts and builds its board

    // Turns the time limit into a frame count: a fixed step of 0.02 s would give 600 / 0.02 =
    // 30000 frames.
    const int maxFrames = static_cast<int>(kMaxActionSeconds / engine.options().fixedStep);
    for (size_t i = 0; i < in.actions.size(); ++i) {
        const Action& a = in.actions[i];
        // The prop button is pressed before the tap is queued, so the tap arrives with the prop
        // already chosen.
        if (a.prop) scene->OnPropButtonPressed(a.type);
        // An off-board cell queues no tap, but the frame still runs and a line is still printed.
        // Output line i thus belongs to action i, and a prop action is reduced to its button
        // press.
        const bool onBoard = a.cell >= 0 && a.cell < scene->Core().GetBoard().CellCount();
        if (onBoard) plat::Input::QueueTap(scene->CellScreenPoint(a.cell));
        engine.Tick(); // the press lands in this frame
        // The tick above must come first: the scene may still be idle before the press is handled,
        // and the wait would then end at once. A timeout does not stop the run; the next action is
        // played on the unsettled board and the answer stays 0.
        const bool settled = engine.RunUntil([scene] { return scene->IsIdle(); }, maxFrames);
        if (!settled) err << "sim: action " << i << " did not settle within " << kMaxActionSeconds << " s\n";
        out << Report(i, *scene, settled).dump() << "\n";
    }
    plat::Input::Reset();
    return 0;
}

} // namespace game
