#pragma once
// BaseController<T>: a controller component of which one instance lives in the scene. Start makes a new scene
// object named after T (T::kName) under `parent`, adds a T and keeps it as the instance; a second Start makes a
// second object and replaces the instance. Main thread only.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace Tarnwick {

template <class T> class BaseController {
public:
    static T* Start(plat::Transform* parent) {
        auto* object = plat::GameObject::Create(T::kName, parent);
        T* component = object->template AddComponent<T>();
        Held() = plat::Ref<T>(component);
        return component;
    }
    // The stored component, or nullptr before Start (or once its object is gone).
    static T* Instance() { return Held().Get(); }
    static void ResetInstance() { Held() = nullptr; }

private:
    static plat::Ref<T>& Held() {
        static plat::Ref<T> instance;
        return instance;
    }
};

} // namespace Tarnwick
