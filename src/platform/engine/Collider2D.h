#pragma once
// Collider2D and its two shapes: the hit areas of the 2D scene. They take part in Physics2D's point tests while
// enabled on an active object. A box follows its object's position, turn and scale; a circle its position and
// the larger of its x and y scales.

#include "platform/engine/Behaviour.h"

#include <vector>

namespace plat {

class Collider2D : public Behaviour {
public:
    // The shape's centre relative to the object, in its local units.
    Vector2 offset() const { return m_offset; }
    void SetOffset(Vector2 o) { m_offset = o; }
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool on) { m_isTrigger = on; }

    // True when the world point lies in the shape (edges included).
    virtual bool OverlapPoint(Vector2 world) const = 0;

    ~Collider2D() override;
    // The colliders enabled on active objects (between OnEnable and OnDisable), which point queries look at.
    static const std::vector<Collider2D*>& Enabled();
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 m_offset;
    bool m_isTrigger = false;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return m_size; }
    void SetSize(Vector2 s) { m_size = s; }
    bool OverlapPoint(Vector2 world) const override;

private:
    Vector2 m_size{1.0f, 1.0f};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return m_radius; }
    void SetRadius(float r) { m_radius = r; }
    bool OverlapPoint(Vector2 world) const override;

private:
    float m_radius = 0.5f;
};

} // namespace plat
