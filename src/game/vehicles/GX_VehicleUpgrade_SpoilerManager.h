#pragma once

#include <string>
#include <vector>

#include "game/vehicles/GX_VehicleUpgrade_PartManager.h"
#include "platform/engine/Math.h"

namespace gx {

class GX_VehicleUpgrade_Spoiler;

// The car's spoilers: "<car>SelectedSpoiler", bought ones "<car>Spoiler_<i+1>".
class GX_VehicleUpgrade_SpoilerManager : public GX_VehicleUpgrade_PartManager {
public:
    std::vector<Ref<GX_VehicleUpgrade_Spoiler>> spoiler;
    std::vector<std::string> spoilerNames = NamesTable("Spoiler_");

    std::string SelectionKey() const override;
    // The repaint of every spoiler (see GX_VehicleUpgrade_Spoiler::UpdatePaint).
    void Paint(Color newColor, bool bought);
    // Shows `newColor` on every spoiler without storing it (an empty colour: factory paint).
    void ShowPaint(Color newColor);

protected:
    std::vector<GameObject*> GatherParts() override;
    const std::vector<std::string>& Names() const override { return spoilerNames; }
};

}  // namespace gx
