/*
 * Sets up a panel's canvas and runs its hooks in a fixed order. Initialize must come before Show,
 * because Show hands OnShow the object that Initialize stored, and its obj must not be null.
 */
#include "framework/BasePanel.h"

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
    // Empty when the template brought its own canvas, so a call then changes nothing.
    if (canvas) canvas->SetSortingOrder(value);
}

void BasePanel::Show() {
    OnShow(panelObj.Get());
    RegisterEvent();
}

void BasePanel::Hide() {
    plat::Destroy(panelObj);
    OnHide();
    UnregisterEvent();
}

void BasePanel::ApplySafeArea() {
    plat::AnchorToSafeArea(gameObject());
}

} // namespace game
