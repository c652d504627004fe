/*
 * Drives the push service from start-up to shutdown. Awake subscribes to the hub events, Start
 * begins the dependency check, and only an available service leads on to InitMessaging, which sets
 * the process-wide initialized flag. The two Apply methods note the request in a pending flag
 * before they look at initialized, so InitMessaging can replay what came too early. Service
 * callbacks reach the component through OnMain, which drops work once OnDestroy has run.
 */
#include "sdk/device/FirebaseCloudMessagingAdapter.h"

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Ref.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/PYXNet.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/device/Analytics.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/TWBase.h"

#include <cstdio>

namespace Tarnwick {

namespace {

// The flag belongs to the process, not to one component: InitMessaging sets it and only
// ResetStatics clears it.
struct Statics {
    plat::Ref<FirebaseCloudMessagingAdapter> instance;
    bool initialized = false;
};

Statics& St() {
    static Statics s;
    return s;
}

bool OnPhone() {
    const auto p = PhoneInfoWrapper::platform();
    return p == PhoneInfoWrapper::Platform::Android || p == PhoneInfoWrapper::Platform::IPhone;
}

// Runs `fn` on the main thread while the adapter is alive.
void OnMain(const std::weak_ptr<bool>& alive, std::function<void()> fn) {
    // The token is tested when the queued work runs, not when it is queued, so a component
    // destroyed in between is not touched. Only the token's existence counts; the bool inside it
    // is not read.
    plat::MainThreadQueue::Enqueue([alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

} // namespace

FirebaseCloudMessagingAdapter* FirebaseCloudMessagingAdapter::Instance() {
    return St().instance.Get();
}

bool FirebaseCloudMessagingAdapter::isFirebaseInitialized() {
    return St().initialized;
}

void FirebaseCloudMessagingAdapter::ResetStatics() {
    St() = Statics{};
}

// Subscribing here rather than after the dependency check means a login or attribution event that
// arrives during the check is still remembered through the pending flags.
void FirebaseCloudMessagingAdapter::Awake() {
    St().instance = plat::Ref<FirebaseCloudMessagingAdapter>(this);
    Events::onLoginCompleted.Subscribe(this, &FirebaseCloudMessagingAdapter::ApplyLoginUserProperties);
    Events::onConversionDataFinish.Subscribe(this, &FirebaseCloudMessagingAdapter::ApplyChannelUserProperty);
    Events::onAdShowEvent.Subscribe(this, &FirebaseCloudMessagingAdapter::OnAdShown);
}

void FirebaseCloudMessagingAdapter::Start() {
    if (!OnPhone()) return;
    // The callbacks must capture a weak pointer. A shared one would keep the token alive past
    // OnDestroy, and the test in OnMain would always pass.
    std::weak_ptr<bool> alive = m_alive;
    plat::Ref<FirebaseCloudMessagingAdapter> self(this);
    plat::PushService::Shared().CheckAndFixDependencies([alive, self](const std::string& status) {
        OnMain(alive, [self, status] {
            if (auto* adapter = self.Get()) adapter->OnDependenciesChecked(status);
        });
    });
}

void FirebaseCloudMessagingAdapter::OnDestroy() {
    Events::onLoginCompleted.Unsubscribe(this, &FirebaseCloudMessagingAdapter::ApplyLoginUserProperties);
    Events::onConversionDataFinish.Unsubscribe(this, &FirebaseCloudMessagingAdapter::ApplyChannelUserProperty);
    Events::onAdShowEvent.Unsubscribe(this, &FirebaseCloudMessagingAdapter::OnAdShown);
    // Listeners are registered only by InitMessaging, so without the initialized flag there is
    // nothing to remove.
    if (TWConfig::Instance().enableFirebase && St().initialized && OnPhone()) plat::PushService::Shared().RemoveListeners();
    *m_alive = false;
    // This drops the only strong reference, so from here on each weak copy held by a callback
    // fails to lock and its work is skipped.
    m_alive.reset();
}

void FirebaseCloudMessagingAdapter::OnDependenciesChecked(const std::string& status) {
    dependencyStatus = status;
    // Any other status leaves initialized false: the Apply methods then only set their pending
    // flags, and OnAdShown logs nothing.
    if (status == kAvailable) {
        InitMessaging();
        return;
    }
    plat::Log::Error("FirebaseCloudMessagingAdapter: the push service is not available: " + status);
}

void FirebaseCloudMessagingAdapter::InitMessaging() {
    auto& service = plat::PushService::Shared();
    auto& prefs = plat::Prefs::Current();
    // The token of an earlier run goes to the account client first, so the client has one to use
    // before the service delivers a token in this run.
    const std::string stored = prefs.GetString(kTokenKey);
    if (!stored.empty())
        if (PYXNet* account = PYXNet::Instance()) account->firebaseToken = stored;

    std::weak_ptr<bool> alive = m_alive;
    plat::Ref<FirebaseCloudMessagingAdapter> self(this);
    service.InitMessaging(
        [alive, self](const std::string& token) {
            OnMain(alive, [self, token] {
                if (auto* a = self.Get()) a->OnTokenReceived(token);
            });
        },
        [alive, self](const plat::PushMessage& message) {
            OnMain(alive, [self, message] {
                if (auto* a = self.Get()) a->OnMessageReceived(message);
            });
        });
    // Unlike the permission request below, this is not guarded by a preference and is repeated at
    // each initialization.
    service.SubscribeTopic(std::string(kTopic), [alive](bool completed, bool failed, const std::string& failure) {
        OnMain(alive, [=] { LogTaskCompletion(completed, failed, failure, "SubscribeAsync"); });
    });
    plat::Log::Info("FirebaseCloudMessagingAdapter: messaging is set up");
    if (!prefs.HasKey(kPermissionAskedKey)) {
        // The mark is written before the request is made, so a refused, failed or interrupted
        // request still counts as asked and is not repeated at the next start.
        prefs.SetInt(kPermissionAskedKey, 1);
        service.RequestPermission([alive](bool completed, bool failed, const std::string& failure) {
            OnMain(alive, [=] { LogTaskCompletion(completed, failed, failure, "RequestPermissionAsync"); });
        });
    }
    // Must be set before the two replays, because both methods return without sending while it is
    // false. The channel is read afresh from PhoneInfoWrapper, since the early event left only a
    // flag and not its record.
    St().initialized = true;
    if (conversionPending) ApplyChannelUserProperty(PhoneInfoWrapper::conversionData());
    if (loginPending) ApplyLoginUserProperties();
}

void FirebaseCloudMessagingAdapter::OnTokenReceived(const std::string& token) {
    // The token is personal: only its length is logged.
    plat::Log::Info("FirebaseCloudMessagingAdapter: push token received (" + std::to_string(token.size()) +
                    " characters)");
    // Stored first, so the next InitMessaging finds this token whatever happens in the steps
    // below.
    plat::Prefs::Current().SetString(kTokenKey, token);
    PYXNet* account = PYXNet::Instance();
    if (account) account->firebaseToken = token;
    Events::OnFirebaseTokenReceived(token);
    // Sending needs both an account client and a non-empty login token. Before login the push
    // token just waits in the client's firebaseToken field.
    if (account && !PYXNet::Token().empty()) account->UpdateFirebaseToken(token);
}

void FirebaseCloudMessagingAdapter::OnMessageReceived(const plat::PushMessage& message) {
    plat::Log::Info("FirebaseCloudMessagingAdapter: a message arrived");
    // A message may carry a notification, data entries, both or neither. A data-only message
    // raises no title and body event, but still raises one key-value event for each entry.
    if (message.notification) {
        plat::Log::Info("FirebaseCloudMessagingAdapter: title: " + message.notification->title);
        plat::Log::Info("FirebaseCloudMessagingAdapter: body: " + message.notification->body);
        Events::OnRemoteMessageReceived(message.notification->title, message.notification->body);
    }
    if (!message.from.empty()) plat::Log::Info("FirebaseCloudMessagingAdapter: from: " + message.from);
    if (!message.link.empty()) plat::Log::Info("FirebaseCloudMessagingAdapter: link: " + message.link);
    if (!message.data.empty()) {
        plat::Log::Info("FirebaseCloudMessagingAdapter: data entries: " + std::to_string(message.data.size()));
        for (const auto& [key, value] : message.data) Events::OnRemoteKVReceived(key, value);
    }
    if (message.notificationOpened) {
        Analytics::Track(std::string(kOpenedBIEvent));
        // Stays set until OnAdShown uses it. Two opened notifications followed by two ads give two
        // BI rows but a single ad event, logged at the first ad.
        notificationOpened = true;
    }
}

void FirebaseCloudMessagingAdapter::OnAdShown(bool) {
    // The event's argument is ignored. While the service is not up the flag is kept, so the
    // opening is credited to a later ad instead of being lost.
    if (notificationOpened && St().initialized) {
        plat::PushService::Shared().LogEvent(std::string(kOpenedAdEvent));
        notificationOpened = false;
    }
}

void FirebaseCloudMessagingAdapter::ApplyChannelUserProperty(const ConversionData& record) {
    conversionPending = true;
    if (St().initialized) plat::PushService::Shared().SetUserProperty(std::string(kChannelProperty), record.channel);
}

// Sends the user properties of the logged-in player. If the service is not up, only the pending
// flag remains and InitMessaging calls this again; if there is no user record, nothing is sent.
void FirebaseCloudMessagingAdapter::ApplyLoginUserProperties() {
    loginPending = true;
    if (!St().initialized) return;
    const UserInfo* user = TWBase::GetUserInfo();
    if (user == nullptr) return;
    auto& service = plat::PushService::Shared();
    service.SetUserProperty(std::string(kUserTypeProperty), std::string(user->reward() ? kCashUserType : kCoinUserType));
    char created[64];
    // Seventeen significant digits are enough to read the same double back. A whole value such as
    // 1700000000 prints without a decimal point or exponent, and the longest possible result fits
    // easily in the buffer.
    std::snprintf(created, sizeof created, "%.17g", user->createTimeStamp());
    service.SetUserProperty(std::string(kCreateTimeProperty), created);
    service.SetUserProperty(std::string(kCountryProperty), user->country.value_or(""));
    service.SetUserProperty(std::string(kActiveDaysProperty), std::to_string(user->activeDays));
}

void FirebaseCloudMessagingAdapter::ToggleTokenOnInit() {
    auto& service = plat::PushService::Shared();
    const bool next = !service.tokenRegistrationOnInit();
    service.SetTokenRegistrationOnInit(next);
    plat::Log::Info(std::string("FirebaseCloudMessagingAdapter: token registration on start: ") + (next ? "true" : "false"));
}

// Failure is tested first, so a task reported as both completed and failed counts as an error. One
// that is neither completed nor failed is logged as canceled.
bool FirebaseCloudMessagingAdapter::LogTaskCompletion(bool completed, bool failed, const std::string& failure,
                                                      const std::string& operation) {
    if (failed) {
        plat::Log::Warning(operation + " encountered an error: " + failure);
        return false;
    }
    if (!completed) {
        plat::Log::Warning(operation + " canceled");
        return false;
    }
    plat::Log::Info(operation + " completed");
    return true;
}

} // namespace Tarnwick
