#pragma once
// LevelSession: one level being played, put together the way the in-level screen does it: the level looked up
// by its number (levels past the table replay a drawn level), the level scene with its display, prop buttons, end
// of game and presenter wired, the background and frame built once after the first board. Restart rebuilds the
// board of the same level. The session's objects live in the current engine; Close destroys them.

#include "match3/play/GameUi.h"
#include "match3/play/LevelEnd.h"
#include "match3/play/PlayPresenter.h"
#include "match3/play/PropButtons.h"
#include "match3/scene/GameScene.h"

#include "framework/PrefabBinder.h"
#include "platform/sys/Random.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

class GameContext;

struct LevelSessionOptions {
    int levelNumber = 1;
    bool isReward = false;                // a cash user
    plat::RandomSource* random = nullptr; // outlives the session; the shared service when null
    LevelEndPorts ports;
    // The game's data (the level table, the tuning, the props) and level-flow flags; the current game's when null.
    // Outlives the session.
    GameContext* game = nullptr;
    GuideManagerPort* guide = nullptr;
    // The background and frame as sprite objects; a front end without the sprite atlas draws its own.
    bool backgroundSprites = true;
    // Pieces, covers and bursts as scene objects from their templates (see BoardObjects); a front end that
    // draws from the rules can leave them out.
    bool boardObjects = true;
    BoardObjects::TemplateLookup templates;
    // The level's panels (get-prop offer, award banner) open through the panel manager from their templates.
    bool panels = false;
    // The level screen's binder. The board's pools are made from their template (resource 5); the display is bound to
    // the screen's "gameUI" node (its own binder names the display's controls) and the four prop buttons are made under
    // "BoosterButtons"; without it (or without those names) the display stays a text model and the buttons a model. Not
    // owned; outlives the session.
    const PrefabBinder* screen = nullptr;
};

class LevelSession {
public:
    LevelSession() = default;
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;
    ~LevelSession();

    // Looks the level up and creates the scene; it starts on the next engine frame. False with `error` when the
    // table holds no level.
    bool Open(const LevelSessionOptions& options, std::string& error);
    void Restart();
    void Close();

    GameScene* scene() const { return m_scene.Get(); }
    GameUi* ui() const { return m_ui.Get(); }
    PlayPresenter* presenter() const { return m_presenter.get(); }
    LevelEnd* end() const { return m_end.get(); }
    PropButtons& props() { return m_props; }
    BoardObjects* objects() const { return m_objects.get(); }
    const Level& level() const { return m_level; }
    // The objects the level shows besides its pieces, one line each as the UI dump writes them: the background and
    // frame (their sprite counts), the props at work, and the effects in flight (colour-bomb lines and their hits,
    // combination animations) and the bursts still playing. Empty before the level starts.
    std::string ObjectsText() const;
    // True once the scene has built its first board.
    bool Started() const;

private:
    // Runs once the scene has started: the board's background, the caption and the limit title.
    void AfterStart();

    Level m_level;
    GameContext* m_game = nullptr;
    plat::Ref<GameScene> m_scene;
    plat::Ref<GameUi> m_ui;
    bool m_uiOnScreen = false; // the display is a component of the screen's node, not an object of its own
    plat::Ref<plat::GameObject> m_camera;
    std::unique_ptr<PlayPresenter> m_presenter;
    std::unique_ptr<BoardObjects> m_objects;
    plat::Ref<plat::GameObject> m_poolHolder; // the pools made from their template, when the screen gave them
    std::unique_ptr<LevelEnd> m_end;
    PropButtons m_props;
    bool m_backgroundBuilt = false;
    bool m_backgroundSprites = true;
};

} // namespace game
