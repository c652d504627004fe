#pragma once
// AdReportPort: where the ad layer's reports go: BI events (immediate with every value, immediate with a JSON
// detail, queued with key-value pairs), AppsFlyer in-app events, and Firebase Analytics events with the flag that
// Firebase has started. app/ installs the implementation over the analytics facade; with nothing installed the
// reports go nowhere and Firebase counts as not started.

#include "framework/ports/PortSlot.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Tarnwick {

// Text keys to text values, in order.
using AdEventInfo = std::vector<std::pair<std::string, std::string>>;
// Firebase event parameters, in order: a number or a text each.
using FirebaseParams = std::vector<std::pair<std::string, std::variant<double, std::string>>>;

class AdReportPort {
public:
    virtual ~AdReportPort() = default;
    // A BI event sent at once with the values given and `info` as its JSON map.
    virtual void TrackImmediately(const std::string& eventName, int eventId, const std::string& eventValue,
                                  int eventStatus, const std::string& errorMsg, const AdEventInfo& info) = 0;
    // A BI event sent at once whose detail is `eventJson`.
    virtual void TrackImmediatelyJson(const std::string& eventName, const std::string& eventJson) = 0;
    // A queued BI event of the short form with `info` as its map.
    virtual void Track(const std::string& eventName, const AdEventInfo& info) = 0;
    // An AppsFlyer in-app event (no BI row).
    virtual void AFTrack(const std::string& eventName, const std::optional<AdEventInfo>& values) = 0;
    // Firebase Analytics.
    virtual bool FirebaseInitialized() = 0;
    virtual void FirebaseLogEvent(const std::string& eventName, const FirebaseParams& params) = 0;
};

using AdReportSlot = game::PortSlot<AdReportPort>;

// Firebase's standard parameter names.
inline constexpr const char* kFirebaseValue = "value";
inline constexpr const char* kFirebaseCurrency = "currency";

} // namespace Tarnwick
