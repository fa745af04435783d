#include "game/vehicles/CarPaint.h"

#include "game/profile/GX_Keys.h"
#include "game/profile/StoredColor.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"

namespace gx::paint {

std::string CarNameOf(const Component& part) {
    if (const auto* car = part.GetComponentInParent<VehicleController>()) return car->gameObject().name();
    return part.transform().root().gameObject().name();
}

Color StoredBodyColor(const std::string& carName) {
    return GetColor(Platform::Current().prefs(), keys::BodyColor(carName));
}

void StoreBodyColor(const std::string& carName, Color color, bool marker) {
    PrefsStore& prefs = Platform::Current().prefs();
    SetColor(prefs, keys::BodyColor(carName), color);
    if (marker) prefs.SetInt(keys::BodyColorBought(carName, ColorText(color)), 1);
}

bool SetSlotColor(Shape& renderer, int index, Color color) {
    if (index != 0 || !renderer.material) return false;
    renderer.material->color = color;
    renderer.material->opaque = true;
    return true;
}

}  // namespace gx::paint
