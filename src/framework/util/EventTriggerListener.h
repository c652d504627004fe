#pragma once
// Listener components that hand pointer events on their object to code: PointerClickListener (clicks only,
// passing the clicked object) and EventTriggerListener (every pointer, selection and drag event). Handlers added
// through these accumulate; adding twice calls twice. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/ui/EventHandlers.h"

#include <any>
#include <functional>

namespace game {

using VoidDelegate = std::function<void(plat::GameObject*)>;
using DragDelegate = std::function<void(plat::GameObject*, plat::PointerEventData&)>;

// Chains `extra` after `existing` (a multicast handler).
VoidDelegate Chain(VoidDelegate existing, VoidDelegate extra);
DragDelegate Chain(DragDelegate existing, DragDelegate extra);

class PointerClickListener final : public plat::Behaviour, public plat::IPointerClickHandler {
public:
    VoidDelegate onClick;
    // Free values a user may attach.
    std::any parameter;
    std::any parameter1;

    // The listener on `object`, added when missing.
    static PointerClickListener* Get(plat::GameObject* object);
    void OnPointerClick(plat::PointerEventData& data) override;
};

class EventTriggerListener final : public plat::Behaviour,
                                   public plat::IPointerClickHandler,
                                   public plat::IPointerDownHandler,
                                   public plat::IPointerEnterHandler,
                                   public plat::IPointerExitHandler,
                                   public plat::IPointerUpHandler,
                                   public plat::ISelectHandler,
                                   public plat::IUpdateSelectedHandler,
                                   public plat::IBeginDragHandler,
                                   public plat::IDragHandler,
                                   public plat::IEndDragHandler {
public:
    VoidDelegate onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect;
    DragDelegate onBeginDrag, onDrag, onDragEnd;

    static EventTriggerListener* Get(plat::GameObject* object);

    void OnPointerClick(plat::PointerEventData& data) override;
    void OnPointerDown(plat::PointerEventData& data) override;
    void OnPointerEnter(plat::PointerEventData& data) override;
    void OnPointerExit(plat::PointerEventData& data) override;
    void OnPointerUp(plat::PointerEventData& data) override;
    void OnSelect(plat::PointerEventData& data) override;
    void OnUpdateSelected(plat::PointerEventData& data) override;
    void OnBeginDrag(plat::PointerEventData& data) override;
    void OnDrag(plat::PointerEventData& data) override;
    void OnEndDrag(plat::PointerEventData& data) override;

private:
    void Call(const VoidDelegate& handler) {
        if (handler) handler(gameObject());
    }
    void Call(const DragDelegate& handler, plat::PointerEventData& data) {
        if (handler) handler(gameObject(), data);
    }
};

} // namespace game
