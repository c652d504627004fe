#pragma once
// NMVideoAd: one NetMarvel rewarded placement (ThrottleConfig.videoID), through the NetMarvel bridge, behind
// iRewardVideoAd.

#include "ads/NMUnit.h"

#include <string>
#include <utility>

namespace Tarnwick {

class NMVideoAd final : public NMUnit, public iRewardVideoAd {
public:
    NMVideoAd() : NMUnit(true) {}
    void Show(const std::string& sceneType, ADDelegate::DidReward didReward, ADDelegate::DidFail didFail,
              ADDelegate::DidHide didHide) override {
        ShowCommon(sceneType, std::move(didReward), std::move(didFail), std::move(didHide));
    }
    bool HasRewardedVideo() { return IsAvailable(); }
    int getRewardedCount() { return IsAvailable() ? 1 : 0; }
};

} // namespace Tarnwick
