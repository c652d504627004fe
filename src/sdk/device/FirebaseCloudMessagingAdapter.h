#pragma once
// FirebaseCloudMessagingAdapter: connects the SDK to the push-message and app-analytics service. It keeps the
// push token (stored, handed to the account client, sent once the player is logged in), subscribes the device to
// one topic, asks once per install for the notification permission, turns every arriving message into SDK hub
// events, and logs the first ad shown after a notification opened the app. User properties asked for before the
// service is up are applied when it is. The service's notices arrive on its own threads and are handed to the
// main thread before they touch anything. Works on Android and iPhone only; elsewhere it only subscribes.

#include "platform/engine/Behaviour.h"
#include "platform/vendor/PushService.h"
#include "sdk/backend/ConversionData.h"

#include <memory>
#include <string>
#include <string_view>

namespace Tarnwick {

class FirebaseCloudMessagingAdapter final : public plat::Behaviour {
public:
    static constexpr std::string_view kTopic = "tapblast_all";
    static constexpr std::string_view kTokenKey = "tw_push_token";
    static constexpr std::string_view kPermissionAskedKey = "tw_push_permission_asked";
    static constexpr std::string_view kChannelProperty = "channel";
    static constexpr std::string_view kUserTypeProperty = "user_type";
    static constexpr std::string_view kCreateTimeProperty = "create_time";
    static constexpr std::string_view kCountryProperty = "country";
    static constexpr std::string_view kActiveDaysProperty = "active_days";
    static constexpr std::string_view kCashUserType = "cash";
    static constexpr std::string_view kCoinUserType = "coin";
    static constexpr std::string_view kOpenedAdEvent = "notification_open_ad_show";
    static constexpr std::string_view kOpenedBIEvent = "push_notification_opened";
    static constexpr std::string_view kAvailable = "Available";

    static FirebaseCloudMessagingAdapter* Instance();
    static bool isFirebaseInitialized();
    // Forgets the process-wide flags (tests).
    static void ResetStatics();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnDependenciesChecked(const std::string& status);
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const plat::PushMessage& message);
    void OnAdShown(bool shown);
    void ApplyChannelUserProperty(const ConversionData& record);
    void ApplyLoginUserProperties();
    void ToggleTokenOnInit();
    // Logs a finished task; true when it completed.
    static bool LogTaskCompletion(bool completed, bool failed, const std::string& failure, const std::string& operation);

    std::string dependencyStatus = "UnavailableOther";
    bool notificationOpened = false;
    bool loginPending = false;
    bool conversionPending = false;

private:
    void InitMessaging();
    // Alive while this component is: the service's threads check it before they hand work over.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tarnwick
