#pragma once
// Camera: the orthographic camera of the 2D scene. It looks along +z from its object's position; its view is
// 2 x orthographicSize units high and aspect times that wide, and covers the whole screen. Screen points are in
// pixels from the lower left; a screen point's z is the distance in front of the camera. Turns are ignored.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Rect.h"

namespace plat {

class Camera : public Behaviour {
public:
    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();

    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool on) { m_orthographic = on; }
    // Half the view's height in scene units.
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    // Width over height: the screen's unless set.
    float aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect = 0.0f; }
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    Color backgroundColor() const { return m_background; }
    void SetBackgroundColor(Color c) { m_background = c; }

    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport points run from (0, 0) at the lower left to (1, 1) at the upper right.
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

private:
    bool m_orthographic = true;
    float m_orthographicSize = 5.0f;
    float m_aspect = 0.0f; // 0: follow the screen
    float m_depth = -1.0f;
    Color m_background = Color::Black();
};

} // namespace plat
