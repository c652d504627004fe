/*
 * Folds the enabled groups from an object upwards into one effect: alphas multiply, so 0.5 inside
 * 0.5 gives 0.25, while a single false switches a flag off.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/Transform.h"

#include <algorithm>

namespace plat {

void CanvasGroup::SetAlpha(float a) {
    m_alpha = std::clamp(a, 0.0f, 1.0f);
}

CanvasGroup::Effect CanvasGroup::Resolve(const GameObject* object) {
    Effect e;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            e.alpha *= g->m_alpha;
            e.interactable = e.interactable && g->m_interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->m_blocksRaycasts;
            // Only ends the climb after this object, so its remaining groups still count.
            stop = stop || g->m_ignoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

} // namespace plat
