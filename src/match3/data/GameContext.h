#pragma once
// GameContext: what one running game keeps in memory besides its preferences: its game data (the configuration
// records, the level table, the prop inventory), its level-flow flags and the prop guide under way. The boot owns one per game and makes it
// current for the screens the engine makes from templates, which cannot be handed it; code that is handed a state
// (a level session, the level scene, the level's end and props, the level command) keeps to the one it was
// given. A test makes its own, so no two tests, and no two sessions given their own, share one. Main thread only.

#include "framework/LevelFlowFlags.h"
#include "match3/data/GameData.h"

#include <memory>

namespace game {

struct PropGuideRun; // the prop unlock guide under way (match3/play/PropGuide.cpp)

class GameContext final {
public:
    explicit GameContext(ExtraJsonPort* extraJson = nullptr) : data(extraJson) {}
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;
    ~GameContext();

    GameData data;
    LevelFlowFlags flags;
    // The prop unlock guide under way in this game's level screen; PropGuide makes it when a guide starts.
    std::shared_ptr<PropGuideRun> propGuide;

    // The running game's state: the one made current, else a default made on first use (as the engine makes its
    // own default), which Forget destroys.
    static GameContext& Current();
    // The context made current, or null (no default is made).
    static GameContext* CurrentOrNull();
    // Makes `state` the running game's (not owned: its owner keeps it alive while current; null: none). A state
    // destroyed while current stops being current.
    static void MakeCurrent(GameContext* state);
    // No state is current any more; the default one, if made, is destroyed.
    static void Forget();

    // Makes a state current for the scope's life, then the one before it again (tests, a command's one game).
    class Scope {
    public:
        explicit Scope(GameContext& state);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GameContext* m_previous;
    };
};

} // namespace game
