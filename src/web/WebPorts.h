#pragma once
// The ports the H5 pages fill for other libraries, and their one install call for the boot: the ad facade's H5
// replacement (H5ReplacePort), what the boot and the screens call of the H5 pages (WebScreensPort), and the
// cash booking the pages use (CashBookingPort, filled from the cash library). The boot also points the web view
// at the game's own backend (plat::WebView::SetBaseUrl) so the H5 modules' "/h5/..." pages load from it.

#include "ads/ports/H5ReplacePort.h"
#include "web/ports/CashBookingPort.h"
#include "web/ports/WebScreensPort.h"

namespace game {

// The waterfall's answer to the ad facade: MaxReplaceControl decides, a replaced rewarded video counts toward
// the day's replacements, and the page opens in the waterfall web-view panel.
class WaterfallH5Replace final : public H5ReplacePort {
public:
    bool TryReplace(H5ReplaceKind kind, const std::string& sceneType, std::function<void()> didReward,
                    std::function<void()> didFail) override;
};

// The H5 managers' start, the pop icons and the entrance buttons, for the boot and the screens.
class H5WebScreens final : public WebScreensPort {
public:
    void H5ManagerInit() override;
    void WaterfallH5ManagerInit() override;
    void H5PopAdIconInit() override;
    void CreateH5Entrance(plat::GameObject* node) override;
    void CreateH5GameEntrance(plat::GameObject* node) override;
};

// The reward flight and the daily-cash model of the cash library.
class CashLibraryBooking final : public CashBookingPort {
public:
    void FlyCash(float amount) override;
    void AddCash(float amount) override;
};

// Registers the web components templates name (WebAdapterView, WebEntrance, WebImage).
void RegisterWebComponents();

// Registers the components and installs the three ports; called once by the boot.
void InstallWebPorts();
// Empties the three ports (tests, and the boot's reset).
void ResetWebPorts();

} // namespace game
