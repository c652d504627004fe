#include "framework/PrefabBinder.h"

#include "framework/GameLogger.h"
#include "platform/sys/TypeName.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeshProUGUI.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace game {

plat::Object* PrefabBinder::GetObj(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const auto& item : items) {
        if (item.name == name) return item.obj.Get();
    }
    return nullptr;
}

void PrefabBinder::LogWrongKind(const std::string& name, const std::type_info& bound, const std::type_info& wanted) {
    GameLogger::LogError("PrefabBinder GetObj name = " + name + ", cannot use a " + plat::TypeName(bound) + " as a " +
                         plat::TypeName(wanted));
}

plat::GameObject* PrefabBinder::GetGameObject(const std::string& name) const {
    return dynamic_cast<plat::GameObject*>(GetObj(name));
}

plat::Transform* PrefabBinder::GetTransform(const std::string& name) const {
    return dynamic_cast<plat::Transform*>(GetObj(name));
}

plat::Animator* PrefabBinder::GetAnimator(const std::string& name) const {
    return dynamic_cast<plat::Animator*>(GetObj(name));
}

plat::Button* PrefabBinder::SetBtnClick(const std::string& name, std::function<void()> cb) const {
    if (GetObj(name) == nullptr) {
        GameLogger::LogError("SetClick Error, null == obj, name:" + name);
        return nullptr;
    }
    plat::Button* button = GetObj<plat::Button>(name);
    if (button != nullptr) button->onClick().AddListener(std::move(cb));
    return button;
}

plat::InputField* PrefabBinder::GetInputField(const std::string& name) const {
    return GetObj<plat::InputField>(name);
}

plat::Toggle* PrefabBinder::SetToggle(const std::string& name, std::function<void(bool)> cb) const {
    if (GetObj(name) == nullptr) {
        GameLogger::LogError("SetToggle Error, null == obj, name:" + name);
        return nullptr;
    }
    plat::Toggle* toggle = GetObj<plat::Toggle>(name);
    if (toggle != nullptr && cb) toggle->onValueChanged().AddListener(std::move(cb));
    return toggle;
}

plat::Text* PrefabBinder::SetText(const std::string& name, const std::string& text) const {
    if (GetObj(name) == nullptr) {
        GameLogger::LogError("SetText Error, null == obj, name:" + name);
        return nullptr;
    }
    plat::Text* control = GetObj<plat::Text>(name);
    if (control != nullptr) control->SetText(text);
    return control;
}

plat::TextMeshProUGUI* PrefabBinder::SetTextMeshPro(const std::string& name, const std::string& text) const {
    if (GetObj(name) == nullptr) {
        GameLogger::LogError("SetText Error, null == obj, name:" + name);
        return nullptr;
    }
    plat::TextMeshProUGUI* control = GetObj<plat::TextMeshProUGUI>(name);
    if (control != nullptr) control->SetText(text);
    return control;
}

plat::GameObject* PrefabBinder::SetGameObjectActive(const std::string& name, bool active) const {
    if (GetObj(name) == nullptr) {
        GameLogger::LogError("SetGameObjectActive Error, null == obj, name:" + name);
        return nullptr;
    }
    plat::GameObject* object = GetObj<plat::GameObject>(name);
    if (object != nullptr) object->SetActive(active);
    return object;
}

void PrefabBinder::RemapReferences(const plat::CloneMap& map) {
    for (auto& item : items) item.obj = map.Remap(item.obj);
}

} // namespace game
