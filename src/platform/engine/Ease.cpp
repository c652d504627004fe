/*
 * Maps linear progress to eased progress with one stateless formula per curve, clamping first so
 * that input beyond either end gives that end's value.
 */
#include "platform/engine/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        // Two parabolas that meet at 0.5; t = 0.75 gives 1 - 2 * 0.0625 = 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::OutBack: {
        constexpr float s = 1.70158f;
        const float u = t - 1.0f;
        // Here u runs from -1 to 0; t = 0.5 gives about 1.088, already past the target before
        // settling back to 1.
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    }
    // Reached only by a value that is no enumerator, which then eases linearly.
    return t;
}

} // namespace plat
