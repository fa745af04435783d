#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;
class Shape;
class VehicleController;

// Flashes the car's blue and red police lights, alternating, while its police lights are on: every
// lens named "Blue Lens N" / "Red Lens N" glows in its own colour and the flares beside them
// ("Blue Flare N" / "Red Flare N") light up. Dark while the lights are off. Follows the car's
// OnPoliceLightsActivated, so other players' cars flash too.
class GX_PoliceLightsFlasher : public Component {
public:
    float flashesPerSecond = 4;  // colour changes per second

    bool lightsOn() const { return on_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    struct Lamp {
        Ref<Shape> lens;
        Ref<GameObject> flare;
        bool blue = false;
    };
    void PoliceLightsActivated(int on);
    void Show(bool blueLit, bool redLit);

    Ref<VehicleController> car_;
    std::vector<Lamp> lamps_;
    bool on_ = false;
};

}  // namespace gx
