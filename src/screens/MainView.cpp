/*
 * Fills the home screen on each showing, then runs the checks that may open popups over it. OnShow
 * reads the user kind into isReward first, because the Facebook, balance, card and ad reward steps
 * all depend on it. Levels, limits and switches come from GameContext, while the popup counters
 * live in Prefs and so outlast the screen. The cash, web, ad and flow ports are optional, and each
 * is tested before use. Play leads to ENTER_GAME, whose handler closes this screen and opens the
 * level.
 */
#include "screens/MainView.h"

#include "ads/ports/AdScreensPort.h"
#include "cash/ShowCurrencyItem.h"
#include "cash/ports/CashScreensPort.h"
#include "framework/DelayCallMgr.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/PanelManager.h"
#include "framework/ResourceManager.h"
#include "framework/TimeUtil.h"
#include "framework/util/UtilNumbers.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/vendor/FacebookSdk.h"
#include "screens/AudioManager.h"
#include "screens/FacebookConnectView.h"
#include "screens/GameView.h"
#include "screens/LoadingPanel.h"
#include "screens/PraiseGuidanceView.h"
#include "screens/ScreenUtil.h"
#include "screens/SettingView.h"
#include "screens/ports/ScreenFlowPort.h"
#include "sdk/device/SDK.h"
#include "web/ports/WebScreensPort.h"

#include <charconv>

namespace game {

namespace {

// Reward types sent with the ad reward request: kCashType when isReward is set, kCoinType
// otherwise.
constexpr int kCashType = 8;
constexpr int kCoinType = 0;
constexpr int kBalanceWidgetResId = 47;

bool HasFacebookToken() {
    return plat::FacebookSdk::Shared().CurrentAccessToken().has_value();
}

// True also means that the configuration exists, which CheckFbLogin relies on when it dereferences
// it.
bool FacebookOfferAllowed(bool isReward) {
    const auto& fb = GameContext::Current().data.gameConfiguration.facebookConfig;
    return fb && fb->fbSwitch && isReward && !HasFacebookToken();
}

// The count part of "FBShowCount" for `today` (0 for another day or an unreadable value).
int ShownToday(const std::string& stored, const std::string& today) {
    // The text is split at its first underscore, and the rest must be a whole positive number.
    // With today "D", "D_2" gives 2, while "D_2x", "D_-1" and "D_" all give 0.
    const auto sep = stored.find('_');
    if (sep == std::string::npos || stored.substr(0, sep) != today) return 0;
    int count = 0;
    const std::string part = stored.substr(sep + 1);
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), count);
    return ec == std::errc() && end == part.data() + part.size() && count > 0 ? count : 0;
}

// (level - begin) is a multiple of (interval + 1); an interval below 0 counts as 0.
bool OnPace(int level, int begin, int interval) {
    // The interval is the number of levels skipped between two hits, and adding 1 keeps the
    // divisor from being zero. With begin 5 and interval 2 the step is 3, so levels 5, 8 and 11
    // match. Level 2 would match too, so callers rule out levels below begin first.
    const int step = std::max(0, interval) + 1;
    return (level - begin) % step == 0;
}

} // namespace

MainView* MainView::CreateView() {
    return PanelManager::instance().ShowPanel<MainView>(std::string(kPanelName), kResId, 0);
}

void MainView::CloseView() {
    PanelManager::instance().HidePanel(kPanelName);
}

