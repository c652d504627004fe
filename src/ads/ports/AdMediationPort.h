#pragma once
// AdMediationPort: what the SDK's web adapter view reads of the ad mediation: the day's advertisement show count
// (which a page that stands in for an advertisement raises too) and the network of the current rewarded unit.
// The mediation implements it; app/ installs it. With nothing installed the count is 0 and there is no unit.

#include "framework/ports/PortSlot.h"

#include <optional>
#include <string>

namespace game {

class AdMediationPort {
public:
    virtual ~AdMediationPort() = default;
    virtual int DailyShowCount() const = 0;
    virtual void AddDailyShowCount() = 0;
    // The network name of the current rewarded unit, none when there is no unit.
    virtual std::optional<std::string> CurrentRewardedNetwork() const = 0;
};

using AdMediation = PortSlot<AdMediationPort>;

} // namespace game
