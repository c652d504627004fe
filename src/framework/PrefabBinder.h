#pragma once
// PrefabBinder: the component on a template that maps names to the template's objects and components, so screen
// code finds its controls by name. Look-ups are by exact, case-sensitive name; the first match wins; an empty
// name finds nothing. Main thread only.

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace plat {
class Button;
class Toggle;
class Text;
class TextMeshProUGUI;
class InputField;
} // namespace plat

namespace game {

class PrefabBinder final : public plat::Component {
public:
    struct Item {
        std::string name;
        plat::Ref<plat::Object> obj; // a scene object or one of its components
    };
    std::vector<Item> items;

    // The bound object, or null.
    plat::Object* GetObj(const std::string& name) const;
    // The bound object as T; null when unbound, and null with "PrefabBinder GetObj name = " + name + ", " + the
    // reason at error level when it is bound to something else.
    template <class T> T* GetObj(const std::string& name) const {
        plat::Object* obj = GetObj(name);
        if (obj == nullptr) return nullptr;
        if (auto* t = dynamic_cast<T*>(obj)) return t;
        LogWrongKind(name, typeid(*obj), typeid(T));
        return nullptr;
    }
    // These never log: the bound object when it is of that kind (a rect transform counts as a transform).
    plat::GameObject* GetGameObject(const std::string& name) const;
    plat::Transform* GetTransform(const std::string& name) const;
    plat::Animator* GetAnimator(const std::string& name) const;
    plat::InputField* GetInputField(const std::string& name) const;

    // The setters: each needs the name bound to an object of its kind; an unbound name logs one error line and
    // gives null. SetBtnClick adds one more click listener on every call.
    plat::Button* SetBtnClick(const std::string& name, std::function<void()> cb) const;
    plat::Toggle* SetToggle(const std::string& name, std::function<void(bool)> cb) const;
    plat::Text* SetText(const std::string& name, const std::string& text) const;
    plat::TextMeshProUGUI* SetTextMeshPro(const std::string& name, const std::string& text) const;
    plat::GameObject* SetGameObjectActive(const std::string& name, bool active) const;

    void RemapReferences(const plat::CloneMap& map) override;

private:
    static void LogWrongKind(const std::string& name, const std::type_info& bound, const std::type_info& wanted);
};

} // namespace game