void MainView::OnShow(plat::GameObject*) {
    isReward = screens::IsRewardUser();
    PrefabBinder* binder = screens::Binder(*this);
    if (binder == nullptr) {
        GameLogger::LogError("MainView: the template has no binder");
        // The early return skips the call further down, so the loading panel is finished here as
        // well; otherwise it would stay above everything.
        LoadingPanel::LoadingProgressFinish();
        return;
    }
    // Callbacks hold a Ref instead of a bare pointer, so a click that arrives after the screen is
    // gone does nothing.
    plat::Ref<MainView> self(this);
    auto guard = [self](void (MainView::*m)()) {
        return [self, m] {
            if (self) (self.Get()->*m)();
        };
    };
    // The steps run in this order, and the popups they open stack in it, each over the one before: the Facebook
    // offer, rate-us, booster unlock, the tutorial (after the withdrawal guide for a cash user), the prop unlock,
    // the daily-cash first-withdrawal guide.
    binder->SetBtnClick("playBtn", guard(&MainView::OnPlayBtn));
    binder->SetBtnClick("settingBtn", guard(&MainView::OnSettingBtn));
    binder->SetBtnClick("FBBtn", [] { FacebookConnectView::CreateView(); });

    const auto& fb = GameContext::Current().data.gameConfiguration.facebookConfig;
    // The configured reward is scaled by the country's rate: a reward of 10 at rate 1.5 shows as
    // 15. Without a Facebook configuration the amount is 0.
    const float fbReward =
        screens::CountryExchangeEntry().exchangeRate * static_cast<float>(fb ? fb->connectReward : 0);
    binder->SetText("fbRewardText", Util::CurrencyFormat(true, fbReward, 0));
    RefreshFBUI();
    CheckFbLogin();

    // The balance widget: its template (resource 47) placed on the "Currency" node, one order above this panel.
    if (plat::GameObject* currency = binder->GetGameObject("Currency")) {
        plat::GameObject* widget = ResourceManager::instance().InstantiateGameObject(kBalanceWidgetResId, currency->transform());
        auto* item = widget ? widget->GetComponent<ShowCurrencyItem>() : nullptr;
        if (item != nullptr) {
            m_currency = plat::Ref<ShowCurrencyItem>(item);
            item->SetSortingOrder((this->canvas ? this->canvas->sortingOrder() : 0) + 1);
            // For other users the widget shows the balance but gets no click action from here.
            if (isReward) item->RegisterOnClick(guard(&MainView::OnCurrencyBtn));
        } else {
            GameLogger::LogError("MainView: no balance widget (resource 47)");
        }
    }
    if (auto* play = binder->GetObj<plat::Button>("playBtn")) {
        if (auto* label = play->gameObject()->GetComponentInChildren<plat::Text>())
            label->SetText(plat::Localization::Translate("Level") + " " + std::to_string(screens::LevelCounter()));
    }
    // This has to follow the widget block, since DrawBalance does nothing while m_currency is
    // empty.
    DrawBalance();

    // The two withdrawal nodes exclude each other: a cash user sees the one that the switch
    // selects, and other users see neither.
    const bool daily = GameContext::Current().data.withdrawConfig.newWithdrawSwitch != 0;
    screens::SetBoundActive(*binder, "newWithdrawState", isReward && daily);
    screens::SetBoundActive(*binder, "withdrawState", isReward && !daily);
    CashScreensPort* cash = CashScreens::Get();
    if (cash != nullptr) cash->InitMainViewCards(*this, isReward, daily);
    countryExchange = screens::CountryExchangeEntry();
    CheckAdRewardBtn();
    if (auto* web = WebScreens::Get()) {
        web->CreateH5Entrance(binder->GetGameObject("H5Entrance"));
        web->CreateH5GameEntrance(binder->GetGameObject("H5GameEntrance"));
    }
    // Only a live loading panel is affected, so on later showings this call has no effect.
    LoadingPanel::LoadingProgressFinish();
    EventDispatcher::instance().DispatchEvent(EventNameDef::ENTER_LEVEL_FINISH);
    if (cash != nullptr) cash->StartMainViewBroadcast(*this, isReward);
    CheckPraiseGuidance();
    CheckUnLockBooster();
    if (auto* flow = ScreenFlow::Get()) {
        flow->CheckMainViewGuide(*this, binder->GetObj<plat::Button>("playBtn"));
        flow->CheckPropUnlock(*this);
    }
    if (cash != nullptr) cash->CheckMainViewWithdrawGuide(*this, isReward, daily);
    AudioManager::instance().PlayBgm("mainbgm");
}

