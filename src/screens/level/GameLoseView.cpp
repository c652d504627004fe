/*
 * Runs the popup after a lost level, where the player either gets extra moves and plays on or
 * leaves for the retry popup. OnShow settles needAd once for the showing, and both the look of the
 * buttons and OnPlayBtn follow it. The two buttons share m_busy, so only one of them can act at a
 * time, and ad callbacks compare the showing number before going on. ContinuePlay and the close
 * path are the two ways out.
 */
#include "screens/level/GameLoseView.h"

#include "framework/DelayCallMgr.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/PanelManager.h"
#include "framework/util/UtilNumbers.h"
#include "match3/data/AdNameDef.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "screens/ScreenUtil.h"
#include "screens/level/GameEnterView.h"
#include "screens/level/LevelPopups.h"

#include "platform/sys/Localization.h"
#include "platform/sys/Prefs.h"
#include "platform/ui/Button.h"

#include <fmt/format.h>

namespace game {

GameLoseView* GameLoseView::CreateView(const std::vector<CollectBlockGoal>& goals, float reward) {
    return PanelManager::instance().ShowPanel<GameLoseView>(std::string(kPanelName), kResId, 0, {goals, reward});
}

void GameLoseView::CloseView() {
    levelflow::CloseByAnimation(animator.Get(), kPanelName);
}

void GameLoseView::OnShow(plat::GameObject* obj) {
    // A finished showing leaves m_busy set, so it is reset here; the raised number makes late ad
    // answers from earlier showings fail their check.
    m_busy = false;
    m_shown = true;
    ++m_showing;
    curLevel = levelflow::CurrentLevel();
    auto* binder = obj->GetComponent<PrefabBinder>();
    if (binder == nullptr) {
        GameLogger::LogError("GameLoseView: the template has no PrefabBinder");
        return;
    }
    const plat::Ref<GameLoseView> self(this);
    // The button's object is kept because the ad rule below hides it and a delayed call shows it
    // again.
    if (auto* button = binder->SetBtnClick("closeBtn", [self] {
            if (self) self->OnCloseBtn();
        }))
        closeBtn = button->gameObject();
    binder->SetBtnClick("playBtn", [self] {
        if (self) self->OnPlayBtn();
    });
    levelflow::BindAnimTrigger(*binder, [](const std::string&) { PanelManager::instance().HidePanel(kPanelName); });
    animator = binder->GetAnimator("animator");
    levelflow::FillGoals(*binder, "goalGroup", collectBlocksList);

    const GameLose& rule = GameContext::Current().data.adConfiguration.gameLose;
    // A negative begin level turns the rule off. With a begin of 10, level 9 continues without an
    // ad and level 10 needs one; with -1 no level does.
    needAd = rule.playBtn_videoAndIns_begin >= 0 && curLevel >= rule.playBtn_videoAndIns_begin;
    GameLogger::Log("--GameLoseViewAdStatus - " + std::to_string(curLevel) + " - " + (needAd ? "True" : "False"));
    screens::SetBoundActive(*binder, "playBtnAdIcon", needAd);
    if (closeBtn) closeBtn->SetActive(!needAd);
    if (needAd) {
        if (auto* delays = DelayCallMgr::instance()) {
            // The callback doesn't compare showing numbers, so it relies on OnHide cancelling this
            // tag; otherwise a timer from one showing could reveal the button too early in the
            // next.
            delays->Call(kCloseBtnShowTag, kCloseBtnDelay, [self] {
                if (self && self->closeBtn) self->closeBtn->SetActive(true);
            });
        }
    }
    const bool cash = levelflow::IsRewardUser();
    screens::SetBoundActive(*binder, "currencyCash", cash);
    screens::SetBoundActive(*binder, "currencyCoin", !cash);
    const double rate = screens::CountryExchangeEntry().exchangeRate;
    binder->SetText("Text_Reward", Util::CurrencyFormatNoSymbol(static_cast<double>(m_reward) * rate, 2));
    const int extra = GameContext::Current().data.gameConfiguration.numExtraMoves;
    binder->SetText("Text_Steps", "+" + std::to_string(extra));
    // The translated pattern is known only at run time, hence fmt::runtime, which gives up the
    // compile-time check: a malformed translation throws. With 5 extra moves the untranslated text
    // reads "Get 5 more moves to continue".
    binder->SetText("Text (TMP)_StepsTips",
                    fmt::format(fmt::runtime(plat::Localization::Translate("Get {0} more moves to continue")), extra));
}

void GameLoseView::OnHide() {
    m_shown = false;
    if (auto* delays = DelayCallMgr::instance()) delays->Cancel(kCloseBtnShowTag);
}

void GameLoseView::OnPlayBtn() {
    if (m_busy || !m_shown) return;
    m_busy = true;
    if (!needAd) {
        ContinuePlay();
        return;
    }
    const plat::Ref<GameLoseView> self(this);
    const unsigned shown = m_showing;
    // Used by both ad paths: the popup must still exist, be shown and be in the showing that asked
    // for the ad.
    auto live = [self, shown] { return self && self->m_shown && self->m_showing == shown; };
    if (!GameContext::Current().data.adConfiguration.gameLose.PlayBtn_videoOrIns_switch()) {
        GameLogger::Log("--GameLoseViewAdType" + std::string("Ins"));
        // This callback carries no reward result, so its arrival alone grants the moves, unlike
        // the video below.
        levelflow::ShowInterstitial(AdNameDef::ins_ad_gameLosePlayBtn, [self, live] {
            if (live()) self->ContinuePlay();
        });
        return;
    }
    GameLogger::Log("--GameLoseViewAdType" + std::string("vedio"));
    levelflow::ShowVideo(AdNameDef::video_ad_gameLosePlayBtn, [self, live](bool rewarded) {
        if (!live()) return;
        if (rewarded) {
            self->ContinuePlay();
        } else {
            self->m_busy = false; // the popup stays; its close button shows after its delay
        }
    });
}

// m_busy stays set from the press, so a second tap during the closing animation can't add the
// moves twice.
void GameLoseView::ContinuePlay() {
    CloseView();
    // The cast fixes the type inside std::any to int; any_cast needs the exact type, so a listener
    // must read it as int.
    EventDispatcher::instance().DispatchEvent(
        EventNameDef::ADD_LIMIT_GAME,
        {std::any(static_cast<int>(GameContext::Current().data.gameConfiguration.numExtraMoves))});
}

void GameLoseView::OnCloseBtn() {
    if (m_busy || !m_shown) return;
    m_busy = true;
    const bool needIns =
        GameContext::Current().data.adConfiguration.gameLose.CloseBtnNeedIns(curLevel, plat::Prefs::Current());
    GameLogger::Log("--GameLoseViewCloseBtnNeedIns - " + std::string(needIns ? "True" : "False"));
    const plat::Ref<GameLoseView> self(this);
    const unsigned shown = m_showing;
    // Only the showing that was closed may open the retry popup; false selects its retry form.
    auto toRetry = [self, shown] {
        if (!self || !self->m_shown || self->m_showing != shown) return;
        self->CloseView();
        GameEnterView::CreateView(false);
    };
    levelflow::AfterInterstitial(needIns, AdNameDef::ins_ad_gameLoseCloseBtn, toRetry);
}

} // namespace game
