#pragma once
// AdRewardView: the main view's ad reward popup ("AdRewardView", resource 48). It offers the amount the main
// view's button showed (drawn in advance by the value service's "mainViewAdReward" module) for a rewarded video;
// after the reward it settles the module, pays the first reward of the result, refreshes the balances and asks
// the main view for the next amount. Both buttons close it through its "close" animation, whose event hides it.
// One button use at a time: a failed video gives the buttons back. Main thread only.

#include "framework/BasePanel.h"
#include "match3/data/AdNameDef.h"
#include "platform/engine/Animator.h"

#include <string>

namespace game {

class AdRewardView final : public BasePanel {
public:
    static constexpr const char* m_viewName = "AdRewardView";
    static constexpr int m_reaId = 48;
    static constexpr const char* kClaimPlacement = AdNameDef::video_ad_adViewClaimBtn;
    static constexpr const char* kModule = "mainViewAdReward";
    static constexpr const char* kTipsTerm = "AdRewardTips";

    struct Args {
        double reward = 0.0;
    };
    void ReceiveArgs(Args args) { m_reward = args.reward; }

    // Opens the popup offering the amount (null when its template cannot be made).
    static AdRewardView* CreateView(double reward);
    static void CloseView();

    double m_reward = 0.0; // the amount offered
    bool onBtn = false;    // a button is in use; further taps are ignored
    bool isreward = false; // the player is a cash user

    void OnShow(plat::GameObject* obj) override;
    void OnHide() override;
    void OnAnimationEvent(const plat::AnimationEvent& event) override;

    void OnClaimBtn();
    void OnCloseBtn();
    void AnimEvent(const std::string& s);

    plat::Ref<plat::Animator> animator;

private:
    void TriggerClose();
};

// The popup's tip: the term "AdRewardTips" with the amount in its one placeholder (the cash form with two
// decimals for a cash user, the plain number for a coin user).
std::string AdRewardTipsText(double reward, bool isCash);

} // namespace game
