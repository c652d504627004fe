#pragma once
// FakeAnalytics: AnalyticsPort that records every event it is handed, in order.

#include "framework/ports/AnalyticsPort.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class FakeAnalytics final : public AnalyticsPort {
public:
    struct Event {
        std::string name;
        std::optional<TrackParams> params; // nullopt: sent through the form without parameters
        bool immediate = false;
    };

    void Track(std::string_view eventName) override { events.push_back({std::string(eventName), std::nullopt, false}); }
    void Track(std::string_view eventName, const TrackParams& params) override {
        events.push_back({std::string(eventName), params, false});
    }
    void TrackImmediately(std::string_view eventName) override {
        events.push_back({std::string(eventName), std::nullopt, true});
    }
    void TrackImmediately(std::string_view eventName, const TrackParams& params) override {
        events.push_back({std::string(eventName), params, true});
    }

    std::vector<Event> events;
};

} // namespace game
