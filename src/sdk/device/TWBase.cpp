/*
 * Runs SDK start-up as a chain of static callbacks over one process-wide State, while the
 * component on the host object receives native messages, pause notices and request reports.
 * Control passes from the unique id to the attribution notice or its timeout, then to account
 * login, strategy fetch and completion. A failed login or strategy fetch still leads to the next
 * step, so the completion gets whatever was gathered. The loginStarted and completed flags drop
 * repeated notices, and the callbacks after the id step return early when State holds no record,
 * as after Reset.
 */
#include "sdk/device/TWBase.h"

#include "platform/engine/GameObject.h"
#include "platform/sys/Log.h"
#include "platform/vendor/AndroidSim.h"
#include "platform/vendor/AttributionSdk.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/RequestPipeline.h"
#include "sdk/backend/SDKMiniJson.h"
#include "sdk/backend/StatNet.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/TimeUtil.h"
#include "sdk/backend/UtilsTime.h"
#include "sdk/device/AppsFlyerTrackerCallbacks.h"
#include "sdk/device/DeviceConstants.h"
#include "sdk/device/DeviceRecords.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/ports/AdHelpDialogPort.h"
#include "sdk/device/ports/AnalyticsPort.h"
#include "sdk/device/ports/BIReporterPort.h"
#include "sdk/device/ports/PushAdapterPort.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Tarnwick {

namespace {

namespace P = Protocol;

// The chain's changing values sit together, so Reset can restore them with one assignment. The
// optionals stay empty until a strategy fetch delivers their field, which keeps "not received"
// apart from a real value.
struct State {
    TWBase::Settings settings;
    std::shared_ptr<UserInfo> userInfo;
    bool initialized = false;
    std::string resumeTimeMs;
    std::optional<std::string> localValueConfig;
    std::optional<std::vector<double>> ltvThresholds;
    std::optional<std::string> adThrottleConfig;
    std::optional<std::string> adHelpConfig;
    // The chain of this process.
    TWBase::OnInitCompleted callback;
    bool loginStarted = false; // the attribution wait is over
    bool completed = false;
};

// Built on first use. Its address stays the same even when Reset assigns a new value, and the
// event subscription relies on that address.
State& S() {
    static State state;
    return state;
}

// Identity of the chain's handler on the attribution event.
const char kHandlerKey[] = "TWBase.OnConversionDataFinished";

// May be null, so each caller tests it and the chain runs on without analytics.
AnalyticsPort* Analytics() {
    return AnalyticsSlot::Get();
}

std::string LocalMillisecondsText() {
    return std::to_string(Utils::ToMilliseconds(Utils::LocalNow()));
}

// Folds three cases into nullptr: extensions that are no object, a missing key and a JSON null.
// The pointer refers into `extensions` and must not outlive it.
const Json* Extension(const Json& extensions, std::string_view key) {
    if (!extensions.is_object()) return nullptr;
    auto it = extensions.find(std::string(key));
    return it == extensions.end() || it->is_null() ? nullptr : &*it;
}

// The entry as text (a number or a text), parsed as a 32-bit integer; a missing or bad entry is 0 (logged).
int ExtensionInt(const Json& extensions, std::string_view key) {
    const Json* v = Extension(extensions, key);
    if (v == nullptr) {
        plat::Log::Warning("TWBase: the login reply has no " + std::string(key) + "; using 0");
        return 0;
    }
    // A number written as 3.0 is held as a floating value, matches neither branch and ends as 0;
    // so does 3000000000, which exceeds the int range.
    if (v->is_number_integer()) {
        const auto n = v->get<int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
    } else if (v->is_string()) {
        const auto& text = v->get_ref<const std::string&>();
        int n = 0;
        // The whole text must be consumed: "12" gives 12, while "12x", " 12" and "+12" fall
        // through to the warning.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return n;
    }
    plat::Log::Warning("TWBase: the login reply's " + std::string(key) + " is not a 32-bit integer; using 0");
    return 0;
}

// The entry as a double; a missing or bad entry is 0 (logged).
double ExtensionDouble(const Json& extensions, std::string_view key) {
    const Json* v = Extension(extensions, key);
    if (v != nullptr && v->is_number()) {
        const double d = v->get<double>();
        if (std::isfinite(d)) return d;
    } else if (v != nullptr && v->is_string()) {
        const auto& text = v->get_ref<const std::string&>();
        double d = 0.0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        // from_chars also accepts "inf" and "nan", so the finite test is what turns those texts
        // into 0.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(d)) return d;
    }
    plat::Log::Warning("TWBase: the login reply's " + std::string(key) + " is missing or not a number; using 0");
    return 0.0;
}

// Null until Login has created the host object.
TWBase* HostBase() {
    plat::GameObject* host = plat::GameObject::Find(TWBase::kHostObjectName);
    return host ? host->GetComponent<TWBase>() : nullptr;
}

} // namespace

