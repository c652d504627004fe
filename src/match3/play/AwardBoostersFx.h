#pragma once
// AwardBoostersFx: the trail of one awarded move, flying from the move counter to the cell that becomes a booster
// along a bent curve, then going back to its pool. Its template sets the bend (`verticalOffset`,
// `horizontalOffset`), the curve's points (`segmentNum`), the trail and the easing. Main thread.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TrailRenderer.h"

#include <vector>

namespace game {

class AwardBoostersFx final : public plat::Behaviour {
public:
    float verticalOffset = 0.0f;
    float horizontalOffset = 0.0f;
    int segmentNum = 10;
    plat::Ref<plat::TrailRenderer> trailRenderer;
    plat::Ease ease = plat::Ease::Linear;

    // Flies the effect from `start` to `end` in `time` seconds along the Bezier curve the offsets shape, with a
    // fresh trail, and gives it back to its pool `time` seconds from now.
    void MoveLine(plat::Vector3 start, plat::Vector3 end, float time);

    // The points of the last flight (segmentNum + 1, from start to end).
    const std::vector<plat::Vector3>& path() const { return m_path; }

private:
    std::vector<plat::Vector3> m_path;
};

} // namespace game
