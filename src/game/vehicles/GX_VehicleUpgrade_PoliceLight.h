#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gx {

class GameObject;
class Shape;
class VehicleController;

// The blue and red lights of a siren, an external light or a bull bar: they flash alternately while
// the car's police lights are on (VehicleController::OnPoliceLightsActivated) and are dark, flares
// hidden, while they are off. Each light is its own mesh (`hasSeparateLights`), or the two colours
// are material slots `blueLight` and `redLight` of shared meshes.
class GX_VehicleUpgrade_PoliceLight : public Component {
public:
    // The colour not lit in a phase keeps this share of its colour, so the alternation reads.
    static constexpr float kRestingShare = 0.3f;

    bool hasSeparateLights = true;
    std::vector<Ref<GameObject>> blueFlares, redFlares;
    std::vector<Ref<Shape>> blueLights, redLights;
    int blueLight = 0, redLight = 0;
    float repeatRate = 0.015f;  // seconds per phase
    float multiplier = 1;       // the siren manager's lightBrightness

    static Color Blue(float m) { return {0, 0, m, m}; }
    static Color Red(float m) { return {m, 0, 0, m}; }

    // 1 starts flashing; anything else stops it and turns every light dark.
    void OpenCloseLights(int status);
    void ShutLights();
    bool flashing() const { return flash_ != 0; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // The shared meshes whose slots carry the colours.
    virtual std::vector<Shape*> SharedMeshes() const = 0;
    // A bull bar without lights never reacts.
    virtual bool Reacts() const { return true; }
    // Material slot a separate light mesh of this colour lights (sirens and bull bars: the first).
    virtual int SeparateSlot(bool /*blue*/) const { return 0; }
    virtual float SharedWait() const { return repeatRate; }

private:
    Routine Flash();
    void Phase(bool blue);
    void ShowFlares(const std::vector<Ref<GameObject>>& flares, bool shown);

    Ref<VehicleController> car_;
    bool on_ = false;
    RoutineHandle flash_ = 0;
};

}  // namespace gx
