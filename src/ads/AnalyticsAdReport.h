#pragma once
// AnalyticsAdReport: the ad layer's reports over the SDK's analytics facade (AnalyticsSlot): BI events and
// AppsFlyer in-app events. Firebase Analytics counts as started only when `firebaseReady` says so; until the
// push adapter reports its start it is off and the Firebase steps of the revenue report are skipped, as on a
// device where Firebase failed to start.

#include "ads/ports/AdReportPort.h"

#include <functional>

namespace Tarnwick {

class AnalyticsAdReport final : public AdReportPort {
public:
    // Answers whether Firebase has started; empty: never.
    std::function<bool()> firebaseReady;
    // Where Firebase Analytics events go once it has started; empty: the engine log.
    std::function<void(const std::string&, const FirebaseParams&)> firebaseSink;

    void TrackImmediately(const std::string& eventName, int eventId, const std::string& eventValue, int eventStatus,
                          const std::string& errorMsg, const AdEventInfo& info) override;
    void TrackImmediatelyJson(const std::string& eventName, const std::string& eventJson) override;
    void Track(const std::string& eventName, const AdEventInfo& info) override;
    void AFTrack(const std::string& eventName, const std::optional<AdEventInfo>& values) override;
    bool FirebaseInitialized() override { return firebaseReady && firebaseReady(); }
    void FirebaseLogEvent(const std::string& eventName, const FirebaseParams& params) override;
};

} // namespace Tarnwick
