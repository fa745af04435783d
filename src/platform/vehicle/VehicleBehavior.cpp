#include "platform/vehicle/VehicleBehavior.h"

namespace gx {

const std::array<VehicleBehavior, VehicleBehavior::kCount>& VehicleBehavior::Presets() {
    static const std::array<VehicleBehavior, kCount> presets = [] {
        std::array<VehicleBehavior, kCount> p;
        // 0: every aid on at the car's own strengths.
        p[0].name = "Default";

        // 1: lighter aids and a little more front bite; stability control off.
        p[1].name = "Sport";
        p[1].esp = false;
        p[1].steerHelperScale = 0.7f;
        p[1].tractionHelperScale = 0.7f;
        p[1].frontGrip = 1.05f;
        p[1].steerAngleScale = 1.05f;
        p[1].antiRollScale = 1.2f;

        // 2: loose rear, no stability or traction control, the car counter-steers itself.
        p[2].name = "Drift";
        p[2].esp = false;
        p[2].tcs = false;
        p[2].tractionHelper = false;
        p[2].steerHelperScale = 0.3f;
        p[2].frontGrip = 1.05f;
        p[2].rearGrip = 0.68f;
        p[2].handbrakeGrip = 0.3f;
        p[2].steerAngleScale = 1.15f;
        p[2].highSpeedSteerScale = 2.0f;
        p[2].counterSteering = 0.6f;

        // 3: softer roll bars and forgiving grip for rough ground.
        p[3].name = "Off-road";
        p[3].steerHelperScale = 1.2f;
        p[3].frontGrip = 0.92f;
        p[3].rearGrip = 0.92f;
        p[3].antiRollScale = 0.6f;
        p[3].airControl = 0.2f;

        // 4: strong aids, high grip, the car rights itself in the air.
        p[4].name = "Arcade";
        p[4].steerHelperScale = 2.0f;
        p[4].tractionHelperScale = 2.0f;
        p[4].frontGrip = 1.2f;
        p[4].rearGrip = 1.2f;
        p[4].highSpeedSteerScale = 1.4f;
        p[4].airControl = 0.6f;
        p[4].angularDamping = 1.0f;

        // 5: no aids at all except anti-lock brakes.
        p[5].name = "Simulation";
        p[5].steeringHelper = false;
        p[5].tractionHelper = false;
        p[5].esp = false;
        p[5].tcs = false;

        // 6: the city: firm aids for chases at speed between buildings, some air control for jumps.
        p[6].name = "Pursuit";
        p[6].steerHelperScale = 1.4f;
        p[6].tractionHelperScale = 1.4f;
        p[6].frontGrip = 1.08f;
        p[6].rearGrip = 1.1f;
        p[6].highSpeedSteerScale = 1.2f;
        p[6].airControl = 0.35f;
        p[6].angularDamping = 0.5f;

        // 7: race rooms: high grip and sharp steering, light aids, no stability control.
        p[7].name = "Race";
        p[7].esp = false;
        p[7].steerHelperScale = 0.8f;
        p[7].tractionHelperScale = 1.0f;
        p[7].frontGrip = 1.15f;
        p[7].rearGrip = 1.15f;
        p[7].steerAngleScale = 1.1f;
        p[7].highSpeedSteerScale = 1.1f;
        p[7].antiRollScale = 1.4f;
        p[7].airControl = 0.2f;
        return p;
    }();
    return presets;
}

}  // namespace gx
