#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gx {

// A light source; it shines while the component is enabled and its object active.
class Light : public Component {
public:
    enum class Kind { Directional, Point, Spot };
    Kind kind = Kind::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // degrees, full cone
    bool shadows = false;
};

}  // namespace gx
