#pragma once
// FakeDeviceFacts: DeviceFactsPort answering a settable reading.

#include "sdk/backend/ports/DeviceFactsPort.h"

namespace Tarnwick {

class FakeDeviceFacts final : public DeviceFactsPort {
public:
    DeviceFacts Facts() const override { return facts; }
    DeviceFacts facts;
};

} // namespace Tarnwick
