/*
 * Puts a Bigo interstitial behind iInterstitialAd, leaving the show and its settlement to the
 * inherited ShowCommon.
 */
#pragma once
// BigoInterstitialAd: one Bigo Ads interstitial slot (ThrottleConfig.insID) behind iInterstitialAd.

#include "ads/BigoUnit.h"

#include <string>
#include <utility>

namespace Tarnwick {

class BigoInterstitialAd final : public BigoUnit, public iInterstitialAd {
public:
    BigoInterstitialAd() : BigoUnit(plat::BigoAdKind::Interstitial) {}
    void Show(const std::string& sceneType, ADDelegate::DidFail didFail, ADDelegate::DidHide didHide) override {
        // An interstitial pays no reward, so no reward callback is passed.
        ShowCommon(sceneType, nullptr, std::move(didFail), std::move(didHide));
    }
    bool HasInterstitial() { return IsAvailable(); }
    // The unit holds one ad at most.
    int getInterstitialCount() { return IsAvailable() ? 1 : 0; }
};

} // namespace Tarnwick
