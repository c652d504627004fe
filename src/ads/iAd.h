#pragma once
// The contract between the mediation (Ad) and the network wrappers: the unit interfaces iAd, iRewardVideoAd,
// iInterstitialAd and iBannerAds, the show callbacks (ADDelegate) and the per-unit state record TWAdInfo. The
// mediation only ever calls units through these interfaces. Main thread only: every callback reaches its caller
// on the main thread, possibly before Show returns.
//
// What every Show guarantees here (stronger than a bare network SDK): a rewarded show ends in exactly one of
// didReward (the network reported the reward) or didFail; an interstitial or open show in exactly one of
// didHide or didFail; a later Show replaces the callbacks and placement of an earlier one.

#include "sdk/device/ThrottleConfig.h"

#include <functional>
#include <string>

namespace Tarnwick {

// The callback types of a show; each takes the placement name of the show (`adUnitId` by its historic name).
namespace ADDelegate {
using DidShow = std::function<void(const std::string& adUnitId)>;
using DidFail = std::function<void(const std::string& adUnitId)>;
using DidHide = std::function<void(const std::string& adUnitId)>;
using DidReward = std::function<void(const std::string& adUnitId)>;
using DidClick = std::function<void(const std::string& adUnitId)>;
using DidExit = std::function<void(const std::string& adUnitId)>;
using DidReceive = std::function<void(const std::string& adUnitId)>;
} // namespace ADDelegate

// The state of one unit, owned by its wrapper.
struct TWAdInfo {
    std::string unitID;      // the network's unit, slot or placement id
    double revenue = 0.0;    // expected USD of the loaded ad; 0 when none
    std::string networkName; // the network that filled the loaded ad; empty when none
    double floor = 0.0;      // Bigo Ads and NetMarvel units: the price floor of the configuration
};

class iAd {
public:
    virtual ~iAd() = default;
    // Binds the unit to its configuration and starts the first load unless the throttle blocks the unit.
    virtual void Init(const ThrottleConfig& throttleConfig) = 0;
    // A loaded, unexpired ad is ready.
    virtual bool IsAvailable() = 0;
    // Read-and-clear: a full-screen show started since the last read.
    virtual bool IsBackFromAndroidActivity() = 0;
    // The request code of the current load.
    virtual std::string GetRequestCode() = 0;
    virtual std::string GetNetworkName() = 0;
    // The unit's value at placement `scene`: -1 blocked, 0 nothing loaded, else the expected revenue (99999 for
    // a Bigo Ads or NetMarvel ad at or above its floor).
    virtual double CheckRevenue(const std::string& scene) = 0;
    // The state record; nullptr for the banner.
    virtual const TWAdInfo* GetAdInfo() = 0;
    // Pause (true) and resume (false) notices.
    virtual void OnAppPause(bool isPause) = 0;
};

class iRewardVideoAd : public virtual iAd {
public:
    virtual void Show(const std::string& sceneType, ADDelegate::DidReward didReward, ADDelegate::DidFail didFail,
                      ADDelegate::DidHide didHide) = 0;
};

// Interstitial and app-open units.
class iInterstitialAd : public virtual iAd {
public:
    virtual void Show(const std::string& sceneType, ADDelegate::DidFail didFail, ADDelegate::DidHide didHide) = 0;
};

class iBannerAds : public virtual iAd {
public:
    virtual void Show(const std::string& sceneType, ADDelegate::DidShow didShow, ADDelegate::DidFail didFail) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
};

} // namespace Tarnwick
