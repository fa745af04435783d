#pragma once

#include "platform/engine/Component.h"

namespace gx {

class Collider;

// A trigger volume of a bay: the inside, or one of the side markers that must not be touched. The
// flag is set again every physics step a police car's body stays in it, so a car that was moved out
// and back without an exit in between is still seen.
class ParkAreaBoundary : public Component {
public:
    static constexpr const char* kCarTag = "PoliceCarCollider";

    bool carInArea = false;

protected:
    void OnFirstFrame() override { carInArea = false; }
    void OnTrigger(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace gx
