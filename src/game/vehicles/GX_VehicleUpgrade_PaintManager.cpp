#include "game/vehicles/GX_VehicleUpgrade_PaintManager.h"

#include "game/vehicles/CarPaint.h"
#include "game/vehicles/GX_VehicleUpgrade_Paint.h"
#include "platform/engine/GameObject.h"

namespace gx {

void GX_VehicleUpgrade_PaintManager::GatherPaints() {
    paints.clear();
    for (GX_VehicleUpgrade_Paint* p : gameObject().GetComponentsInChildren<GX_VehicleUpgrade_Paint>(true))
        paints.emplace_back(p);
}

void GX_VehicleUpgrade_PaintManager::Initialize() {
    GatherPaints();
    const Color stored = paint::StoredBodyColor(paint::CarNameOf(*this));
    for (const Ref<GX_VehicleUpgrade_Paint>& p : paints)
        if (p) p->UpdatePaint(stored, false);
}

void GX_VehicleUpgrade_PaintManager::Paint(Color newColor, bool bought) {
    GatherPaints();
    for (const Ref<GX_VehicleUpgrade_Paint>& p : paints)
        if (p) p->UpdatePaint(newColor, bought);
}

}  // namespace gx
