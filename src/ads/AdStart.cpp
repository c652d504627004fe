#include "ads/AdStart.h"

#include "ads/Ad.h"

#include <memory>

namespace Tarnwick {

void AdStart::Init() {
    Ad::Init();
}

void AdStart::StartThrottle(const std::optional<std::string>& throttleConfig) {
    Ad::StartThrottle(throttleConfig);
}

void InstallAdPorts() {
    AdStartSlot::Install(std::make_shared<AdStart>());
}

} // namespace Tarnwick
