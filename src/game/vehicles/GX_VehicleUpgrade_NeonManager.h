#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/vehicles/GX_VehicleUpgrade_PartManager.h"

namespace gx {

class GX_VehicleUpgrade_Neon;

// The car's neon underglow, one colour at a time: "<car>SelectedNeon", bought colours "<car>Neon_Red"...
class GX_VehicleUpgrade_NeonManager : public GX_VehicleUpgrade_PartManager {
public:
    std::vector<Ref<GX_VehicleUpgrade_Neon>> neon;

    std::string SelectionKey() const override;
    std::string NameOf(int index) const override;
    // Also marks the colour bought.
    void Upgrade(int index) override;

protected:
    std::vector<GameObject*> GatherParts() override;
    const std::vector<std::string>& Names() const override;
};

}  // namespace gx
