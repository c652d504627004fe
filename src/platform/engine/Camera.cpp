/*
 * Converts points between screen pixels, viewport fractions and world units for an orthographic
 * view. The viewport is the middle step, so the screen-to-world conversions chain two simpler
 * ones. World conversions centre on the object's position, or on the origin without a transform,
 * and take the half extents from the orthographic size and the aspect.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"

namespace plat {

Camera* Camera::main() {
    // The first match in AllObjects order wins; depth plays no part in the choice.
    for (GameObject* go : detail::AllObjects()) {
        if (!go->activeInHierarchy() || !go->CompareTag("MainCamera")) continue;
        for (Camera* c : go->GetComponents<Camera>()) {
            if (c->enabled()) return c;
        }
    }
    return nullptr;
}

float Camera::aspect() const {
    // ResetAspect stores 0, which like any value not above 0 means the screen's ratio is used.
    if (m_aspect > 0.0f) return m_aspect;
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
Rect Camera::pixelRect() const {
    return Rect(0.0f, 0.0f, static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 eye = transform() ? transform()->position() : Vector3{};
    const float halfH = m_orthographicSize;
    const float halfW = halfH * aspect();
    // Stretches 0..1 to -1..1, then scales by the half extents. With size 5 and aspect 2, halfW is
    // 10, so viewport x 0.75 lands 5 units right of the eye.
    return {eye.x + (viewport.x * 2.0f - 1.0f) * halfW, eye.y + (viewport.y * 2.0f - 1.0f) * halfH, eye.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 eye = transform() ? transform()->position() : Vector3{};
    const float halfH = m_orthographicSize;
    const float halfW = halfH * aspect();
    // A view without height or width cannot be divided by; each point then maps to the viewport's
    // centre and keeps its distance.
    if (halfH == 0.0f || halfW == 0.0f) return {0.5f, 0.5f, world.z - eye.z};
    return {((world.x - eye.x) / halfW + 1.0f) * 0.5f, ((world.y - eye.y) / halfH + 1.0f) * 0.5f, world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

} // namespace plat
