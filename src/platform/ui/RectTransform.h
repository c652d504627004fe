#pragma once
// RectTransform: the rectangle layout of a UI element. Its rectangle is placed inside its parent's rectangle by
// anchors (fractions of the parent's size), a pivot (a fraction of its own size), a size delta (its size beyond
// the anchors' span) and an anchored position (the pivot's offset from the anchors' reference point). The
// transform's local position is kept in line with these values, so tweens and world positions see the element
// where its layout puts it; setting the local position moves the anchored position with it.
//
// Under a root canvas (which spans the screen, see Canvas) world units are screen pixels, so an element's world
// rectangle is its screen rectangle. Main thread only.

#include "platform/engine/GameObject.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Transform.h"

#include <string>

namespace plat {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() = default;
    // A copy keeps its layout values; its local position follows them once it is placed under a parent.
    RectTransform(const RectTransform& other);

    Vector2 anchorMin() const;
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const;
    void SetAnchorMax(Vector2 v);
    // Both anchors at once (one update of the children).
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const;
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const;
    void SetSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // The lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in the element's own space (the pivot at the origin).
    Rect rect() const;
    // Corners in local and in world space: lower left, upper left, upper right, lower right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // The smallest world rectangle holding the element; screen pixels under a root canvas.
    Rect GetWorldRect() const;
    // Whether the world (screen) point lies inside the element's rectangle, turns and scales included.
    bool ContainsWorldPoint(Vector2 point) const;

    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one parent edge at `inset` from it with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Root canvases drive their rectangle to cover the screen: `size` in canvas units, `scale` pixels per unit.
    // The element's own layout is kept and given back by StopDriving (when the canvas becomes nested).
    void DriveAsScreenRoot(Vector2 size, float scale);
    void StopDriving();
    bool isDrivenByCanvas() const { return m_screenRoot; }

protected:
    void OnTransformParentChanged() override;
    void OnTransformChildrenChanged() override;
    void OnPlacementChanged() override;

private:
    enum class State { Fresh, Stale, Ready };
    // Brings the anchored position in line after a transform replacement (Fresh) or a copy (Stale).
    void EnsureReady() const;
    Rect ParentRect() const;
    Rect RectIn(const Rect& parentRect) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Places the local position from the layout values, then the children; then the layout groups hear of it
    // (the parent's only when `notifyParent`: a parent that re-lays out its children runs its own group itself).
    void Sync(bool notifyParent = true);
    void NotifyLayouts(bool parentToo);
    // The values in force: the authored ones, or the screen-spanning ones while a root canvas drives them.
    Vector2 EffAnchorMin() const { return m_screenRoot ? Vector2{} : m_anchorMin; }
    Vector2 EffAnchorMax() const { return m_screenRoot ? Vector2{} : m_anchorMax; }
    Vector2 EffPivot() const { return m_screenRoot ? Vector2{0.5f, 0.5f} : m_pivot; }
    Vector2 EffSizeDelta() const { return m_screenRoot ? m_rootSize : m_sizeDelta; }

    // The authored layout (kept while a root canvas drives the element).
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    mutable Vector2 m_anchored;
    mutable State m_state = State::Fresh;
    bool m_syncing = false;
    bool m_screenRoot = false;
    Vector2 m_rootSize;
    float m_rootScale = 1.0f;
    // The local scale and turn before driving started, given back when it stops.
    Vector3 m_authoredScale = Vector3::One();
    Vector3 m_authoredEuler;
};

// A new active UI object named `name` with a RectTransform under `parent` (null: the scene root).
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);
// The RectTransform of an object, or null when it has a plain transform.
RectTransform* RectOf(const GameObject* object);
// Sets the anchors of `object`'s rectangle to the screen's safe area, as fractions of the screen; nothing for an
// object without a RectTransform.
void AnchorToSafeArea(const GameObject* object);

} // namespace plat
