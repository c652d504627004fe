#pragma once
// Whether a component is a T (or derives from one), worked out once per component type: walks over the whole
// scene ask it of every component, and a cast that fails is slow. Main thread only, like the scene.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

#include <typeinfo>
#include <unordered_map>

namespace plat {

template <class T> bool IsKindOf(const Component* c) {
    static std::unordered_map<const std::type_info*, bool> kinds;
    const std::type_info* type = &typeid(*c);
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    const bool is = dynamic_cast<const T*>(c) != nullptr;
    kinds.emplace(type, is);
    return is;
}

// Whether any component of `go` is a T.
template <class T> bool HasComponentOfKind(const GameObject* go) {
    for (int i = 0; i < go->componentCount(); ++i) {
        if (IsKindOf<T>(go->GetComponentAt(i))) return true;
    }
    return false;
}

} // namespace plat
