#pragma once
// Curve maths of the reward effects: quadratic and cubic Bezier points and derivatives (Bezier), and an authored
// spline of cubic segments (BezierSpline) that the reward flight samples. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

#include <vector>

namespace game {

class Bezier {
public:
    Bezier() = delete;
    // Quadratic: t clamped to [0, 1]; u^2 p0 + 2ut p1 + t^2 p2.
    static plat::Vector3 GetPoint(plat::Vector3 p0, plat::Vector3 p1, plat::Vector3 p2, float t);
    // 2u (p1 - p0) + 2t (p2 - p1), t not clamped.
    static plat::Vector3 GetFirstDerivative(plat::Vector3 p0, plat::Vector3 p1, plat::Vector3 p2, float t);
    // Cubic: t clamped to [0, 1]; u^3 p0 + 3u^2 t p1 + 3u t^2 p2 + t^3 p3.
    static plat::Vector3 GetPoint(plat::Vector3 p0, plat::Vector3 p1, plat::Vector3 p2, plat::Vector3 p3, float t);
    static plat::Vector3 GetFirstDerivative(plat::Vector3 p0, plat::Vector3 p1, plat::Vector3 p2, plat::Vector3 p3,
                                            float t);
    // The quadratic point without clamping (three points, despite the name).
    static plat::Vector3 CalculateCubicBezierPoint(float t, plat::Vector3 p0, plat::Vector3 p1, plat::Vector3 p2);
    // n + 1 points from start (point 0) to end (point n) on the quadratic curve through `control`.
    static std::vector<plat::Vector3> GetBezierList(int n, plat::Vector3 start, plat::Vector3 control,
                                                    plat::Vector3 end);
    // The midpoint of start and end moved `vo` along the side vector and `ho` along end - start.
    static plat::Vector3 CalcControlPos(plat::Vector3 start, plat::Vector3 end, float vo, float ho);
};

enum class BezierControlPointMode { Free = 0, Aligned = 1, Mirrored = 2 };

class BezierSpline final : public plat::Behaviour {
public:
    // Control points in the spline's own space: 3k + 1 for k segments.
    std::vector<plat::Vector3> points;
    std::vector<BezierControlPointMode> modes; // authoring only
    bool loop = false;

    // The point at t in [0, 1] in world space; the first point below 0, the last at 1 and above. A spline of
    // fewer than four points has no segment: its first point (or the origin) is answered.
    plat::Vector3 GetPoint(float t) const;
    // The same point in the spline's own space.
    plat::Vector3 GetLocalPoint(float t) const;
    // n world points at k / (n - 1), or k / n when it loops or n is 1 (a loop does not repeat its start);
    // none for n below 1.
    std::vector<plat::Vector3> GetPoints(int n) const;
};

} // namespace game
