#pragma once

#include <string>
#include <vector>

#include "game/vehicles/GX_VehicleUpgrade_PartManager.h"

namespace gx {

class GX_VehicleUpgrade_ExternalLights;

// The car's external police lights: "<car>SelectedExternalLights", bought ones "<car>ExternalLight_<i+1>".
class GX_VehicleUpgrade_ExternalLightsManager : public GX_VehicleUpgrade_PartManager {
public:
    std::vector<Ref<GX_VehicleUpgrade_ExternalLights>> lights;
    std::vector<std::string> externalLightNames = NamesTable("ExternalLight_");

    std::string SelectionKey() const override;

protected:
    std::vector<GameObject*> GatherParts() override;
    const std::vector<std::string>& Names() const override { return externalLightNames; }
};

}  // namespace gx
