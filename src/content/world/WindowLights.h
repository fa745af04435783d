#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Ref.h"

namespace gx {
class SkyController;
}

namespace gx::content {

// Lights the city's windows at night: each set of windows shares a material whose emission is on
// from its `onHour` to its `offHour`, read from the sky's clock at every hour event.
class WindowLights : public Component {
public:
    struct Set {
        MaterialPtr material;
        int onHour = 18, offHour = 6;
    };
    std::vector<Set> sets;
    Ref<SkyController> sky;

    // Lit or dark for the sky's present hour.
    void Apply();
    static bool LitAt(const Set& set, int hour);

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;
};

// Cycles the traffic lights: traffic along x gets green, then amber, then red while the traffic along
// z has its green and amber. Each lamp colour of each direction is one shared material.
class TrafficSignalCycle : public Component {
public:
    enum Lamp { Red, Amber, Green };
    MaterialPtr lamps[2][3];  // [along x, along z][Red, Amber, Green]
    float greenSeconds = 12, amberSeconds = 3;

    // The lamp lit for each direction `seconds` into the cycle.
    Lamp LampAt(bool alongX, float seconds) const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Show(float seconds);
    float clock_ = 0;
};

}  // namespace gx::content
