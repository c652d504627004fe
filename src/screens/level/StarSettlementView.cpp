/*
 * Runs one star reward from drawing to payout. OnShow resets the state and asks the module for the
 * base reward; the claim or the close, after an ad where one is due, leads to Settle, whose answer
 * starts the closing animation and books the amount. The animation's events then come back through
 * AnimTriggerEvent, which rolls the number, hides the panel and sends the reward flying. Answers
 * can come late, so module and ad callbacks carry the number of their showing and are dropped when
 * Live no longer accepts it.
 */
#include "screens/level/StarSettlementView.h"

#include "cash/ports/CashScreensPort.h"
#include "framework/DelayCallMgr.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/LevelFlowFlags.h"
#include "framework/PanelManager.h"
#include "framework/util/StringUtils.h"
#include "framework/util/UtilNumbers.h"
#include "match3/data/AdNameDef.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "rewards/ModuleArgs.h"
#include "screens/ScreenUtil.h"
#include "screens/level/LevelPopups.h"
#include "sdk/device/SDK.h"

#include "platform/engine/Time.h"
#include "platform/sys/Prefs.h"
#include "platform/ui/Button.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

namespace {
constexpr int kCashType = 8;
constexpr int kCoinType = 0;
constexpr float kRollSeconds = 0.4f;

plat::Button* ButtonOf(PrefabBinder* binder, const char* name) {
    return binder ? binder->GetObj<plat::Button>(name) : nullptr;
}
} // namespace

StarSettlementView* StarSettlementView::CreateView() {
    return PanelManager::instance().ShowPanel<StarSettlementView>(std::string(kPanelName), kResId, 0);
}

std::string StarSettlementView::MultipleText(float multiple) {
    const float whole = std::trunc(multiple);
    // The fraction is measured from the whole number below: 2.05 is 0.05 above 2 and gives "x2",
    // while 2.97 is 0.97 above 2 and goes to the one-decimal form, "x3.0".
    if (std::fabs(multiple - whole) <= 0.1f) return "x" + std::to_string(static_cast<long long>(whole));
    return fmt::format("x{:.1f}", multiple);
}

void StarSettlementView::OnShow(plat::GameObject* obj) {
    m_shown = true;
    // A new number for each showing lets Live tell a reopened popup from the earlier one: an
    // answer that carries 1 is dropped while showing 2 is up.
    ++m_showing;
    m_settling = false;
    isDouble = false;
    isOnClose = false;
    reward = 0.0;
    countryExchange = screens::CountryExchangeEntry();
    EventDispatcher::instance().DispatchEvent(EventNameDef::GAME_VIEW_POPUP_VIEW, {std::any(true)});
    isReward = levelflow::IsRewardUser();
    level = GameContext::Current().data.GetCurLevelDataOnLine();
    GameLogger::Log("--星星结算奖励翻倍值 - " + fmt::format("{}", Multiple()));
    GameLogger::Log("--星星结算出现总次数 - " + std::to_string(level ? level->starTriggerCount : 0));
    // The limit itself counts: with a configured multiple of 2, a star multiple of 1.5 is claimed
    // without a video and 2 needs one. Without level data Multiple() is 1.
    isClaimBtnNeedAd = Multiple() >= GameContext::Current().data.starSettlementConfig.multiple;

    m_binder = obj->GetComponent<PrefabBinder>();
    if (m_binder == nullptr) {
        GameLogger::LogError("StarSettlementView: the template has no PrefabBinder");
        return;
    }
    screens::SetBoundActive(*m_binder, "Image_coinreward", !isReward);
    screens::SetBoundActive(*m_binder, "Image_cashreward", isReward);
    screens::SetBoundActive(*m_binder, "claimBtnADIcon", isClaimBtnNeedAd);
    m_binder->SetText("Text_multipleNum", MultipleText(Multiple()));
    const plat::Ref<StarSettlementView> self(this);
    m_binder->SetBtnClick("Button_claim", [self] {
        if (self) self->OnBtnClaimClick();
    });
    // The close button starts hidden, and only the timer below shows it, so a claim that needs no
    // video leaves it hidden for the whole showing.
    if (auto* close = m_binder->SetBtnClick("Button_close", [self] {
            if (self) self->OnBtnCloseClick();
        }))
        close->gameObject()->SetActive(false);
    levelflow::BindAnimTrigger(*m_binder, [self](const std::string& evt) {
        if (self) self->AnimTriggerEvent(evt);
    });
    animator = m_binder->GetAnimator("animator");
    if (isClaimBtnNeedAd) {
        if (auto* delays = DelayCallMgr::instance()) {
            delays->Call(kButtonCloseTag, kCloseDelay, [self] {
                if (!self) return;
                if (auto* close = ButtonOf(self->m_binder, "Button_close")) close->gameObject()->SetActive(true);
            });
        }
    }
    const unsigned shown = m_showing;
    Oriel::ModuleArgs args{std::string(Oriel::ArgKey::kRewardTypes), std::vector<int>{isReward ? kCashType : kCoinType}};
    Tarnwick::SDK::ModuleBegin(
        kModule,
        [self, shown](const Oriel::FetchResponseBean& response) {
            // A failed or empty answer leaves `reward` at the 0 set above and both texts as they
            // were.
            if (!self || !self->Live(shown) || !response.success) return;
            if (!response.moduleInfo || !response.moduleInfo->preReward || response.moduleInfo->preReward->empty())
                return;
            const auto& first = response.moduleInfo->preReward->front();
            if (!first) return;
            self->reward = first->amount;
            // Both texts start at the base amount; RollMultiplied later raises only
            // "Text_mutiple".
            const std::string text = Util::CurrencyFormat(self->isReward, self->reward, 2);
            if (self->m_binder) {
                self->m_binder->SetText("Text_base", text);
                self->m_binder->SetText("Text_mutiple", text);
            }
            GameLogger::Log("--ModulestarBegin" + fmt::format("{}", self->reward));
        },
        args);
}

