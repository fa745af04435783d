#pragma once

#include <string>
#include <vector>

#include "game/vehicles/GX_VehicleUpgrade_PartManager.h"

namespace gx {

class GX_VehicleUpgrade_Bullbar;

// The car's bull bars: "<car>SelectedBullbar", bought ones "<car>Bullbar_<i+1>".
class GX_VehicleUpgrade_BullbarManager : public GX_VehicleUpgrade_PartManager {
public:
    std::vector<Ref<GX_VehicleUpgrade_Bullbar>> bullbars;
    std::vector<std::string> bullbarNames = NamesTable("Bullbar_");

    std::string SelectionKey() const override;

protected:
    std::vector<GameObject*> GatherParts() override;
    const std::vector<std::string>& Names() const override { return bullbarNames; }
};

}  // namespace gx
