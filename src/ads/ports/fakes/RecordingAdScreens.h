/*
 * Stands in for the ad screens without showing anything: calls append to one shared list in call
 * order, and an ad's callback runs before the show call returns, so whatever it triggers is
 * recorded after the ad itself.
 */
#pragma once
// RecordingAdScreens: AdScreensPort that records each call as one line and answers the login rule from a field.

#include "ads/ports/AdScreensPort.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace game {

class RecordingAdScreens final : public AdScreensPort {
public:
    bool loginAdWanted = false;
    std::string loginAdName = "ins_ad_nextlogin";
    std::vector<std::string> calls;

    void AdManagerInit() override { calls.push_back("AdManagerInit"); }
    bool CheckLoginAdType() override {
        calls.push_back("CheckLoginAdType");
        return loginAdWanted;
    }
    // Leaves no entry in `calls`, unlike the login check.
    std::string GetLoginAdName() override { return loginAdName; }
    void LoginAdShowSuccess() override { calls.push_back("LoginAdShowSuccess"); }
    void ShowInterstitial(const std::string& placement, std::function<void()> onHide) override {
        calls.push_back("ShowInterstitial " + placement);
        if (onHide) onHide();
    }
    // The third callback is ignored, so a video here ends in its reward; placement "x" records
    // "ShowVideo x".
    void ShowVideo(const std::string& placement, std::function<void()> onReward, std::function<void()>) override {
        calls.push_back("ShowVideo " + placement);
        if (onReward) onReward();
    }
    void PopAdIconInit() override { calls.push_back("PopAdIconInit"); }
    // A reward of 2.5 is recorded as "OpenAdRewardView 2.5".
    void OpenAdRewardView(double reward) override { calls.push_back(fmt::format("OpenAdRewardView {}", reward)); }
    void ShowMediationDebugger() override { calls.push_back("ShowMediationDebugger"); }
};

} // namespace game
