#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class GX_VehicleUpgrade_Paint;

// The car's paint: every paint component below it, inactive ones included.
class GX_VehicleUpgrade_PaintManager : public Component {
public:
    std::vector<Ref<GX_VehicleUpgrade_Paint>> paints;

    // Shows the stored body colour on every paint component.
    void Initialize();
    // The repaint: shows `newColor` on every paint component and, when `bought`, stores it.
    void Paint(Color newColor, bool bought);

private:
    void GatherPaints();
};

}  // namespace gx
