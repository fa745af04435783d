#include "platform/vehicle/VehicleDashboardInputs.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {

void VehicleDashboardInputs::OnFrame() {
    const VehicleController* car = engine().System<VehiclePackage>().ActivePlayerVehicle();
    if (!car) {
        rpm = kmh = 0;
        direction = 1;
        gear = 0;
        changingGear = absActive = espActive = park = lowBeam = highBeam = false;
        neutralGear = true;
        indicators = 0;
        rpmNeedleRotation = kmhNeedleRotation = 0;
        return;
    }
    rpm = car->engineRPM;
    kmh = car->speed;
    direction = car->direction;
    gear = car->currentGear;
    changingGear = car->changingGear;
    neutralGear = car->neutralGear;
    absActive = car->absActive;
    espActive = car->espActive;
    park = car->handbrakeOn();
    lowBeam = car->lowBeamHeadLightsOn;
    highBeam = car->highBeamHeadLightsOn;
    indicators = static_cast<int>(car->indicatorsOn);
    rpmNeedleRotation = car->maxEngineRPM > 0 ? Clamp01(rpm / car->maxEngineRPM) * rpmNeedleRange : 0;
    kmhNeedleRotation = kmhNeedleFullScale > 0 ? Clamp01(kmh / kmhNeedleFullScale) * kmhNeedleRange : 0;
}

}  // namespace gx
