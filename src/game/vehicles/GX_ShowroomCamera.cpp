#include "game/vehicles/GX_ShowroomCamera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace gx {

void GX_ShowroomCamera::OnDrag(Vector2 delta) {
    orbitX += delta.x * dragSpeed * 0.02f;
    orbitY -= dragSpeed * delta.y * 0.02f;
}

void GX_ShowroomCamera::OnAfterFrame() {
    if (!target) {
        Log::Warning("Camera target not found!");
        SetEnabled(false);
        return;
    }
    const Time& t = engine().time;
    if (orbitingNow) orbitX += t.deltaTime * orbitSpeed;
    if (orbitY < -360) orbitY += 360;
    if (orbitY > 360) orbitY -= 360;
    orbitY = Clamp(orbitY, minY, maxY);
    Quaternion wantedRotation = Quaternion::Euler(orbitY, orbitX, 0);
    Vector3 wantedPosition = target->transform().position() + wantedRotation * Vector3(0, 0, -distance);
    if (smooth) {
        float k = t.unscaledDeltaTime * 10.f;
        transform().SetRotation(Quaternion::Slerp(transform().rotation(), wantedRotation, k));
        transform().SetPosition(Vector3::Lerp(transform().position(), wantedPosition, Clamp01(k)));
    } else {
        transform().SetRotation(wantedRotation);
        transform().SetPosition(wantedPosition);
    }
}

}  // namespace gx
