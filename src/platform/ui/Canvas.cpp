/*
 * Canvases find each other by walking up the transforms, so root status, draw order and scale are
 * computed on demand rather than cached. Enabling a canvas lists it, subscribes it to screen
 * changes and sizes its rectangle; disabling undoes all three. RefreshRoot is the one place that
 * starts driving the rectangle, and ForceUpdateCanvases runs it for the whole scene before marking
 * layout groups dirty.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ComponentKind.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace plat {

// The listener id is deliberately not copied: it belongs to the other canvas, and this destructor
// would otherwise remove that canvas's subscription.
Canvas::Canvas(const Canvas& other)
    : Behaviour(other), m_renderMode(other.m_renderMode), m_sortingOrder(other.m_sortingOrder),
      m_overrideSorting(other.m_overrideSorting), m_sortingLayerName(other.m_sortingLayerName) {}

Canvas::~Canvas() {
    LiveList<Canvas>::Remove(this);
    if (m_screenListener != 0) Screen::RemoveListener(m_screenListener);
}

// The search starts at the object itself, so callers that want a canvas strictly above pass the
// parent. Disabled canvases and inactive objects are stepped over, not treated as the end.
Canvas* FindCanvasOf(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        for (Canvas* c : go->GetComponents<Canvas>()) {
            if (c->enabled()) return c;
        }
    }
    return nullptr;
}

void Canvas::SetRenderMode(RenderMode mode) {
    m_renderMode = mode;
    RefreshRoot();
}

bool Canvas::isRootCanvas() const {
    const Transform* t = transform();
    return t == nullptr || t->parent() == nullptr || FindCanvasOf(t->parent()->gameObject()) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (!c->isRootCanvas()) c = FindCanvasOf(c->transform()->parent()->gameObject());
    return const_cast<Canvas*>(c);
}

// Climbs until a root or an override: under a root of order 5, a canvas overriding with 10 gives
// 10 to a plain canvas nested in it. The lookup cannot be null here, because a canvas that is not
// a root has one above it.
int Canvas::renderOrder() const {
    if (isRootCanvas() || m_overrideSorting) return m_sortingOrder;
    return FindCanvasOf(transform()->parent()->gameObject())->renderOrder();
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (const auto* scaler = root->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        return scaler->ComputeScaleFactor();
    }
    return 1.0f;
}

float Canvas::referencePixelsPerUnit() const {
    const Canvas* root = rootCanvas();
    if (const auto* scaler = root->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        return scaler->referencePixelsPerUnit();
    }
    return 100.0f;
}

void Canvas::RefreshRoot() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    const bool drive = isActiveAndEnabled() && m_renderMode != RenderMode::WorldSpace && isRootCanvas();
    // A canvas that became nested, disabled or world-space must release the rectangle, or it would
    // keep the screen's size.
    if (!drive) {
        rt->StopDriving();
        return;
    }
    // A scale of zero or less falls back to 1, which keeps the division valid. A 1920 pixel wide
    // screen at scale 2 gives 960 canvas units.
    const float scale = scaleFactor() > 0.0f ? scaleFactor() : 1.0f;
    rt->DriveAsScreenRoot({static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale},
                          scale);
}

const std::vector<Canvas*>& EnabledCanvases() {
    return LiveList<Canvas>::All();
}

void Canvas::OnEnable() {
    LiveList<Canvas>::Add(this);
    if (m_screenListener == 0) {
        const Ref<Canvas> self(this);
        m_screenListener = Screen::AddListener([self] {
            if (Canvas* c = self.Get()) c->RefreshRoot();
        });
    }
    RefreshRoot();
}

void Canvas::OnDisable() {
    LiveList<Canvas>::Remove(this);
    if (m_screenListener != 0) {
        Screen::RemoveListener(m_screenListener);
        // Zero means not subscribed: it lets the next OnEnable subscribe again and the destructor
        // skip the removal.
        m_screenListener = 0;
    }
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) rt->StopDriving();
}

void Canvas::ForceUpdateCanvases() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    // The enabled canvases and the layout groups on active objects, in the order of a walk over the scene:
    // roots first, then the layout groups parent before child, so nested layouts see their final rectangles.
    // Only these are looked at, not every object of the scene.
    struct Item {
        std::vector<int> path;
        int kind; // 0: a canvas, 1: a layout group (after the canvases of the same object)
        Ref<Behaviour> behaviour;
    };
    std::vector<Item> items;
    auto take = [&items](Behaviour* b, int kind) {
        const GameObject* go = b->gameObject();
        if (!go || b->IsDestroyRequested() || !go->activeInHierarchy()) return;
        items.push_back({HierarchyPath(go->transform()), kind, Ref<Behaviour>(b)});
    };
    for (Canvas* c : EnabledCanvases()) take(c, 0);
    for (LayoutGroup* g : AllLayoutGroups()) take(g, 1);
    // Paths compare element by element and a prefix comes first, so {0} sorts before {0, 2}, and
    // both before {1}.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.path != b.path ? a.path < b.path : a.kind < b.kind;
    });
    for (const Item& item : items) {
        // The list was collected before any refresh ran, so each entry is checked again and
        // skipped if it is gone or inactive by its turn.
        Behaviour* b = item.behaviour.Get();
        if (!b || !b->gameObject()->activeInHierarchy()) continue;
        // The kind records which list the entry came from, which is what makes the static casts
        // below valid.
        if (item.kind == 0) {
            if (b->enabled()) static_cast<Canvas*>(b)->RefreshRoot();
        } else {
            static_cast<LayoutGroup*>(b)->SetDirty();
        }
    }
}

} // namespace plat
