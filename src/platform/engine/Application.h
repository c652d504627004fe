#pragma once
// Application: the process-level state the game reads: whether it is playing, paused or focused, and the request
// to quit. The notices themselves reach behaviours through the engine (Engine::NotifyPause and friends).

#include <string>
#include <vector>

namespace plat {

class Application {
public:
    // True while an engine runs and no quit has been asked for.
    static bool isPlaying();
    static bool isPaused();
    static bool isFocused();
    // Asks the engine to quit: every behaviour hears OnApplicationQuit, and the real-time loop stops.
    static void Quit();
    // Hands a web address to the system browser. There is none here: the address is logged and remembered.
    static void OpenURL(const std::string& url);
    // Every address OpenURL was given, in order (tests); Reset forgets them.
    static const std::vector<std::string>& OpenedUrls();
    static void ResetOpenedUrls();
};

} // namespace plat
