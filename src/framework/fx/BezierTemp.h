#pragma once
// BezierTemp: an authoring aid for the curve maths: when the keyboard key A goes down, `obj` moves from `startPos`
// to `endPos` over 2 seconds (linear) along the 11 points of the quadratic curve through the control point that
// `Bezier::CalcControlPos` places with the two offsets, as a Catmull-Rom path. The game does not depend on it.
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace game {

class BezierTemp final : public plat::Behaviour {
public:
    static constexpr float kSeconds = 2.0f;
    static constexpr int kSegments = 10;

    plat::Ref<plat::Transform> startPos;
    plat::Ref<plat::Transform> endPos;
    float verticalOffset = 0.0f;
    float horizontalOffset = 0.0f;
    plat::Ref<plat::Transform> obj;

    void Update() override;
    // The move itself (what key A starts); nothing while a transform is missing.
    void Move();
};

} // namespace game
