#pragma once
// ScrollRect: a scroll view. Its content rectangle moves inside the viewport (its own rectangle unless set);
// the normalised position is 0 at the left/bottom end and 1 at the right/top end of the content, per axis. A
// drag moves the content by the pointer's movement on the allowed axes and stops at the content's ends (no
// elastic overshoot or inertia headless).

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace plat {

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* content() const { return m_content.Get(); }
    void SetContent(RectTransform* rt) { m_content = Ref<RectTransform>(rt); }
    // The viewport, or this object's rectangle when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt) { m_viewport = Ref<RectTransform>(rt); }
    bool horizontal() const { return m_horizontal; }
    void SetHorizontal(bool on) { m_horizontal = on; }
    bool vertical() const { return m_vertical; }
    void SetVertical(bool on) { m_vertical = on; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 p);
    // Content narrower (lower) than the viewport has nothing to scroll: 0.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    // Called with the normalised position after every move.
    UIEvent<Vector2>& onValueChanged() { return m_onValueChanged; }

    Vector2 velocity() const { return {}; }
    void StopMovement() { m_dragging = false; }
    bool isDragging() const { return m_dragging; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void RemapReferences(const CloneMap& map) override;

private:
    // The content's and the viewport's rectangles in the viewport's space.
    bool Bounds(Rect& view, Rect& content) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v, bool notify);
    // Moves the content by `delta` viewport units on `axis`, kept inside its ends.
    void MoveContent(int axis, float delta);

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    bool m_dragging = false;
    UIEvent<Vector2> m_onValueChanged;
};

} // namespace plat
