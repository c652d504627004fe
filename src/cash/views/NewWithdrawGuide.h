#pragma once
// NewWithdrawGuide: the first-withdrawal guide of the daily-cash model, as static steps that each show only when
// their flags and the level allow: a finger on the main-view card (1), a text overlay on the first daily-cash row
// (2), an arrow overlay on the account button (3), a finger on the back button once (4), a finger on the first
// cash-out button until the first cash-out (5), and a finger on the records button the first time its red point
// shows. Steps 1 to 3 run at level 2 only and lift their button above the overlay until it is tapped. Overlays come from the screens' guide overlay port; a finger is a child
// named "GuideFinger" of its button, removed by a tap on the button. Main thread only.

#include "platform/engine/Math.h"

#include <functional>

namespace plat {
class GameObject;
}

namespace game {

class BasePanel;

class NewWithdrawGuide {
public:
    NewWithdrawGuide() = delete;
    static constexpr const char* kFingerName = "GuideFinger";
    static constexpr int kFingerResId = 41;
    // A guided button's own sorting order while its overlay (order 2000) is up.
    static constexpr int kRaisedOrder = 2100;
    // Where the account step's arrow stands, in the account button's own space.
    static constexpr plat::Vector3 kArrowOffset{-125.0f, 0.0f, 0.0f};

    static void CheckNewWithdrawGuide1(BasePanel* screen, plat::GameObject* button);
    static void CheckNewWithdrawGuide2(BasePanel* screen, plat::GameObject* button, int level, float multiplier,
                                       std::function<void()> then);
    static void CheckNewWithdrawGuide2(BasePanel* screen, plat::GameObject* button, double amount,
                                       std::function<void()> then);
    static void CheckNewWithdrawGuide3(BasePanel* screen, plat::GameObject* button);
    static void CheckNewWithdrawGuide4(plat::GameObject* button);
    static void CheckNewWithdrawGuide5(plat::GameObject* button);
    static void CheckNewWithdrawGuideFirstRedPoint(plat::GameObject* button);

    // A finger on `button` at its position plus (x, y); none when it already has one. True when one was made.
    static bool CreateGuideFinger(plat::GameObject* button, float x, float y);
    // Whether `button` carries a finger now.
    static bool HasFinger(const plat::GameObject* button);
};

} // namespace game
