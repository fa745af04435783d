/*
 * Goes from the touching collider to the root of its hierarchy, checks the tag there and moves the
 * whole root to the first spawn point.
 */
#include "game/driving/GX_CheckOutOfBounds.h"

#include "game/driving/GX_GameplayManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace gx {

void GX_CheckOutOfBounds::OnTrigger(Collider& other) {
    if (!reposition) return;
    Transform& root = other.transform().root();
    if (root.gameObject().tag() != kPlayerTag) return;
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    // With no manager, no spawn points or an empty first entry, the car is left where it is.
    GameObject* point =
        manager && !manager->spawnPoints.empty() ? manager->spawnPoints.front().get() : nullptr;
    if (!point) return;
    Transform* spawn = &point->transform();
    // Without this the car would arrive still carrying its falling speed and spin.
    if (Rigidbody* body = root.gameObject().GetComponent<Rigidbody>()) {
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
    root.SetPositionAndRotation(spawn->position(), spawn->rotation());
}

}  // namespace gx