void StarSettlementView::OnHide() {
    // Cleared first, so Live rejects any answer that arrives from here on, including one set off
    // by the calls below.
    m_shown = false;
    EventDispatcher::instance().DispatchEvent(EventNameDef::GAME_VIEW_POPUP_VIEW, {std::any(false)});
    if (auto* delays = DelayCallMgr::instance()) delays->Cancel(kButtonCloseTag);
    // The flag goes down before the waiting step is dispatched, so whatever that step runs already
    // sees the star popup as gone.
    GameContext::Current().flags.isStarSettlementShowing = false;
    GameContext::Current().flags.DispatchWaitingStep();
}

// Both buttons end here, and m_settling lets only the first call of a showing through. The claim
// sends the multiple as the discount argument, while the close sends no arguments. The popup stays
// open until the module answers.
void StarSettlementView::Settle(bool claim) {
    if (m_settling) return;
    m_settling = true;
    const plat::Ref<StarSettlementView> self(this);
    const unsigned shown = m_showing;
    Oriel::ModuleArgs args;
    if (claim) args = {std::string(Oriel::ArgKey::kDiscount), static_cast<double>(Multiple())};
    Tarnwick::SDK::ModuleSettle(
        kModule,
        [self, shown, claim](const Oriel::SettleResponseBean& response) {
            if (!self || !self->Live(shown)) return;
            // Closing comes before the success check, so a refused settlement does not leave the
            // popup open. Without an animator no event would follow, so the payout event is run
            // directly.
            if (self->animator) {
                self->animator->SetTrigger("close");
            } else {
                self->AnimTriggerEvent("CulReward");
            }
            if (!response.success) {
                GameLogger::LogWarning("StarSettlementView: the star reward was not booked");
                return;
            }
            // With a base reward of 10 and a multiple of 2.5 the claim books 25 and the close
            // books 10.
            const double amount = claim ? self->reward * self->Multiple() : self->reward;
            if (auto* cash = CashScreens::Get()) cash->AddCash(amount);
        },
        args);
}

void StarSettlementView::OnBtnClaimClick() {
    if (!m_shown || m_settling) return;
    auto* claim = ButtonOf(m_binder, "Button_claim");
    if (claim && !claim->interactable()) return;
    // Disabled before the video is requested, because ShowVideo can answer before it returns and
    // further taps must not request a second one.
    if (claim) claim->SetInteractable(false);
    isDouble = true;
    if (!isClaimBtnNeedAd) {
        Settle(true);
        return;
    }
    const plat::Ref<StarSettlementView> self(this);
    const unsigned shown = m_showing;
    levelflow::ShowVideo(AdNameDef::video_ad_starSettlementClaimBtn, [self, shown](bool rewarded) {
        if (!self || !self->Live(shown)) return;
        if (rewarded) {
            self->isDouble = true;
            self->Settle(true);
        } else if (!self->m_settling) {
            self->isDouble = false; // the claim stays disabled; the close button, once shown, still pays
        }
    });
}

void StarSettlementView::OnBtnCloseClick() {
    if (isOnClose || !m_shown || m_settling) return;
    // m_settling is set only after the interstitial, so this flag blocks repeated taps in the
    // meantime.
    isOnClose = true;
    if (auto* close = ButtonOf(m_binder, "Button_close")) close->SetInteractable(false);
    // CulReward reads this flag for the flying amount, so it must match the plain reward that
    // Settle(false) books.
    isDouble = false;
    const bool needIns = GameContext::Current().data.starSettlementConfig.CloseBtnNeedIns(levelflow::CurrentLevel(),
                                                                                          plat::Prefs::Current());
    const plat::Ref<StarSettlementView> self(this);
    const unsigned shown = m_showing;
    levelflow::AfterInterstitial(needIns, AdNameDef::ins_ad_starSettlementCloseBtn, [self, shown] {
        if (self && self->Live(shown)) self->Settle(false);
    });
}

void StarSettlementView::AnimTriggerEvent(const std::string& evt) {
    if (evt == "RefreshNum") {
        StartCoroutine(RollMultiplied());
    } else if (evt == "CulReward") {
        // Once OnHide has run, a repeated event pays no second flying reward.
        if (!m_shown) return;
        const double amount = reward * (isDouble ? Multiple() : 1.0f);
        PanelManager::instance().HidePanel(kPanelName);
        if (auto* cash = CashScreens::Get()) cash->FlyReward(isReward ? kCashType : kCoinType, amount);
    } else if (evt == "close") {
        PanelManager::instance().HidePanel(kPanelName);
    }
}

// Moves the shown number in a straight line from the base to the multiplied reward, one step per
// frame. With a reward of 10 and a multiple of 3 it shows 20 after 0.2 of the 0.4 seconds. Capping
// `t` at 1 makes the last text the target, however long the final frame took.
plat::Routine StarSettlementView::RollMultiplied() {
    const double from = reward;
    const double to = reward * Multiple();
    const double start = plat::Time::time();
    for (;;) {
        const double t = std::min(1.0, (plat::Time::time() - start) / kRollSeconds);
        const double value = from + (to - from) * t;
        if (m_binder) {
            m_binder->SetText("Text_mutiple", isReward ? Util::CurrencyFormat(true, value, 2)
                                                        : StringUtils::ThousandthDigit(value, 2));
        }
        if (t >= 1.0) break;
        co_await plat::NextFrame();
    }
}

} // namespace game
