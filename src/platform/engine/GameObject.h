#pragma once
// GameObject: a named, tagged scene object in the hierarchy, active or not, owning its components (its
// Transform first). The engine owns every object; code keeps Ref<GameObject> handles, never a raw pointer that
// outlives the frame. Main thread only.
//
// Sections: 1. GameObject  2. Destroy, Instantiate and scene look-ups  3. Lookup templates

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace plat {

namespace detail {
std::vector<GameObject*> AllObjects();
// Instantiates the object of `original` and answers the copy of `original` itself.
Component* InstantiateFor(const Component* original, Transform* parent);
// Bumped by every change of which components stand where in the scene: a component added, marked for removal or
// removed, an object made or freed, a transform linked, unlinked or moved among its siblings. A lookup over a
// subtree stays valid while this stays the same.
inline uint64_t g_treeChanges = 0;
// One address per type: the key of a remembered component lookup.
template <class T> struct TypeKey { static constexpr char id = 0; };
// The component as a T, or null; behaviours are told apart without a run-time type search.
template <class T> T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Behaviour>)
        return c->AsBehaviour();
    else if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>)
        return c;
    else
        return dynamic_cast<T*>(c);
}
} // namespace detail

// ---- 1. GameObject ------------------------------------------------------------------------------------------------

class GameObject final : public Object {
public:
    // A new active object named `name` under `parent` (null: the scene root), with a plain Transform.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Activating wakes the object's behaviours (Awake on first activation, then OnEnable) through the subtree;
    // deactivating calls OnDisable and stops their routines.
    void SetActive(bool active);

    Transform* transform() const { return m_transform; }
    // True between Destroy and the end of the frame.
    bool IsDestroyRequested() const { return m_destroyRequested; }
    bool IsDontDestroyOnLoad() const { return m_dontDestroyOnLoad; }

    // Adds a new T. On an active object a behaviour's Awake and OnEnable run before this returns; Start runs at
    // the next frame. A T derived from Transform replaces the object's transform, keeping its place and values.
    template <class T, class... Args>
    requires std::derived_from<T, Component> T* AddComponent(Args&&... args);
    // Adds a component made elsewhere (a registry that creates components by type name).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // The first T on this object or below it, depth first; inactive objects only with `includeInactive`.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The first T on this object or above it.
    template <class T> T* GetComponentInParent() const;

    int componentCount() const { return static_cast<int>(m_components.size()); }
    Component* GetComponentAt(int index) const;

    // The first active object named `name` (or at the path "a/b" from a root), or null.
    static GameObject* Find(std::string_view name);
    // The first active object with `tag`, or null; all of them.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    friend class Behaviour;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend void DontDestroyOnLoad(GameObject*);
    friend GameObject* Instantiate(const GameObject*, Transform*);
    friend Component* detail::InstantiateFor(const Component*, Transform*);
    static GameObject* InstantiateTree(const GameObject* original, Transform* parent, CloneMap& map);
    static GameObject* CloneTree(const GameObject* source, Transform* parent, CloneMap& map,
                                 std::vector<GameObject*>& made);

    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    // Brings activeInHierarchy of this subtree in line with the parents and runs the enable/disable hooks.
    void RefreshActive();
    // Sets activeInHierarchy to `now` on this object (whose state differs) and on the part of its subtree that
    // follows it, and lists the behaviours of the objects that changed, in pre-order.
    void CollectActivity(bool now, std::vector<Behaviour*>& changed);
    void CollectSubtree(std::vector<GameObject*>& out);
    void RemoveComponent(Component* component);
    // Appends every T on this object and below it, depth first (inactive objects only with `includeInactive`).
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    // Forgets the remembered lookups: the list of components, or a component's pending removal, changed.
    void ComponentsChanged() {
        m_found.clear();
        ++detail::g_treeChanges;
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    std::vector<std::unique_ptr<Component>> m_components;
    // GetComponent's answers by type (null: none), kept until the components change: objects are asked for
    // the same few types over and over.
    struct Found {
        const void* key;
        const void* component;
    };
    mutable std::vector<Found> m_found;
    Transform* m_transform = nullptr;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyRequested = false;
    bool m_destroying = false;
    bool m_dontDestroyOnLoad = false;
    size_t m_engineIndex = 0;
};

// ---- 2. Destroy, Instantiate and scene look-ups -------------------------------------------------------------------

// Marks `object` for destruction: it and its subtree go at the end of the frame (their hooks and Refs still work
// until then); their Refs then read null. Null does nothing.
void Destroy(GameObject* object);
// Marks a component for removal at the end of the frame (a Transform cannot be removed; logged).
void Destroy(Component* component);
// Destroys at once: OnDisable, OnDestroy, routines stopped, Refs null on return.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
template <class T> void Destroy(const Ref<T>& target) {
    Destroy(target.Get());
}
template <class T> void DestroyImmediate(const Ref<T>& target) {
    DestroyImmediate(target.Get());
}
// Keeps the root of `object` when the scene is unloaded (Engine::UnloadScene).
void DontDestroyOnLoad(GameObject* object);

// A deep copy of `original` and its subtree with all their components, placed under `parent` (null: the scene
// root) with the original's local placement. The copy's root is named after the original plus "(Clone)"; handles
// among the copied components are pointed at the copies. The copy keeps the original's active flags; its
// behaviours wake as on AddComponent. Null gives null.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// The same, answering the copy's component that corresponds to `original`.
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const T* original, Transform* parent = nullptr);

// The first T on any object (active objects only unless `includeInactive`), in creation order.
template <class T> T* FindObjectOfType(bool includeInactive = false);

// ---- 3. Lookup templates ------------------------------------------------------------------------------------------

template <class T, class... Args>
requires std::derived_from<T, Component> T* GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    if constexpr (std::is_copy_constructible_v<T>) {
        static_cast<Component*>(raw)->m_cloner = [](const Component& from) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(from));
        };
    }
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::move(component));
        return raw;
    } else {
        return static_cast<T*>(Attach(std::move(component))) ? raw : nullptr;
    }
}

template <class T> T* GameObject::GetComponent() const {
    const void* key = &detail::TypeKey<T>::id;
    for (const Found& f : m_found) {
        if (f.key == key) return static_cast<T*>(const_cast<void*>(f.component));
    }
    T* found = nullptr;
    for (const auto& c : m_components) {
        if (c->IsDestroyRequested()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) {
            found = t;
            break;
        }
    }
    m_found.push_back({key, static_cast<const void*>(found)});
    return found;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (c->IsDestroyRequested()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0; i < m_transform->childCount(); ++i) {
        if (T* found = m_transform->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T> void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    for (const auto& c : m_components) {
        if (c->IsDestroyRequested()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
    for (int i = 0; i < m_transform->childCount(); ++i)
        m_transform->GetChild(i)->gameObject()->CollectInChildren(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = m_transform; t != nullptr; t = t->parent()) {
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T> T* Component::GetComponentInParent() const {
    return m_gameObject ? m_gameObject->GetComponentInParent<T>() : nullptr;
}

template <class T>
requires std::derived_from<T, Component> T* Instantiate(const T* original, Transform* parent) {
    return dynamic_cast<T*>(detail::InstantiateFor(original, parent));
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    for (GameObject* object : detail::AllObjects()) {
        if (!includeInactive && !object->activeInHierarchy()) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

} // namespace plat
