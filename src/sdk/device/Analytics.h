#pragma once
// Analytics: the one facade every analytics event of the game and the SDK goes through. Each call becomes one BI
// event (name, id, value, status, message, info JSON) handed to the BI reporter, queued for the next batch or
// sent at once; AFTrack sends an in-app event to the attribution SDK instead. Also the two analytics ports (the
// SDK's and the game's) answered by this facade. Main thread only.

#include "sdk/backend/RecordJson.h"
#include "sdk/device/ports/AnalyticsPort.h"

#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

// Text keys to text values, in order.
using EventMap = std::vector<std::pair<std::string, std::string>>;
// The args form: alternating keys and values, JSON null for an absent object; one element that is a JSON object
// of texts stands for a text-to-text map.
using EventArgs = std::vector<Json>;

class Analytics {
public:
    static void Track(const std::string& eventName);
    static void Track(const std::string& eventName, const std::optional<EventMap>& dicMap);
    static void Track(const std::string& eventName, const std::string& eventJson);
    static void TrackArgs(const std::string& eventName, const std::optional<EventArgs>& args);
    static void Track(const std::string& eventName, int eventID, const std::string& eventValue, int eventStatus,
                      const std::string& errorMsg, const std::optional<EventMap>& dicMap);
    static void Track(const std::string& eventName, int eventID, const std::string& eventValue, int eventStatus,
                      const std::string& errorMsg, const std::string& infoJson);

    static void TrackImmediately(const std::string& eventName);
    static void TrackImmediately(const std::string& eventName, const std::optional<EventMap>& dicMap);
    static void TrackImmediately(const std::string& eventName, const std::string& eventJson);
    static void TrackImmediatelyArgs(const std::string& eventName, const std::optional<EventArgs>& args);
    static void TrackImmediately(const std::string& eventName, int eventID, const std::string& eventValue,
                                 int eventStatus, const std::string& errorMsg, const std::optional<EventMap>& dicMap);
    static void TrackImmediately(const std::string& eventName, int eventID, const std::string& eventValue,
                                 int eventStatus, const std::string& errorMsg, const std::string& infoJson);

    static void TrackInitEvent();
    static void TrackSessionStart();
    static void TrackSessionEnd(const std::string& enter_time);

    static void UpdateStrategyID(const std::string& sid);
    static std::string GetStrategyID();

    static void AFTrack(const std::string& eventName, const std::optional<EventMap>& eventMap);

    // The map as compact JSON of text members (absent: "").
    static std::string MapToInfo(const std::optional<EventMap>& map);
    // The info of the args form; nullopt when nothing is to be sent (an odd list longer than one).
    static std::optional<std::string> ArgsToInfo(const std::optional<EventArgs>& args);

    // Installs both analytics ports, answered by this facade.
    static void InstallPorts();
};

} // namespace Tarnwick
