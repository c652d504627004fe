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
    // The frame rate the engine's real-time loop aims at (60 until a game asks for another; also 60 without an
    // engine). Setting it without an engine does nothing.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Hands a web address to the system browser. There is none here: the address is logged and remembered.
    static void OpenURL(const std::string& url);
    // Every address OpenURL was given, in order (tests); Reset forgets them.
    static const std::vector<std::string>& OpenedUrls();
    static void ResetOpenedUrls();
};

} // namespace plat
