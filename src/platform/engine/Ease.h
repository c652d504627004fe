#pragma once
// Easing curves of tweens: the standard shapes, each mapping progress t in [0, 1] to eased progress with
// f(0) = 0 and f(1) = 1 (OutBack overshoots 1 on the way).

namespace plat {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    InSine,
    OutSine,
    InOutSine
};

// The eased progress of `t` (clamped to [0, 1]).
float EaseValue(Ease ease, float t);

} // namespace plat
