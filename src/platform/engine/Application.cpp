#include "platform/engine/Application.h"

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
    return e == nullptr || e->IsFocused();
}

void Application::Quit() {
    Engine::Current().Quit();
}

} // namespace plat