TWBase::Settings& TWBase::settings() {
    return S().settings;
}

// The pointer is borrowed: State owns the record, and Reset or SetUserInfo can free it.
UserInfo* TWBase::GetUserInfo() {
    return S().userInfo.get();
}

// A record placed here before the id step makes OnUniqueIdReady return at once, so the chain does
// not start. Placed later, it receives what the remaining steps write.
void TWBase::SetUserInfo(std::shared_ptr<UserInfo> user) {
    S().userInfo = std::move(user);
}

// The reference points into State, so a later strategy fetch or Reset changes what it reads; copy
// the value to keep it.
const std::optional<std::string>& TWBase::GetLocalValueConfig() {
    return S().localValueConfig;
}

// Returns a copy, unlike the getters beside it, so a missing list and a received empty list look
// the same to the caller.
std::vector<double> TWBase::GetLTVThresholds() {
    return S().ltvThresholds.value_or(std::vector<double>{});
}

const std::optional<std::string>& TWBase::GetADThrottle() {
    return S().adThrottleConfig;
}

const std::optional<std::string>& TWBase::GetADHelpConfig() {
    return S().adHelpConfig;
}

bool TWBase::initialized() {
    return S().initialized;
}

const std::string& TWBase::resumeTimeMs() {
    return S().resumeTimeMs;
}

// Without this first value, a pause before any resume would report a session end with an empty
// start time.
void TWBase::AutoInit() {
    S().resumeTimeMs = LocalMillisecondsText();
}

// Unsubscribing first keeps a later attribution notice from reaching the chain's handler. Settings
// return to their defaults as well: a wait set to 2.0 seconds is 10.0 again. The host object and
// its components stay in place.
void TWBase::Reset() {
    Events::onConversionDataFinish.Unsubscribe(&S(), kHandlerKey);
    const Settings keep{};
    S() = State{};
    S().settings = keep;
    // Undoes the errors-only filter that Login may have set.
    plat::Log::SetFilter(plat::LogType::Log);
}

void TWBase::Login(OnInitCompleted cb) {
    const TWConfig& config = TWConfig::Instance();
    // A dev key without an app key selects attribution only: no SDK host, request clients or
    // process-wide record are made. The record passed to the callback lives in this block, so the
    // callback must not keep its address.
    if (!config.afDevKey.empty() && config.appKey.empty()) {
        InitAF();
        if (cb) {
            UserInfo empty;
            pipeline::RunGuarded("start-up completion", [&] { cb(empty); });
        }
        return;
    }
    // The host must exist before the id query below, because the native answer is addressed to it
    // by name. A later Login finds it and creates no second set of clients.
    if (plat::GameObject::Find(kHostObjectName) == nullptr) {
        plat::GameObject* host = plat::GameObject::Create(kHostObjectName);
        plat::DontDestroyOnLoad(host);
        auto* base = host->AddComponent<TWBase>();
        host->AddComponent<StatNet>()->Init();
        auto* strategy = host->AddComponent<StrategyNet>();
        auto* account = host->AddComponent<PYXNet>();
        auto* game = host->AddComponent<GameNet>();
        account->Init();
        // One TWBase is the delegate of all three clients, so their quality reports meet in
        // OnReportCreated.
        account->reportDelegate = base;
        game->Init();
        game->reportDelegate = base;
        strategy->Init();
        strategy->reportDelegate = base;
        // Looks the record up on each call, so the client follows SetUserInfo and Reset instead of
        // holding a pointer that they could free.
        strategy->userRecord = [] { return GetUserInfo(); };
        // Without `printLog` the engine log keeps only errors and exceptions from here on.
        plat::Log::SetFilter(config.printLog ? plat::LogType::Log : plat::LogType::Error);
    }
    // The callback is captured by value, because the answer may come after Login has returned.
    PhoneInfoWrapper::GetUniqueId([cb] { OnUniqueIdReady(cb); });
}

