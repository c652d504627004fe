/*
 * Creates ad units as the networks and configurations answer, and routes each show to one of them.
 * Init starts the SDKs and requests the mediation strategy; the replies append units to two static
 * lists, and some also become the current unit of their kind. Rewarded and interstitial shows go
 * through Pick, which compares the units' values for the placement, while app-open shows use the
 * single open unit. Callbacks of one show share a small heap state, so the caller hears one answer
 * however many reports arrive. SDK notices that may come from another thread are queued to the
 * main thread before they touch this state.
 */
#include "ads/Ad.h"

#include "ads/BigoInterstitialAd.h"
#include "ads/BigoOpenAd.h"
#include "ads/BigoRewardVideoAd.h"
#include "ads/MaxBannerAd.h"
#include "ads/MaxInterstitialAd.h"
#include "ads/MaxRewardVideoAd.h"
#include "ads/NMInterstitialAd.h"
#include "ads/NMVideoAd.h"
#include "ads/netmarvel/SdkMgr.h"
#include "framework/MainThreadDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Log.h"
#include "platform/vendor/BigoAdsSdk.h"
#include "sdk/backend/StringCategory.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/device/SDK.h"

#include <fmt/format.h>

namespace Tarnwick {

// The lists share ownership with the current-unit pointers below. Replacing a current unit
// therefore leaves the earlier one in its list, where Pick can still choose it.
std::vector<std::shared_ptr<iRewardVideoAd>> Ad::m_rewardVideoAds;
std::vector<std::shared_ptr<iInterstitialAd>> Ad::m_interstitialAds;
std::shared_ptr<iRewardVideoAd> Ad::_rewardVideoAd;
std::shared_ptr<iInterstitialAd> Ad::_interstitialAd;
std::shared_ptr<iInterstitialAd> Ad::_openAd;
std::shared_ptr<iBannerAds> Ad::_bannerAd;
std::vector<ThrottleConfig> Ad::m_throttleConfigs;
bool Ad::_isInitialized = false;
bool Ad::s_initCalled = false;
// Non-owning: the host object owns the component. Queued work and late replies test it before use.
Ad* Ad::_instance = nullptr;

namespace {

constexpr const char* kTag = "[TarnwickAd] ";

bool ContainsIgnoreCase(const std::optional<std::string>& text, std::string_view part) {
    return text && StringCategory::ContainsIgnoreCase(*text, part);
}

// A configuration the game builds itself is never throttled.
void ApplyFixedValues(ThrottleConfig& c) {
    c.showLoading = 0;
    c.SetIllegalClickRate("9999#99999");
    c.SetIllegalMultiClick("9999#99999");
    c.isDefault = true;
    c.maxDisplay = -1;
}

// Shows an interstitial or app-open unit: exactly one of the two callbacks runs, for whichever the unit reports first.
void ShowFullScreen(const std::shared_ptr<iInterstitialAd>& unit, const std::string& sceneType,
                    std::function<void()> didHide, std::function<void()> didFailed) {
    if (!unit) {
        plat::Log::Error(std::string(kTag) + Ad::kNotInitialized);
        if (didFailed) didFailed();
        return;
    }
    // On the heap because both callbacks outlive this function and must see the same flag.
    auto done = std::make_shared<bool>(false);
    unit->Show(
        sceneType,
        [done, didFailed](const std::string&) {
            // Sets the flag and returns its old value: the first report reads false and goes on, a
            // later one reads true and stops.
            if (std::exchange(*done, true)) return;
            if (didFailed) didFailed();
        },
        [done, didHide](const std::string&) {
            if (std::exchange(*done, true)) return;
            if (didHide) didHide();
        });
}

} // namespace

// ---- 1. Start-up --------------------------------------------------------------------------------------------

void Ad::Awake() {
    _instance = this;
}

void Ad::OnDestroy() {
    // The comparison keeps a component that is destroyed late from clearing a newer one's
    // registration.
    if (_instance == this) _instance = nullptr;
}

void Ad::Init() {
    if (s_initCalled) return;
    // Set before the key checks, so a start without keys also counts as the one call until Reset.
    s_initCalled = true;
    const TWConfig& config = TWConfig::Instance();
    // Comes before the check of the other keys, so NetMarvel starts even when the function returns
    // early below.
    if (!config.nmKey.empty()) {
        netmarvel::SdkMgr::Init(config.nmKey);
        netmarvel::SdkMgr::SetLogDebug(config.debug);
    }
    if (config.ironSourceAppKey.empty() && config.maxAppKey.empty()) {
        plat::Log::Info(std::string(kTag) + "no ad keys; the game runs without ads");
        return;
    }
    if (auto* host = plat::GameObject::Find(kHostName); host == nullptr) {
        host = plat::GameObject::Create(kHostName);
        host->AddComponent<Ad>();
        host->AddComponent<MainThreadDispatcher>();
        plat::DontDestroyOnLoad(host);
    } else if (_instance == nullptr) {
        // A reset forgets the instance but the host lives on: take its component up again, or the ads of this
        // start would never begin.
        _instance = host->GetComponent<Ad>();
        if (_instance == nullptr) host->AddComponent<Ad>();
    }
    _isInitialized = true;
    // Awake sets _instance when the component is added; without it there is no object to start the
    // networks on.
    if (_instance == nullptr) return;
    _instance->InitMax();
    _instance->InitMediation();
}

ThrottleConfig Ad::DefaultConfig() {
    const TWConfig& config = TWConfig::Instance();
    ThrottleConfig c;
    // Debug ids need both switches, and each falls back on its own. With only insDebugUnitId
    // filled in, insID takes the debug id while videoID stays empty here and gets videoUnitId
    // below.
    if (config.enableAdDebug && config.debug) {
        if (!config.insDebugUnitId.empty()) c.insID = config.insDebugUnitId;
        if (!config.videoDebugUnitId.empty()) c.videoID = config.videoDebugUnitId;
    }
    if (c.insID.empty()) c.insID = config.insUnitId;
    if (c.videoID.empty()) c.videoID = config.videoUnitId;
    c.banID = config.bannerUnitId;
    ApplyFixedValues(c);
    return c;
}

void Ad::InitMax() {
    plat::Log::Info(std::string(kTag) + "Init Max");
    auto& max = plat::MaxSdk::Shared();
    // All subscriptions come before InitializeSdk, so a notice raised during start-up finds its
    // handler.
    max.OnSdkInitializedEvent.Subscribe([] { AddMaxDefaultUnits(); });
    max.Interstitial.OnAdRevenuePaidEvent.Subscribe([](std::string unit, plat::MaxAdInfo info) {
        // Captured by value, because the queued call runs after this callback's parameters are
        // gone.
        plat::MainThreadQueue::Enqueue([unit, info] { OnInsRevenuePaidEvent(unit, info); });
    });
    max.Rewarded.OnAdRevenuePaidEvent.Subscribe([](std::string unit, plat::MaxAdInfo info) {
        plat::MainThreadQueue::Enqueue([unit, info] { OnVideoRevenuePaidEvent(unit, info); });
    });
    max.Banner.OnAdRevenuePaidEvent.Subscribe([](std::string unit, plat::MaxAdInfo info) {
        plat::MainThreadQueue::Enqueue([unit, info] { OnBannerRevenuePaidEvent(unit, info); });
    });
    max.SetVerboseLogging(TWConfig::Instance().debug);
    max.SetSdkKey(TWConfig::Instance().maxAppKey);
    max.InitializeSdk();
}

void Ad::AddMaxDefaultUnits() {
    const ThrottleConfig config = DefaultConfig();
    auto ins = std::make_shared<MaxInterstitialAd>();
    // Makes the MAX units current. OnInitialized assigns the same pointers, so whichever network
    // answers later supplies the current rewarded and interstitial units.
    _interstitialAd = ins;
    ins->Init(config);
    m_interstitialAds.push_back(ins);
    auto video = std::make_shared<MaxRewardVideoAd>();
    _rewardVideoAd = video;
    video->Init(config);
    m_rewardVideoAds.push_back(video);
    auto banner = std::make_shared<MaxBannerAd>();
    _bannerAd = banner;
    banner->Init(config);
}

void Ad::InitMediation() {
    SDK::FetchStrategy(kMediationCode, [](bool success, StrategyNet::StrategyList list) {
        // The reply may arrive after the host component was destroyed or Reset ran; it is then
        // dropped.
        if (_instance) _instance->OnMediationFetched(success, list);
    });
}

void Ad::OnMediationFetched(bool success, const StrategyNet::StrategyList& list) {
    if (!success || !list) return;
    for (const auto& data : *list) {
        if (!data.fields) continue;
        for (const auto& field : *data.fields) {
            // A missing key or value reads as empty text, so such fields are skipped without a log
            // line.
            if (field.fkey.value_or("") != kMediationCode || field.fvalue.value_or("").empty()) continue;
            std::string error;
            auto configs = ReadThrottleConfigList(*field.fvalue, &error);
            if (!configs) {
                plat::Log::Error(std::string(kTag) + "the \"Mediation\" text does not read (" + error + "); ignored");
                continue;
            }
            // Stored before the networks start, because OnInitialized reads its Bigo ids from
            // here. Each readable field replaces the list of the one before it.
            m_mediations = *configs;
            for (auto& config : m_mediations) {
                if (ContainsIgnoreCase(config.networkNameStr(), "bigo")) {
                    plat::Log::Info(std::string(kTag) + "Init Bigo");
                    plat::BigoAdsSdk::Shared().Initialize(config.appkey, TWConfig::Instance().debug,
                                                          [] { OnInitialized(); });
                    // Entries are handled in list order and a Bigo entry ends the walk: a
                    // NetMarvel entry before it gets its units, one after it does not.
                    break;
                }
                if (ContainsIgnoreCase(config.networkNameStr(), "NetMarvel")) initNetMarvelUnit(config);
            }
        }
    }
}

void Ad::OnInitialized() {
    // The notice may come from the SDK's own thread; the lists change on the main thread only.
    plat::MainThreadQueue::Enqueue([] {
        // Checked inside the queued call, since the component may go away between the notice and
        // its turn on the main thread.
        if (_instance == nullptr) return;
        ThrottleConfig config;
        for (const auto& m : _instance->m_mediations) {
            if (!ContainsIgnoreCase(m.networkNameStr(), "bigo")) continue;
            // Only the ids and the floor are taken over; ApplyFixedValues fills in the throttling
            // fields. The loop does not stop at a match, so with several Bigo entries the last one
            // counts.
            config.videoID = m.videoID;
            config.insID = m.insID;
            config.openID = m.openID;
            config.floor = m.floor;
        }
        ApplyFixedValues(config);
        auto video = std::make_shared<BigoRewardVideoAd>();
        _rewardVideoAd = video;
        video->Init(config);
        m_rewardVideoAds.push_back(video);
        auto ins = std::make_shared<BigoInterstitialAd>();
        _interstitialAd = ins;
        ins->Init(config);
        m_interstitialAds.push_back(ins);
        auto open = std::make_shared<BigoOpenAd>();
        // Kept in no list: ShowOpenAd and the pause notice reach it through this pointer alone.
        _openAd = open;
        open->Init(config);
    });
}

void Ad::initNetMarvelUnit(ThrottleConfig config) {
    plat::Log::Info(std::string(kTag) + "init NetMarvel units");
    // The parameter is a copy, so the entry stored in m_mediations keeps its own flag.
    config.isDefault = true;
    auto video = std::make_shared<NMVideoAd>();
    video->Init(config);
    // These units join the lists without becoming current. They can win a Pick, but RewardVideo()
    // and Interstitial() do not return them.
    m_rewardVideoAds.push_back(video);
    auto ins = std::make_shared<NMInterstitialAd>();
    ins->Init(config);
    m_interstitialAds.push_back(ins);
}

void Ad::StartThrottle(const std::optional<std::string>& config) {
    if (config && !config->empty()) {
        InitThrottle(*config);
        return;
    }
    SDK::FetchGameConfig(kThrottleCode, [](bool success, std::optional<std::vector<GameConfig>> configs) {
        if (!success || !configs || configs->empty()) return;
        for (const auto& entry : *configs) {
            if (entry.id.value_or("") != kThrottleCode) continue;
            // The configuration may be a JSON string holding the text or the JSON itself. Dumping
            // a string would add quotes and escapes, so that case is unwrapped instead.
            InitThrottle(entry.config.is_string() ? entry.config.get<std::string>() : entry.config.dump());
        }
    });
}

void Ad::InitThrottle(const std::string& config) {
    std::string error;
    auto configs = ReadThrottleConfigList(config, &error);
    if (!configs) {
        plat::Log::Error(std::string(kTag) + "the \"ADThrottle\" text does not read (" + error + "); ignored");
        return;
    }
    // Replaced only after a successful read, so unreadable text leaves the earlier configurations
    // in place. The units below are appended, so units from an earlier call stay in the lists.
    m_throttleConfigs = *configs;
    for (const auto& c : m_throttleConfigs) {
        // Each id is optional: an entry with only a videoID adds one rewarded unit and no
        // interstitial.
        if (!c.insID.empty()) {
            auto ins = std::make_shared<MaxInterstitialAd>();
            ins->Init(c);
            m_interstitialAds.push_back(ins);
        }
        if (!c.videoID.empty()) {
            auto video = std::make_shared<MaxRewardVideoAd>();
            video->Init(c);
            m_rewardVideoAds.push_back(video);
        }
    }
}

// ---- 2. Selection and shows ---------------------------------------------------------------------------------

template <class Unit, class List>
std::shared_ptr<Unit> Ad::Pick(const List& list, const std::string& scene, const char* chosenLog) {
    if (list.empty()) return nullptr;
    // A lone unit is returned without asking for its value, since there is nothing to compare it
    // with.
    if (list.size() == 1) return list.front();
    size_t best = 0;
    double bestValue = list.front()->CheckRevenue(scene);
    plat::Log::Info(std::string(kTag) + fmt::format("默认控制单元价值： {0}", bestValue));
    for (size_t i = 1; i < list.size(); ++i) {
        const double value = list[i]->CheckRevenue(scene);
        // Values 0.5, 0.8, 0.8 choose index 1: the second beats 0.5, and the third is not greater
        // than the second.
        if (value > bestValue) { // a tie keeps the earlier unit
            bestValue = value;
            best = i;
        }
    }
    plat::Log::Info(std::string(kTag) + fmt::format("最佳控制单元价值： {0}", bestValue));
    // A unit may have no ad info, in which case the log line ends without an id.
    const TWAdInfo* info = list[best]->GetAdInfo();
    plat::Log::Info(std::string(kTag) + chosenLog + (info ? info->unitID : std::string()));
    return list[best];
}

std::shared_ptr<iRewardVideoAd> Ad::GetRewardVideoAd(const std::string& scene) {
    return Pick<iRewardVideoAd>(m_rewardVideoAds, scene, "获得视频控制单元 ");
}

std::shared_ptr<iInterstitialAd> Ad::GetInterstitialAd(const std::string& scene) {
    return Pick<iInterstitialAd>(m_interstitialAds, scene, "获得插屏控制单元 ");
}

void Ad::ShowVideo(const std::string& sceneType, std::function<void()> didReward, std::function<void()> didFail) {
    auto unit = GetRewardVideoAd(sceneType);
    if (!unit) {
        plat::Log::Error(std::string(kTag) + kNotInitialized);
        if (didFail) didFail();
        return;
    }
    struct State {
        bool closed = false; // paid
        bool hidden = false; // the player closed the rewarded ad
        bool done = false;
    };
    // Shared by the callbacks of the rewarded ad and of the interstitial that may replace it, so
    // the first final answer from either ad silences the other.
    auto state = std::make_shared<State>();
    auto reward = [state, didReward](const std::string&) {
        if (state->done) return;
        state->closed = state->done = true;
        if (didReward) didReward();
    };
    auto fail = [state, didReward, didFail, sceneType](const std::string&) {
        if (state->done) return;
        // The order of reports decides the route: hide then fail ends the show as failed, while
        // fail without a hide tries an interstitial.
        if (state->hidden) {
            // Closed before the reward: the player chose to skip it; no interstitial takes its place.
            state->done = true;
            if (didFail) didFail();
            return;
        }
        // Picked only now, so units added since the rewarded ad was requested take part. The state
        // is not marked done yet: a late reward from the first ad still pays, and the
        // interstitial's close is then ignored.
        auto ins = GetInterstitialAd(sceneType);
        if (!ins) {
            state->done = true;
            if (didFail) didFail();
            return;
        }
        // Shown under its own placement name, for example "shop_ins" for "shop", although the pick
        // above used the plain name. The first callback is the failure; the second, the close,
        // pays the reward.
        ins->Show(
            sceneType + "_ins",
            [state, didFail](const std::string&) {
                if (state->done) return;
                state->done = true;
                if (didFail) didFail();
            },
            [state, didReward](const std::string&) {
                if (state->done) return;
                state->done = true;
                if (didReward) didReward();
            });
    };
    // Only notes the close and answers nobody. The unit still has to report a reward or a failure
    // for the caller to hear a result.
    auto hide = [state](const std::string&) { state->hidden = true; };
    unit->Show(sceneType, reward, fail, hide);
}

void Ad::ShowInterstitial(const std::string& sceneType, std::function<void()> didHide,
                          std::function<void()> didFailed) {
    // An empty list gives a null unit, which ShowFullScreen reports as a failure before it
    // returns.
    ShowFullScreen(GetInterstitialAd(sceneType), sceneType, std::move(didHide), std::move(didFailed));
}

void Ad::ShowOpenAd(const std::string& sceneType, std::function<void()> didHide, std::function<void()> didFailed) {
    ShowFullScreen(_openAd, sceneType, std::move(didHide), std::move(didFailed));
}

void Ad::Show(Format format, const std::string& placement, std::function<void(Result)> done) {
    // Holds the one null check for `done`. The once-only promise comes from the functions called
    // below, each of which runs one of its two callbacks.
    auto answer = [done](Result r) {
        if (done) done(r);
    };
    switch (format) {
    case Format::RewardedVideo:
        ShowVideo(
            placement, [answer] { answer(Result::Rewarded); }, [answer] { answer(Result::Failed); });
        return;
    case Format::Interstitial:
        ShowInterstitial(
            placement, [answer] { answer(Result::Closed); }, [answer] { answer(Result::Failed); });
        return;
    case Format::AppOpen:
        ShowOpenAd(
            placement, [answer] { answer(Result::Closed); }, [answer] { answer(Result::Failed); });
        return;
    }
}

iInterstitialAd* Ad::Interstitial() {
    if (!_interstitialAd) plat::Log::Error("Ad 未初始化，Interstitial = null");
    // The caller gets a borrowed pointer. It should be used at once and not stored, since a newer
    // current unit or Reset can release the object.
    return _interstitialAd.get();
}

iRewardVideoAd* Ad::RewardVideo() {
    if (!_rewardVideoAd) plat::Log::Error("Ad 未初始化，RewardVideo = null");
    return _rewardVideoAd.get();
}

iInterstitialAd* Ad::OpenAd() {
    if (!_openAd) plat::Log::Error("Ad 未初始化，OpenAd = null");
    return _openAd.get();
}

iBannerAds* Ad::Banner() {
    if (!_bannerAd) plat::Log::Error("Ad 未初始化，Banner = null");
    return _bannerAd.get();
}

bool Ad::CheckBackFromAndroidActivity() {
    // Needs both current units, so the answer is false until a rewarded and an interstitial unit
    // exist. Other units in the lists are not asked.
    if (!_interstitialAd || !_rewardVideoAd) return false;
    if (_interstitialAd->IsBackFromAndroidActivity()) return true;
    return _rewardVideoAd->IsBackFromAndroidActivity();
}

void Ad::CheckBigoDisplayStatus(bool isPaused) {
    for (const auto& unit : m_rewardVideoAds) {
        // The first unit with this network name in each list gets the notice and the search stops
        // there, as OnInitialized adds one of each kind.
        if (unit->GetNetworkName() == "bigo_native") {
            unit->OnAppPause(isPaused);
            break;
        }
    }
    for (const auto& unit : m_interstitialAds) {
        if (unit->GetNetworkName() == "bigo_native") {
            unit->OnAppPause(isPaused);
            break;
        }
    }
    // The open unit is in neither list, so it is told separately.
    if (_openAd && _openAd->GetNetworkName() == "bigo_native") _openAd->OnAppPause(isPaused);
}

void Ad::ShowMaxMediationDebugger() {
    plat::MaxSdk::Shared().ShowMediationDebugger();
}

void Ad::OnApplicationPause(bool paused) {
    // OnInitialized adds a rewarded unit along with the other Bigo units, so an empty list means
    // it has not made them yet.
    if (!m_rewardVideoAds.empty()) CheckBigoDisplayStatus(paused);
}

bool Ad::UsesAdSkin() {
    return TWConfig::Instance().usesAdSkin;
}

// ---- 4. Tests -----------------------------------------------------------------------------------------------

void Ad::Reset() {
    m_rewardVideoAds.clear();
    m_interstitialAds.clear();
    _rewardVideoAd.reset();
    _interstitialAd.reset();
    _openAd.reset();
    _bannerAd.reset();
    m_throttleConfigs.clear();
    _isInitialized = false;
    // Lets Init run again. The host object is not destroyed here; Init finds it by name and takes
    // up its component.
    s_initCalled = false;
    // The strategy list belongs to the component, which lives on, so it must be cleared before the
    // pointer to it is dropped.
    if (_instance) _instance->m_mediations.clear();
    _instance = nullptr;
    ResetRevenueState();
    netmarvel::SdkMgr::Reset();
}

} // namespace Tarnwick
