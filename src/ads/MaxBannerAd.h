#pragma once
// MaxBannerAd: one AppLovin MAX banner unit (ThrottleConfig.banID) behind iBannerAds. Created and set up at
// start-up; no placement of the game shows it. Banners are not throttled and never retried.

#include "ads/iAd.h"

#include <memory>
#include <optional>
#include <string>

namespace Tarnwick {

class MaxBannerAd final : public iBannerAds, public std::enable_shared_from_this<MaxBannerAd> {
public:
    MaxBannerAd();

    void Init(const ThrottleConfig& throttleConfig) override;
    bool IsAvailable() override { return true; }
    bool IsBackFromAndroidActivity() override { return false; }
    std::string GetRequestCode() override { return mRequestCode; }
    std::string GetNetworkName() override { return {}; }
    double CheckRevenue(const std::string&) override { return 0; }
    const TWAdInfo* GetAdInfo() override { return nullptr; }
    void OnAppPause(bool) override {}

    void Show(const std::string& sceneType, ADDelegate::DidShow didShow, ADDelegate::DidFail didFail) override;
    void HideBanner() override;
    void DestroyBanner() override;

    bool canShow() const { return mCanShow; }

private:
    ADDelegate::DidShow bannerAdShow;
    ADDelegate::DidFail bannerAdShowFail;
    std::optional<std::string> mCacheSceneType;
    bool mCanShow = false;
    std::string mRequestCode;
    std::string mAdType = "ban";
    bool bannerCreated = false;
    std::string m_unitID;
};

} // namespace Tarnwick
