#include "screens/CommonTips.h"

#include "framework/PanelManager.h"
#include "framework/fx/AnimationEventTrigger.h"
#include "screens/ScreenUtil.h"

namespace game {

void CommonTips::CreateView(const std::string& text) {
    PanelManager::instance().ShowPanel<CommonTips>(std::string(kPanelName), kResId, 0, {text});
}

void CommonTips::HideView() {
    PanelManager::instance().HidePanel(kPanelName);
}

void CommonTips::OnShow(plat::GameObject*) {
    PrefabBinder* binder = screens::Binder(*this);
    if (binder == nullptr) return;
    binder->SetText("Text_Tips", tips);
    if (auto* relay = binder->GetObj<AnimationEventTrigger>("AnimEventTrigger")) {
        relay->aniEvent = [](const std::string& evt) {
            if (evt == "close") HideView();
        };
    }
}

} // namespace game
