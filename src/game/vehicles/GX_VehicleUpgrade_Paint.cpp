#include "game/vehicles/GX_VehicleUpgrade_Paint.h"

#include "game/vehicles/CarPaint.h"
#include "platform/engine/Shape.h"

namespace gx {

void GX_VehicleUpgrade_Paint::OnEnable() {
    color = paint::StoredBodyColor(paint::CarNameOf(*this));
    if (paint::IsEmpty(color) || !bodyRenderer) return;
    paint::SetSlotColor(*bodyRenderer, index, color * kRestoredShade);
}

void GX_VehicleUpgrade_Paint::UpdatePaint(Color newColor, bool bought) {
    if (paint::IsEmpty(newColor)) return;
    if (Shape* renderer = bodyRenderer.get()) paint::SetSlotColor(*renderer, index, newColor * kRepaintShade);
    if (bought) paint::StoreBodyColor(paint::CarNameOf(*this), newColor, true);
}

}  // namespace gx
