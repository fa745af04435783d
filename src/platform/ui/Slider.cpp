/*
 * Stores a raw number and constrains it on each read, so a later change to the range shows in
 * value() without raising onValueChanged.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace gx {

float Slider::Constrain(float v) const {
    // Sorting the ends allows a reversed range: with minValue 10 and maxValue 0, a value of 2
    // normalizes to 0.8.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    float before = value();
    value_ = Constrain(v);
    if (notify && value_ != before) onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

bool Slider::Drag(float v) {
    if (!IsInteractable()) return false;
    SetValue(v);
    return true;
}

}  // namespace gx
