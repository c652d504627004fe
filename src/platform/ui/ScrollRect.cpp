/*
 * Converts between the content's place and a fraction per axis, where axis 0 is x and any other
 * value is y. Nothing is cached: each query measures both rectangles afresh in the viewport's
 * space. Every move ends in SetNormalized, which shifts the anchored position; drags reach it
 * through MoveContent, which clamps the fraction, while the public setters pass theirs on
 * unclamped. A drag counts only after OnBeginDrag has accepted it.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

namespace plat {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = m_viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::Bounds(Rect& view, Rect& content) const {
    RectTransform* v = viewport();
    RectTransform* c = m_content.Get();
    if (!v || !c) return false;
    view = v->rect();
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        // All four corners are measured because content rotated against the viewport can have its
        // extremes at any of them.
        const Vector3 p = v->InverseTransformPoint(corners[i]);
        if (i == 0) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    content = Rect::MinMax(x0, y0, x1, y1);
    return true;
}

float ScrollRect::Normalized(int axis) const {
    Rect view, content;
    if (!Bounds(view, content)) return 0.0f;
    const float hidden = axis == 0 ? content.width - view.width : content.height - view.height;
    if (hidden <= 0.0f) return 0.0f;
    // A view from 0 to 100 over content from -50 to 250 hides 200 and starts 50 past the content's
    // edge, giving 0.25.
    const float off = axis == 0 ? view.xMin() - content.xMin() : view.yMin() - content.yMin();
    return off / hidden;
}

void ScrollRect::SetNormalized(int axis, float v, bool notify) {
    Rect view, content;
    if (!Bounds(view, content)) return;
    const float hidden = axis == 0 ? content.width - view.width : content.height - view.height;
    if (hidden <= 0.0f) return;
    // The inverse of Normalized: with 200 hidden, a view starting at 0 and v = 0.25, the content's
    // low edge belongs at -50.
    const float wantMin = (axis == 0 ? view.xMin() : view.yMin()) - hidden * v;
    const float delta = wantMin - (axis == 0 ? content.xMin() : content.yMin());
    RectTransform* c = m_content.Get();
    // Viewport units to the units of the content's parent (the viewport itself in every template we author).
    const Vector3 parentScale = c->parent() ? c->parent()->lossyScale() : Vector3::One();
    const Vector3 viewScale = viewport()->lossyScale();
    const float ps = axis == 0 ? parentScale.x : parentScale.y;
    const float vs = axis == 0 ? viewScale.x : viewScale.y;
    // A viewport scale of 2 and a parent scale of 4 turn a delta of 10 into 5; a zero parent scale
    // leaves the delta as it is.
    const float k = ps != 0.0f ? vs / ps : 1.0f;
    Vector2 a = c->anchoredPosition();
    if (axis == 0) {
        a.x += delta * k;
    } else {
        a.y += delta * k;
    }
    c->SetAnchoredPosition(a);
    if (notify) m_onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::horizontalNormalizedPosition() const {
    return Normalized(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return Normalized(1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalized(0, v, true);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalized(1, v, true);
}
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    // Both axes move silently so that listeners get one call with the final pair, which comes even
    // if neither axis could scroll.
    SetNormalized(0, p.x, false);
    SetNormalized(1, p.y, false);
    m_onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::MoveContent(int axis, float delta) {
    Rect view, content;
    if (!Bounds(view, content)) return;
    const float hidden = axis == 0 ? content.width - view.width : content.height - view.height;
    if (hidden <= 0.0f) return;
    // With 200 hidden, a delta of 20 takes 0.25 to 0.15. The clamp also brings back content that a
    // setter placed beyond an end.
    const float current = Normalized(axis);
    // Moving the content right/up lowers the normalised position.
    SetNormalized(axis, std::clamp(current - delta / hidden, 0.0f, 1.0f), false);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left || !isActiveAndEnabled()) return;
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!m_dragging || !isActiveAndEnabled()) return;
    RectTransform* v = viewport();
    if (!v) return;
    const Vector3 s = v->lossyScale();
    // Dividing by the viewport's scale gives the viewport units that MoveContent expects; an axis
    // scaled to zero is skipped.
    if (m_horizontal && s.x != 0.0f) MoveContent(0, data.delta.x / s.x);
    if (m_vertical && s.y != 0.0f) MoveContent(1, data.delta.y / s.y);
    m_onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    (void)data;
    m_dragging = false;
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    m_content = map.Remap(m_content);
    m_viewport = map.Remap(m_viewport);
}

} // namespace plat
