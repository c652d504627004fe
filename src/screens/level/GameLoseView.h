#pragma once
// GameLoseView: the loss popup of a level that ran out of moves or time. It shows the goals still open and the
// reward the player would lose, and offers extra moves to go on; from the configured level on, going on costs an
// interstitial or a rewarded video and the close button shows only after 2 seconds. Closing opens the retry
// popup over the board. Each button acts once per showing; an ad's answer after the popup has gone does nothing.
// Main thread only.

#include "framework/BasePanel.h"
#include "framework/PrefabBinder.h"
#include "match3/core/Goals.h"

#include "platform/engine/Animator.h"

#include <vector>

namespace game {

class GameLoseView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "GameLoseView";
    static constexpr int kResId = 8;
    static constexpr const char* kCloseBtnShowTag = "closeBtnShow";
    static constexpr float kCloseBtnDelay = 2.0f;

    static GameLoseView* CreateView(const std::vector<CollectBlockGoal>& goals, float reward);
    void CloseView();

    void OnShow(plat::GameObject* obj) override;
    void OnHide() override;

    void OnCloseBtn();
    void OnPlayBtn();
    void ContinuePlay();

    struct Args {
        std::vector<CollectBlockGoal> goals;
        float reward = 0.0f;
    };
    void ReceiveArgs(Args args) {
        collectBlocksList = std::move(args.goals);
        m_reward = args.reward;
    }

    std::vector<CollectBlockGoal> collectBlocksList;
    float m_reward = 0.0f;
    int curLevel = 0;
    bool needAd = false;
    plat::Ref<plat::GameObject> closeBtn;
    plat::Ref<plat::Animator> animator;

private:
    bool m_busy = false;
    bool m_shown = false;
    unsigned m_showing = 0;
};

} // namespace game
