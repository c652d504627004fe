/*
 * Keeps the tree of transforms and converts between local and world placement. Only local
 * position, angles and scale are stored; world values are computed by walking the parents, so
 * moving a parent needs no update of its children. A linked transform sits in one sibling list,
 * its parent's or the engine's root list, and Unlink followed by Link moves it between them.
 * Changes to those lists bump g_treeChanges, which the tween manager compares to know whether its
 * kept answers about the tree still hold.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sys/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Vector3 RotateZ(Vector3 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A scale of 0 cannot be undone; answering 0 keeps infinities out of the placement.
float SafeDiv(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

} // namespace

Transform::Transform(const Transform& other)
    : Component(other), m_localPosition(other.m_localPosition), m_localEuler(other.m_localEuler),
      m_localScale(other.m_localScale) {}

// Chooses the list by m_parent, so the order matters to callers: Unlink asks before clearing
// m_parent, Link after setting it.
std::vector<Transform*>& Transform::Siblings() const {
    if (m_parent) return m_parent->m_children;
    return Engine::Current().m_roots;
}

void Transform::Unlink() {
    ++detail::g_treeChanges;
    auto& siblings = Siblings();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) siblings.erase(it);
    Transform* old = m_parent;
    m_parent = nullptr;
    // Told last, when the child is already out of the list.
    if (old) old->OnTransformChildrenChanged();
}

void Transform::Link(Transform* parent, int index) {
    ++detail::g_treeChanges;
    m_parent = parent;
    auto& siblings = Siblings();
    if (index < 0 || index > static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + index, this);
    if (parent) parent->OnTransformChildrenChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // IsChildOf counts the transform itself, so parenting to itself is refused too; a loop would
    // make the walks up the parents endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Transform SetParent: '" + name() + "' cannot become a child of its own subtree");
        return;
    }
    // Read before Unlink, while the old parents still count.
    const Vector3 worldPos = position();
    const Vector3 worldScale = lossyScale();
    const Vector3 worldEuler = eulerAngles();
    Unlink();
    Link(parent, -1);
    if (worldPositionStays) {
        SetPosition(worldPos);
        if (parent) {
            const Vector3 ps = parent->lossyScale();
            const Vector3 pe = parent->eulerAngles();
            // World scale 2 under a parent scale of 4 becomes 0.5, and a world angle of 90 under
            // 30 becomes 60. The fields are written without their setters; OnPlacementChanged
            // comes from the SetPosition below.
            m_localScale = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
            m_localEuler = worldEuler - pe;
        } else {
            m_localScale = worldScale;
            m_localEuler = worldEuler;
        }
        // SetPosition used the old turn and scale; place again with the new ones.
        SetPosition(worldPos);
    }
    OnTransformParentChanged();
    if (GameObject* go = gameObject()) go->RefreshActive();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(m_children.size())) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// Takes the first child that bears each name and never backs up: with two children "a", of which
// only the second holds "b", the path "a/b" finds null. An empty path gives null as well, not this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->m_children) {
            if (child->name() == part) {
                next = child;
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = Siblings();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    ++detail::g_treeChanges;
    siblings.erase(it);
    // Clamped after the erase, to the shortened list: in A, B, C, moving A to 1 leaves B, C and
    // gives B, A, C. The size 3 that SetAsLastSibling passes becomes 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    if (m_parent) m_parent->OnTransformChildrenChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::SetLocalPosition(Vector3 p) {
    m_localPosition = p;
    OnPlacementChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    m_localScale = s;
    OnPlacementChanged();
}

void Transform::SetLocalEulerAngles(Vector3 e) {
    m_localEuler = e;
    OnPlacementChanged();
}

// Climbs from this level outwards. With scale 2, turn 90 and offset (10, 0), the point (1, 0)
// becomes (2, 0), then (0, 2), then (10, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->m_parent) {
        // Most levels (pools, holders) neither scale nor turn: scaling by 1 and turning by 0 change nothing.
        if (!t->Plain()) p = RotateZ(Vector3::Scale(p, t->m_localScale), t->m_localEuler.z);
        p = p + t->m_localPosition;
    }
    return p;
}

// The recursion undoes the outermost level first, and each level in reverse order: (10, 2) goes
// back to (0, 2), (2, 0) and (1, 0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = m_parent ? m_parent->InverseTransformPoint(world) : world;
    p = p - m_localPosition;
    if (Plain()) return p; // dividing by 1 changes nothing
    p = RotateZ(p, -m_localEuler.z);
    return {SafeDiv(p.x, m_localScale.x), SafeDiv(p.y, m_localScale.y), SafeDiv(p.z, m_localScale.z)};
}

// Starts at the parent, since a transform's own scale and turn do not move its origin.
Vector3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

Vector3 Transform::lossyScale() const {
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

// A plain sum without wrapping: 270 under 180 reads 450.
Vector3 Transform::eulerAngles() const {
    return m_parent ? m_parent->eulerAngles() + m_localEuler : m_localEuler;
}

void Transform::SetEulerAngles(Vector3 world) {
    SetLocalEulerAngles(m_parent ? world - m_parent->eulerAngles() : world);
}

} // namespace plat
