#pragma once
// The ports the H5 pages fill for lower libraries, and their one install call for the boot: the ad facade's
// H5 replacement (H5ReplacePort) and the SDK view stack's count reports (UIRootEventsPort), which go to the
// SDK event hub's OnUIRootUpdate.

#include "ads/ports/H5ReplacePort.h"
#include "framework/ports/UIRootEventsPort.h"

namespace game {

// The waterfall's answer to the ad facade: MaxReplaceControl decides, a replaced rewarded video counts toward
// the day's replacements, and the page opens in the waterfall web-view panel.
class WaterfallH5Replace final : public H5ReplacePort {
public:
    bool TryReplace(H5ReplaceKind kind, const std::string& sceneType, std::function<void()> didReward,
                    std::function<void()> didFail) override;
};

// View-count reports of the SDK view stack, raised on the SDK event hub.
class SdkUIRootEvents final : public UIRootEventsPort {
public:
    void OnUIRootUpdate(const std::string& rootName, int viewCount) override;
};

// Registers the web components templates name (WebAdapterView, WebEntrance, WebImage).
void RegisterWebComponents();

// Registers the components and installs both ports; called once by the boot.
void InstallWebPorts();

} // namespace game
