#pragma once
// UIRootEventsPort: how the SDK view stack reports a change of its open-view count to the SDK's event hub
// ("OnUIRootUpdate" with the root object's name and the count). The SDK installs it at start-up.

#include "framework/ports/PortSlot.h"

#include <string>

namespace game {

class UIRootEventsPort {
public:
    virtual ~UIRootEventsPort() = default;
    virtual void OnUIRootUpdate(const std::string& rootName, int viewCount) = 0;
};

// Install point; with nothing installed the reports are dropped.
using UIRootEvents = PortSlot<UIRootEventsPort>;

} // namespace game
