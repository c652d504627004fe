/*
 * Connects the device layer to the rest of the SDK: thin adapters stand behind port interfaces,
 * and InstallDevicePorts puts them into their slots after it has settled the platform.
 */
#include "sdk/device/DevicePorts.h"

#include "platform/engine/GameObject.h"
#include "sdk/device/AdHelpDialog.h"
#include "sdk/device/Analytics.h"
#include "sdk/device/AntiCheat.h"
#include "sdk/device/FirebaseCloudMessagingAdapter.h"
#include "sdk/device/BIReporter.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/ports/BIReporterPort.h"
#include "sdk/device/ports/PushAdapterPort.h"

#include <cstdlib>
#include <memory>
#include <string_view>

namespace Tarnwick {

namespace {

class BIReporterAdapter final : public BIReporterPort {
public:
    // Get() is called on each send, so installing the port does not start the reporter; the first
    // send does, if nothing else has.
    void SendBaseEvent(const std::string& userId) override { BIReporter::Get()->SendBaseEvent(userId); }
};

class PushAdapter final : public PushAdapterPort {
public:
    void AddTo(plat::GameObject& host) override {
        // A second call on the same host adds nothing.
        if (host.GetComponent<FirebaseCloudMessagingAdapter>() == nullptr)
            host.AddComponent<FirebaseCloudMessagingAdapter>();
    }
};

} // namespace

// Only the exact text android switches the platform; an unset variable or another spelling, such
// as Android, leaves the setting as it was.
void InstallDevicePorts() {
    // The device the build runs as: TAPBLAST_DEVICE_PLATFORM=android runs the Android provider over the simulated
    // Java side; the desktop provider is the default.
    if (const char* chosen = std::getenv("TAPBLAST_DEVICE_PLATFORM"); chosen && std::string_view(chosen) == "android")
        PhoneInfoWrapper::SetPlatform(PhoneInfoWrapper::Platform::Android);
    PhoneInfoWrapper::InstallPorts();
    Analytics::InstallPorts();
    BIReporterSlot::Install(std::make_shared<BIReporterAdapter>());
    PushAdapterSlot::Install(std::make_shared<PushAdapter>());
    InstallAdHelpDialogPort();
    InstallAntiCheatPort();
}

} // namespace Tarnwick
