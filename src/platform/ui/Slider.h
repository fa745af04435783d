#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace gx {

// A value between minValue and maxValue, optionally whole numbers only. The value always reads
// within the current range.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return Constrain(value_); }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // What a drag, a key or a script step does: sets the value when the slider can be operated.
    bool Drag(float v);

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    float value_ = 0;
};

}  // namespace gx
