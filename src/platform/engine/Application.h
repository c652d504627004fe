#pragma once
// Application: the process-level state the game reads: whether it is playing, paused or focused, and the request
// to quit. The notices themselves reach behaviours through the engine (Engine::NotifyPause and friends).

namespace plat {

class Application {
public:
    // True while an engine runs and no quit has been asked for.
    static bool isPlaying();
    static bool isPaused();
    static bool isFocused();
    // Asks the engine to quit: every behaviour hears OnApplicationQuit, and the real-time loop stops.
    static void Quit();
};

} // namespace plat
