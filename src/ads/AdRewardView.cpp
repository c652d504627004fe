/*
 * Runs a popup that trades a rewarded video for a settled reward. OnShow binds the buttons and
 * fixes the user kind, OnClaimBtn plays the video, then settles the module and pays out, and both
 * buttons end in TriggerClose. The onBtn flag blocks a second tap while one is being handled.
 * Video and settlement answer later, when the view may be gone, so their callbacks hold a Ref and
 * test it before use.
 */
#include "ads/AdRewardView.h"

#include "ads/AdManager.h"
#include "cash/FlyReward.h"
#include "cash/WithdrawMgr.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/PanelManager.h"
#include "framework/PrefabBinder.h"
#include "framework/RewardTypes.h"
#include "framework/util/UtilNumbers.h"
#include "sdk/device/SDK.h"
#include "sdk/device/TWBase.h"

#include "platform/engine/AnimatorController.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"

#include <fmt/format.h>

namespace game {

namespace {

// Shown while no language table translates the term.
constexpr const char* kTipsFallback = "Watch a video to get {0}!";

bool IsCashUser() {
    const Tarnwick::UserInfo* user = Tarnwick::TWBase::GetUserInfo();
    return user != nullptr && user->reward();
}

} // namespace

std::string AdRewardTipsText(double reward, bool isCash) {
    std::string pattern = plat::Localization::Translate(AdRewardView::kTipsTerm);
    // Getting the term itself back means that no translation was found.
    if (pattern == AdRewardView::kTipsTerm) pattern = kTipsFallback;
    // Cash is formatted as currency with two decimals; a coin reward of 12.5 is printed simply as
    // "12.5".
    const std::string amount = isCash ? Util::CurrencyFormat(true, reward, 2) : fmt::format("{}", reward);
    try {
        // The pattern is known only at run time, so a malformed one throws here and the built-in
        // text takes over. A pattern with no placeholder does not throw; its tip just lacks the
        // amount.
        return fmt::format(fmt::runtime(pattern), amount);
    } catch (const fmt::format_error&) {
        plat::Log::Warning("AdRewardView: the term \"AdRewardTips\" is no format with one placeholder");
        return fmt::format(fmt::runtime(kTipsFallback), amount);
    }
}

AdRewardView* AdRewardView::CreateView(double reward) {
    return PanelManager::instance().ShowPanel<AdRewardView>(m_viewName, m_reaId, 0, {reward});
}

void AdRewardView::CloseView() { PanelManager::instance().HidePanel(m_viewName); }

void AdRewardView::OnShow(plat::GameObject* obj) {
    // Cleared on each show, because a claim or close leaves it set.
    onBtn = false;
    auto* binder = obj->GetComponent<PrefabBinder>();
    if (binder == nullptr) {
        plat::Log::Error("AdRewardView: the template has no PrefabBinder");
        // Without a binder no button is bound and no text or image is set.
        return;
    }
    const plat::Ref<AdRewardView> self(this);
    binder->SetBtnClick("Button_claim", [self] {
        if (self) self->OnClaimBtn();
    });
    binder->SetBtnClick("Button_close", [self] {
        if (self) self->OnCloseBtn();
    });
    animator = plat::Ref<plat::Animator>(binder->GetAnimator("animator"));
    // Read once per show, so the image, the tip and the later payout agree even if the user info
    // changes meanwhile.
    isreward = IsCashUser();
    binder->SetGameObjectActive("Image_cash", isreward);
    binder->SetGameObjectActive("Image_coin", !isreward);
    binder->SetText("Text_Tips", AdRewardTipsText(m_reward, isreward));
}

void AdRewardView::OnHide() { animator = {}; }

void AdRewardView::OnAnimationEvent(const plat::AnimationEvent& event) {
    // The string parameter wins; the function name counts only when that parameter is empty.
    AnimEvent(event.stringParameter.empty() ? event.functionName : event.stringParameter);
}

void AdRewardView::AnimEvent(const std::string& s) {
    if (s == "close") CloseView();
}

// Starts the "close" animation, whose event comes back through OnAnimationEvent and AnimEvent to
// CloseView. With no animator no such event would come, so the panel is hidden directly.
void AdRewardView::TriggerClose() {
    if (auto* anim = animator.Get()) {
        anim->SetTrigger("close");
    } else {
        CloseView();
    }
}

void AdRewardView::OnCloseBtn() {
    if (onBtn) return;
    // Not cleared again on this path, so taps during the closing animation do nothing.
    onBtn = true;
    TriggerClose();
}

void AdRewardView::OnClaimBtn() {
    if (onBtn) return;
    onBtn = true;
    const plat::Ref<AdRewardView> self(this);
    const bool cash = isreward; // the popup may be gone when the settlement answers
    AdManager::ShowVideo(
        kClaimPlacement,
        [self, cash] {
            // Settled only after the reward. The popup closes on any answer, before the result is
            // examined, so a failed settlement does not leave it open with blocked buttons.
            Tarnwick::SDK::ModuleSettle(kModule, [self, cash](const Oriel::SettleResponseBean& result) {
                if (auto* view = self.Get()) {
                    view->TriggerClose();
                } else {
                    // CloseView is static and hides the panel by name, so it works without the
                    // view.
                    CloseView();
                }
                if (!result.success) {
                    plat::Log::Warning("AdRewardView: the settlement of \"mainViewAdReward\" failed: " +
                                       result.errMsg);
                    return;
                }
                // A successful result with no first reward pays nothing and sends no refresh
                // events.
                if (result.rewardInfos.empty() || !result.rewardInfos.front()) return;
                // The settled amount is paid, not the m_reward shown in the popup.
                const double amount = result.rewardInfos.front()->amount;
                WithdrawMgr::AddCash(amount);
                // The user kind only selects the flying icon; AddCash books the amount for cash
                // and coin users alike.
                FlyReward::Fly(cash ? RewardType::Cash : RewardType::Coin, plat::Vector3{0.0f, 0.0f, 0.0f}, amount,
                               nullptr);
                auto& bus = EventDispatcher::instance();
                // Sent after AddCash, so listeners that read the balance find the new amount.
                bus.DispatchEvent(EventNameDef::REFRESH_BALANCE);
                bus.DispatchEvent(EventNameDef::REFRESH_WITHDRAWSTATUS);
                bus.DispatchEvent(EventNameDef::REFRESH_MainviewAdRewardBtnValue);
            });
        },
        [self] {
            // The video failed and the popup stays open, so the player can claim again or close
            // it.
            if (auto* view = self.Get()) view->onBtn = false;
        });
}

} // namespace game
