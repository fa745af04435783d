#include "game/vehicles/GX_SirenLightWash.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {

void GX_SirenLightWash::OnCreate() {
    GameObject* holder = engine().CreateObject("Siren Light Wash", &transform());
    holder->transform().SetLocalPosition(localPosition);
    auto* l = holder->AddComponent<Light>();
    l->kind = Light::Kind::Point;
    l->range = range;
    l->intensity = intensity;
    l->SetEnabled(false);
    light_ = l;
}

void GX_SirenLightWash::OnFirstFrame() {
    car_ = GetComponent<VehicleController>();
    VehicleController* car = car_.get();
    if (!car) return;
    car->OnPoliceLightsActivated.Subscribe(this, &GX_SirenLightWash::SetWashing);
    SetWashing(car->sirenLightOn ? 1 : 0);
}

void GX_SirenLightWash::OnDestroy() {
    if (VehicleController* car = car_.get())
        car->OnPoliceLightsActivated.Unsubscribe(this, &GX_SirenLightWash::SetWashing);
}

void GX_SirenLightWash::SetWashing(int on) {
    on_ = on == 1;
    if (Light* l = light_.get(); l && !on_) l->SetEnabled(false);
}

void GX_SirenLightWash::OnFrame() {
    Light* l = light_.get();
    if (!l || !on_) return;
    l->transform().SetLocalPosition(localPosition);
    l->range = range;
    l->intensity = intensity;
    double phase = std::fmod(engine().time.time, 2.0 * phaseSeconds);
    bool blue = phase < phaseSeconds;
    l->color = blue ? Color{0.15f, 0.3f, 1, 1} : Color{1, 0.1f, 0.08f, 1};
    if (!l->enabled()) l->SetEnabled(true);
}

}  // namespace gx
