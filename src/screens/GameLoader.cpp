#include "screens/GameLoader.h"

#include "screens/ScreenUtil.h"

#include "ads/ports/AdScreensPort.h"
#include "cash/ports/CashScreensPort.h"
#include "framework/AssetBundleMgr.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/PanelManager.h"
#include "framework/ResourceManager.h"
#include "framework/SpriteManager.h"
#include "framework/TimeUtil.h"
#include "match3/data/AdConfig.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/VelmothManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Screen.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Prefs.h"
#include "platform/vendor/AttributionSdk.h"
#include "platform/vendor/FacebookSdk.h"
#include "screens/AudioManager.h"
#include "screens/MainView.h"
#include "screens/ScreenSettings.h"
#include "sdk/backend/StringCategory.h"
#include "sdk/backend/UserInfo.h"
#include "sdk/device/Analytics.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/SDK.h"
#include "web/ports/WebScreensPort.h"

#include <fmt/format.h>

#include <memory>

namespace game {

namespace {

// The bundles in loading order; the configuration bundle comes first and is taken again synchronously.
constexpr const char* kBundles[] = {"atlas.bundle", "audio.bundle", "uiprefabs.bundle", "uiprefabsvertical.bundle",
                                    "prefabs.bundle"};

std::string Text(const std::optional<std::string>& t) {
    return t.value_or("");
}

} // namespace

void GameLoader::Start() {
    screens::AddEnglishTerms();
    plat::Ref<GameLoader> self(this);
    Tarnwick::SDK::Init([self](Tarnwick::UserInfo& user) {
        if (self) self->OnSdkCompleted(user);
    });
    assetBundleMgr = &AssetBundleMgr::instance();
    StartCoroutine(LoadResources());
    // The screen stays lit and the engine aims at 60 frames a second from here until the process ends.
    plat::Screen::SetSleepTimeout(plat::SleepTimeout::NeverSleep);
    plat::Application::SetTargetFrameRate(60);
    auto& bus = EventDispatcher::instance();
    bus.Register(EventNameDef::MAX_INTERSTITIAL_AD_LOAD_SUCCESS, this, &GameLoader::LoadAdSuccess);
    bus.Register(EventNameDef::MAX_VIDEO_AD_LOAD_SUCCESS, this, &GameLoader::LoadAdSuccess);
    m_registered = true;
}

void GameLoader::OnDestroy() {
    Unregister();
}

void GameLoader::Unregister() {
    if (!m_registered) return;
    m_registered = false;
    auto& bus = EventDispatcher::instance();
    bus.Unregister(EventNameDef::MAX_INTERSTITIAL_AD_LOAD_SUCCESS, this, &GameLoader::LoadAdSuccess);
    bus.Unregister(EventNameDef::MAX_VIDEO_AD_LOAD_SUCCESS, this, &GameLoader::LoadAdSuccess);
}

plat::Routine GameLoader::LoadResources() {
    co_await assetBundleMgr->LoadAssetBundleAsync("normal_cfg.bundle");
    assetBundleMgr->SetNormalCfgBundle(assetBundleMgr->LoadAssetBundle("normal_cfg.bundle"));
    for (const char* bundle : kBundles) co_await assetBundleMgr->LoadAssetBundleAsync(bundle);
    co_await plat::NextFrame();
    GameLogger::Log("资源初始化结束·");
    ResourceManager::instance().Init();
    PanelManager::instance().Init();
    SpriteManager::instance().Init();
    AudioManager::instance().Init();
    if (auto* ads = AdScreens::Get()) ads->AdManagerInit();
    co_await plat::NextFrame();
    LoadResourcesComplete();
    plat::FacebookSdk::Shared().Init(
        [] {
            if (plat::FacebookSdk::Shared().IsInitialized()) {
                plat::FacebookSdk::Shared().ActivateApp();
            } else {
                GameLogger::Log("Failed to Initialize the Facebook SDK");
            }
        },
        [](bool isGameShown) { GameLogger::Log(fmt::format("Facebook isGameShown: {}", isGameShown)); });
}

void GameLoader::OnSdkCompleted(Tarnwick::UserInfo& user) {
    if (sdkComplete) {
        // A second completion (a repeated start-up notice) must not join again.
        GameLogger::LogWarning("GameLoader: the SDK completed again; ignored");
        return;
    }
    const double serverTime = user.serverTimeStamp();
    if (serverTime != 0.0) {
        TimeUtil::SetServerTime(serverTime);
    } else {
        // A failed login brings no server time: the clock stays unsynced for this run, and what reads it waits.
        GameLogger::LogWarning("GameLoader: the login brought no server time; the game clock stays unsynced");
    }
    plat::AttributionSdk::Shared().sendEvent("register_days_" + std::to_string(user.activeDays), {});
    sdkComplete = true;
    if (resourcesComplete) OnInitialize();
    if (!m_conversionStarted && gameObject() != nullptr) {
        m_conversionStarted = true;
        StartCoroutine(ConversionRequest(serverTime));
    }
}

void GameLoader::LoadResourcesComplete() {
    resourcesComplete = true;
    if (sdkComplete) OnInitialize();
}

void GameLoader::OnInitialize() {
    if (isInitialize || m_joined) return;
    m_joined = true;
    GameContext::Current().data.Init();
    if (auto* web = WebScreens::Get()) {
        web->H5ManagerInit();
        web->WaterfallH5ManagerInit();
    }
    auto* manager = gameObject()->AddComponent<VelmothManager>();
    if (manager != nullptr) manager->lastSelectedLevel = plat::Prefs::Current().GetInt(kNextLevelKey, 1);
    if (auto* cash = CashScreens::Get()) {
        cash->CheckWithdrawItemStatus();
        cash->CheckCashTodayStatus();
        cash->AddNotification();
    }
    AdScreensPort* ads = AdScreens::Get();
    if (ads == nullptr || !ads->CheckLoginAdType()) {
        ShowAd("");
        return;
    }
    isInitialize = true;
    if (isLoadAdSuccess) {
        ShowAd(adType);
        return;
    }
    StartCoroutine(LoginAdWait());
}

plat::Routine GameLoader::LoginAdWait() {
    co_await plat::WaitForSecondsRealtime(static_cast<float>(ScreenSettings::Instance().loginAdWaitSeconds));
    if (!m_entered) {
        GameLogger::LogWarning("GameLoader: no advertisement became ready for the login advertisement");
        ShowAd("");
    }
}

void GameLoader::LoadAdSuccess(const EventObjects& objs) {
    isLoadAdSuccess = true;
    if (!objs.empty()) {
        if (const auto* s = std::any_cast<std::string>(&objs[0])) adType = *s;
        else if (const auto* c = std::any_cast<const char*>(&objs[0])) adType = *c;
    }
    if (!isInitialize || m_entered) return;
    AdScreensPort* ads = AdScreens::Get();
    ShowAd(ads != nullptr && ads->CheckLoginAdType() ? adType : std::string());
}

void GameLoader::ShowAd(const std::string& type) {
    Unregister();
    if (m_entered) return;
    AdScreensPort* ads = AdScreens::Get();
    if (ads != nullptr && type == "Interstitial") {
        ads->ShowInterstitial(ads->GetLoginAdName(), [] {
            if (auto* a = AdScreens::Get()) a->LoginAdShowSuccess();
        });
    } else if (ads != nullptr && type == "RewardVideo") {
        ads->ShowVideo(
            ads->GetLoginAdName(),
            [] {
                if (auto* a = AdScreens::Get()) a->LoginAdShowSuccess();
            },
            nullptr);
    }
    EnterGame();
}

void GameLoader::EnterGame() {
    if (m_entered) return;
    m_entered = true;
    plat::Prefs::Current().SetString(kLoginAdKey, "1");
    if (auto* web = WebScreens::Get()) web->H5PopAdIconInit();
    if (auto* ads = AdScreens::Get()) ads->PopAdIconInit();
    MainView::CreateView();
}

std::string GameLoader::ConversionUrl(double serverTimeStamp) {
    const ScreenSettings& s = ScreenSettings::Instance();
    using Tarnwick::StringCategory;
    // Values are percent-encoded: the advertising id and the version names are outside input, and an "&" or "="
    // in one must not add or change a field of the query.
    auto enc = [](const std::string& v) { return StringCategory::PercentEncode(v); };
    const std::vector<std::pair<std::string, std::string>> query = {
        {"dev_token", s.conversionDevToken},
        {"link_id", s.conversionLinkId},
        {"app_event_type", "first_open"},
        {"rdid", Text(Tarnwick::PhoneInfoWrapper::gaid())},
        {"id_type", "advertisingid"},
        {"app_version", s.appVersion},
        {"os_version", Text(Tarnwick::PhoneInfoWrapper::getOsVersionName())},
        {"sdk_version", "2.4.0"},
        {"timestamp", fmt::format("{:.0f}", serverTimeStamp)},
        {"lat", "1"},
    };
    std::string url = s.conversionBaseUrl + kConversionPath + "?";
    for (size_t i = 0; i < query.size(); ++i) {
        if (i > 0) url += "&";
        url += query[i].first + "=" + enc(query[i].second);
    }
    return url;
}

plat::Routine GameLoader::ConversionRequest(double serverTimeStamp) {
    if (ScreenSettings::Instance().conversionBaseUrl.empty()) co_return;
    plat::HttpRequest request;
    request.method = "POST";
    request.url = ConversionUrl(serverTimeStamp);
    auto reply = std::make_shared<std::optional<plat::HttpResponse>>();
    plat::HttpClient::Send(std::move(request), [reply](plat::HttpResponse r) { *reply = std::move(r); });
    plat::WaitUntil answered([reply] { return reply->has_value(); });
    co_await answered;
    const plat::HttpResponse& r = **reply;
    if (r.error != plat::HttpError::None || r.status >= 400 || r.status == 0) {
        GameLogger::LogError("<color=red>报错详情:" + (r.body.empty() ? r.errorText : r.body) + "</color>");
        co_return;
    }
    GameLogger::Log(r.body);
    // The reply goes to the SDK's channel as the event's information text, as it came: it holds nested values
    // (the list of ad events), which the game's parameter forms would refuse.
    Tarnwick::Analytics::Track("TWConversion", r.body);
}

} // namespace game
