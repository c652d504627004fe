/*
 * Polls a key each update and, when it goes down, starts a path tween along a sampled quadratic
 * curve.
 */
#include "framework/fx/BezierTemp.h"

#include "framework/fx/BezierSpline.h"

#include "platform/engine/Tween.h"
#include "platform/ui/Input.h"

namespace game {

void BezierTemp::Update() {
    if (plat::Input::GetKeyDown('a')) Move();
}

void BezierTemp::Move() {
    plat::Transform* start = startPos.Get();
    plat::Transform* end = endPos.Get();
    plat::Transform* moving = obj.Get();
    if (!start || !end || !moving) return;
    // Both ends are read once here, so moving them later does not bend a path already under way.
    const plat::Vector3 a = start->position();
    const plat::Vector3 b = end->position();
    const auto points =
        Bezier::GetBezierList(kSegments, a, Bezier::CalcControlPos(a, b, verticalOffset, horizontalOffset), b);
    plat::Tween::Path(moving, points, kSeconds).SetEase(plat::Ease::Linear);
}

} // namespace game
