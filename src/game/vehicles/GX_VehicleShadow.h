#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Shape;
class VehicleController;

// A flat shadow under the car that follows its rear-left wheel and yaw; a car tipped over casts none.
class GX_VehicleShadow : public Component {
public:
    static constexpr float kMaxTiltZ = 0.35f;  // quaternion components
    static constexpr float kMaxTiltX = 0.4f;

    float pitch = 90;   // degrees that lay the shadow's quad flat (0 for a quad already flat)
    float drop = 0.9f;  // metres below the wheel's lowest reach, for the car's wheel mounts
    Ref<VehicleController> car;
    Ref<Shape> shadowRenderer;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace gx
