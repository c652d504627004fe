#pragma once
// FakeDeviceInfo: DeviceInfoPort with settable answers that counts the reads of each.

#include "sdk/backend/ports/DeviceInfoPort.h"

namespace Tarnwick {

class FakeDeviceInfo final : public DeviceInfoPort {
public:
    std::string VersionName() const override {
        ++versionReads;
        return versionName;
    }
    std::string DeviceUniqueIdentifier() const override {
        ++idReads;
        return deviceId;
    }
    bool IsIos() const override { return ios; }

    std::string versionName = "1.0.0";
    std::string deviceId = "fake-device-id";
    bool ios = false;
    mutable int versionReads = 0;
    mutable int idReads = 0;
};

} // namespace Tarnwick
