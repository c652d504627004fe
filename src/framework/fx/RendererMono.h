#pragma once
// RendererMono: keeps an effect's renderers and canvases above a base sorting order, their offsets inside the
// group kept across repeated calls. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderer.h"
#include "platform/ui/Canvas.h"

#include <vector>

namespace game {

class RendererMono final : public plat::Behaviour {
public:
    std::vector<plat::Ref<plat::Renderer>> renderers;
    std::vector<plat::Ref<plat::Canvas>> canvas;
    int addSortingOrder = 0;

    // Every renderer and canvas moves by (order + addSortingOrder) - curSortingOrder; canvases override their
    // parents' sorting. A missing renderer is logged and skipped.
    void SetSortingOrder(int order);
    int GetCurSortingOrder() const { return curSortingOrder; }

private:
    int curSortingOrder = 0;
};

} // namespace game
