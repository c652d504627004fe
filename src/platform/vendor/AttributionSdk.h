#pragma once
// A simulated attribution SDK (install attribution, in-app events, invite links). It answers the way the real one
// does: asynchronously, on a worker thread of its own, by name to a receiver component on a scene object. The
// answer is handed to the main thread through plat::MainThreadQueue, so it arrives in a later frame.
//
// What it answers is a setting: a conversion record (organic by default), a failure, or nothing at all, after a
// configurable delay. Main thread only, except for its worker threads.
//
// Sections: 1. The receiver  2. Settings  3. The SDK

#include "platform/engine/Behaviour.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace plat {

// ---- 1. The receiver ----------------------------------------------------------------------------------------

// The component that receives the SDK's answers (found by the name of its object when the answer arrives; an
// answer for an object that is gone by then is dropped with a log line).
class AttributionReceiver : public Behaviour {
public:
    virtual void onConversionDataSuccess(const std::string& conversionJson) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionJson) { (void)attributionJson; }
    virtual void onAppOpenAttributionFailure(const std::string& error) { (void)error; }
    virtual void onInviteLinkGenerated(const std::string& link) = 0;
    virtual void onInviteLinkGeneratedFailure(const std::string& error) = 0;
    virtual void onOpenStoreLinkGenerated(const std::string& link) { (void)link; }
};

// ---- 2. Settings --------------------------------------------------------------------------------------------

struct AttributionSimSettings {
    enum class Outcome { Conversion, Failure, Silent };

    // The conversion record of an organic install.
    static constexpr std::string_view kOrganicConversion =
        R"({"af_status":"Organic","media_source":"","af_message":"organic install","is_first_launch":"true"})";

    Outcome outcome = Outcome::Conversion;
    std::string conversionJson = std::string(kOrganicConversion);
    std::string errorText = "attribution service unavailable";
    int delayMs = 0;              // before each answer
    bool inviteLinksFail = false; // invite-link requests answer a failure
    std::string inviteLinkBase = "https://tapblast.onelink.me/";

    // From a settings file's JSON object: "outcome" ("conversion", "failure", "silent"), "conversion" (an object
    // or its text), "error", "delayMs", "inviteLinksFail", "inviteLinkBase". Unknown members are ignored; a bad
    // member is reported in `error` and the whole text refused.
    static std::optional<AttributionSimSettings> FromJson(std::string_view text, std::string* error = nullptr);
};

// ---- 3. The SDK ---------------------------------------------------------------------------------------------

class AttributionSdk {
public:
    // The process-wide SDK.
    static AttributionSdk& Shared();
    // Waits for the answers under way and forgets every setting and record (tests).
    static void ResetShared();

    void Configure(AttributionSimSettings settings);
    const AttributionSimSettings& settings() const { return m_settings; }

    void setIsDebug(bool on) { m_debug = on; }
    void initSDK(const std::string& devKey, const std::string& appId);
    void startSDK();
    // Asks for the conversion record, answered to the receiver on the object named `receiverObject`. Ignored
    // (and logged) before initSDK.
    void getConversionData(const std::string& receiverObject);
    // The SDK's own id of this install (made at initSDK; empty before).
    const std::string& getAppsFlyerId() const { return m_installId; }
    // An in-app event (kept in `events`; nothing is sent anywhere).
    void sendEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values);
    void setAppInviteOneLinkID(const std::string& oneLinkId) { m_oneLinkId = oneLinkId; }
    // A user invite link carrying `parameters` as its query, answered to `receiverObject`.
    void generateInviteLink(const std::vector<std::pair<std::string, std::string>>& parameters,
                            const std::string& receiverObject);
    // Blocks until every worker has handed its answer over (tests; the answers still wait in the queue).
    void WaitForWorkers();

    // What was asked, for tests and diagnostics.
    bool debug() const { return m_debug; }
    bool started() const { return m_started; }
    const std::string& devKey() const { return m_devKey; }
    const std::string& appId() const { return m_appId; }
    int conversionRequests() const { return m_conversionRequests; }
    int inviteLinkRequests() const { return m_inviteLinkRequests; }
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& events() const {
        return m_events;
    }

    ~AttributionSdk();

private:
    void Answer(std::string receiverObject, int delayMs, bool success, std::string text, bool inviteLink);

    AttributionSimSettings m_settings;
    bool m_debug = false;
    bool m_started = false;
    std::string m_devKey, m_appId, m_installId, m_oneLinkId;
    int m_conversionRequests = 0;
    int m_inviteLinkRequests = 0;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> m_events;
    std::mutex m_workersLock;
    std::vector<std::thread> m_workers;
};

} // namespace plat
