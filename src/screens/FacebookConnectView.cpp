#include "screens/FacebookConnectView.h"

#include "cash/ports/CashScreensPort.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/PanelManager.h"
#include "framework/fx/AnimationEventTrigger.h"
#include "framework/util/UtilNumbers.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "platform/engine/Animator.h"
#include "platform/sys/Prefs.h"
#include "platform/vendor/FacebookSdk.h"
#include "screens/ScreenUtil.h"
#include "sdk/device/SDK.h"

namespace game {

namespace {
constexpr int kCashType = 8;

void BindRelay(PrefabBinder& binder, const std::function<void(const std::string&)>& onEvent) {
    if (auto* relay = binder.GetObj<AnimationEventTrigger>("aniEvent")) relay->aniEvent = onEvent;
}
} // namespace

float FacebookReward() {
    const auto& fb = GameContext::Current().data.gameConfiguration.facebookConfig;
    return screens::CountryExchangeEntry().exchangeRate * static_cast<float>(fb ? fb->connectReward : 0);
}

// ---- Connect -------------------------------------------------------------------------------------------------

void FacebookConnectView::CreateView() {
    PanelManager::instance().ShowPanel<FacebookConnectView>(std::string(kPanelName), kResId, 0);
}

void FacebookConnectView::CloseView() {
    PanelManager::instance().HidePanel(kPanelName);
}

void FacebookConnectView::OnShow(plat::GameObject*) {
    loginSuccess = false;
    m_closing = false;
    PrefabBinder* binder = screens::Binder(*this);
    if (binder == nullptr) return;
    plat::Ref<FacebookConnectView> self(this);
    binder->SetBtnClick("closeBtn", [self] {
        if (self) self->TriggerClose();
    });
    binder->SetBtnClick("connectBtn", [self] {
        if (self) self->OnConnect();
    });
    BindRelay(*binder, [self](const std::string& evt) {
        if (self) self->OnAniEvent(evt);
    });
    binder->SetText("rewardText", Util::CurrencyFormat(true, FacebookReward(), 0));
}

void FacebookConnectView::TriggerClose() {
    if (m_closing) return;
    m_closing = true;
    PrefabBinder* binder = screens::Binder(*this);
    plat::Animator* ani = binder ? binder->GetAnimator("ani") : nullptr;
    if (ani != nullptr) {
        ani->SetTrigger("close");
    } else {
        OnAniEvent("closeComplete");
    }
}

void FacebookConnectView::OnConnect() {
    plat::Ref<FacebookConnectView> self(this);
    plat::FacebookSdk::Shared().LogInWithReadPermissions(
        {"public_profile", "email"}, [self](const plat::FacebookLoginResult& result) {
            if (!self) return;
            if (!result.accessToken) {
                GameLogger::Log(result.cancelled ? std::string("User cancelled login")
                                                 : "User cancelled login (" + result.error + ")");
                return;
            }
            GameLogger::Log("fb UserId = " + result.accessToken->userId);
            self->loginSuccess = true;
            self->TriggerClose();
        });
}

void FacebookConnectView::OnAniEvent(const std::string& evt) {
    if (evt != "closeComplete" || gameObject() == nullptr) return;
    const bool success = loginSuccess;
    loginSuccess = false; // one reward popup per successful login, however many events follow
    CloseView();
    if (success) {
        FacebookRewardView::CreateView();
        EventDispatcher::instance().DispatchEvent(EventNameDef::FB_LOGIN_SUCCESS);
    }
}

// ---- Reward --------------------------------------------------------------------------------------------------

void FacebookRewardView::CreateView() {
    PanelManager::instance().ShowPanel<FacebookRewardView>(std::string(kPanelName), kResId, 0);
}

void FacebookRewardView::CloseView() {
    PanelManager::instance().HidePanel(kPanelName);
}

void FacebookRewardView::OnShow(plat::GameObject*) {
    m_booked = false;
    PrefabBinder* binder = screens::Binder(*this);
    if (binder == nullptr) return;
    binder->SetText("rewardText", Util::CurrencyFormat(true, FacebookReward(), 0));
    plat::Ref<FacebookRewardView> self(this);
    BindRelay(*binder, [self](const std::string& evt) {
        if (self) self->OnAniEvent(evt);
    });
}

void FacebookRewardView::OnAniEvent(const std::string& evt) {
    if (evt != "closeComplete" || m_booked) return;
    m_booked = true;
    plat::Prefs& prefs = plat::Prefs::Current();
    if (prefs.GetInt(kRewardedKey, 0) != 0) {
        // A second connection (a new account after a log-out) earns nothing more.
        GameLogger::LogWarning("FacebookRewardView: the connection reward was already booked");
        CloseView();
        return;
    }
    // The flag is stored before the booking, so a crash in between can never pay twice.
    prefs.SetInt(kRewardedKey, 1);
    const float amount = FacebookReward();
    plat::Ref<FacebookRewardView> self(this);
    Tarnwick::SDK::Increase(kCashType, 0, amount, [self, amount](const Oriel::SettleResponseBean&) {
        if (auto* cash = CashScreens::Get()) {
            cash->FlyReward(kCashType, amount);
            cash->AddCash(amount);
        }
        EventDispatcher::instance().DispatchEvent(EventNameDef::REFRESH_BALANCE);
        EventDispatcher::instance().DispatchEvent(EventNameDef::REFRESH_WITHDRAWSTATUS);
        if (self) self->CloseView();
    });
}

} // namespace game
