#pragma once
// The ports the ad placements fill: the ad facade of the level panels and the level end (AdManagerPort), its
// counters and plain shows for the H5 pages (AdFacadePort), the mediation's day count for the web adapter view
// (AdMediationPort), and the boot's and main view's calls (AdScreensPort: the counters' start, the login ad, the
// floating ad icons, the ad reward panel, the mediation debugger). app/ calls InstallAdPlacementPorts once.

#include "ads/ports/AdScreensPort.h"
#include "match3/ports/GamePorts.h"

#include <string>

namespace game {

// AdManagerPort over AdManager: `onDone(true)` only after the reward.
class AdManagerFacade final : public AdManagerPort {
public:
    void ShowInterstitial(const std::string& placement, std::function<void()> onHide) override;
    void ShowVideo(const std::string& placement, std::function<void(bool rewarded)> onDone) override;
};

// AdScreensPort over AdManager, ADUtil, the "adControl" login record, PopAdIcon and AdRewardView.
class AdPlacementScreens final : public AdScreensPort {
public:
    void AdManagerInit() override;
    bool CheckLoginAdType() override;
    std::string GetLoginAdName() override;
    void LoginAdShowSuccess() override;
    void ShowInterstitial(const std::string& placement, std::function<void()> onHide) override;
    void ShowVideo(const std::string& placement, std::function<void()> onReward, std::function<void()> onFail) override;
    void PopAdIconInit() override;
    void OpenAdRewardView(double reward) override;
    void ShowMediationDebugger() override;
};

// Today's date of the server clock, "yyyy-MM-dd" (the login ad's day).
std::string LoginAdToday();

// Installs AdManagerSlot, AdFacade, AdMediation and AdScreens.
void InstallAdPlacementPorts();
// Empties them again.
void ResetAdPlacementPorts();

} // namespace game
