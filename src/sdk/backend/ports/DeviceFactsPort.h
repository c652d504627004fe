#pragma once
// DeviceFactsPort: the device and install values the service clients put into their request records (login ids,
// the strategy request's description of the device, the game service's versions), answered by the device
// information facade of the device library above this one. app/ (or the SDK start-up) installs it.

#include "framework/ports/PortSlot.h"

#include <optional>
#include <string>

namespace Tarnwick {

// One reading of the device values; an absent value is nullopt, which is not the empty text.
struct DeviceFacts {
    std::optional<std::string> gaid, oaid, idfa, idfv, batid, androidId, imei, country, pkgName, brand, deviceModel,
        language, versionCode, versionName;
    bool isVpn = false;
    bool isRoot = false;
    bool isChannelAgency = false;
    bool android = false; // the Android build (the strategy request then sends the Google id)
};

class DeviceFactsPort {
public:
    virtual ~DeviceFactsPort() = default;
    virtual DeviceFacts Facts() const = 0;
};

// Install point; with nothing installed every value is absent.
using DeviceFactsSlot = game::PortSlot<DeviceFactsPort>;

// The installed facts, or all absent.
inline DeviceFacts CurrentDeviceFacts() {
    auto* port = DeviceFactsSlot::Get();
    return port ? port->Facts() : DeviceFacts{};
}

} // namespace Tarnwick
