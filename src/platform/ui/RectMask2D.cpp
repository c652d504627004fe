/*
 * Walks from an object up through its parents and rejects the point at the first enabled mask
 * whose rectangle does not hold it.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/ui/RectTransform.h"

namespace plat {

bool PassesMasks(const GameObject* object, Vector2 point) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        bool masked = false;
        for (const RectMask2D* m : go->GetComponents<RectMask2D>()) masked = masked || m->enabled();
        for (const Mask* m : go->GetComponents<Mask>()) masked = masked || m->enabled();
        if (!masked) continue;
        // A mask on a plain transform has no rectangle and clips nothing.
        const auto* rt = dynamic_cast<const RectTransform*>(t);
        if (rt && !rt->ContainsWorldPoint(point)) return false;
    }
    return true;
}

} // namespace plat