void MainView::OnHide() {
    if (auto* delays = DelayCallMgr::instance()) delays->Cancel(kUnLockBoosterKey);
    AudioManager::instance().StopBgm("mainbgm");
    // Cancels the module that CheckAdRewardBtn began. The response callback also tests its own
    // reference to the screen.
    Tarnwick::SDK::ModuleCancel(kAdRewardModule, std::nullopt);
}

// The bus is given this object itself, so each registration here needs its matching line in
// UnregisterEvent.
void MainView::RegisterEvent() {
    auto& bus = EventDispatcher::instance();
    bus.Register(EventNameDef::ENTER_GAME, this, &MainView::OnEnterGame);
    bus.Register(EventNameDef::REFRESH_MainviewAdRewardBtnValue, this, &MainView::OnAdRewardValue);
    bus.Register(EventNameDef::REFRESH_BALANCE, this, &MainView::RefreshBalance);
    bus.Register(EventNameDef::FB_LOGIN_SUCCESS, this, &MainView::OnFBLogin);
}

void MainView::UnregisterEvent() {
    auto& bus = EventDispatcher::instance();
    bus.Unregister(EventNameDef::ENTER_GAME, this, &MainView::OnEnterGame);
    bus.Unregister(EventNameDef::REFRESH_MainviewAdRewardBtnValue, this, &MainView::OnAdRewardValue);
    bus.Unregister(EventNameDef::REFRESH_BALANCE, this, &MainView::RefreshBalance);
    bus.Unregister(EventNameDef::FB_LOGIN_SUCCESS, this, &MainView::OnFBLogin);
}

void MainView::DrawBalance() {
    if (ShowCurrencyItem* item = m_currency.Get()) item->UpdateCurrency();
}

void MainView::RefreshFBUI() {
    if (PrefabBinder* binder = screens::Binder(*this))
        screens::SetBoundActive(*binder, "FBUI", FacebookOfferAllowed(isReward));
}

void MainView::CheckFbLogin() {
    if (!FacebookOfferAllowed(isReward)) return;
    // The daily limit counts by the server's date; an unsynced clock has none, so the offer waits for a synced run.
    if (!TimeUtil::IsSynced()) return;
    // FacebookOfferAllowed has already checked that this optional configuration is present.
    const auto& fb = *GameContext::Current().data.gameConfiguration.facebookConfig;
    plat::Prefs& prefs = plat::Prefs::Current();
    const std::string today = screens::Today();
    // The default "0_0" yields a count of 0, so a first run starts with the full daily allowance.
    const int count = ShownToday(prefs.GetString(kFBShowCountKey, "0_0"), today);
    const int level = screens::LevelCounter();
    // With dailyLimit 2, beginLevel 3 and levelInterval 1, the offer can open at levels 3 and 5,
    // but level 7 on the same day finds a count of 2 and stops. Each opening counts, including a
    // second one at the same level.
    if (count >= fb.dailyLimit || level < fb.beginLevel) return;
    if (!OnPace(level, fb.beginLevel, fb.levelInterval)) return;
    // Writing today's date replaces an older one, so the first offer of a new day stores a count
    // of 1.
    prefs.SetString(kFBShowCountKey, today + "_" + std::to_string(count + 1));
    FacebookConnectView::CreateView();
}

void MainView::CheckAdRewardBtn() {
    PrefabBinder* binder = screens::Binder(*this);
    if (binder == nullptr) return;
    // Below the starting level the button is hidden and no reward is requested.
    if (screens::LevelCounter() < GameContext::Current().data.adRewardConfiguration.levelBegin) {
        screens::SetBoundActive(*binder, "adBtn", false);
        return;
    }
    plat::Ref<MainView> self(this);
    binder->SetBtnClick("adBtn", [self] {
        if (self) self->OnAdRewardBtn();
    });
    screens::SetBoundActive(*binder, "adBtn", true);
    Oriel::ModuleArgs args = {std::string("rewardTypes"), std::vector<int>{isReward ? kCashType : kCoinType}};
    // The answer may come later, even after the screen has closed, so self is tested first. A
    // failed or empty answer leaves both the text and adBtnReward as they were; before any success
    // the amount is 0.
    Tarnwick::SDK::ModuleBegin(
        kAdRewardModule,
        [self](const Oriel::FetchResponseBean& response) {
            if (!self || !response.success) return;
            // A success without a drawn reward keeps the last amount.
            if (!response.moduleInfo || !response.moduleInfo->preReward || response.moduleInfo->preReward->empty())
                return;
            // Only the first drawn reward is used, and its entry may itself be empty.
            const auto& first = response.moduleInfo->preReward->front();
            if (!first) return;
            self->adBtnReward = first->amount;
            if (PrefabBinder* b = screens::Binder(*self))
                b->SetText("Text_AdRewardAmount", Util::CurrencyFormat(self->isReward, first->amount, 2));
        },
        args);
}

