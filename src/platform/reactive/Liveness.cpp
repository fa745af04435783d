#include "platform/reactive/Liveness.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace gx {

bool IsLive(const Ref<Object>& ref) {
    Object* object = ref.get();
    if (!object) return false;
    if (auto* o = dynamic_cast<GameObject*>(object)) return !o->destroying();
    if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject& owner = c->gameObject();
        if (owner.destroying()) return false;
        // A component destroyed on its own is left out of GetComponents from the moment it is marked.
        auto live = owner.GetComponents<Component>();
        return std::find(live.begin(), live.end(), c) != live.end();
    }
    return true;
}

}  // namespace gx
