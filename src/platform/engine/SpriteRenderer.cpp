/*
 * Computes the world rectangle a sprite covers from its object's position and scale and the
 * sprite's pivot.
 */
#include "platform/engine/SpriteRenderer.h"

#include "platform/engine/Transform.h"

#include <cmath>

namespace plat {

Rect SpriteRenderer::bounds() const {
    const Transform* t = transform();
    if (!m_sprite || !t) return {};
    const Vector3 p = t->position();
    const Vector3 s = t->lossyScale();
    const Vector2 size = m_sprite->worldSize();
    // A negative scale would give a negative size, so only its magnitude counts.
    const float w = size.x * std::fabs(s.x);
    const float h = size.y * std::fabs(s.y);
    // A flip mirrors the picture about the pivot.
    const float px = m_flipX ? 1.0f - m_sprite->pivot.x : m_sprite->pivot.x;
    // A pivot at 0.25 of the height flips to 0.75.
    const float py = m_flipY ? 1.0f - m_sprite->pivot.y : m_sprite->pivot.y;
    return Rect(p.x - px * w, p.y - py * h, w, h);
}

} // namespace plat
