/*
 * Shows the notice and wires its two buttons to one closing action.
 */
#include "match3/panels/BoosterUnlockView.h"

#include "framework/PanelManager.h"
#include "framework/PrefabBinder.h"

#include "platform/sys/Log.h"

namespace game {

BoosterUnlockView* BoosterUnlockView::CreateView() {
    return PanelManager::instance().ShowPanel<BoosterUnlockView>(kPanelName, kResId, 0);
}

void BoosterUnlockView::OnShow(plat::GameObject* obj) {
    auto* binder = obj->GetComponent<PrefabBinder>();
    if (!binder) {
        plat::Log::Error("BoosterUnlockView: the template has no PrefabBinder");
        return;
    }
    // The handler captures nothing and hides the panel by name, so it does not depend on this view
    // still existing.
    for (const char* name : {"Button_close", "Button_OK"})
        binder->SetBtnClick(name, [] { PanelManager::instance().HidePanel(kPanelName); });
}

} // namespace game
