#pragma once
// AdStartPort: the two calls the SDK start-up makes into the ad mediation (a library above this one): its start
// inside SDK::Init, and the ad throttling once the user record has been reported.

#include "framework/ports/PortSlot.h"

#include <optional>
#include <string>

namespace Tarnwick {

class AdStartPort {
public:
    virtual ~AdStartPort() = default;
    virtual void Init() = 0;
    // `throttleConfig`: the strategy-delivered throttle text, nullopt when none arrived.
    virtual void StartThrottle(const std::optional<std::string>& throttleConfig) = 0;
};

using AdStartSlot = game::PortSlot<AdStartPort>;

} // namespace Tarnwick
