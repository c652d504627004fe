#pragma once
// Shorthands on transforms, scene objects and UI rectangles that screens, guides, effects and boosters share.
// Stateless; main thread only.

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace game {

class TransformExtension {
public:
    TransformExtension() = delete;

    static void SetPosition(plat::Transform* t, float x, float y, float z) { t->SetPosition({x, y, z}); }
    static void SetPositionZero(plat::Transform* t) { t->SetPosition(plat::Vector3::Zero()); }
    static void PositionMove(plat::Transform* t, float x, float y, float z) {
        t->SetPosition(t->position() + plat::Vector3(x, y, z));
    }
    static void SetLocalPosition(plat::Transform* t, float x, float y, float z) { t->SetLocalPosition({x, y, z}); }
    static void SetLocalPositionZero(plat::Transform* t) { t->SetLocalPosition(plat::Vector3::Zero()); }
    static void SetLocalPositionY(plat::Transform* t, float y) {
        plat::Vector3 p = t->localPosition();
        p.y = y;
        t->SetLocalPosition(p);
    }
    static float GetLocalPositionY(const plat::Transform* t) { return t->localPosition().y; }
    static void LocalPositionMove(plat::Transform* t, float x, float y, float z) {
        t->SetLocalPosition(t->localPosition() + plat::Vector3(x, y, z));
    }
    static void LocalPositionMoveY(plat::Transform* t, float y) { LocalPositionMove(t, 0.0f, y, 0.0f); }
    static void SetLocalPositionZeroScaleOne(plat::Transform* t) {
        t->SetLocalPosition(plat::Vector3::Zero());
        t->SetLocalScale(plat::Vector3::One());
    }
    static void SetScale(plat::Transform* t, float x, float y, float z) { t->SetLocalScale({x, y, z}); }
    static void SetScaleOne(plat::Transform* t) { t->SetLocalScale(plat::Vector3::One()); }
    static void SetScaleZero(plat::Transform* t) { t->SetLocalScale(plat::Vector3::Zero()); }
    // The first object named `name` under `root` (itself included), depth first; null when none.
    static plat::GameObject* FindDescendant(plat::Transform* root, const std::string& name) {
        if (root == nullptr) return nullptr;
        if (root->gameObject()->name() == name) return root->gameObject();
        for (int i = 0; i < root->childCount(); ++i)
            if (auto* found = FindDescendant(root->GetChild(i), name)) return found;
        return nullptr;
    }
    // New parent; world position, turn and scale kept.
    static void SetParent(plat::Transform* t, plat::Transform* parent) { t->SetParent(parent, true); }
    static void SetSamePosition(plat::Transform* t, const plat::Transform* other) { t->SetPosition(other->position()); }
    static void SetSameLocalPosition(plat::Transform* t, const plat::Transform* other) {
        t->SetLocalPosition(other->localPosition());
    }
    // Turns the transform about z so that its up axis points at the other (the 2D scene turns only about z).
    static void LookAt(plat::Transform* t, const plat::Transform* other);
    static void SetActive(plat::Transform* t, bool active) { t->gameObject()->SetActive(active); }
    template <class T> static T* GetOrAddComponent(plat::Transform* t) {
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return t->gameObject()->AddComponent<T>();
    }
};

class SceneObjectExtension {
public:
    SceneObjectExtension() = delete;

    template <class T> static T* GetOrAddComponent(plat::GameObject* object) {
        if (T* c = object->GetComponent<T>()) return c;
        return object->AddComponent<T>();
    }
    // World placement kept.
    static void SetParent(plat::GameObject* object, plat::GameObject* parent) {
        object->transform()->SetParent(parent ? parent->transform() : nullptr, true);
    }
    // A copy under the same parent at the parent's origin with scale one, whatever the source's placement.
    static plat::GameObject* Clone(const plat::GameObject* object);
};

class RectTransformExtension {
public:
    RectTransformExtension() = delete;
    static void SetSize(plat::RectTransform* rect, float width, float height) { rect->SetSizeDelta({width, height}); }
};

} // namespace game
