#pragma once
// AnalyticsPort: the SDK's analytics channel. Queued events go out with the next batch, immediate ones at once.

#include "framework/ports/PortSlot.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Event parameters, text keys and values, in the order the caller gave them.
using TrackParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsPort {
public:
    virtual ~AnalyticsPort() = default;
    // A queued event without parameters.
    virtual void Track(std::string_view eventName) = 0;
    // A queued event with parameters.
    virtual void Track(std::string_view eventName, const TrackParams& params) = 0;
    // An immediate event without parameters.
    virtual void TrackImmediately(std::string_view eventName) = 0;
    // An immediate event with parameters.
    virtual void TrackImmediately(std::string_view eventName, const TrackParams& params) = 0;
};

// Install point; with nothing installed events are dropped.
using Analytics = PortSlot<AnalyticsPort>;

} // namespace game
