/*
 * Tells whether a reference still counts by testing the pointer first, then the destroying flag of
 * GameObjects and Components.
 */
#include "platform/reactive/Liveness.h"

#include "platform/engine/GameObject.h"

namespace gx {

bool IsLive(const Ref<Object>& ref) {
    Object* object = ref.get();
    if (!object) return false;
    if (auto* o = dynamic_cast<GameObject*>(object)) return !o->destroying();
    if (auto* c = dynamic_cast<Component*>(object)) return !c->destroying();
    return true;
}

}  // namespace gx
