#pragma once
// The popups before a level: GameEnterView (the level entry popup, and the same popup as the retry popup after a
// loss) and GameBonusLevelEnterView (the entry of a bonus level). Both show a plain state with one play button, or
// from the configured level on an ad state, in which the player plays as before or watches a rewarded video to
// start with the start boosters; their play and close buttons may first show a paced interstitial. They close
// through their animation. A button's action runs once: while one is under way (an ad on screen) further presses
// do nothing, and an ad's answer after the popup has gone does nothing. Main thread only.

#include "framework/BasePanel.h"
#include "framework/PrefabBinder.h"
#include "match3/core/Level.h"
#include "match3/data/AdNameDef.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Routine.h"

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class GameEnterBoosterGroup;

// The machinery both entry popups share.
class LevelEntryPopup : public BasePanel {
public:
    void OnShow(plat::GameObject* obj) override;
    void OnHide() override;

    void OnPlayNormalStateBtn();
    void OnPlayAdStateBtn();
    void OnAdplayBtn();
    virtual void OnCloseBtn() = 0;
    void CloseView();

    std::optional<Level> curLevelCfg;
    plat::Ref<plat::Animator> animator;
    plat::Ref<GameEnterBoosterGroup> boosterGroup;
    // The popup is in its ad state.
    bool adState = false;

protected:
    // The popup's own texts and rows, after the shared binding and before the state is chosen.
    virtual void ShowContent(PrefabBinder& binder) = 0;
    // Whether the ad state holds at `level`.
    virtual bool NeedsAdState(int level) const = 0;
    // The play button's interstitial pacing (asks and advances the stored countdown) and its names.
    virtual bool PlayBtnNeedIns(int level) const = 0;
    virtual const char* PlayInsPlacement() const = 0;
    virtual const char* VideoPlacement() const = 0;
    virtual std::string PlayInsLog() const = 0;
    // The event that starts the level ("ENTER_GAME" or "RESTART_GAME").
    virtual const char* StartEvent() const = 0;
    // A finished entry (the tutorial's hook on the plain play button).
    virtual void AfterShow(PrefabBinder& binder) { (void)binder; }

    // Dispatches the start event, then closes.
    void StartLevel();
    // The entry popup's close (the level entry and the bonus entry): the paced interstitial, then the animation.
    void CloseAfterEntryIns();
    int LevelId() const;
    // True, and marks the popup busy, when no action is under way; false when one is.
    bool BeginAction();
    // Lets the buttons act again (a video without a reward).
    void EndAction() { m_busy = false; }
    // True while the popup is the showing `showing` (an ad's answer after a hide finds it false).
    bool StillShowing(unsigned showing) const { return m_shown && showing == m_showing; }
    unsigned showing() const { return m_showing; }

    PrefabBinder* m_binder = nullptr;

private:
    bool m_busy = false;
    bool m_shown = false;
    unsigned m_showing = 0;
};

class GameEnterView final : public LevelEntryPopup {
public:
    static constexpr const char* kPanelName = "GameEnterView";
    static constexpr int kResId = 7;

    // `first`: the level entry popup (true) or the retry popup after a loss (false).
    static GameEnterView* CreateView(bool first);
    struct Args {
        bool first = true;
    };
    void ReceiveArgs(Args args) { isFirst = args.first; }

    bool isFirst = true;
    // The close button has been pressed during this showing.
    bool onBtn = false;

    void OnShow(plat::GameObject* obj) override;
    void OnCloseBtn() override;

protected:
    void ShowContent(PrefabBinder& binder) override;
    bool NeedsAdState(int level) const override;
    bool PlayBtnNeedIns(int level) const override;
    const char* PlayInsPlacement() const override;
    const char* VideoPlacement() const override;
    std::string PlayInsLog() const override;
    const char* StartEvent() const override;
    void AfterShow(PrefabBinder& binder) override;
};

class GameBonusLevelEnterView final : public LevelEntryPopup {
public:
    static constexpr const char* kPanelName = "GameBonusLevelEnterView";
    static constexpr int kResId = 37;

    static GameBonusLevelEnterView* CreateView();
    void OnCloseBtn() override;

protected:
    void ShowContent(PrefabBinder& binder) override;
    bool NeedsAdState(int level) const override;
    bool PlayBtnNeedIns(int level) const override;
    const char* PlayInsPlacement() const override { return AdNameDef::ins_ad_gameEnterPlayBtn; }
    const char* VideoPlacement() const override { return AdNameDef::video_ad_gameEnterBoosterPlayBtn; }
    std::string PlayInsLog() const override;
    const char* StartEvent() const override;
};

// GameLevelLoadingView: the full-screen cover while the main view and the in-level screen replace each other; it
// runs its action one frame after it shows and closes on "ENTER_LEVEL_FINISH".
class GameLevelLoadingView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "GameLevelLoadingView";
    static constexpr int kResId = 12;

    static GameLevelLoadingView* CreateView(std::function<void()> action);
    static void CloseView();
    struct Args {
        std::function<void()> action;
    };
    void ReceiveArgs(Args args) { openAction = std::move(args.action); }

    // Run one frame after the show (the latest one given while the cover is open).
    std::function<void()> openAction;

    void OnShow(plat::GameObject* obj) override;
    void RegisterEvent() override;
    void UnregisterEvent() override;
    void OnEnterLevelFinish(const std::vector<std::any>& objs);

private:
    plat::Routine RunAction();
};

} // namespace game
