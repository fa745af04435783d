/*
 * Stores a clamped fill fraction, turning NaN away before clamping.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace gx {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) return;
    fillAmount_ = Clamp01(amount);
}

}  // namespace gx
