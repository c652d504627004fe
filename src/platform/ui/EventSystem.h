#pragma once
// EventSystem: turns pointer presses, moves and releases at screen points into UI events. A press goes to the
// top-most raycast target under it: the graphics that take taps (raycastTarget, enabled on an active object,
// under a canvas with an enabled GraphicRaycaster, not let through by a canvas group, inside every mask above
// them), ordered by their canvas's render order and then by hierarchy order (later drawn is on top). Handlers
// are found from the hit object upwards (see EventHandlers.h). A click goes to the press's object when the release
// lands on the same click handler and no drag by another object took the pointer.
//
// The front end and tests feed it directly (PointerDown/Move/Up, Tap) or through Input, which hands the events
// to the next frame. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/ui/EventHandlers.h"

#include <vector>

namespace plat {

class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0; // the render order of the graphic's canvas
    int depth = 0;        // hierarchy (drawing) order: higher is drawn later
};

class EventSystem {
public:
    static EventSystem& current();
    // Forgets the pointer, the selection and the settings (tests).
    static void Reset();

    // Every target at the screen point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // The top-most target's object, or null.
    GameObject* RaycastTop(Vector2 screenPoint) const;
    // Whether the last pointer event landed on a UI target (what the board asks before taking a tap itself).
    bool IsPointerOverGameObject() const { return static_cast<bool>(m_lastOver); }
    // The object the last pointer event landed on, or null.
    GameObject* lastPointerTarget() const { return m_lastOver.Get(); }

    void PointerDown(Vector2 screenPoint, PointerButton button = PointerButton::Left);
    void PointerMove(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);
    // A press and a release at one point.
    void Tap(Vector2 screenPoint);
    // A press at one point, moves in `steps` to another, and the release there.
    void Drag(Vector2 from, Vector2 to, int steps = 4);
    bool isPointerDown() const { return m_down; }

    GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // Pixels a pressed pointer must move before a drag starts.
    float dragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float px) { m_dragThreshold = px; }

private:
    void UpdateSelected();

    PointerEventData m_data;
    bool m_down = false;
    Ref<GameObject> m_lastOver;
    Ref<GameObject> m_selected;
    float m_dragThreshold = 10.0f;
};

// The first object from `start` upwards with an enabled component of kind H, and that component.
template <class H> GameObject* FindEventHandler(GameObject* start, H** handler = nullptr) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        for (int i = 0; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            if (c->IsDestroyRequested()) continue;
            if (auto* b = c->AsBehaviour(); b && !b->isActiveAndEnabled()) continue;
            if (H* h = dynamic_cast<H*>(c)) {
                if (handler) *handler = h;
                return go;
            }
        }
    }
    return nullptr;
}

} // namespace plat
