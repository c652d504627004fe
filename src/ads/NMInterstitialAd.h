#pragma once
// NMInterstitialAd: one NetMarvel interstitial placement (ThrottleConfig.insID), through the NetMarvel bridge, behind
// iInterstitialAd.

#include "ads/NMUnit.h"

#include <string>
#include <utility>

namespace Tarnwick {

class NMInterstitialAd final : public NMUnit, public iInterstitialAd {
public:
    NMInterstitialAd() : NMUnit(false) {}
    void Show(const std::string& sceneType, ADDelegate::DidFail didFail, ADDelegate::DidHide didHide) override {
        ShowCommon(sceneType, nullptr, std::move(didFail), std::move(didHide));
    }
    bool HasInterstitial() { return IsAvailable(); }
    int getInterstitialCount() { return IsAvailable() ? 1 : 0; }
};

} // namespace Tarnwick
