/*
 * Routes the UI system's pointer callbacks to handlers stored on listener components. Callers
 * fetch the component through Get and set or chain its handler fields; each callback then runs the
 * matching handler with the listener's own object. An unset handler is skipped.
 */
#include "framework/util/EventTriggerListener.h"

namespace game {

// Chaining onto an unset field yields the plain handler; two empty sides give an empty result,
// which the check before each call still skips.
VoidDelegate Chain(VoidDelegate existing, VoidDelegate extra) {
    if (!existing) return extra;
    if (!extra) return existing;
    // The closure owns both handlers, so adding a, then b, then c runs them oldest first.
    return [existing = std::move(existing), extra = std::move(extra)](plat::GameObject* o) {
        existing(o);
        extra(o);
    };
}

DragDelegate Chain(DragDelegate existing, DragDelegate extra) {
    if (!existing) return extra;
    if (!extra) return existing;
    return [existing = std::move(existing), extra = std::move(extra)](plat::GameObject* o, plat::PointerEventData& d) {
        existing(o, d);
        extra(o, d);
    };
}

PointerClickListener* PointerClickListener::Get(plat::GameObject* object) {
    // Reusing the component keeps handlers that other code has already attached; the object must
    // not be null.
    if (auto* l = object->GetComponent<PointerClickListener>()) return l;
    return object->AddComponent<PointerClickListener>();
}

void PointerClickListener::OnPointerClick(plat::PointerEventData& data) {
    (void)data;
    if (onClick) onClick(gameObject());
}

EventTriggerListener* EventTriggerListener::Get(plat::GameObject* object) {
    if (auto* l = object->GetComponent<EventTriggerListener>()) return l;
    return object->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerClick(plat::PointerEventData&) {
    Call(onClick);
}
void EventTriggerListener::OnPointerDown(plat::PointerEventData&) {
    Call(onDown);
}
void EventTriggerListener::OnPointerEnter(plat::PointerEventData&) {
    Call(onEnter);
}
void EventTriggerListener::OnPointerExit(plat::PointerEventData&) {
    Call(onExit);
}
void EventTriggerListener::OnPointerUp(plat::PointerEventData&) {
    Call(onUp);
}
void EventTriggerListener::OnSelect(plat::PointerEventData&) {
    Call(onSelect);
}
void EventTriggerListener::OnUpdateSelected(plat::PointerEventData&) {
    Call(onUpdateSelect);
}
void EventTriggerListener::OnBeginDrag(plat::PointerEventData& d) {
    Call(onBeginDrag, d);
}
void EventTriggerListener::OnDrag(plat::PointerEventData& d) {
    Call(onDrag, d);
}
void EventTriggerListener::OnEndDrag(plat::PointerEventData& d) {
    Call(onDragEnd, d);
}

} // namespace game
