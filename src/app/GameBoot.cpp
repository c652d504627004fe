#include "app/GameBoot.h"

#include "ads/AdStart.h"

#include "app/EmbeddedBackend.h"
#include "app/Wiring.h"
#include "cash/WithdrawMgr.h"
#include "framework/AssetBundleMgr.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/PanelManager.h"
#include "framework/ResourceManager.h"
#include "framework/SpriteManager.h"
#include "framework/TWView.h"
#include "framework/TimeUtil.h"
#include "framework/adapt/AdaptManager.h"
#include "match3/data/GameContext.h"
#include "match3/scene/SceneSettings.h"
#include "platform/assets/Resources.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Screen.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/vendor/AndroidSim.h"
#include "platform/vendor/AttributionSdk.h"
#include "platform/vendor/FacebookSdk.h"
#include "platform/vendor/JavaBridge.h"
#include "platform/vendor/WebView.h"
#include "rewards/ServerMgr.h"
#include "screens/AudioManager.h"
#include "screens/GameLoader.h"
#include "screens/LoadingPanel.h"
#include "screens/Main.h"
#include "screens/MainView.h"
#include "screens/ScreenSettings.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/PYXNet.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/TimeUtil.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/SDK.h"
#include "sdk/device/TWBase.h"
#include "server/BackendServer.h"

#include <chrono>
#include <thread>

