#include "platform/engine/Physics2D.h"

#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <algorithm>

namespace plat {

namespace {

bool g_hitTriggers = true;

// Destroy marks only the root of the tree that goes; everything under it goes too.
bool Going(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        if (t->gameObject()->IsDestroyRequested()) return true;
    }
    return false;
}

} // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) {
    // Only the enabled colliders on active objects can be hit; ties in depth keep the order of the objects'
    // creation, then of the components on one object, as a walk over every object would find them.
    struct Hit {
        Collider2D* collider;
        float z;
        int object;    // the object's instance id: ids are handed out in creation order
        int component; // the collider's place among its object's components
    };
    std::vector<Hit> hits;
    for (Collider2D* c : Collider2D::Enabled()) {
        GameObject* go = c->gameObject();
        if (!go || c->IsDestroyRequested() || !go->activeInHierarchy() || Going(go)) continue;
        if (!c->enabled() || (c->isTrigger() && !g_hitTriggers)) continue;
        if (!c->OverlapPoint(point)) continue;
        int component = 0;
        while (component < go->componentCount() && go->GetComponentAt(component) != c) ++component;
        hits.push_back({c, go->transform()->position().z, go->GetInstanceID(), component});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.z != b.z) return a.z < b.z;
        return a.object != b.object ? a.object < b.object : a.component < b.component;
    });
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.collider);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point) {
    const auto all = OverlapPointAll(point);
    return all.empty() ? nullptr : all.front();
}

Collider2D* Physics2D::OverlapPointWithTag(Vector2 point, std::string_view tag) {
    for (Collider2D* c : OverlapPointAll(point)) {
        if (c->CompareTag(tag)) return c;
    }
    return nullptr;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction) {
    (void)direction;
    RaycastHit2D hit;
    hit.collider = OverlapPoint(origin);
    if (hit.collider) hit.point = origin;
    return hit;
}

bool Physics2D::queriesHitTriggers() {
    return g_hitTriggers;
}
void Physics2D::SetQueriesHitTriggers(bool on) {
    g_hitTriggers = on;
}
void Physics2D::Reset() {
    g_hitTriggers = true;
}

} // namespace plat
