#pragma once
// Transform: where an object sits in the hierarchy and in the scene. Every object has exactly one (a derived
// transform, such as a UI rectangle, replaces it). World placement is computed from the chain of parents: scale,
// then a turn about the z axis, then the offset. The x and y Euler angles are kept as data only; the 2D scene
// never turns about them.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <string_view>
#include <vector>

namespace plat {

class Transform : public Component {
public:
    Transform() = default;
    // Copies the local placement only; the copy has no parent and no children.
    Transform(const Transform& other);
    ~Transform() override = default;

    // ---- hierarchy
    Transform* parent() const { return m_parent; }
    // Moves this transform under `parent` (null: the scene root), last among its siblings. With
    // `worldPositionStays` the world position, turn and scale are kept, else the local ones. A parent inside
    // this transform's own subtree is refused with an error log.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    // The child at `index`, or null when out of range.
    Transform* GetChild(int index) const;
    // The descendant at `path` ("a/b/c", names of children, inactive ones included), or null.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root() const;
    // True when `ancestor` is this transform or one of its parents.
    bool IsChildOf(const Transform* ancestor) const;

    // ---- placement
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p);
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return m_localEuler; }
    void SetLocalEulerAngles(Vector3 e);
    Vector3 position() const;
    void SetPosition(Vector3 world);
    // The world scale: the product of the scales up the chain.
    Vector3 lossyScale() const;
    // The world Euler angles: the sum of the angles up the chain.
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 world);
    // A point from this transform's space to world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

protected:
    // Hooks for derived transforms (a UI rectangle re-lays itself out).
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnPlacementChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    // Unlinks this transform from its parent (or the scene's root list) without any other effect.
    void Unlink();
    // Links under `parent` at `index` (-1: last).
    void Link(Transform* parent, int index);
    std::vector<Transform*>& Siblings() const;
    // Unscaled and unturned about z: placing through this level only adds its offset.
    bool Plain() const {
        return m_localScale.x == 1.0f && m_localScale.y == 1.0f && m_localScale.z == 1.0f && m_localEuler.z == 0.0f;
    }

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition;
    Vector3 m_localEuler;
    Vector3 m_localScale = Vector3::One();
};

} // namespace plat

#include "platform/engine/GameObject.h" // completes the lookup templates of Component
