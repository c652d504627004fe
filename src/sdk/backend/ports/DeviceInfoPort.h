#pragma once
// DeviceInfoPort: the device facts the request pipeline puts into its headers, answered by the device
// information facade (PhoneInfoWrapper) of the device library above this one. app/ installs it at start-up.

#include "framework/ports/PortSlot.h"

#include <string>

namespace Tarnwick {

class DeviceInfoPort {
public:
    virtual ~DeviceInfoPort() = default;
    // The application's version name ("productversionname" header).
    virtual std::string VersionName() const = 0;
    // The engine's unique identifier of this device (input of the nonce header).
    virtual std::string DeviceUniqueIdentifier() const = 0;
    // True when running as the iOS build (the "platform" header takes its iOS value).
    virtual bool IsIos() const = 0;
};

// Install point; with nothing installed the headers carry empty texts and the Android platform value.
using DeviceInfo = game::PortSlot<DeviceInfoPort>;

} // namespace Tarnwick
