/*
 * Answers process-level questions by forwarding them to the current engine, and keeps a list of
 * opened addresses that needs no engine. The queries go through CurrentOrNull, so asking never
 * creates an engine; Quit goes through Current, which makes a default one when none exists.
 */
#include "platform/engine/Application.h"

#include "platform/sys/Log.h"

#include "platform/engine/Engine.h"

namespace plat {

bool Application::isPlaying() {
    const Engine* e = Engine::CurrentOrNull();
    return e != nullptr && !e->IsQuitRequested();
}

bool Application::isPaused() {
    const Engine* e = Engine::CurrentOrNull();
    return e != nullptr && e->IsPaused();
}

bool Application::isFocused() {
    const Engine* e = Engine::CurrentOrNull();
    // Without an engine this reads true, while isPlaying and isPaused read false.
    return e == nullptr || e->IsFocused();
}

void Application::Quit() {
    Engine::Current().Quit();
}

int Application::targetFrameRate() {
    const Engine* e = Engine::CurrentOrNull();
    return e == nullptr ? 60 : static_cast<int>(e->options().targetFrameRate);
}

void Application::SetTargetFrameRate(int fps) {
    if (Engine* e = Engine::CurrentOrNull()) e->SetTargetFrameRate(fps);
}

namespace {
std::vector<std::string>& Opened() {
    // Built on the first call; the reference OpenedUrls returns sees later additions and clears.
    static std::vector<std::string> urls;
    return urls;
}
} // namespace

void Application::OpenURL(const std::string& url) {
    Log::Info("OpenURL " + url);
    Opened().push_back(url);
}

const std::vector<std::string>& Application::OpenedUrls() {
    return Opened();
}

void Application::ResetOpenedUrls() {
    Opened().clear();
}

} // namespace plat
