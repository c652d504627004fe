#pragma once
// AdHelpShowPort: the ad-help dialog's show step that a unit runs right before the network shows its ad (type 1 a
// rewarded ad, 0 an interstitial or open ad). app/ installs it over the device library's ad-help dialog; with
// nothing installed the step is skipped.

#include "framework/ports/PortSlot.h"

#include <string>

namespace Tarnwick {

class AdHelpShowPort {
public:
    virtual ~AdHelpShowPort() = default;
    virtual void Show(const std::string& networkName, int type) = 0;
};

using AdHelpShowSlot = game::PortSlot<AdHelpShowPort>;

} // namespace Tarnwick
