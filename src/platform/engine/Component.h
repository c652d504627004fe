#pragma once
// Component: a part of a scene object (a transform, a behaviour, a renderer stand-in). The object owns it; code
// keeps Ref<T> handles to it. Components are copied when a template is instantiated: a component added through
// AddComponent<T> with a copy constructor is cloned by it, a component that needs more overrides Clone(), and
// RemapReferences() points handles that name parts of the copied tree at their copies.

#include "platform/engine/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

class Behaviour;
class GameObject;
class Transform;
class Component;

// The original-to-copy table of one Instantiate: every object and component of the copied tree.
class CloneMap {
public:
    // The copy of `original` when it belongs to the copied tree, else `original` itself.
    const Object* Find(const Object* original) const {
        auto it = m_map.find(original);
        return it == m_map.end() ? original : it->second;
    }
    template <class T> T* Remap(T* original) const { return const_cast<T*>(static_cast<const T*>(Find(original))); }
    template <class T> Ref<T> Remap(const Ref<T>& original) const { return Ref<T>(Remap(original.Get())); }
    void Add(const Object* original, Object* copy) { m_map[original] = copy; }

private:
    std::unordered_map<const Object*, Object*> m_map;
};

class Component : public Object {
public:
    Component() = default;
    // A copy belongs to no object until it is attached.
    Component(const Component& other) : Object(other), m_cloner(other.m_cloner) {}
    ~Component() override = default;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    // The name and tag of the owning object.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Lookups on the owning object (see GameObject).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // A fresh copy of this component's authored state for a copied object, or null when it cannot be copied.
    virtual std::unique_ptr<Component> Clone() const;
    // Called on the copy once the whole tree is copied.
    virtual void RemapReferences(const CloneMap& map) { (void)map; }

    // True between Destroy and the end of the frame.
    bool IsDestroyRequested() const { return m_destroyRequested; }
    // This component as a behaviour, or null: the engine's own type test on its hot paths.
    Behaviour* AsBehaviour() const { return m_behaviour; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    friend void Destroy(Component*);
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* m_gameObject = nullptr;
    Cloner m_cloner = nullptr;
    Behaviour* m_behaviour = nullptr; // set by Behaviour's constructors
    bool m_destroyRequested = false;
};

} // namespace plat

// The lookup templates above need GameObject, which needs Transform; Transform.h brings both.
#include "platform/engine/Transform.h"
