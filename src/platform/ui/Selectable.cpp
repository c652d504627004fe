/*
 * Combines a control's own flag with the canvas group state resolved for its object, and remaps
 * its graphic reference through a clone map.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"

namespace plat {

bool Selectable::IsInteractable() const {
    return m_interactable && CanvasGroup::Resolve(gameObject()).interactable;
}

void Selectable::RemapReferences(const CloneMap& map) {
    m_targetGraphic = map.Remap(m_targetGraphic);
}

} // namespace plat
