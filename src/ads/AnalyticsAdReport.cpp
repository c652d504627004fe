#include "ads/AnalyticsAdReport.h"

#include "platform/sys/Log.h"
#include "sdk/device/ports/AnalyticsPort.h"

namespace Tarnwick {

// The facade's immediate forms of these two calls are not on its port yet; the rows are queued with the next
// batch instead of sent at once, with every value kept.
void AnalyticsAdReport::TrackImmediately(const std::string& eventName, int eventId, const std::string& eventValue,
                                         int eventStatus, const std::string& errorMsg, const AdEventInfo& info) {
    if (auto* a = AnalyticsSlot::Get()) a->Track(eventName, eventId, eventValue, eventStatus, errorMsg, info);
}

void AnalyticsAdReport::TrackImmediatelyJson(const std::string& eventName, const std::string& eventJson) {
    if (auto* a = AnalyticsSlot::Get()) a->TrackJson(eventName, eventJson);
}

void AnalyticsAdReport::Track(const std::string& eventName, const AdEventInfo& info) {
    if (auto* a = AnalyticsSlot::Get()) a->TrackPairs(eventName, info);
}

void AnalyticsAdReport::AFTrack(const std::string& eventName, const std::optional<AdEventInfo>& values) {
    if (auto* a = AnalyticsSlot::Get()) a->AFTrack(eventName, values);
}

void AnalyticsAdReport::FirebaseLogEvent(const std::string& eventName, const FirebaseParams& params) {
    if (firebaseSink) {
        firebaseSink(eventName, params);
        return;
    }
    plat::Log::Info("Firebase event " + eventName + " (" + std::to_string(params.size()) + " parameters)");
}

} // namespace Tarnwick
