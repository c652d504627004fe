#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ComponentKind.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <functional>

namespace plat {

Canvas::Canvas(const Canvas& other)
    : Behaviour(other), m_renderMode(other.m_renderMode), m_sortingOrder(other.m_sortingOrder),
      m_overrideSorting(other.m_overrideSorting), m_sortingLayerName(other.m_sortingLayerName) {}

Canvas::~Canvas() {
    if (m_screenListener != 0) Screen::RemoveListener(m_screenListener);
}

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
    if (!drive) {
        rt->StopDriving();
        return;
    }
    const float scale = scaleFactor() > 0.0f ? scaleFactor() : 1.0f;
    rt->DriveAsScreenRoot({static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale},
                          scale);
}

void Canvas::OnEnable() {
    if (m_screenListener == 0) {
        const Ref<Canvas> self(this);
        m_screenListener = Screen::AddListener([self] {
            if (Canvas* c = self.Get()) c->RefreshRoot();
        });
    }
    RefreshRoot();
}

void Canvas::OnDisable() {
    if (m_screenListener != 0) {
        Screen::RemoveListener(m_screenListener);
        m_screenListener = 0;
    }
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) rt->StopDriving();
}

void Canvas::ForceUpdateCanvases() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    // Roots first, then the layout groups parent before child, so nested layouts see their final rectangles.
    const std::vector<Transform*> roots = engine->roots();
    std::function<void(Transform*)> visit = [&](Transform* t) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        if (HasComponentOfKind<Canvas>(go)) {
            for (Canvas* c : go->GetComponents<Canvas>()) {
                if (c->enabled()) c->RefreshRoot();
            }
        }
        if (HasComponentOfKind<LayoutGroup>(go)) {
            for (LayoutGroup* g : go->GetComponents<LayoutGroup>()) g->SetDirty();
        }
        for (int i = 0; i < t->childCount(); ++i) visit(t->GetChild(i));
    };
    for (Transform* root : roots) visit(root);
}

} // namespace plat
