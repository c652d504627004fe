#pragma once
// FacebookConnectView and FacebookRewardView: the one-time reward for connecting a Facebook account (cash users).
// The connect popup runs the Facebook login; after a successful login and its closing animation the reward popup
// opens, and when that one's animation ends the reward is booked once (the stored flag "FBConnectRewarded"), flown
// into the balance, counted for the daily-cash model and announced to the balance widgets. Main thread only.

#include "framework/BasePanel.h"

#include <string>

namespace game {

// The reward in the player's currency: `connectReward` times the exchange rate, in single precision.
float FacebookReward();

class FacebookConnectView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "FacebookConnectView";
    static constexpr int kResId = 65;

    static void CreateView();
    void CloseView();
    void OnShow(plat::GameObject* obj) override;

    void OnConnect();
    void OnAniEvent(const std::string& evt);
    bool loginSuccess = false;

private:
    void TriggerClose();
    bool m_closing = false;
};

class FacebookRewardView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "FacebookRewardView";
    static constexpr int kResId = 66;
    static constexpr const char* kRewardedKey = "FBConnectRewarded";

    static void CreateView();
    void CloseView();
    void OnShow(plat::GameObject* obj) override;
    void OnAniEvent(const std::string& evt);

private:
    bool m_booked = false;
};

} // namespace game
