#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Ref.h"

namespace gx {

class GX_VehicleUpgrade_Decal;

// The car's decal surfaces and the decal pictures they can show; the shop edits surface `selectedIndex`.
class GX_VehicleUpgrade_DecalManager : public Component {
public:
    std::vector<Ref<GX_VehicleUpgrade_Decal>> decal;
    std::vector<MaterialPtr> materials;
    MaterialPtr nullMaterial;
    int selectedIndex = 0;

    void Initialize();
    // Shows picture `index` (-1: none) on the edited surface and stores it.
    void SetDecalMaterial(int index);
    void DisableAll();

private:
    void Gather();
};

}  // namespace gx
