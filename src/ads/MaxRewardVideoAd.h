/*
 * Fixes MaxFullscreenUnit to the rewarded format and routes Show, reward callback included, into
 * the ShowCommon it inherits.
 */
#pragma once
// MaxRewardVideoAd: one AppLovin MAX rewarded unit id (ThrottleConfig.videoID) behind iRewardVideoAd.

#include "ads/MaxFullscreenUnit.h"

#include <string>
#include <utility>

namespace Tarnwick {

class MaxRewardVideoAd final : public MaxFullscreenUnit, public iRewardVideoAd {
public:
    MaxRewardVideoAd() : MaxFullscreenUnit(true) {}
    void Show(const std::string& sceneType, ADDelegate::DidReward didReward, ADDelegate::DidFail didFail,
              ADDelegate::DidHide didHide) override {
        // The callbacks were taken by value, so they are moved on and not copied.
        ShowCommon(sceneType, std::move(didReward), std::move(didFail), std::move(didHide));
    }
    bool HasRewardedVideo() { return IsAvailable(); }
    // Readiness given as a count, 1 or 0.
    int getRewardedCount() { return IsAvailable() ? 1 : 0; }
};

} // namespace Tarnwick
