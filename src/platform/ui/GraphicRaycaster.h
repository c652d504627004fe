#pragma once
// GraphicRaycaster: lets the graphics of its canvas take taps (the event system hit-tests only canvases that
// carry an enabled one).

#include "platform/engine/Behaviour.h"

namespace plat {

class GraphicRaycaster : public Behaviour {
public:
    // Graphics seen from behind are skipped when set. The UI never turns about x or y, so headless none is seen
    // from behind; the setting is kept for templates.
    bool ignoreReversedGraphics() const { return m_ignoreReversed; }
    void SetIgnoreReversedGraphics(bool on) { m_ignoreReversed = on; }

private:
    bool m_ignoreReversed = true;
};

} // namespace plat
