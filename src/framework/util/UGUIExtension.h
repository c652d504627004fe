#pragma once
// UI shorthands: button listeners, image tints, and click listeners that pass the clicked object.

#include "framework/util/EventTriggerListener.h"
#include "platform/engine/Transform.h"

#include <functional>

namespace plat {
class Button;
}

namespace game {

class UGUIExtension {
public:
    UGUIExtension() = delete;
    // Adds `action` as a click listener of the button on `transform`'s object.
    static void SetButton(plat::Transform* transform, std::function<void()> action);
    // Multiplies the image's colour by (r, g, b, a), channel by channel: a tint, not a replacement.
    static void SetImageColor(plat::Transform* transform, float r, float g, float b, float a);
    // SetImageColor on the transform, then on every descendant, depth first. An object without an image is
    // skipped (reported once per call) instead of failing the whole walk.
    static void SetImagesColor(plat::Transform* transform, float r, float g, float b, float a);
    // Lifted: the object gets its own canvas at sorting order `order` with a raycaster, so it draws and takes taps
    // above a guide overlay of a lower order. Lowered: it draws and takes taps with its screen again.
    static void LiftAbove(plat::GameObject* object, bool lifted, int order);
    // Runs `action` on the first click of `button` only, taking the listener off again before it runs.
    static void OnceOnClick(plat::Button* button, std::function<void()> action);
};

class ButtonClickHelper {
public:
    ButtonClickHelper() = delete;
    // The object's EventTriggerListener (found or added) gets `callback` added to onClick.
    static void AddClickEvent(plat::GameObject* object, VoidDelegate callback);
    // The object's PointerClickListener (found or added) gets a handler that calls `callback` with the object.
    static void AddOnlyClickEvent(plat::GameObject* object, VoidDelegate callback);
};

} // namespace game
