#pragma once

#include "platform/engine/Component.h"

namespace gx {

// The dashboard's value source: samples the active player vehicle every frame. With no active
// vehicle the values fall back to rest (0, neutral, lamps off).
class VehicleDashboardInputs : public Component {
public:
    float rpm = 0;
    float kmh = 0;
    int direction = 1;  // 1 forward, -1 reverse
    int gear = 0;       // 0-based
    bool changingGear = false;
    bool neutralGear = false;  // neutral
    bool absActive = false;    // anti-lock acting now
    bool espActive = false;    // stability control acting now
    bool park = false;         // handbrake on
    bool lowBeam = false;
    bool highBeam = false;
    int indicators = 0;  // 0 off, 1 right, 2 left, 3 hazard
    // Needle angles in degrees from the gauges' zero marks.
    float rpmNeedleRotation = 0;
    float kmhNeedleRotation = 0;
    float rpmNeedleRange = 270;  // degrees the needle sweeps up to the maximum engine speed
    float kmhNeedleRange = 270;  // degrees up to kmhNeedleFullScale
    float kmhNeedleFullScale = 280;

protected:
    void OnFrame() override;
};

}  // namespace gx
