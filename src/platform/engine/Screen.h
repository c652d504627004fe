#pragma once
// Screen: the size of the display in pixels, its safe area and its orientation. Headless there is no display:
// tests and the front end set them. The root UI canvases and the cameras follow changes through the listeners.
// Main thread only.

#include "platform/engine/Rect.h"

#include <functional>

namespace plat {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// How long the display stays lit without a touch: a number of seconds, or one of these two values.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    static int width();
    static int height();
    // The part of the screen that is not covered by notches or rounded corners, in pixels from the lower left.
    static Rect safeArea();
    static ScreenOrientation orientation();
    static float dpi();

    // Sets the size; the safe area becomes the whole screen. Sizes below 1 are taken as 1.
    static void SetResolution(int width, int height);
    // Sets the safe area; it is clipped to the screen.
    static void SetSafeArea(Rect area);
    // Sets the orientation; turning between portrait and landscape swaps width and height when the present shape
    // does not match the new orientation (as a device does), and the safe area becomes the whole screen.
    static void SetOrientation(ScreenOrientation orientation);
    static void SetDpi(float dpi);
    // The display's dim-and-sleep timeout (SleepTimeout::SystemSetting until a game asks for another). There is
    // no display here: the request is kept for whoever drives one, and for tests.
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    // Called after every change of size, safe area or orientation. Answers an id for RemoveListener.
    static int AddListener(std::function<void()> listener);
    static void RemoveListener(int id);
    // Bumped by every change (so caches can tell that they are stale).
    static int version();

    // Back to 1080 x 1920 portrait, full safe area, the system's sleep timeout, no listeners (tests).
    static void Reset();
};

} // namespace plat
