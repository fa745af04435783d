#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Ref.h"

namespace gx {

class GX_VehicleUpgrade_DecalManager;
class Shape;

// One surface of the car a decal is drawn on; stores its decal under "<car><surface object name>".
class GX_VehicleUpgrade_Decal : public Component {
public:
    Ref<GX_VehicleUpgrade_DecalManager> decalManager;
    Ref<Shape> decalRenderer;
    int lastSelected = -1;  // index into the manager's materials; -1 none

    // Shows the stored decal, or none.
    void Initialize();
    // Shows `material` and stores lastSelected.
    void UpdateDecal(const MaterialPtr& material);
    // Stores none and shows the empty material.
    void ClearDecal();
    // Shows the empty material only.
    void ClearDecalWithoutSave();
    std::string Key() const;

private:
    void Find();
    void Show(const MaterialPtr& material);
};

}  // namespace gx