void MainView::CheckPraiseGuidance() {
    const auto& config = GameContext::Current().data.gameConfiguration.praiseGuidanceConfig;
    if (!config) return;
    plat::Prefs& prefs = plat::Prefs::Current();
    const int shown = prefs.GetInt(kLifeTimeLimitKey, 0);
    // A stored -1 comes from a five-star press and ends the popup for good, whatever limit is
    // configured.
    if (shown == -1) return;
    const int level = screens::LevelCounter();
    // The last level is remembered so that returning to this screen at the same level does not ask
    // twice. With startLevel 5, interval 4 and lifeTimeLimit 2, the popup opens at levels 5 and
    // 10; at 15 the count has reached 2.
    if (level == prefs.GetInt(kLastPraiseLevelKey, -1) || shown >= config->lifeTimeLimit || level < config->startLevel)
        return;
    if (!OnPace(level, config->startLevel, config->interval)) return;
    PraiseGuidanceView::CreateView();
    // The count is written in the same call that opens the popup, so a -1 stored by a later press
    // is not overwritten.
    prefs.SetInt(kLifeTimeLimitKey, shown + 1);
    prefs.SetInt(kLastPraiseLevelKey, level);
}

void MainView::CheckUnLockBooster() {
    plat::Prefs& prefs = plat::Prefs::Current();
    if (screens::LevelCounter() < GameContext::Current().data.gameConfiguration.boosterUnlockLevel) return;
    // The stored flag makes this a one-time step: 0 lets it run, and any other value ends it.
    if (prefs.GetInt(kUnLockBoosterKey, 0) != 0) return;
    if (auto* flow = ScreenFlow::Get()) flow->OpenBoosterUnlock();
    prefs.SetInt(kUnLockBoosterKey, 1);
}

void MainView::OnPlayBtn() {
    if (auto* flow = ScreenFlow::Get()) {
        flow->OpenLevelEntry(GameContext::Current().data.IsCurBonusLevel());
        return;
    }
    // Without the entry popup the play button enters the level at once.
    EventDispatcher::instance().DispatchEvent(EventNameDef::ENTER_GAME);
}

void MainView::OnSettingBtn() {
    SettingView::CreateView();
}

void MainView::OnCurrencyBtn() {
    if (auto* cash = CashScreens::Get()) cash->OpenWithdrawView();
}

void MainView::OnAdRewardBtn() {
    // Passes on the amount last received, the same value that the button's text was made from.
    if (auto* ads = AdScreens::Get()) ads->OpenAdRewardView(adBtnReward);
}

// The action that opens the level captures nothing, so it can run after this screen has closed.
// With a flow port it is handed to the loading cover; without one it runs at once.
void MainView::OnEnterGame(const EventObjects&) {
    CloseView();
    auto open = [] { GameView::CreateView(); };
    if (auto* flow = ScreenFlow::Get()) {
        flow->OpenLevelLoading(open);
        return;
    }
    open();
}

void MainView::RefreshBalance(const EventObjects&) {
    DrawBalance();
}

void MainView::OnFBLogin(const EventObjects&) {
    // Once the SDK holds a token the offer is no longer allowed, so this hides the connect button.
    RefreshFBUI();
}

} // namespace game
