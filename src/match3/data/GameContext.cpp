#include "match3/data/GameContext.h"

#include <memory>

namespace game {

namespace {

// The running game's state, owned by its boot (or a test); the default one below when none was made current.
GameContext*& CurrentSlot() {
    static GameContext* current = nullptr;
    return current;
}

std::unique_ptr<GameContext>& DefaultSlot() {
    static std::unique_ptr<GameContext> fallback;
    return fallback;
}

} // namespace

GameContext::~GameContext() {
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

GameContext& GameContext::Current() {
    if (GameContext* state = CurrentSlot()) return *state;
    auto& fallback = DefaultSlot();
    if (!fallback) fallback = std::make_unique<GameContext>();
    CurrentSlot() = fallback.get();
    return *fallback;
}

GameContext* GameContext::CurrentOrNull() {
    return CurrentSlot();
}

void GameContext::MakeCurrent(GameContext* state) {
    CurrentSlot() = state;
}

void GameContext::Forget() {
    CurrentSlot() = nullptr;
    DefaultSlot().reset();
}

GameContext::Scope::Scope(GameContext& state) : m_previous(CurrentSlot()) {
    CurrentSlot() = &state;
}

GameContext::Scope::~Scope() {
    CurrentSlot() = m_previous;
}

} // namespace game
