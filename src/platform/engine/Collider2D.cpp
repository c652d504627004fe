/*
 * Keeps one process-wide list of enabled colliders and tests whether a world point lies in a box
 * or a circle. The enable and disable hooks maintain the list. The shapes read their object's
 * transform at each test, so a moved object needs no update here.
 */
#include "platform/engine/Collider2D.h"

#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

std::vector<Collider2D*>& EnabledList() {
    static std::vector<Collider2D*> list;
    return list;
}

void Unlist(Collider2D* c) {
    auto& list = EnabledList();
    const auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) list.erase(it);
}

} // namespace

Collider2D::~Collider2D() {
    // Covers a collider destroyed without OnDisable, which would otherwise leave a dangling
    // pointer in the list; Unlist does nothing when it is absent.
    Unlist(this);
}

const std::vector<Collider2D*>& Collider2D::Enabled() {
    return EnabledList();
}

// A subclass that overrides this hook must call it, or the collider never joins the list.
void Collider2D::OnEnable() {
    if (std::find(EnabledList().begin(), EnabledList().end(), this) == EnabledList().end())
        EnabledList().push_back(this);
}

void Collider2D::OnDisable() {
    Unlist(this);
}

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    const Transform* t = transform();
    if (!t) return false;
    const Vector3 lossy = t->lossyScale();
    if (lossy.x == 0.0f || lossy.y == 0.0f) return false; // a flattened box covers nothing
    // Going to local space undoes turn and scale, so the box can be tested along its own axes. The
    // object's own z keeps the point in its plane.
    const Vector3 local = t->InverseTransformPoint({world.x, world.y, t->position().z});
    const float dx = std::fabs(local.x - offset().x);
    const float dy = std::fabs(local.y - offset().y);
    // A small tolerance so that a point on a shared edge of two cells hits both, whatever the rounding.
    constexpr float kEps = 1e-5f;
    return dx <= m_size.x * 0.5f + kEps && dy <= m_size.y * 0.5f + kEps;
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const {
    const Transform* t = transform();
    if (!t) return false;
    const Vector3 centre = t->TransformPoint({offset().x, offset().y, 0.0f});
    const Vector3 s = t->lossyScale();
    // Absolute values keep a mirrored object's radius positive: radius 0.5 at scale (2, -3) gives
    // 1.5.
    const float r = m_radius * std::max(std::fabs(s.x), std::fabs(s.y));
    const float dx = world.x - centre.x;
    const float dy = world.y - centre.y;
    return dx * dx + dy * dy <= r * r + 1e-6f;
}

} // namespace plat
