/*
 * Introduces a newly unlocked prop and starts the level from either button. OnShow fills in the
 * icon, count and tip for `propType`, which has to be set before then through the arguments given
 * to CreateView. OnButton is the shared way out, and `m_done` lets it act once per show.
 */
#include "match3/panels/PropUnlockView.h"

#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/PanelManager.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/GameUtil.h"
#include "match3/panels/GetPropView.h"

#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/ui/Image.h"

namespace game {

namespace {

// The unlock panel words the shovel's tip without the mark; the other props' tips are the get-prop panel's.
const char* TipsTerm(PropType type) {
    // The result is a localisation term, so the shovel's wording here is looked up separately from
    // the get-prop panel's.
    return type == PropType::Shovel ? "Use to remove the selected piece" : GetPropView::TipsTerm(type);
}

} // namespace

PropUnlockView* PropUnlockView::CreateView(PropType type) {
    return PanelManager::instance().ShowPanel<PropUnlockView>(kPanelName, kResId, 0, {type});
}

void PropUnlockView::OnShow(plat::GameObject* obj) {
    // Reset on each show, or a panel used before would ignore its buttons.
    m_done = false;
    auto* binder = obj->GetComponent<PrefabBinder>();
    if (!binder) {
        plat::Log::Error("PropUnlockView: the template has no PrefabBinder");
        return;
    }
    const plat::Ref<PropUnlockView> self(this);
    for (const char* name : {"Button_close", "Button_Claim"})
        binder->SetBtnClick(name, [self] {
            // The Ref is tested because the handler may outlive the panel.
            if (self) self->OnButton();
        });
    const PropType type = propType;
    if (auto* icon = binder->GetObj<plat::Image>("Image_AdIcon"))
        icon->SetSprite(GameUtil::GetPropIconNormalSprite(type));
    // Read for display only; no stock changes here. A count of 3 is shown as "x3".
    initialPropCount = GameContext::Current().data.gameConfiguration.GetInitialPropCount(type);
    binder->SetText("Text_Num", "x" + std::to_string(initialPropCount));
    binder->SetText("Text_Tips", plat::Localization::Translate(TipsTerm(type)));
}

void PropUnlockView::OnButton() {
    if (m_done) return; // the panel is already on its way out
    // Set before the event goes out, so a press arriving while listeners run cannot raise
    // ENTER_GAME twice.
    m_done = true;
    EventDispatcher::instance().DispatchEvent(EventNameDef::ENTER_GAME);
    PanelManager::instance().HidePanel(kPanelName);
}

} // namespace game
