#include "app/Wiring.h"

#include "ads/AdPlacementPorts.h"
#include "ads/AdStart.h"
#include "ads/ports/AdFacadePort.h"
#include "ads/ports/AdHelpShowPort.h"
#include "ads/ports/AdMediationPort.h"
#include "ads/ports/AdReportPort.h"
#include "ads/ports/AdScreensPort.h"
#include "cash/CashPorts.h"
#include "cash/FlyReward.h"
#include "cash/WithdrawMgr.h"
#include "cash/ports/CashScreensPort.h"
#include "cash/ports/GuideFlagsPort.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "cash/views/CashViews.h"
#include "framework/DelayCallMgr.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/ports/AnalyticsPort.h"
#include "framework/ports/ConfigBundlePort.h"
#include "framework/ports/CountryExchangePort.h"
#include "framework/ports/EmailCheckPort.h"
#include "framework/ports/SdkSettingsPort.h"
#include "framework/ports/ToastPort.h"
#include "framework/ports/UIRootEventsPort.h"
#include "framework/ports/UiSoundPort.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/ports/GamePorts.h"
#include "screens/AudioManager.h"
#include "screens/CommonTips.h"
#include "screens/GameView.h"
#include "screens/guide/GuideManager.h"
#include "screens/level/LevelFlow.h"
#include "screens/ports/ScreenFlowPort.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/StringCategory.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/ports/AttributionPort.h"
#include "sdk/backend/ports/DeviceFactsPort.h"
#include "sdk/backend/ports/DeviceInfoPort.h"
#include "sdk/device/DevicePorts.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/SDK.h"
#include "sdk/device/TWBase.h"
#include "sdk/device/ports/AdHelpDialogPort.h"
#include "sdk/device/ports/AdStartPort.h"
#include "sdk/device/ports/AnalyticsPort.h"
#include "sdk/device/ports/AntiCheatPort.h"
#include "sdk/device/ports/BIReporterPort.h"
#include "sdk/device/ports/PushAdapterPort.h"
#include "web/WebPorts.h"
#include "web/ports/WebScreensPort.h"

#include <memory>

