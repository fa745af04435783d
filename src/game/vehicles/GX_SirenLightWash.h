#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class Light;
class VehicleController;

// While the car's police lights are on, a point light over the roof flashes blue and red, so the
// street, walls and cars close by pick up the colours. Dark otherwise. Sits on the car's root.
class GX_SirenLightWash : public Component {
public:
    Vector3 localPosition{0, 1.9f, 0};
    float range = 11;
    float intensity = 2.5f;
    float phaseSeconds = 0.16f;  // each colour's turn

    Light* light() const { return light_.get(); }
    bool washing() const { return on_; }
    void SetWashing(int on);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    Ref<VehicleController> car_;
    Ref<Light> light_;
    bool on_ = false;
};

}  // namespace gx
