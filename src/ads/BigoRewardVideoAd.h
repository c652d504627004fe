/*
 * Puts a Bigo rewarded ad behind iRewardVideoAd, leaving the show and its settlement to the
 * inherited ShowCommon.
 */
#pragma once
// BigoRewardVideoAd: one Bigo Ads rewarded slot (ThrottleConfig.videoID) behind iRewardVideoAd.

#include "ads/BigoUnit.h"

#include <string>
#include <utility>

namespace Tarnwick {

class BigoRewardVideoAd final : public BigoUnit, public iRewardVideoAd {
public:
    BigoRewardVideoAd() : BigoUnit(plat::BigoAdKind::Rewarded) {}
    void Show(const std::string& sceneType, ADDelegate::DidReward didReward, ADDelegate::DidFail didFail,
              ADDelegate::DidHide didHide) override {
        // All three callbacks are handed over; didHide may come in addition to didReward or
        // didFail.
        ShowCommon(sceneType, std::move(didReward), std::move(didFail), std::move(didHide));
    }
    bool HasRewardedVideo() { return IsAvailable(); }
    // Never above 1, as the unit holds one ad.
    int getRewardedCount() { return IsAvailable() ? 1 : 0; }
};

} // namespace Tarnwick
