#include "game/missions/ParkAreaBoundary.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace gx {
namespace {

bool IsPoliceCar(Collider& other) { return other.gameObject().CompareTag(ParkAreaBoundary::kCarTag); }

}  // namespace

void ParkAreaBoundary::OnTrigger(Collider& other) {
    if (IsPoliceCar(other)) carInArea = true;
}

void ParkAreaBoundary::OnTriggerStay(Collider& other) {
    if (IsPoliceCar(other)) carInArea = true;
}

void ParkAreaBoundary::OnTriggerExit(Collider& other) {
    if (IsPoliceCar(other)) carInArea = false;
}

}  // namespace gx
