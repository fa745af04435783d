#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace gx {

// A sprite drawn in its rectangle, optionally only in part (a filled image: progress bars, the
// loading graphic, radial timers).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial };

    std::string sprite;  // sprite name; empty draws a plain rectangle of `color`
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: start edge 0-3
    bool fillClockwise = true;
    float cornerRadius = 0;  // UI units; rounds a plain rectangle's corners

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a NaN leaves the amount unchanged.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace gx
