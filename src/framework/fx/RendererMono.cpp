/*
 * Shifts a group of renderers and canvases to a new base order, remembering that base for the next
 * call.
 */
#include "framework/fx/RendererMono.h"

#include "platform/engine/GameObject.h"
#include "platform/sys/Log.h"

namespace game {

void RendererMono::SetSortingOrder(int order) {
    const int base = order + addSortingOrder;
    for (const auto& renderer : renderers) {
        if (!renderer) {
            plat::Log::Warning("请检查预设" + gameObject()->name() + "的renderer为空。");
            continue;
        }
        // With the old base 10 and a new base 20, a renderer at 12 goes to 22.
        renderer->SetSortingOrder(base + (renderer->sortingOrder() - curSortingOrder));
    }
    for (const auto& c : canvas) {
        if (!c) continue;
        c->SetOverrideSorting(true);
        c->SetSortingOrder(base + (c->sortingOrder() - curSortingOrder));
    }
    // Stored after both loops, because each subtracts the old base.
    curSortingOrder = base;
}

} // namespace game
