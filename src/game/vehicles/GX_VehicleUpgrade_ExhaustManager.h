#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/vehicles/GX_VehicleUpgrade_PartManager.h"

namespace gx {

class GX_VehicleUpgrade_Exhaust;

// The car's exhausts. -1 is the car's original exhaust, whose objects are not parts: they are hidden
// while a bought exhaust is fitted. Keys: "<car>SelectedExhaust", "<car><exhaust object name>".
class GX_VehicleUpgrade_ExhaustManager : public GX_VehicleUpgrade_PartManager {
public:
    std::vector<Ref<GX_VehicleUpgrade_Exhaust>> exhausts;
    std::vector<Ref<GameObject>> originalExhausts;

    std::string SelectionKey() const override;
    std::string NameOf(int index) const override;
    void CheckUpgrades() override;
    void ApplyUpgrade(int index) override;
    void SaveUpgrade(int index) override;

protected:
    std::vector<GameObject*> GatherParts() override;
    const std::vector<std::string>& Names() const override;

private:
    void ShowOriginal(bool shown);
};

}  // namespace gx
