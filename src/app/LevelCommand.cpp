#include "app/LevelCommand.h"

#include "app/terminal/CursesTerminal.h"
#include "app/terminal/TerminalPlay.h"
#include "cash/CashPorts.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/LevelAuthoring.h"
#include "match3/data/VelmothManager.h"
#include "match3/play/LevelSession.h"

#include "framework/EventNameDef.h"
#include "framework/LevelFlowFlags.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"
#include "platform/ui/Input.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <unistd.h>

namespace game {

namespace {

constexpr size_t kMaxModuleBytes = 8u << 20;

// The configuration modules as packaged files: NAME.json in the first folder that has it. The level module may
// also be packed on the spot from an authored level folder next to the modules.
class ModuleFiles final : public ExtraJsonPort {
public:
    explicit ModuleFiles(std::vector<std::string> dirs) : m_dirs(std::move(dirs)) {}
    std::string GetExtraJson(const std::string& name) override {
        for (const auto& dir : m_dirs) {
            const std::string path = dir + "/" + name + ".json";
            if (!plat::FileExists(path)) continue;
            if (auto text = plat::ReadFile(path, kMaxModuleBytes)) return *text;
        }
        if (name == "level") {
            for (const auto& dir : m_dirs) {
                const std::string levels = dir + "/../levels";
                if (!plat::FileExists(levels + "/table.json")) continue;
                std::string error;
                if (auto text = BuildLevelModule(levels, error)) return *text;
                plat::Log::Error("level module: " + error);
            }
        }
        return {}; // the game data reports a module without text once, with the defaults it uses
    }

private:
    std::vector<std::string> m_dirs;
};

std::vector<std::string> ModuleDirs(const LevelOptions& options) {
    std::vector<std::string> dirs;
    // A folder given on the command line is the only source, so a test or an author knows what is played.
    if (!options.modulesDir.empty()) return {options.modulesDir};
    dirs.push_back(plat::Paths::StreamingAssetsPath() + "/modules");
    dirs.push_back("assets/modules");
    return dirs;
}

// Game data, the level manager and the level session, ready for the first frame.
struct Prepared {
    Prepared() = default;
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared() {
        session.Close();
        // The modules go with the run; a given context must not keep reading them.
        if (context) context->data.SetPorts(nullptr);
    }

    std::unique_ptr<ModuleFiles> modules;
    std::unique_ptr<GameContext> owned; // the run's own game data and flags, when the caller gave none
    GameContext* context = nullptr;
    std::optional<GameContext::Scope> current; // the run's context, current while it plays
    LevelSession session;
};

bool Prepare(const LevelOptions& options, Prepared& p, std::ostream& err) {
    plat::Input::Reset();
    p.modules = std::make_unique<ModuleFiles>(ModuleDirs(options));
    if (!options.game) p.owned = std::make_unique<GameContext>();
    p.context = options.game ? options.game : p.owned.get();
    p.current.emplace(*p.context);
    GameData& data = p.context->data;
    data.SetPorts(p.modules.get());
    data.Init();
    auto* managerObject = plat::GameObject::Create("VelmothManager");
    auto* manager = managerObject->AddComponent<VelmothManager>();
    if (data.levelDatas.empty()) {
        err << "tapblast level: no level table (looked for level.json under";
        for (const auto& d : ModuleDirs(options)) err << " " << d;
        err << ")\n";
        return false;
    }
    if (manager) manager->lastSelectedLevel = options.level;
    p.context->flags = LevelFlowFlags{};
    p.context->flags.StartGameWithBooster = options.boosters;
    LevelSessionOptions o;
    o.game = p.context;
    o.levelNumber = options.level;
    o.random = &plat::Random::Shared().Stream("board");
    o.ports.withdraw = CashPorts::Hooks();
    std::string error;
    if (!p.session.Open(o, error)) {
        err << "tapblast level: " << error << "\n";
        return false;
    }
    return true;
}

// Colours unless NO_COLOR is set to anything (https://no-color.org) or the output is no terminal.
bool ColourWanted() {
    const char* noColour = std::getenv("NO_COLOR");
    return (noColour == nullptr || *noColour == '\0') && ::isatty(STDOUT_FILENO);
}

int RunLevel(const LevelOptions& options) {
    std::error_code ec;
    if (!options.modulesDir.empty() && !std::filesystem::is_directory(options.modulesDir, ec)) {
        std::cerr << "tapblast level: modules folder " << options.modulesDir << " not found\n";
        return 2;
    }
    const std::string dataDir = plat::Paths::PersistentDataPath();
    if (!plat::EnsureDirectory(dataDir)) {
        std::cerr << "tapblast level: cannot create the data directory " << dataDir << "\n";
        return 2;
    }
    plat::Paths::CheckDataFolderAccess(dataDir);
    auto prefs = plat::Prefs::OpenFile(dataDir + "/prefs.sqlite");
    if (!prefs) {
        std::cerr << "tapblast level: cannot open the preferences under " << dataDir << "\n";
        return 2;
    }
    plat::Prefs::Install(std::move(prefs));
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        // No terminal to play in: the standard input is a script.
        LevelOptions scripted = options;
        scripted.colour = options.colour && ColourWanted();
        return RunLevelScript(scripted, std::cin, std::cout, std::cerr);
    }

    plat::Engine engine(plat::EngineOptions::Realtime());
    Prepared p;
    if (!Prepare(options, p, std::cerr)) return 2;
    // From here the screen belongs to the board; log lines would tear it.
    plat::Log::SetEcho(false);
    int code = 3;
    {
        CursesTerminal terminal(options.colour && ColourWanted());
        if (!terminal.Ok()) {
            std::cerr << "tapblast level: cannot take the terminal over\n";
            return 2;
        }
        TerminalPlay::Options view;
        view.colour = options.colour && ColourWanted();
        code = RunTerminalPlay(engine, p.session, terminal, view);
        if (code != 3) {
            // The end line stays readable for a moment before the screen goes back.
            for (int i = 0; i < 600; ++i)
                if (!terminal.Read(0.1).empty()) break;
        }
    }
    // The end line again, on the main screen.
    if (code == 0) std::cout << "Level " << p.session.level().id << " won.\n";
    if (code == 1) std::cout << "Level " << p.session.level().id << " lost.\n";
    p.session.Close();
    return code;
}

} // namespace

int RunLevelScript(const LevelOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    plat::Engine engine(plat::EngineOptions::Headless());
    if (options.startAds) options.startAds();
    Prepared p;
    if (!Prepare(options, p, err)) return 2;
    LineInput input(in);
    TerminalPlay::Options view;
    view.colour = options.colour;
    const int code = RunTerminalPlay(engine, p.session, input, out, view);
    p.session.Close();
    plat::Input::Reset();
    return code;
}

Command LevelCommand() {
    auto options = std::make_shared<LevelOptions>();
    return Command{
        "level",
        "Play level N in the terminal: type a cell (c4) or click it, props by key (s r m b), q to quit",
        [options](CLI::App& sub) {
            sub.add_option("number", options->level, "The level to play")
                ->required()
                ->check(CLI::TypeValidator<int>("whole number"))
                ->check(CLI::Range(1, 1000000));
            sub.add_flag("--boosters", options->boosters, "Start with the three free boosters");
            sub.add_flag("!--no-colour", options->colour, "Plain text, no colours");
            sub.add_option("--modules", options->modulesDir, "Folder of the configuration modules (NAME.json)");
        },
        [options](const GlobalOptions&) { return RunLevel(*options); },
    };
}

} // namespace game
