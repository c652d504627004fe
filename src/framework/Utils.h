#pragma once
// Utils: small scene helpers of the framework.

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace game {

class Utils {
public:
    // The T component of the transform's object, added first when the object has none. Null transform: null.
    template <class T> static T* AddComponent(plat::Transform* transform) {
        if (transform == nullptr || transform->gameObject() == nullptr) return nullptr;
        plat::GameObject* go = transform->gameObject();
        if (T* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }
};

} // namespace game
