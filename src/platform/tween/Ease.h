#pragma once

namespace gx {

// Easing curves: map linear progress 0..1 to eased progress (0 at 0, 1 at 1; the Back curves
// overshoot in between).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

float EaseValue(Ease ease, float t);

}  // namespace gx
