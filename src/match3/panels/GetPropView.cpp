/*
 * Runs the offer of props for a rewarded video, from opening the panel to granting the props.
 * OnShow resets the press flags and fills the texts; a claim goes through OfferVideo, which grants
 * the props itself and reports back, while a close may first show an interstitial. Both paths end
 * in TriggerClose, whose animation event hides the panel, and OnHide then raises the counterpart
 * of the popup event sent by OnShow.
 */
#include "match3/panels/GetPropView.h"

#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/PanelManager.h"
#include "framework/SpriteManager.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/GameUtil.h"
#include "match3/data/VelmothManager.h"
#include "match3/ports/GamePorts.h"

#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "platform/ui/Image.h"

namespace game {

namespace {

int CurrentLevel() {
    // Falls back to level 1 while no level manager exists.
    return VelmothManager::instance ? VelmothManager::instance->lastSelectedLevel : 1;
}

} // namespace

// The English sentences double as lookup terms for Localization::Translate, so rewording one
// changes the term that is looked up.
const char* GetPropView::TipsTerm(PropType type) {
    switch (type) {
    case PropType::Shovel:
        return "Use to remove the selected piece!";
    case PropType::Rake:
        return "Use to remove a column of pieces!";
    case PropType::LawnMower:
        return "Use to remove a row of pieces!";
    case PropType::Basket:
        return "Use to remove all the pieces of a single color!";
    }
    return "";
}

GetPropView* GetPropView::CreateView(PropType type) {
    return PanelManager::instance().ShowPanel<GetPropView>(kPanelName, kResId, 0, {type});
}

void GetPropView::OfferVideo(PropType type, std::function<void(bool)> onDone) {
    // The callback captures the prop type and `onDone` but no panel, so the reward does not depend
    // on the panel still being open.
    auto give = [type, onDone = std::move(onDone)](bool rewarded) {
        if (rewarded) {
            GameContext::Current().data.AddPropAmount(
                type, GameContext::Current().data.gameConfiguration.GivePropCount(type), true);
            // Raised after the amount is added, so that listeners reading the stock see the new
            // count.
            EventDispatcher::instance().DispatchEvent(EventNameDef::RefreshPropNum(PropTypeName(type)));
        }
        // Runs for a refused reward too, which lets the caller unlock its button.
        if (onDone) onDone(rewarded);
    };
    if (AdManagerPort* ads = AdManagerSlot::Get()) {
        ads->ShowVideo(kVideoPlacement, std::move(give));
        return;
    }
    give(true);
}

void GetPropView::OnShow(plat::GameObject* obj) {
    // Both flags are cleared on each show; left set from an earlier one, they would make the
    // buttons ignore presses.
    isCloseView = false;
    m_claiming = false;
    EventDispatcher::instance().DispatchEvent(EventNameDef::GAME_VIEW_POPUP_VIEW, {std::any(true)});
    m_binder = obj->GetComponent<PrefabBinder>();
    if (!m_binder) {
        plat::Log::Error("GetPropView: the template has no PrefabBinder");
        return;
    }
    // The handlers hold a Ref and test it before use, since a click or ad callback may come after
    // the panel is gone.
    const plat::Ref<GetPropView> self(this);
    m_binder->SetBtnClick("Button_close", [self] {
        if (self) self->OnCloseClick();
    });
    m_binder->SetBtnClick("Button_Claim", [self] {
        if (self) self->OnClaimClick();
    });
    m_anim = m_binder->GetAnimator("Anim");
    const PropType type = propType;
    m_binder->SetText("Text_Num", std::to_string(GameContext::Current().data.gameConfiguration.GivePropCount(type)));
    m_binder->SetText("Text_Title", std::string(PropTypeName(type)));
    m_binder->SetText("Text_Tips", plat::Localization::Translate(TipsTerm(type)));
    if (auto* icon = m_binder->GetObj<plat::Image>("Image_PropIcon"))
        icon->SetSprite(SpriteManager::instance().GetSprite(GameUtil::GetPropIcon(static_cast<int>(type))));
}

void GetPropView::OnHide() {
    EventDispatcher::instance().DispatchEvent(EventNameDef::GAME_VIEW_POPUP_VIEW, {std::any(false)});
}

void GetPropView::OnAnimationEvent(const plat::AnimationEvent& event) {
    // Accepts the marker as either the event's string parameter or its function name.
    if (event.stringParameter == "close" || event.functionName == "close")
        PanelManager::instance().HidePanel(kPanelName);
}

void GetPropView::TriggerClose() {
    if (m_anim) {
        m_anim->SetTrigger("close");
    } else {
        // With no animator there is no "close" event to wait for, so the panel is hidden directly.
        PanelManager::instance().HidePanel(kPanelName);
    }
}

void GetPropView::OnCloseClick() {
    if (isCloseView) return;
    // Set before the ad is requested, so further presses on either button are ignored while it is
    // showing.
    isCloseView = true;
    AdManagerPort* ads = AdManagerSlot::Get();
    // `ads` is tested first, so without an ad facade the countdown is not consulted at all.
    if (ads &&
        GameContext::Current().data.adConfiguration.getProp.CloseBtnNeedIns(CurrentLevel(), plat::Prefs::Current())) {
        const plat::Ref<GetPropView> self(this);
        ads->ShowInterstitial(kClosePlacement, [self] {
            if (self) self->TriggerClose();
        });
        return;
    }
    TriggerClose();
}

void GetPropView::OnClaimClick() {
    // Blocks a second claim while a video is pending, and a claim once closing has begun.
    if (m_claiming || isCloseView) return;
    m_claiming = true;
    const plat::Ref<GetPropView> self(this);
    OfferVideo(propType, [self](bool given) {
        if (!self) return;
        // Released on both outcomes: a video without a reward leaves the panel open and the claim
        // button usable again.
        self->m_claiming = false;
        if (given) {
            // Marks the panel as closing before the animation starts, so a close press during it
            // cannot bring up an interstitial.
            self->isCloseView = true;
            self->TriggerClose();
        }
    });
}

} // namespace game
