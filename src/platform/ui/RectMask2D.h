#pragma once
// RectMask2D and Mask: clip their object's subtree to their rectangle. Headless nothing is drawn, but taps are
// clipped: a graphic outside every mask above it takes no tap there (so a list item scrolled out of view does not
// catch taps meant for what lies beside the list).

#include "platform/engine/Behaviour.h"

namespace plat {

class RectMask2D : public Behaviour {};

class Mask : public Behaviour {
public:
    // Whether the mask's own graphic is drawn (it clips either way).
    bool showMaskGraphic() const { return m_show; }
    void SetShowMaskGraphic(bool on) { m_show = on; }

private:
    bool m_show = true;
};

// Whether `point` (screen) lies inside every enabled mask on `object`'s parents (and on `object` itself).
bool PassesMasks(const GameObject* object, Vector2 point);

} // namespace plat
