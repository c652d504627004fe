/*
 * Turns the analytics calls into SendUserEvent calls on the BI reporter, with the short forms
 * filling in id 0, an empty value, status 1 and no message. Maps and argument lists first become
 * JSON text, while ready JSON text passes through as it is. The Track and TrackImmediately
 * families differ in the last flag alone. The two port adapters convert their parameters to
 * EventMap and call the same static methods. AFTrack bypasses the reporter, and the strategy id is
 * kept in the reporter, not here.
 */
#include "sdk/device/Analytics.h"

#include "framework/ports/AnalyticsPort.h"
#include "platform/vendor/AttributionSdk.h"
#include "sdk/backend/UtilsText.h"
#include "sdk/backend/UtilsTime.h"
#include "sdk/device/BIReporter.h"

namespace Tarnwick {

namespace {

// The reporter takes the value before the id, the reverse of the order used here. Both are passed
// by position, so keep the swap in this one place.
void Send(const std::string& name, int id, const std::string& value, int status, const std::string& msg,
          const std::string& info, bool immediately) {
    BIReporter::Get()->SendUserEvent(name, value, id, status, msg, info, immediately);
}

// A text is taken without quotes, since dump would add them: "a" stays a, the number 5 becomes 5,
// and an object becomes its compact JSON.
std::string TextForm(const Json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One value that is not a text rejects the whole object. An empty object passes and ends up as
// "{}".
bool IsTextMap(const Json& v) {
    if (!v.is_object()) return false;
    for (const auto& [key, value] : v.items())
        if (!value.is_string()) return false;
    return true;
}

// The id goes in first and the extras follow in the order given. An extra under the same key would
// replace the id's value in MapToInfo.
std::string SessionInfo(std::initializer_list<std::pair<std::string_view, std::string>> extra = {}) {
    EventMap map{{std::string(BIText::kSessionKey), Utils::getuuId()}};
    for (const auto& [k, v] : extra) map.emplace_back(std::string(k), v);
    return Analytics::MapToInfo(map);
}

EventMap FromInfo(const EventInfo& info) {
    return EventMap(info.begin(), info.end());
}

// Holds no state of its own; calls go straight to the static facade.
class SdkAnalyticsAdapter final : public AnalyticsPort {
public:
    void TrackInitEvent() override { Analytics::TrackInitEvent(); }
    void TrackSessionStart() override { Analytics::TrackSessionStart(); }
    void TrackSessionEnd(const std::string& enterTime) override { Analytics::TrackSessionEnd(enterTime); }
    void Track(const std::string& eventName, int eventId, const std::string& eventValue, int eventStatus,
               const std::string& errorMsg, const EventInfo& info) override {
        // The optional is present even for an empty info, so an event without pairs carries "{}"
        // here, not an empty text.
        Analytics::Track(eventName, eventId, eventValue, eventStatus, errorMsg, std::optional(FromInfo(info)));
    }
    void TrackJson(const std::string& eventName, const std::string& eventJson) override {
        Analytics::Track(eventName, eventJson);
    }
    void TrackPairs(const std::string& eventName, const EventInfo& info) override {
        Analytics::Track(eventName, std::optional(FromInfo(info)));
    }
    void TrackImmediately(const std::string& eventName, const EventInfo& info) override {
        // An empty info takes the plain form and is sent with an empty text, whereas TrackPairs
        // sends "{}" for the same input.
        if (info.empty())
            Analytics::TrackImmediately(eventName);
        else
            Analytics::TrackImmediately(eventName, std::optional(FromInfo(info)));
    }
    void AFTrack(const std::string& eventName, const std::optional<EventInfo>& values) override {
        // Absence is kept as absence at this point; AFTrack then treats it like an empty map.
        Analytics::AFTrack(eventName, values ? std::optional(FromInfo(*values)) : std::nullopt);
    }
    void UpdateStrategyID(const std::string& strategyId) override { Analytics::UpdateStrategyID(strategyId); }
};

// The one-argument forms send an empty info text, while the forms with params send "{}" when
// params is empty.
class GameAnalyticsAdapter final : public game::AnalyticsPort {
public:
    void Track(std::string_view eventName) override { Analytics::Track(std::string(eventName)); }
    void Track(std::string_view eventName, const game::TrackParams& params) override {
        Analytics::Track(std::string(eventName), std::optional(EventMap(params.begin(), params.end())));
    }
    void TrackImmediately(std::string_view eventName) override { Analytics::TrackImmediately(std::string(eventName)); }
    void TrackImmediately(std::string_view eventName, const game::TrackParams& params) override {
        Analytics::TrackImmediately(std::string(eventName), std::optional(EventMap(params.begin(), params.end())));
    }
};

} // namespace

// An absent map gives an empty text, an empty map gives "{}". The pairs a=1, b=2, a=3 give
// {"a":"3","b":"2"}. Bytes that are not valid UTF-8 are replaced, because dump would otherwise
// throw on them.
std::string Analytics::MapToInfo(const std::optional<EventMap>& map) {
    if (!map) return "";
    Json j = Json::object();
    for (const auto& [key, value] : *map) j[key] = value; // a repeated key keeps its first place, the last value
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Absent arguments give an empty text and an empty list gives "{}", as 0 is even. A single element
// counts if it is an object of texts; any other single element gives an empty text. Three elements
// give nullopt.
std::optional<std::string> Analytics::ArgsToInfo(const std::optional<EventArgs>& args) {
    if (!args) return std::string();
    if (args->size() == 1) {
        if (IsTextMap((*args)[0])) return (*args)[0].dump(-1, ' ', false, Json::error_handler_t::replace);
        return std::string();
    }
    if (args->size() % 2 != 0) return std::nullopt;
    EventMap map;
    for (size_t i = 0; i + 1 < args->size(); i += 2) {
        const Json& key = (*args)[i];
        const Json& value = (*args)[i + 1];
        // A null key drops its pair, while a null value keeps the pair with a fixed text in its
        // place. The list "k", 5, null, "x" gives {"k":"5"}.
        if (key.is_null()) continue;
        map.emplace_back(TextForm(key), value.is_null() ? std::string(BIText::kInfoEmptyValue) : TextForm(value));
    }
    return MapToInfo(map);
}

void Analytics::Track(const std::string& eventName) {
    Send(eventName, 0, "", 1, "", "", false);
}
void Analytics::Track(const std::string& eventName, const std::optional<EventMap>& dicMap) {
    Send(eventName, 0, "", 1, "", MapToInfo(dicMap), false);
}
// The text is not parsed here, so the caller answers for its being valid JSON.
void Analytics::Track(const std::string& eventName, const std::string& eventJson) {
    Send(eventName, 0, "", 1, "", eventJson, false);
}
void Analytics::TrackArgs(const std::string& eventName, const std::optional<EventArgs>& args) {
    // The condition tests for presence, not for content: an empty info text is still sent, and
    // nullopt drops the whole event.
    if (auto info = ArgsToInfo(args)) Send(eventName, 0, "", 1, "", *info, false);
}
void Analytics::Track(const std::string& eventName, int eventID, const std::string& eventValue, int eventStatus,
                      const std::string& errorMsg, const std::optional<EventMap>& dicMap) {
    Send(eventName, eventID, eventValue, eventStatus, errorMsg, MapToInfo(dicMap), false);
}
void Analytics::Track(const std::string& eventName, int eventID, const std::string& eventValue, int eventStatus,
                      const std::string& errorMsg, const std::string& infoJson) {
    Send(eventName, eventID, eventValue, eventStatus, errorMsg, infoJson, false);
}

void Analytics::TrackImmediately(const std::string& eventName) {
    Send(eventName, 0, "", 1, "", "", true);
}
void Analytics::TrackImmediately(const std::string& eventName, const std::optional<EventMap>& dicMap) {
    Send(eventName, 0, "", 1, "", MapToInfo(dicMap), true);
}
void Analytics::TrackImmediately(const std::string& eventName, const std::string& eventJson) {
    Send(eventName, 0, "", 1, "", eventJson, true);
}
void Analytics::TrackImmediatelyArgs(const std::string& eventName, const std::optional<EventArgs>& args) {
    // As in TrackArgs, an odd list longer than one drops the event without a log line.
    if (auto info = ArgsToInfo(args)) Send(eventName, 0, "", 1, "", *info, true);
}
void Analytics::TrackImmediately(const std::string& eventName, int eventID, const std::string& eventValue,
                                 int eventStatus, const std::string& errorMsg, const std::optional<EventMap>& dicMap) {
    Send(eventName, eventID, eventValue, eventStatus, errorMsg, MapToInfo(dicMap), true);
}
void Analytics::TrackImmediately(const std::string& eventName, int eventID, const std::string& eventValue,
                                 int eventStatus, const std::string& errorMsg, const std::string& infoJson) {
    Send(eventName, eventID, eventValue, eventStatus, errorMsg, infoJson, true);
}

// Id, value and status are fixed for this event; the info carries just the session entry.
void Analytics::TrackInitEvent() {
    Send(std::string(BIText::kInitEvent), 4, std::string(BIText::kInitValue), 1, "", SessionInfo(), false);
}

void Analytics::TrackSessionStart() {
    Send(std::string(BIText::kSessionStartEvent), 8, std::string(BIText::kSessionStartValue), 1, "", SessionInfo(),
         false);
}

// The end time is taken here, in milliseconds of local time. The enter time is passed on as the
// caller's text, neither parsed nor checked. The info lists the session entry first, then the end
// time, then the enter time.
void Analytics::TrackSessionEnd(const std::string& enter_time) {
    const std::string now = std::to_string(Utils::ToMilliseconds(Utils::LocalNow()));
    Send(std::string(BIText::kSessionEndEvent), 9, std::string(BIText::kSessionEndValue), 1, "",
         SessionInfo({{BIText::kNowKey, now}, {BIText::kEnterKey, enter_time}}), false);
}

// Writes the reporter's field directly and sends no event.
void Analytics::UpdateStrategyID(const std::string& sid) {
    BIReporter::Get()->strategyId = sid;
}

std::string Analytics::GetStrategyID() {
    return BIReporter::Get()->strategyId;
}

void Analytics::AFTrack(const std::string& eventName, const std::optional<EventMap>& eventMap) {
    // An absent map becomes an empty one, so the SDK gets a map in either case.
    plat::AttributionSdk::Shared().sendEvent(eventName, eventMap.value_or(EventMap{}));
}

// Installs both slots together, so events from the SDK port and from the game port meet in the
// same reporter.
void Analytics::InstallPorts() {
    AnalyticsSlot::Install(std::make_shared<SdkAnalyticsAdapter>());
    game::Analytics::Install(std::make_shared<GameAnalyticsAdapter>());
}

} // namespace Tarnwick
