#pragma once
// FlyReward: the reward flight. A temporary balance widget shows the balance before the reward, fifteen icons
// fly into it from the start position, and its figure rolls up by the reward; then the widget goes and the
// completion runs. Callers book the reward before the flight. Main thread only.

#include "framework/RewardTypes.h"

#include "platform/engine/Math.h"

#include <functional>
#include <vector>

namespace plat {
class Transform;
}

namespace game {

class BezierSpline;

class FlyReward {
public:
    FlyReward() = delete;

    static constexpr int kWidgetResId = 47;
    static constexpr int kIconResId = 21;
    static constexpr int kIconCount = 15;
    static constexpr const char* kCanvasName = "Canvas";
    static constexpr const char* kSound = "starfly";

    // Flies `increaseAmount` of `type` from `start` (world space) into a new widget under the scene object
    // "Canvas". Icons and the sound only for Coin and Cash; any other type still rolls the widget. Without a
    // widget template the completion runs at once (logged).
    static void Fly(RewardType type, plat::Vector3 start, double increaseAmount, std::function<void()> completion);

    // n world points from `from` to `to`: along the spline (its last point moved onto `from`), sampled at
    // k / (n - 1), or k / n when it loops or n is 1; without a spline three points bent by a random sideways
    // offset in [-2, 2].
    static std::vector<plat::Vector3> GetFlyRewardPath(plat::Transform* from, plat::Transform* to, int n,
                                                       BezierSpline* spline);
};

} // namespace game
