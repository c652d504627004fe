#pragma once
// Renderer: the base of the scene's drawing stand-ins (sprites, particles, trails). It holds what the game reads
// and writes about drawing order and visibility; headless nothing is drawn.

#include "platform/engine/Component.h"

#include <string>

namespace plat {

class Renderer : public Component {
public:
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // Drawn when enabled on an active object.
    bool isVisible() const;

    // Layers are drawn in their authored order; inside a layer, higher orders are drawn later (on top).
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

private:
    bool m_enabled = true;
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
};

} // namespace plat
