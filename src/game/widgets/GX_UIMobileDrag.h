#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace gx {

class GX_ShowroomCamera;

// A full-screen surface whose drags turn the showroom camera.
class GX_UIMobileDrag : public Component, public PointerHandler {
public:
    void OnDrag(Vector2 delta) override;
    void OnEndDrag() override {}

protected:
    void OnCreate() override;

private:
    Ref<GX_ShowroomCamera> camera_;
};

}  // namespace gx
