#pragma once
// AdHelpDialogPort: the ad-help dialog's preparation after login, which a later part of the device library builds.

#include "framework/ports/PortSlot.h"

namespace Tarnwick {

class AdHelpDialogPort {
public:
    virtual ~AdHelpDialogPort() = default;
    virtual void Init() = 0;
};

using AdHelpDialogSlot = game::PortSlot<AdHelpDialogPort>;

} // namespace Tarnwick
