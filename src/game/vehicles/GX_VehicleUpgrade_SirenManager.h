#pragma once

#include <string>
#include <vector>

#include "game/vehicles/GX_VehicleUpgrade_PartManager.h"

namespace gx {

class GX_VehicleUpgrade_Siren;

// The car's light bars, one always shown: "<car>SelectedSiren", bought ones "<car>Siren_<i+1>".
class GX_VehicleUpgrade_SirenManager : public GX_VehicleUpgrade_PartManager {
public:
    std::vector<Ref<GX_VehicleUpgrade_Siren>> sirens;
    std::vector<std::string> sirenNames = NamesTable("Siren_");
    float lightBrightness = 1;  // brightness multiplier of every police light on the car

    std::string SelectionKey() const override;

protected:
    std::vector<GameObject*> GatherParts() override;
    const std::vector<std::string>& Names() const override { return sirenNames; }
    int DefaultShown() const override { return 0; }  // a siren is always shown
};

}  // namespace gx
