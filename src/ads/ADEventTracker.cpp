/*
 * Reports the steps of an ad's life as BI events. Each public method fixes an event name, a value
 * string and a status, 1 for success or 0 for failure, and passes them with the caller's details
 * to Send, which builds the info map and hands it to the report port at once. No state is kept
 * between calls, so the order of events is the order in which callers report them.
 */
#include "ads/ADEventTracker.h"

#include "ads/ports/AdReportPort.h"

namespace Tarnwick {

namespace {

void Send(const char* name, const char* value, int status, const std::string& error, const std::string& adType,
          const std::string& requestCode, const std::optional<std::string>& adScene, const std::string& source) {
    auto* report = AdReportSlot::Get();
    // With no report port in the slot the event is dropped; it is not queued for later.
    if (report == nullptr) return;
    // The "ad_id" entry is present even without a placement, with an empty string as its value, so
    // the map has the same four keys for each event.
    const AdEventInfo info{{"ad_type", adType},
                           {"requestCode", requestCode},
                           {"ads_source", source},
                           {"ad_id", adScene.value_or("")}};
    report->TrackImmediately(name, 0, value, status, error, info);
}

} // namespace

void ADEventTracker::OnRequest(const std::string& adType, const std::string& requestCode,
                               const std::optional<std::string>& adScene) {
    Send("request_sdk2mediation", "301", 1, "", adType, requestCode, adScene, kSource);
}

void ADEventTracker::OnLoaded(const std::string& adType, const std::string& requestCode,
                              const std::optional<std::string>& adScene, const std::string& networkName) {
    Send("fill_mediation2sdk", "306", 1, "", adType, requestCode, adScene, networkName);
}

// Shares its name and value with OnLoaded, so only the status and error text tell a failed load
// from a fill. There is no network name to pass here, so kSource stands as "ads_source".
void ADEventTracker::OnLoadFailure(const std::string& adType, const std::string& requestCode,
                                   const std::optional<std::string>& adScene, const std::string& errormsg) {
    Send("fill_mediation2sdk", "306", 0, errormsg, adType, requestCode, adScene, kSource);
}

void ADEventTracker::OnTriggeredSuccess(const std::string& adType, const std::string& requestCode,
                                        const std::optional<std::string>& adScene) {
    Send("show_cp2sdk_success", "307", 1, "", adType, requestCode, adScene, kSource);
}

// Unlike the load and show pairs, a failed trigger has its own event name; it shares only the
// value "307" with OnTriggeredSuccess.
void ADEventTracker::OnTriggeredFail(const std::string& adType, const std::string& requestCode,
                                     const std::optional<std::string>& adScene, const std::string& errormsg) {
    Send("show_cp2sdk_fail", "307", 0, errormsg, adType, requestCode, adScene, kSource);
}

void ADEventTracker::OnImpression(const std::string& adType, const std::string& requestCode,
                                  const std::optional<std::string>& adScene, const std::string& networkName) {
    Send("showfinish_mediation2sdk", "312", 1, "", adType, requestCode, adScene, networkName);
}

// Uses the same name and value as OnImpression, with status 0 and the error text. The network name
// is passed on here, unlike in OnLoadFailure.
void ADEventTracker::OnShowFailure(const std::string& adType, const std::string& requestCode,
                                   const std::optional<std::string>& adScene, const std::string& errormsg,
                                   const std::string& networkName) {
    Send("showfinish_mediation2sdk", "312", 0, errormsg, adType, requestCode, adScene, networkName);
}

void ADEventTracker::OnClicked(const std::string& adType, const std::string& requestCode,
                               const std::optional<std::string>& adScene, const std::string& networkName) {
    Send("click_finish", "313", 1, "", adType, requestCode, adScene, networkName);
}

void ADEventTracker::OnRewarded(const std::string& adType, const std::string& requestCode,
                                const std::optional<std::string>& adScene, const std::string& networkName) {
    Send("reward_finish", "314", 1, "", adType, requestCode, adScene, networkName);
}

} // namespace Tarnwick
