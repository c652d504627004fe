#pragma once
// BigoOpenAd: the Bigo Ads app-open (splash) slot (ThrottleConfig.openID) behind iInterstitialAd.

#include "ads/BigoUnit.h"

#include <string>
#include <utility>

namespace Tarnwick {

class BigoOpenAd final : public BigoUnit, public iInterstitialAd {
public:
    BigoOpenAd() : BigoUnit(plat::BigoAdKind::Splash) {}
    void Show(const std::string& sceneType, ADDelegate::DidFail didFail, ADDelegate::DidHide didHide) override {
        ShowCommon(sceneType, nullptr, std::move(didFail), std::move(didHide));
    }
    bool HasInterstitial() { return IsAvailable(); }
    int getInterstitialCount() { return IsAvailable() ? 1 : 0; }
};

} // namespace Tarnwick
