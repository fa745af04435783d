#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;

// Switches the city's street lamps with the sky's hour event: on at 18:00, off at 06:00. It counts
// the hours itself from `startHour`, which the scene sets to the sky's starting hour.
class StreetLightController : public Component {
public:
    static constexpr int kOnHour = 18;
    static constexpr int kOffHour = 6;

    std::vector<Ref<GameObject>> streetLights;  // lamps and light cones, switched together
    int startHour = 0;
    MaterialPtr mat;  // the lamps' shared material; its "_EMISSION" lights them

    void OnHourChanged();

private:
    void Switch(bool on);
};

}  // namespace gx
