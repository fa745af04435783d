#include "game/vehicles/GX_VehicleUpgrade_Spoiler.h"

#include "game/vehicles/CarPaint.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Shape.h"

namespace gx {

void GX_VehicleUpgrade_Spoiler::OnCreate() {
    if (!bodyRenderer) bodyRenderer = GetComponentInChildren<Shape>(true);
    if (Shape* r = bodyRenderer.get(); r && r->material) factory_ = r->material->color;
}

void GX_VehicleUpgrade_Spoiler::OnEnable() {
    if (index == -1) return;
    color = paint::StoredBodyColor(paint::CarNameOf(*this));
    if (!paint::IsEmpty(color) && bodyRenderer) paint::SetSlotColor(*bodyRenderer, index, color);
}

void GX_VehicleUpgrade_Spoiler::UpdatePaint(Color newColor, bool bought) {
    if (index == -1 || paint::IsEmpty(newColor)) return;
    if (Shape* r = bodyRenderer.get()) paint::SetSlotColor(*r, index, newColor);
    if (bought) paint::StoreBodyColor(paint::CarNameOf(*this), newColor, false);
}

void GX_VehicleUpgrade_Spoiler::ShowPaint(Color newColor) {
    if (index == -1) return;
    if (Shape* r = bodyRenderer.get())
        paint::SetSlotColor(*r, index, paint::IsEmpty(newColor) ? factory_ : newColor);
}

}  // namespace gx
