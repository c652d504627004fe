#pragma once
// Selectable: the base of controls that take input (buttons, toggles, sliders, input fields). A control takes
// input while it is interactable, enabled on an active object, and every canvas group above it allows it.

#include "platform/engine/Behaviour.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace plat {

class Selectable : public Behaviour {
public:
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    // The interactable flag and the canvas groups above.
    bool IsInteractable() const;
    // Enabled on an active object.
    bool IsActive() const { return isActiveAndEnabled(); }

    // The graphic that shows the control's state (its background).
    Graphic* targetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g) { m_targetGraphic = Ref<Graphic>(g); }

    void RemapReferences(const CloneMap& map) override;

private:
    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
};

} // namespace plat