namespace game {

namespace {

// ---- Adapters over the SDK ----------------------------------------------------------------------------------

class SdkExtraJson final : public ExtraJsonPort {
public:
    std::string GetExtraJson(const std::string& moduleName) override { return Tarnwick::SDK::GetExtraJson(moduleName); }
};

class SdkUserRecord final : public UserRecordPort {
public:
    // With no user record from the SDK the answer is false, so callers needn't tell "no user" from
    // "no reward".
    bool IsReward() const override {
        const Tarnwick::UserInfo* user = Tarnwick::TWBase::GetUserInfo();
        return user != nullptr && user->reward();
    }
};

class SdkEmailCheck final : public EmailCheckPort {
public:
    bool IsEmail(std::string_view text) const override { return Tarnwick::StringCategory::IsEmail(text); }
};

class SdkUIRootEvents final : public UIRootEventsPort {
public:
    void OnUIRootUpdate(const std::string& rootName, int viewCount) override {
        Tarnwick::Events::OnUIRootUpdate(rootName, viewCount);
    }
};

// ---- Stand-in for the win screen ------------------------------------------------------------------------------
// Until the spin-wheel settlement exists, a won level goes back to the main view after a short pause, the way the
// settlement closes the in-level screen once it has paid.

constexpr float kEndPause = 1.5f;

// The quit event is sent from the delayed call, not from within the caller, so the code that
// reported the win returns before the level is told to close. With no DelayCallMgr instance
// nothing is scheduled and no quit event is sent.
void QuitLevelLater() {
    if (auto* delays = DelayCallMgr::instance())
        delays->Call("LevelEndStandIn", kEndPause,
                     [] { EventDispatcher::instance().DispatchEvent(EventNameDef::QUIT_GAME); });
}

// The fallback settlement: LevelPorts picks it only when CashViews offers none. It shows no screen
// and pays nothing; it logs the win and schedules the return to the main view.
class QuitAfterWin final : public SpinWheelSettlementPort {
public:
    void CreateView(const std::vector<CollectBlockGoal>&, int starCount, int curLevel) override {
        GameLogger::Log("level " + std::to_string(curLevel) + " won with " + std::to_string(starCount) + " stars");
        QuitLevelLater();
    }
};

// Keeps alive the objects that GameData, GameView and LevelEndPorts know only by raw pointer.
// Replacing or clearing a member can destroy its object, so those pointers must be renewed or
// dropped along with it.
struct Held {
    std::shared_ptr<SdkExtraJson> extraJson;
    std::shared_ptr<SdkUserRecord> userRecord;
    std::shared_ptr<QuitAfterWin> spinWheel;
    std::shared_ptr<GuideManagerPorts> guide;
};

// Built empty on first use, so Report and LevelPorts can be called before InstallPorts and simply
// find null members.
Held& Owned() {
    static Held held;
    return held;
}

// Builds the report entry for a port that has its own slot, judging by whether the slot holds
// anything. An empty Toast slot, for example, gives "Toast", false and "not installed". The name
// and description are fixed labels from the caller: they aren't read from the installed object, so
// they need changing by hand when another implementation is installed.
template <class Slot> PortState State(const char* name, const char* filledBy, const char* missing) {
    const bool on = Slot::Get() != nullptr;
    return PortState{name, on, on ? filledBy : missing};
}

constexpr const char* kNotBuilt = "not installed";

} // namespace

// The cash screens are installed before the level ports are put together further down, because
// LevelPorts asks CashViews for its settlement at that moment and GameView is given the result.
void Wiring::InstallPorts() {
    // Framework
    SdkSettings::Install(std::make_shared<Tarnwick::TWConfigSdkSettings>());
    UiSound::Install(std::make_shared<AudioUiSound>());
    UIRootEvents::Install(std::make_shared<SdkUIRootEvents>());
    EmailCheck::Install(std::make_shared<SdkEmailCheck>());
    CashPorts::Install(); // the country exchange entry and the withdrawal models' SDK services
    Toast::Install(std::make_shared<CommonTipsToast>());
    CashViews::Install(); // the cash screens and the spin-wheel settlement of a won level
    // SDK: device facts, attribution, device information, analytics and BI rows, push, ad-help and anti-fraud
    Tarnwick::InstallDevicePorts();
    // Ads: the mediation's start-up and its reports
    Tarnwick::InstallAdPorts();
    // Ads: the game's placements (the ad facade, the login ad, the floating icons, the ad reward panel)
    InstallAdPlacementPorts();
    // H5 pages: the ad facade's H5 replacement, the H5 screens' calls and their cash booking
    InstallWebPorts();
    // Game data and the level's ends
    Held& held = Owned();
    // On a repeated call these assignments release the previous objects while GameData and
    // GameView may still hold their addresses. The two hand-overs that follow replace those
    // pointers, so nothing that uses the old ones should run in between.
    held.extraJson = std::make_shared<SdkExtraJson>();
    held.userRecord = std::make_shared<SdkUserRecord>();
    held.spinWheel = std::make_shared<QuitAfterWin>();
    held.guide = std::make_shared<GuideManagerPorts>();
    GameContext::Current().data.SetPorts(held.extraJson.get());
    GameView::SetLevelPorts(LevelPorts(), held.guide.get(), held.userRecord.get());
    // The level flow: entry, retry and bonus popups, the loading cover, the guides and their flags
    LevelFlow::Install();
}

// The slots are emptied first and the objects owned here go last. A game context need not exist:
// when there is none, the step that clears its data source is skipped.
void Wiring::ResetPorts() {
    SdkSettings::Reset();
    UiSound::Reset();
    UIRootEvents::Reset();
    EmailCheck::Reset();
    CashPorts::Reset();
    Toast::Reset();
    Analytics::Reset();
    Tarnwick::DeviceInfo::Reset();
    Tarnwick::Attribution::Reset();
    Tarnwick::DeviceFactsSlot::Reset();
    Tarnwick::AnalyticsSlot::Reset();
    Tarnwick::BIReporterSlot::Reset();
    Tarnwick::PushAdapterSlot::Reset();
    Tarnwick::AdHelpDialogSlot::Reset();
    Tarnwick::AntiCheatSlot::Reset();
    Tarnwick::AdStartSlot::Reset();
    Tarnwick::ResetAdPorts();
    ResetAdPlacementPorts();
    CashViews::Reset();
    AdScreens::Reset();
    WebScreens::Reset();
    ResetWebPorts();
    LevelFlow::Reset();
    // The modules' source goes with the ports: the game's data must not keep reading it.
    if (GameContext* game = GameContext::CurrentOrNull()) game->data.SetPorts(nullptr);
    // Must run before Held is cleared, since GameView was given raw pointers to the guide and user
    // record kept there.
    GameView::ResetLevelPorts();
    // Assigning an empty Held drops all four references at once, after which Report shows these
    // entries as not installed.
    Owned() = Held{};
}

LevelEndPorts Wiring::LevelPorts() {
    LevelEndPorts ports;
    ports.spinWheel = CashViews::SpinWheel() ? CashViews::SpinWheel() : Owned().spinWheel.get();
    ports.loseView = &GameView::LoseView();
    ports.withdraw = CashPorts::Hooks();
    // The ad facade is looked up when the level ends (LevelEnd reads AdManagerSlot), so a facade installed again
    // later leaves no pointer to the old one behind.
    ports.ads = nullptr;
    return ports;
}

// Only reads the current state, so it can be called before installing, after resetting or between
// steps. Ports with a slot go through State, while those held here are tested by their Held
// member. The SpinWheelSettlement entry follows the same preference as LevelPorts, so a change to
// that choice must be made in both places. A newly added port appears in the report only once it
// has an entry in this list.
std::vector<PortState> Wiring::Report() {
    const Held& held = Owned();
    std::vector<PortState> out = {
        State<SdkSettings>("SdkSettings", "TWConfigSdkSettings", kNotBuilt),
        State<UiSound>("UiSound", "AudioManager", kNotBuilt),
        State<UIRootEvents>("UIRootEvents", "Events::OnUIRootUpdate", kNotBuilt),
        State<EmailCheck>("EmailCheck", "StringCategory::IsEmail", kNotBuilt),
        State<CountryExchangeSource>("CountryExchangeSource", "SDK::GetCountryExchange", kNotBuilt),
        State<Toast>("Toast", "CommonTips", kNotBuilt),
        State<ConfigBundle>("ConfigBundle", "AssetBundleMgr configuration bundle", "not installed: bundles not loaded"),
        State<Tarnwick::DeviceInfo>("DeviceInfo", "PhoneInfoWrapper", kNotBuilt),
        State<Tarnwick::Attribution>("Attribution", "PhoneInfoWrapper", kNotBuilt),
        State<Tarnwick::DeviceFactsSlot>("DeviceFacts", "PhoneInfoWrapper", kNotBuilt),
        PortState{"GameData ExtraJson", held.extraJson != nullptr, held.extraJson ? "SDK::GetExtraJson" : kNotBuilt},
        PortState{"UserRecord", held.userRecord != nullptr, held.userRecord ? "TWBase::GetUserInfo" : kNotBuilt},
        PortState{"SpinWheelSettlement", CashViews::SpinWheel() != nullptr || held.spinWheel != nullptr,
                  CashViews::SpinWheel() ? "SpinWheelSettlement"
                  : held.spinWheel       ? "stand-in: back to the main view after a win"
                                         : kNotBuilt},
        PortState{"GameLoseView", held.guide != nullptr, held.guide ? "GameLoseView" : kNotBuilt},
        PortState{"LevelGuide", held.guide != nullptr, held.guide ? "GuideManager" : kNotBuilt},
        State<GuideFlags>("GuideFlags", "GuideManager", kNotBuilt),
        State<PropGuideFlags>("PropGuideFlags", "GuideManager", kNotBuilt),
        State<GuideTipsUISlot>("GuideTipsUI", "GuideTipsUI", kNotBuilt),
        State<WithdrawServices>("WithdrawHooks", "WithdrawMgr", kNotBuilt),
        State<AdManagerSlot>("AdManager", "AdManager", kNotBuilt),
        State<AdFacade>("AdFacade", "AdManager counters and plain shows", kNotBuilt),
        State<AdMediation>("AdMediation", "Ad daily show count and rewarded unit", kNotBuilt),
        State<Analytics>("Analytics", "SDK analytics", kNotBuilt),
        State<Tarnwick::AnalyticsSlot>("SDK Analytics", "Analytics", kNotBuilt),
        State<Tarnwick::BIReporterSlot>("BIReporter", "BIReporter", kNotBuilt),
        State<Tarnwick::PushAdapterSlot>("PushAdapter", "FirebaseCloudMessagingAdapter", kNotBuilt),
        State<Tarnwick::AdHelpDialogSlot>("AdHelpDialog", "AdHelpDialog", kNotBuilt),
        State<Tarnwick::AntiCheatSlot>("AntiCheat", "AntiCheat", kNotBuilt),
        State<Tarnwick::AdStartSlot>("AdStart", "Ad", kNotBuilt),
        State<Tarnwick::AdReportSlot>("AdReport", "AnalyticsAdReport", kNotBuilt),
        State<Tarnwick::AdHelpShowSlot>("AdHelpShow", "AdHelpDialog", kNotBuilt),
        State<CashScreens>("CashScreens", "WithdrawMgr, the reward flight and the cash screens", kNotBuilt),
        State<AdScreens>("AdScreens", "AdManager and the ad placements", kNotBuilt),
        State<WebScreens>("WebScreens", "H5 managers and entrances", kNotBuilt),
        State<H5Replace>("H5Replace", "WaterfallH5Manager::CheckNeedReplace", kNotBuilt),
        State<CashBooking>("CashBooking", "FlyReward and WithdrawMgr::AddCash", kNotBuilt),
        State<ScreenFlow>("ScreenFlow", "level-flow popups and guides", kNotBuilt),
    };
    return out;
}

} // namespace game
