#pragma once
// Input: the pointer as game code reads it each frame (the primary button's press, hold and release, and its
// position in screen pixels). The front end and tests queue pointer actions; each runs at the start of the next
// frame (through the main-thread queue, before any Update), where it also goes to the EventSystem, so the UI
// has taken a tap before the board asks whether the tap was over the UI.

#include "platform/engine/Math.h"

namespace plat {

class Input {
public:
    // Button 0 is the primary pointer (a touch or the left mouse button).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // 1 while the pointer is down, else 0.
    static int touchCount();

    static void QueuePointerDown(Vector2 screenPoint);
    static void QueuePointerMove(Vector2 screenPoint);
    static void QueuePointerUp(Vector2 screenPoint);
    // A press and a release at one point in the same frame.
    static void QueueTap(Vector2 screenPoint);

    // A keyboard key (its character, lower case) went down this frame; the front end and tests queue it.
    static bool GetKeyDown(char key);
    static void QueueKeyDown(char key);

    // Forgets the pointer and the keys (tests).
    static void Reset();
};

} // namespace plat
