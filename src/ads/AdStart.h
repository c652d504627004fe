#pragma once
// AdStart: the SDK start-up's two calls into the ad layer (AdStartPort): Ad::Init inside SDK::Init, and
// Ad::StartThrottle once the user record has been reported. InstallAdPorts installs it; app/ calls that where the
// device ports are installed.

#include "sdk/device/ports/AdStartPort.h"

namespace Tarnwick {

class AdStart final : public AdStartPort {
public:
    void Init() override;
    void StartThrottle(const std::optional<std::string>& throttleConfig) override;
};

// Installs the ad layer's ports it fills itself (the start-up port and the reports over the analytics facade)
// and the simulated Android side of NetMarvel on the Java bridge.
void InstallAdPorts();
// Empties those ports again.
void ResetAdPorts();
// Forgets every unit, network and counter in memory (a run that ends, tests).
void ForgetAdState();

} // namespace Tarnwick
