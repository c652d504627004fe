#pragma once
// AdActivityPort: whether the app has just come back from an advertisement's own activity (asked, and the flag
// cleared, at each resume). The ad mediation, a library above this one, answers it; with nothing installed the
// answer is no.

#include "framework/ports/PortSlot.h"

namespace Tarnwick {

class AdActivityPort {
public:
    virtual ~AdActivityPort() = default;
    // True once after an ad's activity was in front; clears the flag.
    virtual bool CheckBackFromAndroidActivity() = 0;
};

using AdActivitySlot = game::PortSlot<AdActivityPort>;

} // namespace Tarnwick
