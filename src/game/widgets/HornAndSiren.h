#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace gx {

class AudioSource;
class Image;
class VehicleController;

// The car's horn: plays its looping horn while the car's horn flag is on (also on other players'
// cars, whose flag comes in their stream).
class Horn_Edit : public Component {
public:
    Ref<AudioSource> hornSound;
    bool hornON = false;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<VehicleController> car_;
};

// The car's siren sound, and the police-lights announcement when its siren light flag changes.
class Siren_Edit : public Component {
public:
    Ref<AudioSource> sirenSound;
    bool sirenSoundON = false;
    bool sirenLightON = false;
    bool sirenLightActiveNow = false;

protected:
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    Ref<VehicleController> car_;
};

// The HUD's horn button: held down, it sounds the horn and flashes the headlights. The horn key
// (H) holds it too.
class HornButton : public Component, public PointerHandler {
public:
    bool pressing = false;
    Ref<Image> image;

    void OnPointerDown(Vector2 position) override;
    void OnPointerUp(Vector2 position) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    Routine Flash();
    void RestoreBeams();
    bool savedLowBeam_ = false;
    bool savedHighBeam_ = false;
    bool keyHeld_ = false;
};

// The HUD's siren button: each press switches the siren sound. The siren key (E) presses it too.
class SirenSoundButton : public Component, public PointerHandler {
public:
    bool soundON = false;
    Ref<Image> soundButtonImage;
    Ref<Image> lightButtonImage;

    void OnPointerDown(Vector2 position) override;

protected:
    void OnFrame() override;
    void OnPhysicsStep() override;
};

}  // namespace gx
