#pragma once
// GameView: the screen that hosts a level. When it opens it builds the board (the level session of the level
// counter: scene, display, prop buttons and end of level), wires the end-of-level events to the scene, starts the
// first level's tutorial and the prop unlock guide, and offers its menu (sound and music toggles, quit). It
// answers the events that steer a running level from outside: start, win, quit, restart, extra moves, the click
// mask, the menu and the popup count. Quitting closes the screen, shows the level loading cover and, one second
// later, raises "PASS_LEVEL" and opens the main view. It is the loss popup's opener for the level's end (LoseView).
// Main thread only.

#include "framework/BasePanel.h"
#include "framework/EventDispatcher.h"
#include "match3/play/LevelEnd.h"
#include "match3/play/LevelSession.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Routine.h"

#include <memory>

namespace game {

class GameView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "GameView";
    static constexpr int kResId = 2;

    static GameView* CreateView();
    // The open in-level screen, or null.
    static GameView* Current();
    void CloseView();

    // What a level's end reaches (the withdrawal hooks, the ad, the win and loss screens), the tutorial gate and
    // the user record; app/ sets them once. Not owned.
    static void SetLevelPorts(LevelEndPorts ports, GuideManagerPort* guide, UserRecordPort* user);
    static void ResetLevelPorts() { SetLevelPorts({}, nullptr, nullptr); }
    // The loss popup as the level's end opens it.
    static GameLoseViewPort& LoseView();

    void OnShow(plat::GameObject* obj) override;
    void OnHide() override;
    void RegisterEvent() override;
    void UnregisterEvent() override;

    // Menu (nothing while a prop guide is active in the level).
    void OnTogStopClick(bool on);
    void OnBtnQuitClick();
    void OnTogVoiceClick(bool on);
    void OnTogMusicClick(bool on);
    // Bus handlers.
    void OnStartGame(const EventObjects& objs);
    void OnWinGame(const EventObjects& objs);
    void OnQuitGame(const EventObjects& objs);
    void OnRestartGame(const EventObjects& objs);
    void AddGameStep(const EventObjects& objs);
    void OnShowMask(const EventObjects& objs);
    void OnShowMenu(const EventObjects& objs);
    void OnPopupView(const EventObjects& objs);

    // The level being played (null before it opened or after the screen closed).
    LevelSession* session() const { return m_session.get(); }
    // True once the board exists and the end-of-level events are wired.
    bool ready() const { return m_ready; }
    // Writes the level's caption, limit, score and goals into the screen's texts (the front ends call it before
    // they draw; the board itself is drawn from the session).
    void SyncDisplay();

    plat::Ref<plat::Animator> MenuAnim;
    plat::Ref<plat::GameObject> mask;
    plat::Ref<plat::GameObject> menuUI;
    plat::Ref<plat::GameObject> guideObj;

private:
    plat::Routine SetUp();
    // A star of the progress bar whose settlement the level shows: it flies, then opens the settlement.
    void SendStar(int star);

    std::unique_ptr<LevelSession> m_session;
    bool m_ready = false;
};

} // namespace game
