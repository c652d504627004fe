#pragma once
// Util (scene objects): objects by name path, one component replacing all, children cleared, unused assets
// released. Main thread only.

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <string_view>

namespace game::Util {

// The object at the name path `path` ("a/b") below `go`, or null (null `go` too).
plat::GameObject* Child(const plat::GameObject* go, std::string_view path);
// The object at `path` below the parent of `go` (a sibling, or its descendant), or null; a root has no peers.
plat::GameObject* Peer(const plat::GameObject* go, std::string_view path);
// Removes every T of `go` at once and adds one new T, which it answers (null for a null `go`).
template <class T> T* Add(plat::GameObject* go) {
    if (go == nullptr) return nullptr;
    for (T* old : go->GetComponents<T>()) plat::DestroyImmediate(old);
    return go->AddComponent<T>();
}
// The T on the object at `path` below `go`, or null.
template <class T> T* Get(const plat::GameObject* go, std::string_view path) {
    plat::GameObject* child = Child(go, path);
    return child == nullptr ? nullptr : child->GetComponent<T>();
}
// Destroys every child of `go`, the last first (they go at the end of the frame).
void ClearChild(plat::GameObject* go);
// Releases the packaged assets that nothing holds any more. (Memory is freed as it goes: there is no
// collector to run first.)
void ClearMemory();

} // namespace game::Util
