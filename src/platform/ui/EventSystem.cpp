/*
 * Walks the canvas trees to find the graphics under a screen point, and turns a press, its moves
 * and its release into handler calls. The three steps share m_data: PointerDown resets it and
 * records who takes the press and the drag, PointerMove decides when a drag starts, and PointerUp
 * sends the endings and clears those targets. Execute runs handlers on one object only, so
 * FindEventHandler picks that object first. Handlers receive m_data by reference, except the
 * selection ones, which get a copy.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/sys/InstanceHolder.h"
#include "platform/sys/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ComponentKind.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>

namespace plat {

namespace {

// What a component can be to a hit test (a hit test looks at every component of the scene).
enum HitKind : unsigned { kHitCanvas = 1, kHitGroup = 2, kHitMask = 4, kHitGraphic = 8 };

unsigned HitKindOf(const Component* c) {
    return (IsKindOf<Canvas>(c) ? kHitCanvas : 0u) | (IsKindOf<CanvasGroup>(c) ? kHitGroup : 0u) |
           ((IsKindOf<RectMask2D>(c) || IsKindOf<Mask>(c)) ? kHitMask : 0u) | (IsKindOf<Graphic>(c) ? kHitGraphic : 0u);
}

bool HasRaycaster(const Canvas* canvas) {
    for (const GraphicRaycaster* r : canvas->gameObject()->GetComponents<GraphicRaycaster>()) {
        if (r->enabled()) return true;
    }
    return false;
}

// Runs `call` on every enabled handler of kind H on `object` itself; a handler that throws is logged.
template <class H, class F> bool Execute(GameObject* object, F&& call) {
    if (!object) return false;
    const Ref<GameObject> keep(object);
    // The list is made before any call, because a handler may add or remove components and shift
    // the indices.
    std::vector<Ref<Component>> handlers;
    for (int i = 0; i < object->componentCount(); ++i) {
        Component* c = object->GetComponentAt(i);
        if (dynamic_cast<H*>(c)) handlers.emplace_back(c);
    }
    // A handler may remove the object at once; the failure lines name it as it was.
    const std::string objectName = object->name();
    bool any = false;
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        // Tested anew before each call: an earlier handler may have destroyed this component or
        // the whole object.
        if (!c || c->IsDestroyRequested() || !keep) continue;
        if (auto* b = c->AsBehaviour(); b && !b->isActiveAndEnabled()) continue;
        any = true;
        try {
            call(*dynamic_cast<H*>(c));
        } catch (const std::exception& e) {
            Log::Exception("UI event handler on '" + objectName + "' failed: " + e.what());
        } catch (...) {
            Log::Exception("UI event handler on '" + objectName + "' failed");
        }
    }
    return any;
}

} // namespace

EventSystem& EventSystem::current() {
    return InstanceHolder<EventSystem>::Get();
}

void EventSystem::Reset() {
    InstanceHolder<EventSystem>::Reset();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return hits;
    Canvas::ForceUpdateCanvases();

    // What the objects above a node decide for it, handed down the walk instead of looked up per graphic.
    struct Context {
        const Canvas* canvas = nullptr;
        bool takesTaps = false; // the canvas has an enabled raycaster
        int order = 0;          // the canvas's render order
        bool worldSpace = false;
        bool blocks = true;  // the canvas groups let taps hit
        bool masked = false; // a mask above: check the point against the masks
    };
    const Camera* camera = nullptr;
    bool cameraLooked = false;
    int depth = 0;
    // What one object decides for the objects from it down: its canvas, canvas groups and masks.
    auto decide = [](GameObject* go, Context& ctx) {
        bool groupSeen = false;
        bool groupBlocks = true;
        bool ignoreParents = false;
        for (int i = 0; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            if (c->IsDestroyRequested()) continue;
            const unsigned kind = HitKindOf(c);
            if (kind == 0) continue;
            if (auto* canvas = (kind & kHitCanvas) ? dynamic_cast<Canvas*>(c) : nullptr;
                canvas && canvas->enabled() && ctx.canvas != canvas) {
                const bool root = ctx.canvas == nullptr;
                // A nested canvas keeps the order handed down unless it overrides sorting: under a
                // root of order 5, a nested canvas with sortingOrder 9 stays at 5, or gets 9 with
                // overrideSorting on.
                ctx.order = (root || canvas->overrideSorting()) ? canvas->sortingOrder() : ctx.order;
                if (root) ctx.worldSpace = canvas->renderMode() == RenderMode::WorldSpace;
                ctx.canvas = canvas;
                // Replaces the answer of the canvas above, so a nested canvas needs an enabled
                // raycaster of its own for its graphics to be hit.
                ctx.takesTaps = HasRaycaster(canvas);
            } else if (auto* g = (kind & kHitGroup) ? dynamic_cast<CanvasGroup*>(c) : nullptr; g && g->enabled()) {
                groupSeen = true;
                groupBlocks = groupBlocks && g->blocksRaycasts();
                ignoreParents = ignoreParents || g->ignoreParentGroups();
            } else if ((kind & kHitMask) && ((dynamic_cast<RectMask2D*>(c) && static_cast<Behaviour*>(c)->enabled()) ||
                                             (dynamic_cast<Mask*>(c) && static_cast<Behaviour*>(c)->enabled()))) {
                ctx.masked = true;
            }
        }
        // Done after the loop so that the order of components on the object doesn't matter. With
        // blocks false from above, a group here that blocks yields false, but true if it also
        // ignores its parents.
        if (groupSeen) ctx.blocks = (ignoreParents ? true : ctx.blocks) && groupBlocks;
    };
    // The context is passed by value, so what one child's subtree decides never reaches its
    // siblings.
    const std::function<void(Transform*, Context)> visit = [&](Transform* t, Context ctx) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy() || go->IsDestroyRequested()) return;
        ++depth;
        decide(go, ctx);
        // Failing this skips only the object's own graphics. The children are still visited, since
        // a nested canvas may have a raycaster or a group below may ignore its parents.
        if (ctx.canvas && ctx.takesTaps && ctx.blocks) {
            for (int i = 0; i < go->componentCount(); ++i) {
                Component* c = go->GetComponentAt(i);
                auto* g = (HitKindOf(c) & kHitGraphic) ? dynamic_cast<Graphic*>(c) : nullptr;
                if (!g || g->IsDestroyRequested() || !g->enabled() || !g->raycastTarget()) continue;
                const RectTransform* rt = g->rectTransform();
                if (!rt) continue;
                Vector2 p = screenPoint;
                if (ctx.worldSpace) {
                    // The camera is looked up at most once per raycast. Without a main camera,
                    // world space graphics can't be hit.
                    if (!cameraLooked) {
                        camera = Camera::main();
                        cameraLooked = true;
                    }
                    if (!camera) continue;
                    const Vector3 w = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
                    p = {w.x, w.y};
                }
                if (!rt->ContainsWorldPoint(p)) continue;
                if (ctx.masked && !PassesMasks(go, p)) continue;
                if (!g->IsRaycastLocationValid(screenPoint)) continue;
                hits.push_back({go, g, ctx.order, depth});
            }
        }
        for (int i = 0; i < t->childCount(); ++i) visit(t->GetChild(i), ctx);
    };
    // Only graphics under a canvas take taps, so the walk covers the trees of the top canvases (those with no
    // enabled canvas above them), in scene order, each starting from what its ancestors decide; the rest of the
    // scene (sprites, pooled pieces) is never walked.
    struct Top {
        std::vector<int> path;
        Transform* transform;
        Context ctx;
    };
    std::vector<Top> tops;
    for (Canvas* canvas : EnabledCanvases()) {
        GameObject* go = canvas->gameObject();
        if (!go || canvas->IsDestroyRequested() || !canvas->enabled() || !go->activeInHierarchy() ||
            go->IsDestroyRequested())
            continue;
        bool top = true;
        std::vector<GameObject*> above;
        for (Transform* a = go->transform()->parent(); a && top; a = a->parent()) {
            GameObject* ag = a->gameObject();
            if (ag->IsDestroyRequested()) top = false; // the walk stops there
            for (const Canvas* c : ag->GetComponents<Canvas>()) top = top && !c->enabled();
            above.push_back(ag);
        }
        if (!top) continue;
        Top entry{HierarchyPath(go->transform()), go->transform(), Context{}};
        if (std::any_of(tops.begin(), tops.end(), [&](const Top& t) { return t.transform == entry.transform; }))
            continue; // a second canvas on the same object
        // Root first, as each object's groups build on what those above decided. None of these has
        // an enabled canvas, so ctx.canvas stays null and visit treats the top canvas as a root.
        for (auto it = above.rbegin(); it != above.rend(); ++it) decide(*it, entry.ctx);
        tops.push_back(std::move(entry));
    }
    // Paths compare element by element, so {0, 3} comes before {1, 0}. depth runs on from one tree
    // to the next, so without this sort it would follow the list of enabled canvases instead of
    // the scene.
    std::sort(tops.begin(), tops.end(), [](const Top& a, const Top& b) { return a.path < b.path; });
    for (const Top& top : tops) visit(top.transform, top.ctx);
    // The canvas order outweighs depth: order 2 at depth 3 comes before order 1 at depth 40.
    // Graphics on one object tie on both, and the stable sort keeps them in component order.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 screenPoint) const {
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

// Null just clears the selection. OnDeselect runs while m_selected still names the old object,
// OnSelect once it names the new one.
void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (object == m_selected.Get()) return;
    PointerEventData data = m_data;
    if (GameObject* old = m_selected.Get()) {
        Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    }
    m_selected = Ref<GameObject>(object);
    if (object) Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
}

void EventSystem::UpdateSelected() {
    if (GameObject* s = m_selected.Get()) {
        PointerEventData data = m_data;
        Execute<IUpdateSelectedHandler>(s, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    }
}

void EventSystem::PointerDown(Vector2 screenPoint, PointerButton button) {
    // That release is sent at the last known position, not the new point, and must come before
    // m_data is reset, or the old targets would be lost.
    if (m_down) PointerUp(m_data.position); // a second press without a release ends the first
    m_data = PointerEventData{};
    m_data.button = button;
    m_data.position = screenPoint;
    m_data.pressPosition = screenPoint;
    m_data.eligibleForClick = true;
    m_down = true;

    GameObject* hit = RaycastTop(screenPoint);
    m_lastOver = Ref<GameObject>(hit);
    m_data.rawPointerPress = Ref<GameObject>(hit);
    m_data.pointerEnter = Ref<GameObject>(FindEventHandler<IPointerEnterHandler>(hit));
    Execute<IPointerEnterHandler>(m_data.pointerEnter.Get(),
                                  [&](IPointerEnterHandler& h) { h.OnPointerEnter(m_data); });

    // A press where no object upwards has a select handler passes null, which clears the
    // selection.
    SetSelectedGameObject(FindEventHandler<ISelectHandler>(hit));

    // A down handler is preferred even if a click handler lies nearer to the hit object.
    // pointerPress is set only after the call, so OnPointerDown sees it empty.
    GameObject* press = FindEventHandler<IPointerDownHandler>(hit);
    if (press) {
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(m_data); });
    } else {
        press = FindEventHandler<IPointerClickHandler>(hit);
    }
    m_data.pointerPress = Ref<GameObject>(press);
    m_data.clickCount = 0;
    // Chosen once at the press, so the drag stays with this object even when the pointer leaves
    // it.
    m_data.pointerDrag = Ref<GameObject>(FindEventHandler<IDragHandler>(hit));
    UpdateSelected();
}

void EventSystem::PointerMove(Vector2 screenPoint) {
    m_data.delta = screenPoint - m_data.position;
    m_data.position = screenPoint;
    m_lastOver = Ref<GameObject>(RaycastTop(screenPoint));
    if (!m_down) return;
    GameObject* drag = m_data.pointerDrag.Get();
    if (!m_data.dragging && drag) {
        const Vector2 moved = screenPoint - m_data.pressPosition;
        // Measured from the press point, so small moves add up: with a threshold of 10, moves of 4
        // pixels in one direction start the drag at the third, 12 pixels away.
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) >= m_dragThreshold) {
            m_data.dragging = true;
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(m_data); });
            // Another object took the pointer: the pressed one gets its release now and no click.
            if (m_data.pointerPress.Get() != drag) {
                Execute<IPointerUpHandler>(m_data.pointerPress.Get(),
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(m_data); });
                m_data.eligibleForClick = false;
                m_data.pointerPress = nullptr;
            }
        }
    }
    // Checked again, as OnBeginDrag may have changed the data or destroyed the object. The move
    // that starts a drag also sends its first OnDrag, and later moves send it whatever their
    // distance.
    if (m_data.dragging && m_data.pointerDrag) {
        Execute<IDragHandler>(m_data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(m_data); });
    }
}

void EventSystem::PointerUp(Vector2 screenPoint) {
    if (!m_down) return;
    // A release at a new point updates delta and position but doesn't test the threshold, so a
    // press and a far release with no move between them make no drag.
    if (!(screenPoint == m_data.position)) {
        m_data.delta = screenPoint - m_data.position;
        m_data.position = screenPoint;
    }
    m_down = false;
    GameObject* over = RaycastTop(screenPoint);
    m_lastOver = Ref<GameObject>(over);
    GameObject* press = m_data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(m_data); });
    GameObject* clickTarget = FindEventHandler<IPointerClickHandler>(over);
    // Sliding off a button before the release gives another click target or none, so no click. If
    // the pressed object itself took the drag, PointerMove left eligibleForClick alone, and a
    // release over it clicks as well.
    if (press && press == clickTarget && m_data.eligibleForClick) {
        m_data.clickCount = 1;
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(m_data); });
    }
    if (m_data.dragging && m_data.pointerDrag) {
        Execute<IEndDragHandler>(m_data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(m_data); });
    }
    // Goes to the object entered at the press, wherever the release lands; moves send no enter or
    // exit.
    Execute<IPointerExitHandler>(m_data.pointerEnter.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(m_data); });
    m_data.dragging = false;
    m_data.pointerPress = nullptr;
    m_data.pointerDrag = nullptr;
    m_data.pointerEnter = nullptr;
    UpdateSelected();
}

void EventSystem::Tap(Vector2 screenPoint) {
    PointerDown(screenPoint);
    PointerUp(screenPoint);
}

void EventSystem::Drag(Vector2 from, Vector2 to, int steps) {
    steps = std::max(1, steps);
    PointerDown(from);
    for (int i = 1; i <= steps; ++i) {
        // At the last step t is 1, so the moves end at the release point. From x 0 to 40 in 4
        // steps they land on 10, 20, 30 and 40, and at the default threshold of 10 the first can
        // already start a drag.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    PointerUp(to);
}

} // namespace plat
