#pragma once
// Whether a component is a T (or derives from one), worked out once per component type: walks over the whole
// scene ask it of every component, and a cast that fails is slow. Main thread only, like the scene.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <vector>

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

// The place of a transform in a walk of the whole scene: its sibling index and those of its ancestors, root first
// (the root's among the scene's roots). Ordering places by these paths orders them as the walk would, a parent
// before its children.
inline std::vector<int> HierarchyPath(const Transform* t) {
    std::vector<int> path;
    for (; t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// A list of components of one kind kept by the components themselves (see the kinds' sources for when one is
// on it), so that walks which need only that kind look at these instead of at every object of the scene.
template <class T> class LiveList {
public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* item) {
        auto& items = Items();
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    static void Remove(T* item) {
        auto& items = Items();
        const auto it = std::find(items.begin(), items.end(), item);
        if (it != items.end()) items.erase(it);
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

class Canvas;
class LayoutGroup;
// The canvases enabled on active objects (between their OnEnable and OnDisable).
const std::vector<Canvas*>& EnabledCanvases();
// Every layout group that exists.
const std::vector<LayoutGroup*>& AllLayoutGroups();

} // namespace plat
