#pragma once

#include "platform/vehicle/VehicleDesign.h"

namespace gx {

class Engine;
class GameObject;
class Transform;

// Builds drivable cars from a VehicleDesign. The car, on layer LayerMask::kVehicle:
//   <design.name>            Rigidbody, VehicleController (tag design.rootTag)
//     Body                 BoxCollider and the painted body Shape (tag design.bodyTag)
//       Cabin              Shape
//     Wheel Colliders      FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel (WheelCollider)
//     Wheel Models         the four drawn wheels, posed by the controller
//     Lights               HeadlightLeft/Right, BrakeLightLeft/Right, IndicatorLeft/Right (Light, off)
//     All Audio Sources    where the car's sounds go
class VehicleFactory {
public:
    static GameObject* BuildPatrolCar(Engine& engine, const VehicleDesign& design,
                                      Transform* parent = nullptr);
};

}  // namespace gx
