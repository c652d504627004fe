#pragma once
// AnalyticsPort: the BI event side of the analytics facade, which a later part of the device library builds. The
// SDK start-up, the attribution callbacks and the invitation calls queue their events through it. app/ installs
// the real one; with nothing installed the events go nowhere.

#include "framework/ports/PortSlot.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tarnwick {

// Text keys to text values, in order (an event's information).
using EventInfo = std::vector<std::pair<std::string, std::string>>;

class AnalyticsPort {
public:
    virtual ~AnalyticsPort() = default;
    // The SDK's start (event id 4) and the session start (8) and end (9), each with a new UUID.
    virtual void TrackInitEvent() = 0;
    virtual void TrackSessionStart() = 0;
    virtual void TrackSessionEnd(const std::string& enterTime) = 0;
    // One queued row with every value given.
    virtual void Track(const std::string& eventName, int eventId, const std::string& eventValue, int eventStatus,
                       const std::string& errorMsg, const EventInfo& info) = 0;
    // A queued row whose detail text is `eventJson`.
    virtual void TrackJson(const std::string& eventName, const std::string& eventJson) = 0;
    // A queued row of the short form (event id 0, status 1) with `info` as its information.
    virtual void TrackPairs(const std::string& eventName, const EventInfo& info) = 0;
    // The short form, sent at once.
    virtual void TrackImmediately(const std::string& eventName, const EventInfo& info) = 0;
    // An in-app event of the attribution SDK (no BI row).
    virtual void AFTrack(const std::string& eventName, const std::optional<EventInfo>& values) = 0;
    // Every later BI event carries this strategy id.
    virtual void UpdateStrategyID(const std::string& strategyId) = 0;
};

using AnalyticsSlot = game::PortSlot<AnalyticsPort>;

} // namespace Tarnwick
