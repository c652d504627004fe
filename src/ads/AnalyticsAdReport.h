#pragma once
// AnalyticsAdReport: the ad layer's reports over the SDK's analytics facade (Analytics): BI events and AppsFlyer
// in-app events. Firebase counts as started when the push adapter says so (or `firebaseReady`, when set); its
// events go to `firebaseSink`, else to the engine log.

#include "ads/ports/AdReportPort.h"

#include <functional>

namespace Tarnwick {

class AnalyticsAdReport final : public AdReportPort {
public:
    // Answers whether Firebase has started; empty: the push adapter's flag.
    std::function<bool()> firebaseReady;
    // Where Firebase Analytics events go once it has started; empty: the engine log.
    std::function<void(const std::string&, const FirebaseParams&)> firebaseSink;

    void TrackImmediately(const std::string& eventName, int eventId, const std::string& eventValue, int eventStatus,
                          const std::string& errorMsg, const AdEventInfo& info) override;
    void TrackImmediatelyJson(const std::string& eventName, const std::string& eventJson) override;
    void Track(const std::string& eventName, const AdEventInfo& info) override;
    void AFTrack(const std::string& eventName, const std::optional<AdEventInfo>& values) override;
    bool FirebaseInitialized() override;
    void FirebaseLogEvent(const std::string& eventName, const FirebaseParams& params) override;
};

} // namespace Tarnwick