void TWBase::UniqueIdBack(const std::string& id) {
    // The id is personal: only its length is logged.
    plat::Log::Info("TWBase: unique id answered (" + std::to_string(id.size()) + " characters)");
    PhoneInfoWrapper::ReadUnique(id);
}

void TWBase::OnNativeMessage(const std::string& method, const std::string& text) {
    if (method == plat::AndroidNames::kAnswerMessage) UniqueIdBack(text);
}

void TWBase::OnUniqueIdReady(OnInitCompleted cb) {
    auto& s = S();
    // An existing record marks this step as done; a second answer returns here and its callback is
    // dropped.
    if (s.userInfo) return;
    s.userInfo = std::make_shared<UserInfo>();
    s.callback = std::move(cb);

    plat::GameObject* host = plat::GameObject::Find(kHostObjectName);
    if (TWConfig::Instance().enableFirebase && host != nullptr)
        if (auto* push = PushAdapterSlot::Get()) push->AddTo(*host);

    // Subscribed before InitAttribution, which may raise this event at once for a stored record;
    // subscribing later would miss it and leave the chain to the timeout. The record is already
    // set, as the handler requires.
    Events::onConversionDataFinish.Subscribe(&s, kHandlerKey,
                                             [](ConversionData data) { OnConversionDataFinished(data); });
    // The timer starts before the attribution SDK, so an SDK that stays off for want of a key, or
    // does not answer, cannot hold the chain for good.
    if (TWBase* base = HostBase())
        base->StartCoroutine(base->AttributionWait(static_cast<float>(s.settings.attributionWaitSeconds)));

    InitAttribution();
    if (auto* analytics = Analytics()) {
        analytics->TrackInitEvent();
        analytics->TrackSessionStart();
    }
    s.initialized = true;
}

plat::Routine TWBase::AttributionWait(float seconds) {
    co_await plat::WaitForSecondsRealtime(seconds);
    // During the wait the chain may have moved on or been reset; in both cases the timeout has
    // nothing left to do.
    if (S().loginStarted || !S().userInfo) co_return;
    plat::Log::Warning("TWBase: no attribution record within the wait; going on with the stored one");
    // The handler does not read its argument; the call only moves the chain on.
    OnConversionDataFinished(PhoneInfoWrapper::conversionData());
}

void TWBase::InitAttribution() {
    ConversionData& stored = PhoneInfoWrapper::conversionData();
    // A known stored record, or whatever record the desktop editor has, is announced at once, so
    // the chain need not wait for the SDK. The SDK is started in either case, and loginStarted
    // stops its later notice from logging in again.
    if (!IsUnknown(stored) || PhoneInfoWrapper::platform() == PhoneInfoWrapper::Platform::DesktopEditor) {
        // A copy, so the record passed to listeners stays the same if the stored one is rewritten
        // meanwhile.
        const ConversionData record = stored;
        Events::OnConversionDataFinish(record);
        if (auto* reporter = BIReporterSlot::Get()) reporter->SendBaseEvent("");
    }
    StartAttributionSdk();
}

// Raises the event as InitAttribution does, but sends no BI event. On this path the chain's
// handler is not subscribed and no timer runs.
void TWBase::InitAF() {
    ConversionData& stored = PhoneInfoWrapper::conversionData();
    if (!IsUnknown(stored) || PhoneInfoWrapper::platform() == PhoneInfoWrapper::Platform::DesktopEditor) {
        const ConversionData record = stored;
        Events::OnConversionDataFinish(record);
    }
    StartAttributionSdk();
}

