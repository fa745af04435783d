#include "game/vehicles/GX_VehicleUpgrade_PoliceLight.h"

#include "game/vehicles/GX_VehicleUpgrade_SirenManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Transform.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {
namespace {

// Our meshes carry one material, slot 0.
void SetEmission(Shape* mesh, int slot, Color color) {
    if (!mesh || !mesh->material || slot != 0) return;
    mesh->material->EnableKeyword("_EMISSION");
    mesh->material->emissionColor = color;
}

}  // namespace

void GX_VehicleUpgrade_PoliceLight::OnCreate() {
    if (!Reacts()) return;
    ShowFlares(blueFlares, false);
    ShowFlares(redFlares, false);
}

void GX_VehicleUpgrade_PoliceLight::OnFirstFrame() {
    if (!Reacts()) return;
    GameObject& root = transform().root().gameObject();
    if (auto* sirens = root.GetComponentInChildren<GX_VehicleUpgrade_SirenManager>(true))
        multiplier = sirens->lightBrightness;
    car_ = root.GetComponent<VehicleController>();
    VehicleController* car = car_.get();
    if (!car) return;
    car->OnPoliceLightsActivated.Subscribe(this, &GX_VehicleUpgrade_PoliceLight::OpenCloseLights);
    // Shown while the lights are already on: join in.
    OpenCloseLights(car->sirenLightOn ? 1 : 0);
}

void GX_VehicleUpgrade_PoliceLight::OnEnable() {
    // Shown again: the routine stopped when the part was hidden.
    if (car_) OpenCloseLights(on_ ? 1 : 0);
}

void GX_VehicleUpgrade_PoliceLight::OnDisable() { flash_ = 0; }

void GX_VehicleUpgrade_PoliceLight::OnDestroy() {
    if (VehicleController* car = car_.get())
        car->OnPoliceLightsActivated.Unsubscribe(this, &GX_VehicleUpgrade_PoliceLight::OpenCloseLights);
}

void GX_VehicleUpgrade_PoliceLight::OpenCloseLights(int status) {
    on_ = status == 1;
    if (flash_) StopRoutine(flash_);
    flash_ = 0;
    if (on_ && gameObject().activeInHierarchy()) {
        flash_ = StartRoutine(Flash());
    } else if (!on_) {
        ShutLights();
    }
}

Routine GX_VehicleUpgrade_PoliceLight::Flash() {
    const float wait = hasSeparateLights ? repeatRate : SharedWait();
    for (;;) {
        co_await WaitSeconds(repeatRate);
        Phase(true);
        co_await WaitSeconds(wait);
        Phase(false);
        co_await WaitSeconds(wait);
        co_await WaitFrames(1);
    }
}

void GX_VehicleUpgrade_PoliceLight::Phase(bool blue) {
    const Color lit = blue ? Blue(multiplier) : Red(multiplier);
    const Color resting = (blue ? Red(multiplier) : Blue(multiplier)) * kRestingShare;
    if (hasSeparateLights) {
        for (const Ref<Shape>& l : blue ? blueLights : redLights)
            SetEmission(l.get(), SeparateSlot(blue), lit);
        for (const Ref<Shape>& l : blue ? redLights : blueLights)
            SetEmission(l.get(), SeparateSlot(!blue), resting);
    } else {
        for (Shape* mesh : SharedMeshes()) {
            SetEmission(mesh, blue ? blueLight : redLight, lit);
            SetEmission(mesh, blue ? redLight : blueLight, resting);
        }
    }
    ShowFlares(blue ? blueFlares : redFlares, true);
    ShowFlares(blue ? redFlares : blueFlares, false);
}

void GX_VehicleUpgrade_PoliceLight::ShutLights() {
    if (hasSeparateLights) {
        for (const Ref<Shape>& l : blueLights) SetEmission(l.get(), SeparateSlot(true), Color::Black());
        for (const Ref<Shape>& l : redLights) SetEmission(l.get(), SeparateSlot(false), Color::Black());
    } else {
        for (Shape* mesh : SharedMeshes()) {
            SetEmission(mesh, blueLight, Color::Black());
            SetEmission(mesh, redLight, Color::Black());
        }
    }
    ShowFlares(blueFlares, false);
    ShowFlares(redFlares, false);
}

void GX_VehicleUpgrade_PoliceLight::ShowFlares(const std::vector<Ref<GameObject>>& flares, bool shown) {
    for (const Ref<GameObject>& f : flares)
        if (GameObject* flare = f.get(); flare && flare->activeSelf() != shown) flare->SetActive(shown);
}

}  // namespace gx
