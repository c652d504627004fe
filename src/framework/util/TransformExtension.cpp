/*
 * Places and turns transforms for a 2D scene, changing nothing when the input gives no usable
 * result.
 */
#include "framework/util/TransformExtension.h"

#include <cmath>

namespace game {

void TransformExtension::LookAt(plat::Transform* t, const plat::Transform* other) {
    const plat::Vector3 d = other->position() - t->position();
    // With both points at the same x and y there is no direction, so the current turn stays.
    if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) return;
    // Zero degrees points up and angles grow counterclockwise: a target straight to the right
    // gives -90, one to the left 90.
    const float degrees = std::atan2(-d.x, d.y) * 180.0f / 3.14159265358979f;
    plat::Vector3 e = t->eulerAngles();
    e.z = degrees;
    t->SetEulerAngles(e);
}

plat::GameObject* SceneObjectExtension::Clone(const plat::GameObject* object) {
    if (object == nullptr) return nullptr;
    plat::GameObject* copy = plat::Instantiate(object, object->transform()->parent());
    if (copy == nullptr) return nullptr;
    copy->transform()->SetLocalPosition(plat::Vector3::Zero());
    copy->transform()->SetLocalScale(plat::Vector3::One());
    return copy;
}

} // namespace game
