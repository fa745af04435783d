#pragma once

#include <string>

namespace gx {

class VehicleController;

// The garage's tuning of a car's wheels and suspension, and its save and load in the preference
// store under the car's object name followed by "_FrontCamber", "_RearCamber", "_WheelRadius",
// "_WheelOffset", "_FrontSuspensionsDistance", "_RearSuspensionsDistance",
// "_FrontSuspensionsSpring", "_RearSuspensionsSpring", "_FrontSuspensionsDamper" and
// "_RearSuspensionsDamper". Front values are the two front wheels', rear values every other wheel's.
class VehicleCustomizer {
public:
    static constexpr const char* kFrontCamber = "_FrontCamber";
    static constexpr const char* kRearCamber = "_RearCamber";
    static constexpr const char* kWheelRadius = "_WheelRadius";  // rim size above the stock wheel size
    static constexpr const char* kWheelOffset = "_WheelOffset";
    static constexpr const char* kFrontSuspensionsDistance = "_FrontSuspensionsDistance";
    static constexpr const char* kRearSuspensionsDistance = "_RearSuspensionsDistance";
    static constexpr const char* kFrontSuspensionsSpring = "_FrontSuspensionsSpring";
    static constexpr const char* kRearSuspensionsSpring = "_RearSuspensionsSpring";
    static constexpr const char* kFrontSuspensionsDamper = "_FrontSuspensionsDamper";
    static constexpr const char* kRearSuspensionsDamper = "_RearSuspensionsDamper";
    // Written by the game when a car is first prepared; the rim size starts from it (1 when absent).
    static constexpr const char* kBaseWheelSize = "BaseWheelSize";

    static std::string Key(const VehicleController& car, const char* suffix);

    // Stores the car's current tuning, all ten keys.
    static void SaveStats(VehicleController& car);
    // Applies the stored tuning; keys that are absent leave the car's own values. Stored values
    // outside sane bounds are clamped with a log line. False when no key was stored.
    static bool LoadStats(VehicleController& car);

    static void SetFrontCambers(VehicleController& car, float degrees);
    static void SetRearCambers(VehicleController& car, float degrees);
    // Rim size: every wheel's object and drawn model get local scale (1, size, size).
    static void ChangeWheelsSize(VehicleController& car, float size);
    static void SetWheelOffsets(VehicleController& car, float metres);
    static void SetFrontSuspensionsDistances(VehicleController& car, float metres);
    static void SetRearSuspensionsDistances(VehicleController& car, float metres);
    static void SetFrontSuspensionsSpring(VehicleController& car, float spring);
    static void SetRearSuspensionsSpring(VehicleController& car, float spring);
    static void SetFrontSuspensionsDamper(VehicleController& car, float damper);
    static void SetRearSuspensionsDamper(VehicleController& car, float damper);
};

}  // namespace gx
