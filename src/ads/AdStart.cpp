/*
 * Connects the SDK start-up to the ad layer: the start-up port forwards its two calls to the
 * static Ad functions, and a small adapter forwards the help dialog's show step. Port slots and ad
 * state are handled apart, so ResetAdPorts does not itself clear what ForgetAdState clears.
 */
#include "ads/AdStart.h"

#include "ads/Ad.h"
#include "ads/AnalyticsAdReport.h"
#include "ads/ports/AdHelpShowPort.h"
#include "platform/vendor/BigoAdsSdk.h"
#include "platform/vendor/JavaBridge.h"
#include "platform/vendor/MaxSdk.h"
#include "platform/vendor/NetMarvelSdk.h"
#include "sdk/device/AdHelpDialog.h"

#include <memory>

namespace Tarnwick {

void AdStart::Init() {
    Ad::Init();
}

void AdStart::StartThrottle(const std::optional<std::string>& throttleConfig) {
    Ad::StartThrottle(throttleConfig);
}

namespace {

// The ad-help dialog's show step before each network show.
class DialogAdHelp final : public AdHelpShowPort {
public:
    void Show(const std::string& networkName, int type) override { AdHelpDialog::Show(networkName, type); }
};

} // namespace

void InstallAdPorts() {
    AdHelpShowSlot::Install(std::make_shared<DialogAdHelp>());
    AdStartSlot::Install(std::make_shared<AdStart>());
    AdReportSlot::Install(std::make_shared<AnalyticsAdReport>());
    // NetMarvel has no slot here, and ResetAdPorts does not take its classes off the bridge.
    plat::NetMarvelSdk::Shared().InstallJavaClasses(plat::JavaBridge::Shared());
}

void ResetAdPorts() {
    AdStartSlot::Reset();
    AdReportSlot::Reset();
    AdHelpShowSlot::Reset();
}

void ForgetAdState() {
    Ad::Reset();
    plat::MaxSdk::ResetShared();
    plat::BigoAdsSdk::ResetShared();
    plat::NetMarvelSdk::ResetShared();
}

} // namespace Tarnwick