namespace game {

namespace {

constexpr size_t kMaxSettingsBytes = 1u << 20;
constexpr int kRewardUIRootBaseOrder = 10000;

// The packaged "GameSettings.json": the screen settings and, in its "scene" member, the level scene's. A missing
// file keeps every default; a broken one, or a broken part, keeps that part's defaults (logged).
void LoadPackagedSettings(ScreenSettings& screen) {
    screen = ScreenSettings{};
    SceneSettings::Reset();
    const std::string path = plat::Paths::StreamingAssetsPath() + "/backend/GameSettings.json";
    if (!plat::FileExists(path)) return;
    const auto text = plat::ReadFile(path, kMaxSettingsBytes);
    std::string error;
    auto settings = text ? ScreenSettings::FromJson(*text, &error) : std::nullopt;
    if (!settings) {
        plat::Log::Error("GameSettings.json refused (" + (error.empty() ? std::string("unreadable") : error) +
                         "); the defaults are used");
        return;
    }
    if (!error.empty()) plat::Log::Warning("GameSettings.json: " + error);
    screen = *settings;
    const auto scene = SceneSettings::FromJson(*text, &error);
    if (!scene) {
        plat::Log::Error("GameSettings.json: " + error + "; the scene keeps its defaults");
        return;
    }
    if (!error.empty()) plat::Log::Warning("GameSettings.json: " + error);
    SceneSettings::Set(*scene);
}

// The scene object "Canvas": the root of every panel, scaled from the 1080x1920 reference.
plat::GameObject* CreateRootCanvas() {
    auto* root = plat::CreateUIObject("Canvas");
    plat::DontDestroyOnLoad(root);
    root->AddComponent<plat::Canvas>();
    auto* scaler = root->AddComponent<plat::CanvasScaler>();
    scaler->SetUiScaleMode(plat::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(plat::Vector2{1080.0f, 1920.0f});
    scaler->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<plat::GraphicRaycaster>();
    root->AddComponent<AdaptManager>();
    return root;
}

// The root of the SDK's full-screen views (the web adapter pages), under the root canvas so that it scales with
// the panels. Its views stack from order 10000: above every panel, popup and guide overlay (2000 and up), below
// the loading panel (20000), which only the boot shows.
void CreateRewardUIRoot(plat::GameObject* canvas) {
    auto* root = plat::CreateUIObject("RewardUIRoot", canvas->transform());
    plat::RectOf(root)->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    root->AddComponent<RewardUIRoot>()->m_baseSortOrder = kRewardUIRootBaseOrder;
}

} // namespace

void ForgetGameState() {
    plat::HttpClient::Shutdown();
    Wiring::ResetPorts();
    Tarnwick::ForgetAdState();
    PanelManager::Reset();
    LoadingPanel::Reset();
    AudioManager::Reset();
    EventDispatcher::Reset();
    GameContext::Forget();
    WithdrawMgr::Reset(); // the withdrawal models' kept lists: a restart reads them from storage again
    plat::Engine::Reset();
    ResourceManager::Reset();
    AssetBundleMgr::Reset();
    SpriteManager::Reset();
    plat::Resources::Reset();
    Tarnwick::TWBase::Reset();
    Tarnwick::SDK::Reset();
    Tarnwick::PhoneInfoWrapper::Reset();
    Tarnwick::Events::Reset();
    Tarnwick::PYXNet::ResetLogin();
    Tarnwick::TimeUtil::Reset();
    Tarnwick::TWConfig::Reset();
    Oriel::ServerMgr::Reset();
    TimeUtil::Reset();
    plat::Input::Reset();
    plat::EventSystem::Reset();
    plat::Screen::Reset();
    plat::AttributionSdk::ResetShared();
    plat::FacebookSdk::ResetShared();
    plat::Application::ResetOpenedUrls();
    ScreenSettings::Reset();
    SceneSettings::Reset();
    plat::Random::ResetShared();
    plat::Prefs::Reset();
    plat::JavaBridge::ResetShared();
}

GameBoot::GameBoot(BootOptions options) : m_options(std::move(options)) {}

GameBoot::~GameBoot() {
    Shutdown();
}

bool GameBoot::Start(std::string& error) {
    if (m_started) return true;
    const std::string dataDir = m_options.dataDir.empty() ? plat::Paths::PersistentDataPath() : m_options.dataDir;
    if (!plat::EnsureDirectory(dataDir)) {
        error = "cannot create the data directory " + dataDir;
        return false;
    }
    plat::Paths::CheckDataFolderAccess(dataDir);
    plat::Paths::SetPersistentDataPath(dataDir);
    auto prefs = plat::Prefs::OpenFile(dataDir + "/prefs.sqlite");
    if (!prefs) {
        error = "cannot open the preferences under " + dataDir;
        return false;
    }
    plat::Prefs::Install(std::move(prefs));
    if (m_options.script) plat::Random::Shared().UseScript(*m_options.script);
    else if (m_options.seed) plat::Random::Shared().Seed(*m_options.seed);

    m_engine = std::make_unique<plat::Engine>(m_options.realtime ? plat::EngineOptions::Realtime()
                                                                 : plat::EngineOptions::Headless());
    plat::Screen::SetResolution(m_options.screenWidth, m_options.screenHeight);
    // The phone's own classes the device layer calls through the Java bridge (dialogs, the ad-help helper).
    plat::InstallAndroidStandIns();

    auto config = std::make_shared<Tarnwick::TWConfig>(Tarnwick::TWConfig::Instance());
    ScreenSettings screen;
    LoadPackagedSettings(screen);
    if (!m_options.serverUrl.empty()) {
        config->serverUrl = m_options.serverUrl;
    } else if (config->serverUrl.empty()) {
        m_backend = StartEmbeddedBackend(dataDir, *config);
        if (!m_backend) {
            error = "the embedded backend could not start";
            return false;
        }
        config->serverUrl = m_backend->BaseUrl();
        // The local backend also answers the conversion request.
        if (screen.conversionBaseUrl.empty()) screen.conversionBaseUrl = m_backend->BaseUrl();
    }
    m_serverUrl = config->serverUrl;
    // The H5 modules name their pages by path on the game's own backend.
    plat::WebView::SetBaseUrl(config->serverUrl);
    Tarnwick::TWConfig::SetInstance(config);
    ScreenSettings::Set(screen);

    // This game's data and level-flow flags, current for its screens until the shutdown.
    m_state = std::make_unique<GameContext>();
    GameContext::MakeCurrent(m_state.get());
    Wiring::InstallPorts();
    Tarnwick::TWBase::AutoInit();
    CreateRewardUIRoot(CreateRootCanvas());
    auto* boot = plat::GameObject::Create(Main::kObjectName);
    boot->AddComponent<Main>();
    m_started = true;
    return true;
}

bool GameBoot::AtMainView() const {
    return m_started && PanelManager::instance().GetPanel(MainView::kPanelName) != nullptr &&
           LoadingPanel::panel() == nullptr;
}

GameLoader* GameBoot::loader() const {
    plat::GameObject* boot = plat::GameObject::Find(Main::kObjectName);
    return boot ? boot->GetComponent<GameLoader>() : nullptr;
}

bool GameBoot::RunUntilMainView(double maxSeconds) {
    if (!m_started) return false;
    if (m_options.realtime) {
        const double start = m_engine->RealtimeNow();
        m_engine->RunRealtime([&] { return AtMainView() || m_engine->RealtimeNow() - start > maxSeconds; });
        return AtMainView();
    }
    // Frame by frame: the SDK's answers come from other threads (loopback HTTP, the simulated vendors), so the
    // virtual clock must not skip ahead of them; an idle frame gives them a moment of real time.
    const int maxFrames = static_cast<int>(maxSeconds / m_engine->options().fixedStep) + 1;
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (AtMainView()) return true;
        m_engine->Tick();
        if (plat::MainThreadQueue::Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return AtMainView();
}

void GameBoot::Shutdown() {
    if (!m_started && !m_backend) return;
    plat::HttpClient::Shutdown();
    if (m_backend) m_backend->Stop();
    m_backend.reset();
    ForgetGameState();
    m_state.reset();
    // The game's files are written without waiting for the disk; at the end it waits for them once.
    plat::FlushFileSyncs();
    m_engine.reset();
    m_started = false;
}

} // namespace game
