#include "platform/engine/Physics2D.h"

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
    struct Hit {
        Collider2D* collider;
        float z;
        size_t order;
    };
    std::vector<Hit> hits;
    size_t order = 0;
    for (GameObject* go : detail::AllObjects()) {
        ++order;
        if (!go->activeInHierarchy() || Going(go)) continue;
        for (Collider2D* c : go->GetComponents<Collider2D>()) {
            if (!c->enabled() || (c->isTrigger() && !g_hitTriggers)) continue;
            if (c->OverlapPoint(point)) hits.push_back({c, go->transform()->position().z, order});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.z < b.z; });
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
