#pragma once
// AdScreensPort: what the boot, the main view and the settings call of the ad placements: the placement
// manager's start, the login advertisement's rule and show, the floating ad icons, the main view's ad reward
// panel and the mediation debugger. The ad placements implement it; app/ installs it. With nothing installed no
// login advertisement is wanted and nothing is shown.

#include "framework/ports/PortSlot.h"

#include <functional>
#include <string>

namespace game {

class AdScreensPort {
public:
    virtual ~AdScreensPort() = default;
    // AdManager::Init: the show counters to 1.
    virtual void AdManagerInit() = 0;
    // LoginAd::CheckLoginAdType of the ad configuration's login record.
    virtual bool CheckLoginAdType() = 0;
    // LoginAd::GetAdName: the placement of the login advertisement.
    virtual std::string GetLoginAdName() = 0;
    // LoginAd::ShowAdSuccess.
    virtual void LoginAdShowSuccess() = 0;
    // ADUtil::ShowInterstitial / ShowVideo (no H5 replacement, not counted); `onHide` and `onReward` as there.
    virtual void ShowInterstitial(const std::string& placement, std::function<void()> onHide) = 0;
    virtual void ShowVideo(const std::string& placement, std::function<void()> onReward,
                           std::function<void()> onFail) = 0;
    // PopAdIcon::Init.
    virtual void PopAdIconInit() = 0;
    // AdRewardView::CreateView with the amount the main view's button shows.
    virtual void OpenAdRewardView(double reward) = 0;
    // The mediation debugger of the settings screen.
    virtual void ShowMediationDebugger() = 0;
};

using AdScreens = PortSlot<AdScreensPort>;

} // namespace game
