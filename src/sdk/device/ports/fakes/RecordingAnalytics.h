#pragma once
// RecordingAnalytics: AnalyticsPort that writes one line per call ("TrackImmediately cash_user", ...) and keeps
// the rows with their information.

#include "sdk/device/ports/AnalyticsPort.h"

#include <algorithm>

namespace Tarnwick {

class RecordingAnalytics final : public AnalyticsPort {
public:
    struct Row {
        std::string form; // the operation's name
        std::string name;
        int eventId = 0;
        EventInfo info;
        std::string text; // the JSON detail, the session's enter time or the strategy id
    };

    void TrackInitEvent() override { rows.push_back({"TrackInitEvent", "", 4, {}, ""}); }
    void TrackSessionStart() override { rows.push_back({"TrackSessionStart", "", 8, {}, ""}); }
    void TrackSessionEnd(const std::string& enterTime) override {
        rows.push_back({"TrackSessionEnd", "", 9, {}, enterTime});
    }
    void Track(const std::string& eventName, int eventId, const std::string&, int, const std::string&,
               const EventInfo& info) override {
        rows.push_back({"Track", eventName, eventId, info, ""});
    }
    void TrackJson(const std::string& eventName, const std::string& eventJson) override {
        rows.push_back({"TrackJson", eventName, 0, {}, eventJson});
    }
    void TrackPairs(const std::string& eventName, const EventInfo& info) override {
        rows.push_back({"TrackPairs", eventName, 0, info, ""});
    }
    void TrackImmediately(const std::string& eventName, const EventInfo& info) override {
        rows.push_back({"TrackImmediately", eventName, 0, info, ""});
    }
    void AFTrack(const std::string& eventName, const std::optional<EventInfo>& values) override {
        rows.push_back({"AFTrack", eventName, 0, values.value_or(EventInfo{}), ""});
    }
    void UpdateStrategyID(const std::string& strategyId) override {
        rows.push_back({"UpdateStrategyID", "", 0, {}, strategyId});
    }

    // Rows of one form (and, when given, one event name).
    std::vector<Row> Of(const std::string& form, const std::string& name = {}) const {
        std::vector<Row> out;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
                     [&](const Row& r) { return r.form == form && (name.empty() || r.name == name); });
        return out;
    }

    std::vector<Row> rows;
};

} // namespace Tarnwick
