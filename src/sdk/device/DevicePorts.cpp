#include "sdk/device/DevicePorts.h"

#include "sdk/device/Analytics.h"
#include "sdk/device/BIReporter.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/ports/BIReporterPort.h"

#include <memory>

namespace Tarnwick {

namespace {

class BIReporterAdapter final : public BIReporterPort {
public:
    void SendBaseEvent(const std::string& userId) override { BIReporter::Get()->SendBaseEvent(userId); }
};

} // namespace

void InstallDevicePorts() {
    PhoneInfoWrapper::InstallPorts();
    Analytics::InstallPorts();
    BIReporterSlot::Install(std::make_shared<BIReporterAdapter>());
}

} // namespace Tarnwick
