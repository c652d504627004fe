/*
 * Forwards the ad layer's reports to the static analytics facade, wrapping the ad info in the
 * optional event map it takes. Both Firebase callbacks are looked up at each call, so setting one
 * takes effect from the next call.
 */
#include "ads/AnalyticsAdReport.h"

#include "platform/sys/Log.h"
#include "sdk/device/Analytics.h"
#include "sdk/device/FirebaseCloudMessagingAdapter.h"

namespace Tarnwick {

void AnalyticsAdReport::TrackImmediately(const std::string& eventName, int eventId, const std::string& eventValue,
                                         int eventStatus, const std::string& errorMsg, const AdEventInfo& info) {
    Analytics::TrackImmediately(eventName, eventId, eventValue, eventStatus, errorMsg, std::optional<EventMap>(info));
}

void AnalyticsAdReport::TrackImmediatelyJson(const std::string& eventName, const std::string& eventJson) {
    Analytics::TrackImmediately(eventName, eventJson);
}

void AnalyticsAdReport::Track(const std::string& eventName, const AdEventInfo& info) {
    Analytics::Track(eventName, std::optional<EventMap>(info));
}

void AnalyticsAdReport::AFTrack(const std::string& eventName, const std::optional<AdEventInfo>& values) {
    Analytics::AFTrack(eventName, values);
}

bool AnalyticsAdReport::FirebaseInitialized() {
    // A set callback replaces the push adapter's answer; the two are not combined.
    if (firebaseReady) return firebaseReady();
    return FirebaseCloudMessagingAdapter::isFirebaseInitialized();
}

void AnalyticsAdReport::FirebaseLogEvent(const std::string& eventName, const FirebaseParams& params) {
    // Does not ask FirebaseInitialized itself, so that check is the caller's.
    if (firebaseSink) {
        firebaseSink(eventName, params);
        return;
    }
    // Only the event name and the number of parameters are logged, not their values.
    plat::Log::Info("Firebase event " + eventName + " (" + std::to_string(params.size()) + " parameters)");
}

} // namespace Tarnwick