void TWBase::StartAttributionSdk() {
    const TWConfig& config = TWConfig::Instance();
    if (config.afDevKey.empty()) {
        plat::Log::Error("TWBase: no attribution dev key; the attribution SDK stays off");
        return;
    }
    const std::string appId = config.afAppId;
    // An empty app id stops only the iPhone; on other platforms it is passed to initSDK as it is.
    if (PhoneInfoWrapper::platform() == PhoneInfoWrapper::Platform::IPhone && appId.empty()) {
        plat::Log::Error("TWBase: no attribution app id on iOS; the attribution SDK stays off");
        return;
    }
    const std::string receiver(DeviceText::kAttributionObject);
    plat::GameObject* object = plat::GameObject::Find(receiver);
    // The receiver and its callback component must be in place before getConversionData is given
    // the object's name. Both are reused when present, so a repeated start adds no duplicates.
    if (object == nullptr) {
        object = plat::GameObject::Create(receiver);
        plat::DontDestroyOnLoad(object);
    }
    if (object->GetComponent<AppsFlyerTrackerCallbacks>() == nullptr) object->AddComponent<AppsFlyerTrackerCallbacks>();
    auto& sdk = plat::AttributionSdk::Shared();
    sdk.setIsDebug(config.debug);
    sdk.initSDK(config.afDevKey, appId);
    sdk.startSDK();
    sdk.getConversionData(receiver);
}

void TWBase::OnConversionDataFinished(const ConversionData&) {
    auto& s = S();
    // Only the first notice (or the end of the wait) moves the chain on; later ones change nothing.
    if (s.loginStarted || !s.userInfo) return;
    // Set before the login starts, so a notice that arrives while it runs cannot start a second
    // one.
    s.loginStarted = true;
    // A missing or empty uk leads to the account login; a non-empty one skips both login and
    // strategy fetch and completes directly.
    if (s.userInfo->uk.value_or("").empty()) {
        PYXNet* account = PYXNet::Instance();
        if (account == nullptr) {
            // Reported as a failed login instead of just returning, so the chain still reaches its
            // completion.
            OnAccountLogin(false, "the account service is not running", std::nullopt);
            return;
        }
        account->Login(&TWBase::OnAccountLogin);
    } else {
        OnLoginChainDone();
    }
}

void TWBase::CopyLoginFields(const PYXLoginResponseBean& data) {
    // Dereferenced without a test: OnAccountLogin has checked the record before calling.
    UserInfo& user = *S().userInfo;
    user.uk = data.uk;
    user.activeDays = ExtensionInt(data.extensions, P::kExtActiveDays);
    user.registerDays = ExtensionInt(data.extensions, P::kExtRegisterDays);
    user.createTimeStamp(ExtensionDouble(data.extensions, P::kExtCreateTime));
    if (TimeUtil::SetServerTime(data.now.value_or(""))) {
        // The stamp is read from TimeUtil after the sync and passed through text with three
        // decimals, so 1700000000.12345 is stored as 1700000000.123.
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", TimeUtil::GetRealTimeStamp());
        double parsed = 0.0;
        std::from_chars(text, text + std::char_traits<char>::length(text), parsed);
        user.serverTimeStamp(parsed);
    } else {
        // A server time that does not read is a failed sync: the record's time stays 0, so the game's clock stays
        // unsynced (the device clock is never a stand-in: the player could move it).
        plat::Log::Error("TWBase: the login reply's server time does not read; the clocks stay unsynced");
    }
    user.zhanghuyue = data.zhanghuyue;
    user.now = data.now;
    user.country = data.country;
    user.inviteCode = data.yaoqinma;
}

void TWBase::OnAccountLogin(bool success, const std::string& message, const std::optional<PYXLoginResponseBean>& data) {
    auto& s = S();
    if (!s.userInfo) return;
    // Success without data takes the failure branch, since there would be nothing to copy.
    if (success && data) {
        // Must come before the event below, whose name carries registerDays: 3 gives
        // "af_register_day_3".
        CopyLoginFields(*data);
        if (auto* analytics = Analytics())
            analytics->AFTrack(kRegisterDayEventPrefix + std::to_string(s.userInfo->registerDays), std::nullopt);
        if (auto* adHelp = AdHelpDialogSlot::Get()) adHelp->Init();
        const std::string afId = plat::AttributionSdk::Shared().getAppsFlyerId();
        if (PYXNet* account = PYXNet::Instance(); account != nullptr && !afId.empty()) account->SaveAFId(afId);
    } else {
        s.userInfo->loginError = message.empty() ? std::string("login failed") : message;
        // The record's server time stays 0: the game's clock stays unsynced for this run.
        plat::Log::Error("TWBase: the account login failed after its retries: " + *s.userInfo->loginError);
    }
    // Reached after success and failure alike, so strategy settings can arrive even when the login
    // failed.
    StrategyNet* strategy = StrategyNet::Instance();
    if (strategy == nullptr) {
        OnStrategyFetched(false, std::nullopt);
        return;
    }
    strategy->Fetch(std::string(P::kStrategyBizCode), &TWBase::OnStrategyFetched);
}

