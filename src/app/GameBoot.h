#pragma once
// GameBoot: the whole game in one object. Start opens the data directory's preferences, starts the embedded local
// backend (unless a server is given), applies the packaged settings, installs every port, lays out the root
// canvas and creates the boot object, whose behaviour shows the loading panel and runs the start-up to the main
// view. It owns the game's state (GameContext: the game data and the level-flow flags) and makes it current for
// the game's screens. The engine is headless (virtual clock, for tests, benchmarks and scripted play) or real-time (a
// person in the terminal). The destructor stops everything and forgets every process-wide state, so a second GameBoot
// on the same data directory is a restart of the game. One GameBoot at a time; main thread only.

#include "platform/engine/Engine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tapblast::server {
class BackendServer;
}

namespace game {

class GameLoader;
class GameContext;

struct BootOptions {
    std::string dataDir;                // the persistent data directory (created when absent)
    bool realtime = false;              // the real clock at 60 frames per second, else the virtual clock
    std::string serverUrl;              // a backend to use instead of the embedded one
    std::optional<uint64_t> seed;       // makes every random stream reproducible
    std::optional<std::vector<int>> script; // every draw answered from this list, cycling (a scripted board)
    int screenWidth = 1080;
    int screenHeight = 1920;
};

class GameBoot {
public:
    explicit GameBoot(BootOptions options);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // Everything up to the boot object; the start-up itself runs in the engine's frames. False with `error`.
    bool Start(std::string& error);
    // Runs frames until the main view is on screen with the loading panel gone, or `maxSeconds` of game time
    // (of real time for a real-time engine) have passed. Answers whether it got there.
    bool RunUntilMainView(double maxSeconds);
    // The main view is open and the loading panel is gone.
    bool AtMainView() const;

    plat::Engine& engine() { return *m_engine; }
    const BootOptions& options() const { return m_options; }
    // The embedded backend's address, or the given server.
    const std::string& serverUrl() const { return m_serverUrl; }
    GameLoader* loader() const;
    // This game's data and level-flow flags (null before Start and after Shutdown).
    GameContext* state() const { return m_state.get(); }
    // The embedded backend, or null when a server was given.
    tapblast::server::BackendServer* backend() const { return m_backend.get(); }

    // Stops the backend and the HTTP client and forgets every process-wide state (the destructor's work).
    void Shutdown();

private:
    BootOptions m_options;
    std::unique_ptr<plat::Engine> m_engine;
    std::unique_ptr<tapblast::server::BackendServer> m_backend;
    std::unique_ptr<GameContext> m_state;
    std::string m_serverUrl;
    bool m_started = false;
};

// Forgets every process-wide state of the game (singletons, ports, caches, the engine), as a new process would
// start. GameBoot's shutdown calls it; tests call it between games.
void ForgetGameState();

} // namespace game
