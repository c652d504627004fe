/*
 * Evaluates Bezier curves from their polynomial form and samples them into point lists. Bezier
 * holds stateless functions: CalcControlPos makes a control point, and GetBezierList turns it into
 * a polyline. BezierSpline maps one t over the whole spline to a segment and a local t, evaluates
 * that cubic in its own space, then applies its transform.
 */
#include "framework/fx/BezierSpline.h"

#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace game {

using plat::Vector3;

namespace {
Vector3 Mul(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
Vector3 Add(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector3 Sub(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 Normalized(Vector3 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector this short has no usable direction; zero is returned instead of dividing by almost
    // nothing.
    return len > 1e-5f ? Mul(v, 1.0f / len) : Vector3{};
}
} // namespace

Vector3 Bezier::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    return CalculateCubicBezierPoint(std::clamp(t, 0.0f, 1.0f), p0, p1, p2);
}

Vector3 Bezier::GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    const float u = 1.0f - t;
    return Add(Mul(Sub(p1, p0), 2.0f * u), Mul(Sub(p2, p1), 2.0f * t));
}

Vector3 Bezier::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    return Add(Add(Mul(p0, u * u * u), Mul(p1, 3.0f * u * u * t)), Add(Mul(p2, 3.0f * u * t * t), Mul(p3, t * t * t)));
}

Vector3 Bezier::GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    return Add(Add(Mul(Sub(p1, p0), 3.0f * u * u), Mul(Sub(p2, p1), 6.0f * u * t)), Mul(Sub(p3, p2), 3.0f * t * t));
}

Vector3 Bezier::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    const float u = 1.0f - t;
    return Add(Add(Mul(p0, u * u), Mul(p1, 2.0f * u * t)), Mul(p2, t * t));
}

std::vector<Vector3> Bezier::GetBezierList(int n, Vector3 start, Vector3 control, Vector3 end) {
    std::vector<Vector3> list{start};
    // The division is done in floats, as integers would give 0 until the last step. An n of 0 or
    // less leaves only the start point.
    for (int i = 1; i <= n; ++i)
        list.push_back(CalculateCubicBezierPoint(static_cast<float>(i) / static_cast<float>(n), start, control, end));
    return list;
}

Vector3 Bezier::CalcControlPos(Vector3 start, Vector3 end, float vo, float ho) {
    const Vector3 d = Sub(end, start);
    const Vector3 up{0.0f, 1.0f, 0.0f};
    // This is the part of up perpendicular to d: for d = (10, 0, 0) it is (0, 1, 0). When d is
    // vertical or zero the result is zero and vo has no effect.
    const Vector3 side = Normalized(Cross(d, Cross(up, d)));
    // vo is a distance, while ho is a fraction of d, which is not normalized. From the origin to
    // (10, 0, 0) with vo 2 and ho 0.1, the control point is (6, 2, 0).
    return Add(Add(Mul(Add(start, end), 0.5f), Mul(side, vo)), Mul(d, ho));
}

Vector3 BezierSpline::GetLocalPoint(float t) const {
    if (points.size() < 4) return points.empty() ? Vector3{} : points.front();
    const size_t segments = (points.size() - 1) / 3;
    size_t i = 0;
    // The end is handled apart because the floor below would select a segment past the last one.
    // With 7 points, t = 1 would start at index 6 and read up to 9.
    if (t >= 1.0f) {
        i = points.size() - 4;
        t = 1.0f;
    } else {
        const float s = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
        const float whole = std::floor(s);
        // With 7 points, t = 0.75 gives s = 1.5, so local t is 0.5 on points 3 to 6. Neighbouring
        // segments share their joint point.
        t = s - whole;
        i = static_cast<size_t>(whole) * 3;
    }
    return Bezier::GetPoint(points[i], points[i + 1], points[i + 2], points[i + 3], t);
}

Vector3 BezierSpline::GetPoint(float t) const {
    return transform()->TransformPoint(GetLocalPoint(t));
}

std::vector<Vector3> BezierSpline::GetPoints(int n) const {
    std::vector<Vector3> out;
    if (n < 1) return out;
    // Four points fall at 0, 1/3, 2/3 and 1 when open, and at 0, 0.25, 0.5 and 0.75 when looping.
    // The n == 1 case avoids dividing by zero.
    const float d = (loop || n == 1) ? static_cast<float>(n) : static_cast<float>(n - 1);
    out.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) out.push_back(GetPoint(static_cast<float>(k) / d));
    return out;
}

} // namespace game