void TWBase::OnStrategyFetched(bool success, const std::optional<std::vector<StrategyData>>& list) {
    auto& s = S();
    if (!s.userInfo) return;
    // Fields apply in list order, so the last usable value of a repeated key stands. A failed
    // fetch leaves earlier settings as they were.
    if (success && list) {
        for (const auto& entry : *list) {
            if (!entry.fields) continue;
            for (const auto& field : *entry.fields) {
                const std::string key = field.fkey.value_or("");
                const std::string value = field.fvalue.value_or("");
                // Tested before the empty check, so an empty or missing flag value counts as coin.
                // For the other keys an empty value is skipped and the earlier setting stays.
                if (key == P::kFieldRewardFlag) {
                    const bool cash = value == P::kRewardFlagCash;
                    s.userInfo->reward(cash);
                    if (auto* analytics = Analytics())
                        analytics->TrackImmediately(cash ? kCashUserEvent : kCoinUserEvent, {});
                } else if (value.empty()) {
                    continue;
                } else if (key == P::kFieldValueConfig) {
                    s.localValueConfig = value;
                    if (auto* analytics = Analytics()) analytics->UpdateStrategyID(entry.vid.value_or(""));
                } else if (key == P::kFieldLtvThresholds) {
                    if (auto thresholds = SDKMiniJson::Deserialize<std::vector<double>>(value))
                        s.ltvThresholds = std::move(*thresholds);
                    else
                        plat::Log::Warning("TWBase: the lifetime-value thresholds do not read; kept as they were");
                } else if (key == P::kFieldAdThrottle) {
                    s.adThrottleConfig = value;
                } else if (key == P::kFieldAdHelp) {
                    s.adHelpConfig = value;
                }
            }
        }
    }
    OnLoginChainDone();
}

void TWBase::OnLoginChainDone() {
    auto& s = S();
    if (s.completed || !s.userInfo) return;
    // Set before the callback runs, so a nested call returns above instead of completing twice.
    s.completed = true;
    // Both move out of the state first: the completion may reset the SDK, which would free them mid-call.
    auto keep = s.userInfo;
    auto callback = std::move(s.callback);
    // A moved-from std::function is left in an unspecified state; this makes it empty for certain.
    s.callback = nullptr;
    if (callback) pipeline::RunGuarded("start-up completion", [&] { callback(*keep); });
}

void TWBase::OnReportCreated(ReportDict& report) {
    auto* analytics = Analytics();
    if (analytics == nullptr) return;
    // The row is queued, and may wait in the pending file for days: the login reply's token and the request's
    // device ids are masked first. Every entry keeps its key.
    EventInfo info;
    for (const auto& [key, value] : report) {
        // Only the two bodies go through RedactSecrets; the access token is replaced whole and
        // other values are copied unchanged. The caller's report itself is not altered.
        const bool body = key == TWNetworkViewerAsset::NW_KEY_REQUEST || key == TWNetworkViewerAsset::NW_KEY_RESPONSE;
        if (key == P::kHeaderAccessToken)
            info.emplace_back(key, "***");
        else
            info.emplace_back(key, body && !value.empty() ? pipeline::RedactSecrets(value) : value);
    }
    analytics->Track(kQualityEventName, kQualityEventId, "", 1, "", info);
}

void TWBase::OnApplicationPause(bool paused) {
    auto& s = S();
    if (paused) {
        // The session end carries the start time of the session being closed, which is why
        // resumeTimeMs changes only on resume.
        if (s.initialized)
            if (auto* analytics = Analytics()) analytics->TrackSessionEnd(s.resumeTimeMs);
        return;
    }
    // Updated even before the id step is done; the session start for that case is then sent by
    // OnUniqueIdReady.
    s.resumeTimeMs = LocalMillisecondsText();
    if (s.initialized)
        if (auto* analytics = Analytics()) analytics->TrackSessionStart();
}

} // namespace Tarnwick
