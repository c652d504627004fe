/*
 * Keeps play time, ad count and sensor baselines between calls and turns them into a record for
 * the strategy service. Init comes first: it finds or makes the component, loads the play time and
 * reads the battery; Start then takes the attitude, and Update adds frame time. Pause and quit
 * write the play time back, and a resume decides where the time away goes. DataSync has
 * BuildRecord compare present readings with the baselines, then hands the result to StrategyNet
 * and Analytics. An adapter offers the same calls through AntiCheatSlot and still answers when no
 * component exists.
 */
#include "sdk/device/AntiCheat.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/sys/DeviceSensors.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/RecordJson.h"
#include "sdk/backend/StrategyNet.h"
#include "sdk/backend/UtilsTime.h"
#include "sdk/device/Analytics.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/TWBase.h"
#include "sdk/device/ports/AdActivityPort.h"
#include "sdk/device/ports/AntiCheatPort.h"

#include <charconv>
#include <cmath>

namespace Tarnwick {

float AntiCheat::PlayTime = 0.0f;

namespace {

// The function-local static is built at first use, so it does not depend on the order in which
// statics elsewhere are initialised.
plat::Ref<AntiCheat>& Held() {
    static plat::Ref<AntiCheat> instance;
    return instance;
}

int64_t NowSeconds() {
    return Utils::ToSeconds(Utils::LocalNow());
}

class AntiCheatAdapter final : public AntiCheatPort {
public:
    void Init() override { AntiCheat::Init(); }
    void DataSync(int level, std::function<void()> completedAction) override {
        // With no component nothing is sent, but the callback still runs, so a caller waiting on
        // it can go on.
        if (AntiCheat* a = AntiCheat::Instance())
            a->DataSync(level, std::move(completedAction));
        else if (completedAction)
            completedAction();
    }
    void CheckAntiResult(std::function<void(std::optional<std::vector<AntiResult>>)> completedAction) override {
        if (AntiCheat* a = AntiCheat::Instance())
            a->CheckAntiResult(std::move(completedAction));
        else if (completedAction)
            completedAction(std::nullopt);
    }
};

} // namespace

AntiCheat* AntiCheat::Instance() {
    return Held().Get();
}

void AntiCheat::ResetStatics() {
    Held() = plat::Ref<AntiCheat>();
    PlayTime = 0.0f;
}

void AntiCheat::Init() {
    if (Held().Get() == nullptr) {
        // The scene is searched before anything is created, because a second component would add
        // its own frame time to the shared PlayTime.
        plat::GameObject* object = plat::GameObject::Find(std::string(kObjectName));
        AntiCheat* existing = object ? object->GetComponent<AntiCheat>() : nullptr;
        if (existing == nullptr) {
            if (object == nullptr) object = plat::GameObject::Create(std::string(kObjectName));
            plat::DontDestroyOnLoad(object);
            existing = object->AddComponent<AntiCheat>();
        }
        Held() = plat::Ref<AntiCheat>(existing);
    }
    AntiCheat* a = Held().Get();
    a->batteryLevel = plat::DeviceSensors::BatteryLevel();
    PlayTime = plat::Prefs::Current().GetFloat(kPlayTimeKey, 0.0f);
    // A stored NaN, infinity or negative value would spoil every later sum, so counting restarts
    // at zero.
    if (!std::isfinite(PlayTime) || PlayTime < 0.0f) PlayTime = 0.0f;
    a->m_gyroEnabled = plat::DeviceSensors::SupportsGyroscope();
}

void AntiCheat::Start() {
    Events::onAdShowEvent.Subscribe(this, &AntiCheat::OnAdShow);
    // The baseline: the attitude at the first frame.
    gyroEulerAngles = plat::DeviceSensors::GyroEulerAngles();
}

void AntiCheat::OnDestroy() {
    Events::onAdShowEvent.Unsubscribe(this, &AntiCheat::OnAdShow);
}

void AntiCheat::OnAdShow(bool show) {
    if (!show) return;
    auto& prefs = plat::Prefs::Current();
    const int count = prefs.GetInt(kAdCountKey, 0);
    // The count stops at the largest int, where one more would overflow.
    if (count < std::numeric_limits<int>::max()) prefs.SetInt(kAdCountKey, count + 1);
}

void AntiCheat::Update() {
    PlayTime += plat::Time::deltaTime();
}

int AntiCheat::AdCount() {
    return plat::Prefs::Current().GetInt(kAdCountKey, 0);
}

std::optional<int64_t> AntiCheat::OfflineTime() {
    const std::string text = plat::Prefs::Current().GetString(kOfflineTimeKey);
    int64_t v = 0;
    // The whole text must be one positive number: "1700000000" is accepted, while "17x", "0" and
    // an empty text give nullopt.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v <= 0) return std::nullopt;
    return v;
}

void AntiCheat::StorePauseMoment() {
    plat::Prefs::Current().SetString(kOfflineTimeKey, std::to_string(NowSeconds()));
}

void AntiCheat::OnApplicationPause(bool paused) {
    auto& prefs = plat::Prefs::Current();
    if (paused) {
        prefs.SetFloat(kPlayTimeKey, PlayTime);
        StorePauseMoment();
        return;
    }
    const auto since = OfflineTime();
    // The local clock can be set back during the absence, so a negative difference counts as 0.
    // Leaving at 1000 and returning at 1090 gives 90.
    const int64_t away = since ? std::max<int64_t>(0, NowSeconds() - *since) : 0;
    // The stored moment is used once: a second resume with no pause between finds none and counts
    // 0 seconds.
    prefs.DeleteKey(kOfflineTimeKey);
    AdActivityPort* ads = AdActivitySlot::Get();
    if (ads != nullptr && ads->CheckBackFromAndroidActivity()) {
        PlayTime += static_cast<float>(away);
    } else {
        prefs.SetString(kOfflineSecondsKey, std::to_string(away));
    }
}

void AntiCheat::OnApplicationQuit() {
    plat::Prefs::Current().SetFloat(kPlayTimeKey, PlayTime);
    StorePauseMoment();
}

bool AntiCheat::GyroChanged() {
    if (!m_gyroEnabled || !plat::DeviceSensors::SupportsGyroscope()) return false;
    const auto angles = plat::DeviceSensors::GyroEulerAngles();
    // The comparison is exact, and a changed sample becomes the new baseline. After a move from 10
    // to 12 degrees on one axis the first call gives true, and the next one, still at 12, gives
    // false.
    if (angles == gyroEulerAngles) return false;
    gyroEulerAngles = angles;
    return true;
}

UserInfoBean AntiCheat::BuildRecord(int level) {
    UserInfoBean r;
    r.impressions = AdCount();
    r.level = level;
    // Whole seconds, limited before the cast because converting a float outside the int range is
    // undefined: 125.7 gives 125, and 3e9 gives 2000000000.
    r.game_time = static_cast<int>(std::min(std::max(0.0f, std::trunc(PlayTime)), 2.0e9f));
    const UserInfo* user = TWBase::GetUserInfo();
    r.active_days = user ? user->activeDays : 0;
    r.battery_changed = plat::DeviceSensors::BatteryLevel() != batteryLevel;
    r.gyro_changed = GyroChanged();
    r.isVpn = PhoneInfoWrapper::isVpn();
    r.isRoot = PhoneInfoWrapper::isRoot();
    r.isNetAgency = PhoneInfoWrapper::isNetAgency();
    r.isEmulator = PhoneInfoWrapper::IsEmulator();
    r.userAgent = PhoneInfoWrapper::userAgent();
    return r;
}

void AntiCheat::DataSync(int level, std::function<void()> completedAction) {
    const UserInfoBean record = BuildRecord(level);
    if (StrategyNet* strategy = StrategyNet::Instance())
        strategy->DataCollect(record, completedAction);
    else if (completedAction)
        completedAction();
    Json j;
    to_json(j, record);
    // The event is tracked with or without a strategy service. The replace handler substitutes
    // invalid UTF-8, where the default handler would throw.
    Analytics::Track(std::string(kSyncEvent), j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AntiCheat::CheckAntiResult(std::function<void(std::optional<std::vector<AntiResult>>)> completedAction) {
    StrategyNet* strategy = StrategyNet::Instance();
    if (strategy == nullptr) {
        if (completedAction) completedAction(std::nullopt);
        return;
    }
    strategy->MsgPull(std::string(kJudgeMessageType), std::move(completedAction));
}

void InstallAntiCheatPort() {
    AntiCheatSlot::Install(std::make_shared<AntiCheatAdapter>());
}

} // namespace Tarnwick
