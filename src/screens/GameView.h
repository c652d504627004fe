#pragma once
// GameView: the screen that hosts a level. It opens the level session of the level counter (the board, its
// display, props and end of level), offers the menu's sound and music toggles and the quit button, and answers
// the events that steer a running level from outside: quit, win and restart. Quitting closes the screen, shows
// the level loading cover and, one second later, raises "PASS_LEVEL" and opens the main view. Main thread only.

#include "framework/BasePanel.h"
#include "framework/EventDispatcher.h"
#include "match3/play/LevelEnd.h"
#include "match3/play/LevelSession.h"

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

    void OnShow(plat::GameObject* obj) override;
    void OnHide() override;
    void RegistEvent() override;
    void UnRegistEvent() override;

    void OnBtnQuitClick();
    void OnTogVoiceClick(bool on);
    void OnTogMusicClick(bool on);
    void OnQuitGame(const EventObjects& objs);
    void OnWinGame(const EventObjects& objs);
    void OnRestartGame(const EventObjects& objs);
    void AddGameStep(const EventObjects& objs);

    // The level being played (null before it opened or after the screen closed).
    LevelSession* session() const { return m_session.get(); }
    // Writes the level's caption, limit, score and goals into the screen's texts (the front ends call it before
    // they draw; the board itself is drawn from the session).
    void SyncDisplay();

private:
    std::unique_ptr<LevelSession> m_session;
};

} // namespace game
