/*
 * Puts the object's rigidbody, if it has one, to sleep on the first frame.
 */
#include "game/driving/GX_Prop.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace gx {

void GX_Prop::OnFirstFrame() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->Sleep();
}

}  // namespace gx
