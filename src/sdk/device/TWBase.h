#pragma once
// TWBase: the core of the SDK. One call (SDK::Init, through Login) becomes a filled user record handed to a
// completion callback: it creates the service clients on the SDK host object, obtains the device's unique id,
// starts push messages and attribution, waits (bounded) for the attribution record, logs in to the account
// service (with its retries), syncs the SDK clock, fetches the strategy fields and keeps the settings they carry.
// Around the chain it forwards every request's quality report as a BI event and ends and starts analytics
// sessions at pause and resume. Main thread only; the chain advances through callbacks.
//
// The completion callback runs exactly once per start-up, whatever retries, failures and repeated attribution
// notices happen; a failed login shows in the record's `loginError` and the record's server time is then the
// device's clock, never 1970.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/vendor/JavaBridge.h"
#include "sdk/backend/ConversionData.h"
#include "sdk/backend/GameNet.h"
#include "sdk/backend/PYXNet.h"
#include "sdk/backend/StrategyNet.h"
#include "sdk/backend/UserInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

class TWBase final : public plat::NativeMessageReceiver,
                     public TWRequestBase<PYXNet>::QualityReportDelegate,
                     public TWRequestBase<GameNet>::QualityReportDelegate,
                     public TWRequestBase<StrategyNet>::QualityReportDelegate {
public:
    // The completion: the process-wide record itself (or, on the attribution-only path, an empty record).
    using OnInitCompleted = std::function<void(UserInfo& userInfo)>;

    // The host object's name: the native side answers the device-id query by messaging it.
    static constexpr const char* kHostObjectName = "TarnwickSDK";
    static constexpr const char* kQualityEventName = "sdk_request_quality";
    static constexpr int kQualityEventId = 404;
    static constexpr const char* kCashUserEvent = "sdk_user_cash";
    static constexpr const char* kCoinUserEvent = "sdk_user_coin";
    static constexpr const char* kRegisterDayEventPrefix = "af_register_day_";

    struct Settings {
        // Longest wait for the attribution record after the device id; past it the chain goes on with the stored
        // or the unknown record.
        double attributionWaitSeconds = 10.0;
    };
    static Settings& settings();

    // Starts the chain (called by SDK::Init). A second call in a process creates nothing and never completes.
    static void Login(OnInitCompleted cb);
    // Attribution only: raises the stored record when it is known, and starts the attribution SDK.
    static void InitAF();

    // The process-wide record; nullptr before the chain has made it (and always on the attribution-only path).
    static UserInfo* GetUserInfo();
    static const std::optional<std::string>& GetLocalValueConfig();
    // The lifetime-value thresholds, or an empty list.
    static std::vector<double> GetLTVThresholds();
    static const std::optional<std::string>& GetADThrottle();
    static const std::optional<std::string>& GetADHelpConfig();
    // Run when the application loads: the session's start time.
    static void AutoInit();
    // True from the end of the device-id step on; gates the session events of pause and resume.
    static bool initialized();
    static const std::string& resumeTimeMs();

    // The native side's advertising-id answer.
    void UniqueIdBack(const std::string& id);
    // Engine messages from the native side by name ("UniqueIdBack").
    void OnNativeMessage(const std::string& method, const std::string& text) override;
    // A request's quality report, queued as a BI event.
    void OnReportCreated(ReportDict& report) override;
    void OnApplicationPause(bool paused) override;

    // Forgets every process-wide value and the chain's state, and leaves the attribution event (tests).
    static void Reset();
    // Puts `user` in place of the record the start-up chain makes (tests and benchmarks of the game's screens).
    static void SetUserInfo(std::shared_ptr<UserInfo> user);

private:
    static void OnUniqueIdReady(OnInitCompleted cb);
    static void InitAttribution();
    static void StartAttributionSdk();
    static void OnConversionDataFinished(const ConversionData& data);
    static void OnAccountLogin(bool success, const std::string& message,
                               const std::optional<PYXLoginResponseBean>& data);
    static void CopyLoginFields(const PYXLoginResponseBean& data);
    static void OnStrategyFetched(bool success, const std::optional<std::vector<StrategyData>>& list);
    static void OnLoginChainDone();
    plat::Routine AttributionWait(float seconds);
};

} // namespace Tarnwick
