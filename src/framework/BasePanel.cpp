#include "framework/BasePanel.h"

#include "platform/engine/Screen.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

namespace game {

void BasePanel::Initialize(const std::string& name, plat::GameObject* obj) {
    luaName = name;
    panelName = name;
    panelObj = plat::Ref<plat::GameObject>(obj);
    ctlSortingOrder = false;
    if (obj->GetComponent<plat::Canvas>() == nullptr) {
        auto* added = obj->AddComponent<plat::Canvas>();
        added->SetOverrideSorting(true);
        obj->AddComponent<plat::GraphicRaycaster>();
        canvas = plat::Ref<plat::Canvas>(added);
        prefabCtlSortingOrder = false;
    } else {
        prefabCtlSortingOrder = true;
    }
}

void BasePanel::SetSortingOrder(int value) {
    if (canvas) canvas->SetSortingOrder(value);
}

void BasePanel::Show() {
    OnShow(panelObj.Get());
    RegistEvent();
}

void BasePanel::Hide() {
    plat::Destroy(panelObj);
    OnHide();
    UnRegistEvent();
}

void BasePanel::ApplySafeArea() {
    plat::RectTransform* rect = plat::RectOf(gameObject());
    if (rect == nullptr) return;
    const plat::Rect safe = plat::Screen::safeArea();
    const float w = static_cast<float>(plat::Screen::width());
    const float h = static_cast<float>(plat::Screen::height());
    rect->SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

} // namespace game
