/*
 * Combines the renderer's own switch with its object's active state.
 */
#include "platform/engine/Renderer.h"

namespace plat {

bool Renderer::isVisible() const {
    return m_enabled && gameObject() && gameObject()->activeInHierarchy();
}

} // namespace plat
