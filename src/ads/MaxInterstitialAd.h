/*
 * Fixes MaxFullscreenUnit to the interstitial format and routes Show into the ShowCommon it
 * inherits.
 */
#pragma once
// MaxInterstitialAd: one AppLovin MAX interstitial unit id (ThrottleConfig.insID) behind iInterstitialAd.

#include "ads/MaxFullscreenUnit.h"

#include <string>
#include <utility>

namespace Tarnwick {

class MaxInterstitialAd final : public MaxFullscreenUnit, public iInterstitialAd {
public:
    MaxInterstitialAd() : MaxFullscreenUnit(false) {}
    void Show(const std::string& sceneType, ADDelegate::DidFail didFail, ADDelegate::DidHide didHide) override {
        // An interstitial earns no reward, so that callback is null.
        ShowCommon(sceneType, nullptr, std::move(didFail), std::move(didHide));
    }
    bool HasInterstitial() { return IsAvailable(); }
    // Readiness given as a count, 1 or 0.
    int getInterstitialCount() { return IsAvailable() ? 1 : 0; }
};

} // namespace Tarnwick
