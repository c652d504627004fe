/*
 * Keeps two descriptions of a UI element in line: its layout values and the local position that
 * Transform stores. Setters bring the state up to date with EnsureReady, change the layout values
 * and call Sync, which writes the local position, repeats this for the child rectangles and then
 * tells the layout groups. Moves made from outside arrive through OnPlacementChanged, which works
 * the other way and derives the anchored position. While a root canvas drives the element, the
 * screen-spanning values replace the authored ones, which stay stored until StopDriving.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

namespace plat {

RectTransform::RectTransform(const RectTransform& other)
    : Transform(other), m_anchorMin(other.m_anchorMin), m_anchorMax(other.m_anchorMax), m_pivot(other.m_pivot),
      m_sizeDelta(other.m_sizeDelta) {
    // Settles the source first, since its anchored position may not have been worked out yet. The
    // copy becomes Stale before its scale is touched, so its placement does not overwrite the
    // copied value.
    other.EnsureReady();
    m_anchored = other.m_anchored;
    m_state = State::Stale;
    if (other.m_screenRoot) {
        // The copy of a driven root canvas starts from the canvas's own placement; its canvas drives it again
        // when it wakes as a root.
        SetLocalScale(other.m_authoredScale);
        SetLocalEulerAngles(other.m_authoredEuler);
    }
}

// Fresh and Stale run in opposite directions: Fresh trusts the local position and derives the
// anchored one, while Stale trusts the copied layout values and moves the local position to fit.
void RectTransform::EnsureReady() const {
    if (m_state == State::Ready) return;
    if (m_state == State::Fresh) {
        const Vector3 local = localPosition();
        const Vector2 ref = AnchorReference(ParentRect());
        m_anchored = {local.x - ref.x, local.y - ref.y};
        m_state = State::Ready;
        return;
    }
    // Set before Sync, because layout groups called from there can come back to EnsureReady and
    // would start over.
    m_state = State::Ready;
    const_cast<RectTransform*>(this)->Sync();
}

// Computed up the parent chain on each call, with nothing cached. Without a RectTransform parent
// the rectangle is empty, so an element's size is its size delta alone.
Rect RectTransform::ParentRect() const {
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vector2 aMin = EffAnchorMin();
    const Vector2 aMax = EffAnchorMax();
    const Vector2 size = EffSizeDelta();
    const Vector2 pivot = EffPivot();
    // In a parent 400 wide, anchors at 0.25 and 0.75 with a size delta of -20 give 400 * 0.5 - 20
    // = 180; with a centred pivot the rectangle starts at x = -90.
    const float w = parentRect.width * (aMax.x - aMin.x) + size.x;
    const float h = parentRect.height * (aMax.y - aMin.y) + size.y;
    return Rect(-pivot.x * w, -pivot.y * h, w, h);
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 aMin = EffAnchorMin();
    const Vector2 aMax = EffAnchorMax();
    const Vector2 pivot = EffPivot();
    // The pivot picks a point between the anchors. In a parent spanning -200 to 200, anchors 0.25
    // and 0.75 give -100 for pivot 0 and 100 for pivot 1.
    const float ax = aMin.x + (aMax.x - aMin.x) * pivot.x;
    const float ay = aMin.y + (aMax.y - aMin.y) * pivot.y;
    return {parentRect.x + parentRect.width * ax, parentRect.y + parentRect.height * ay};
}

void RectTransform::Sync(bool notifyParent) {
    // Makes OnPlacementChanged ignore the moves made here; otherwise a driven root would enter
    // Sync again, and others would derive their anchored position back from the result.
    m_syncing = true;
    if (m_screenRoot) {
        SetLocalScale({m_rootScale, m_rootScale, 1.0f});
        SetLocalEulerAngles({});
        const float z = position().z;
        // The pivot in force is the centre, so the root sits at half the screen: 800 x 600 units
        // at scale 2 put it at (800, 600).
        SetPosition({m_rootSize.x * m_rootScale * 0.5f, m_rootSize.y * m_rootScale * 0.5f, z});
    } else {
        const Vector2 ref = AnchorReference(ParentRect());
        const Vector3 local = localPosition();
        SetLocalPosition({ref.x + m_anchored.x, ref.y + m_anchored.y, local.z});
    }
    m_syncing = false;
    // Children depend on this rectangle's size and pivot, so each is placed again even if its own
    // values did not change.
    for (int i = 0; i < childCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) {
            // A Fresh child must first take its anchored position from where it stands, or Sync
            // would move it by a value that was never worked out. A Stale child needs no such
            // step, as the Sync below places it.
            if (child->m_state == State::Fresh) child->EnsureReady();
            child->m_state = State::Ready;
            child->Sync(false); // this object's own layout group runs once, below
        }
    }
    // Runs after the children are placed, so the groups start from up-to-date positions.
    NotifyLayouts(notifyParent);
}

void RectTransform::NotifyLayouts(bool parentToo) {
    if (!gameObject()) return;
    if (auto* own = gameObject()->GetComponent<LayoutGroup>()) own->SetDirty();
    if (Transform* p = parent(); p && parentToo) {
        if (auto* outer = p->gameObject()->GetComponent<LayoutGroup>()) outer->SetDirty();
    }
}

void RectTransform::OnTransformParentChanged() {
    // A canvas that moves under another canvas stops spanning the screen (and gets its own layout back); one
    // that leaves every canvas starts to.
    if (gameObject()) {
        if (auto* canvas = gameObject()->GetComponent<Canvas>()) canvas->RefreshRoot();
    }
    // Keeping the world position went through OnPlacementChanged, which moved the anchored position already;
    // keeping the local layout keeps the anchored position. Either way the local position follows it.
    EnsureReady();
    Sync();
}

void RectTransform::OnTransformChildrenChanged() {
    for (int i = 0; i < childCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) {
            // This is where a copied child gets its place: its layout values now have a parent
            // rectangle to be measured against. Fresh children keep their local position.
            if (child->m_state == State::Stale) child->EnsureReady();
        }
    }
    if (gameObject()) {
        if (auto* own = gameObject()->GetComponent<LayoutGroup>()) own->SetDirty();
    }
}

void RectTransform::OnPlacementChanged() {
    if (m_syncing) return;
    if (m_screenRoot) {
        // A driven root canvas stays where the screen puts it.
        Sync();
        return;
    }
    if (m_state == State::Stale) return; // the copy's layout values stay authoritative until it is placed
    const Vector3 local = localPosition();
    // The reverse of the placing step in Sync. It also settles a Fresh element, since its local
    // position has just been given.
    const Vector2 ref = AnchorReference(ParentRect());
    m_anchored = {local.x - ref.x, local.y - ref.y};
    m_state = State::Ready;
}

Vector2 RectTransform::anchorMin() const {
    return EffAnchorMin();
}
Vector2 RectTransform::anchorMax() const {
    return EffAnchorMax();
}
Vector2 RectTransform::pivot() const {
    return EffPivot();
}
Vector2 RectTransform::sizeDelta() const {
    return EffSizeDelta();
}
Vector2 RectTransform::anchoredPosition() const {
    EnsureReady();
    // The stored anchored position is the authored one while a canvas drives the element, so the
    // one in force is worked out from the local position.
    if (m_screenRoot) {
        const Vector3 local = localPosition();
        const Vector2 ref = AnchorReference(ParentRect());
        return {local.x - ref.x, local.y - ref.y};
    }
    return m_anchored;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Passes the stored anchor, not anchorMax(), which reads zero while driven and would overwrite
    // the authored value.
    SetAnchors(v, m_anchorMax);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    SetAnchors(m_anchorMin, v);
}

// Size delta and anchored position keep their numbers, so the element usually moves or resizes
// with its anchors. EnsureReady must come first: a Fresh anchored position has to be measured
// against the old anchors.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    EnsureReady();
    if (min == m_anchorMin && max == m_anchorMax) return;
    m_anchorMin = min;
    m_anchorMax = max;
    Sync();
}

void RectTransform::SetPivot(Vector2 v) {
    EnsureReady();
    if (v == m_pivot) return;
    // The anchored position stays as it is and now refers to the new pivot, so the rectangle
    // shifts around it.
    m_pivot = v;
    Sync();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    EnsureReady();
    if (v == m_sizeDelta) return;
    m_sizeDelta = v;
    Sync();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    EnsureReady();
    if (v == m_anchored && !m_screenRoot) return;
    m_anchored = v;
    Sync();
}

Vector2 RectTransform::offsetMin() const {
    const Vector2 a = anchoredPosition();
    const Vector2 size = EffSizeDelta();
    const Vector2 pivot = EffPivot();
    // With an anchored x of 10, a width delta of 100 and a centred pivot, offsetMin.x is -40 and
    // offsetMax.x is 60.
    return {a.x - size.x * pivot.x, a.y - size.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 a = anchoredPosition();
    const Vector2 size = EffSizeDelta();
    const Vector2 pivot = EffPivot();
    return {a.x + size.x * (1.0f - pivot.x), a.y + size.y * (1.0f - pivot.y)};
}

// Moves one corner and keeps the opposite one. From x offsets -40 and 60 with a centred pivot,
// setting -60 gives d = -20: the size delta grows from 100 to 120 and the anchored x drops from 10
// to 0, so offsetMax.x is still 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    EnsureReady();
    const Vector2 current{m_anchored.x - m_sizeDelta.x * m_pivot.x, m_anchored.y - m_sizeDelta.y * m_pivot.y};
    const Vector2 d = v - current;
    m_sizeDelta = m_sizeDelta - d;
    m_anchored = m_anchored + Vector2{d.x * (1.0f - m_pivot.x), d.y * (1.0f - m_pivot.y)};
    Sync();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    EnsureReady();
    const Vector2 current{m_anchored.x + m_sizeDelta.x * (1.0f - m_pivot.x),
                          m_anchored.y + m_sizeDelta.y * (1.0f - m_pivot.y)};
    const Vector2 d = v - current;
    m_sizeDelta = m_sizeDelta + d;
    // The size grows by d, and the pivot moves by its share of d, which leaves offsetMin where it
    // was.
    m_anchored = m_anchored + Vector2{d.x * m_pivot.x, d.y * m_pivot.y};
    Sync();
}

Rect RectTransform::rect() const {
    return RectIn(ParentRect());
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    EnsureReady();
    GetLocalCorners(corners);
    for (int i = 0; i < 4; ++i) corners[i] = TransformPoint(corners[i]);
}

// Takes the extremes of all four corners because a turned element has no fixed lower-left one: a
// 100 x 100 square turned by 45 degrees gives about 141 x 141.
Rect RectTransform::GetWorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        y0 = std::min(y0, c[i].y);
        x1 = std::max(x1, c[i].x);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
    EnsureReady();
    const Vector3 s = lossyScale();
    if (s.x == 0.0f || s.y == 0.0f) return false; // scaled to nothing: covers no point
    // Tested in the element's own space, so a turned element is judged by its real outline, not by
    // the larger GetWorldRect.
    const Vector3 local = InverseTransformPoint({point.x, point.y, 0.0f});
    return rect().Contains({local.x, local.y});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    EnsureReady();
    const Rect parentRect = ParentRect();
    if (axis == Axis::Horizontal) {
        // Solves RectIn for the size delta: 180 wide in a parent of 400 with anchors 0.25 and 0.75
        // gives 180 - 200 = -20.
        m_sizeDelta.x = size - parentRect.width * (m_anchorMax.x - m_anchorMin.x);
    } else {
        m_sizeDelta.y = size - parentRect.height * (m_anchorMax.y - m_anchorMin.y);
    }
    Sync();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    EnsureReady();
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    // Top counts as an end edge because y grows upwards.
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 aMin = m_anchorMin;
    Vector2 aMax = m_anchorMax;
    Vector2 sizeDelta = m_sizeDelta;
    Vector2 anchored = m_anchored;
    if (horizontal) {
        aMin.x = aMax.x = anchor;
        sizeDelta.x = size;
        // The anchored position belongs to the pivot, not the edge: inset 10, size 100 and pivot
        // 0.5 give 60 from the left and -60 from the right.
        anchored.x = fromEnd ? -inset - size * (1.0f - m_pivot.x) : inset + size * m_pivot.x;
    } else {
        aMin.y = aMax.y = anchor;
        sizeDelta.y = size;
        anchored.y = fromEnd ? -inset - size * (1.0f - m_pivot.y) : inset + size * m_pivot.y;
    }
    // Layout groups place every child again and again; an unchanged place costs nothing.
    if (aMin == m_anchorMin && aMax == m_anchorMax && sizeDelta == m_sizeDelta && anchored == m_anchored) return;
    m_anchorMin = aMin;
    m_anchorMax = aMax;
    m_sizeDelta = sizeDelta;
    m_anchored = anchored;
    Sync();
}

void RectTransform::DriveAsScreenRoot(Vector2 size, float scale) {
    EnsureReady();
    if (m_screenRoot && size == m_rootSize && scale == m_rootScale) return; // already in line with the screen
    // Saved on the first drive alone; a later screen change would otherwise store the driven scale
    // as the authored one. EnsureReady ran earlier so that the anchored position was settled
    // against the authored anchors.
    if (!m_screenRoot) {
        m_authoredScale = localScale();
        m_authoredEuler = localEulerAngles();
    }
    m_screenRoot = true;
    m_rootSize = size;
    m_rootScale = scale;
    Sync();
}

void RectTransform::StopDriving() {
    if (!m_screenRoot) return;
    m_screenRoot = false;
    // The element still stands at its screen position here, so restoring scale and turn must not
    // let OnPlacementChanged derive the anchored position from it. The closing Sync then moves it
    // back to its authored place.
    m_syncing = true;
    SetLocalScale(m_authoredScale);
    SetLocalEulerAngles(m_authoredEuler);
    m_syncing = false;
    Sync();
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    // The new rectangle starts at its anchors' reference point, as a freshly made UI element does.
    rt->SetAnchoredPosition({0.0f, 0.0f});
    return go;
}

RectTransform* RectOf(const GameObject* object) {
    return object ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
}

// On a 1000 x 2000 screen with a full-width safe area from y = 100 and 1800 high, the anchors
// become (0, 0.05) and (1, 0.95). Only the anchors change, so the rectangle matches the safe area
// when its parent spans the screen and its size delta and anchored position are zero.
void AnchorToSafeArea(const GameObject* object) {
    RectTransform* rect = RectOf(object);
    if (rect == nullptr) return;
    // The screen is at least 1 x 1.
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const Rect safe = Screen::safeArea();
    rect->SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

} // namespace plat
