#include "game/widgets/HornAndSiren.h"

#include "game/driving/GX_GameplayManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {
namespace {

// The car's existing source under "All Audio Sources", or a new looping 3D one.
AudioSource* FindOrMakeSource(VehicleController& car, const char* name, AudioClipPtr clip) {
    // Looking the source up by path first keeps a car that already has one from getting a second
    // under the same name.
    if (Transform* t = car.transform().Find(std::string("All Audio Sources/") + name))
        if (auto* existing = t->gameObject().GetComponent<AudioSource>()) return existing;
    AudioSource* s = VehiclePackage::NewAudioSource(car.gameObject(), name, 20, 60, 0.72f, std::move(clip),
                                                    true, false, false);
    if (s) s->spread = 116;
    return s;
}

constexpr Color kHornPressedTint{61 / 255.f, 225 / 255.f, 1, 1};

}  // namespace

void Horn_Edit::OnCreate() {
    car_ = GetComponentInParent<VehicleController>();
    if (VehicleController* car = car_.get())
        hornSound =
            FindOrMakeSource(*car, "Horn Sound AudioSource", engine().System<VehicleSettings>().hornClip);
}

void Horn_Edit::OnFrame() {
    VehicleController* car = car_.get();
    AudioSource* s = hornSound.get();
    if (!car || !s) return;
    hornON = car->hornOn;
    // The isPlaying checks limit Play and Stop to the moments when flag and sound disagree, so a
    // sounding horn is not restarted every frame.
    if (hornON && !s->isPlaying()) s->Play();
    if (!hornON && s->isPlaying()) s->Stop();
}

void Siren_Edit::OnCreate() {
    car_ = GetComponentInParent<VehicleController>();
    if (VehicleController* car = car_.get())
        sirenSound =
            FindOrMakeSource(*car, "Siren Sound AudioSource", engine().System<VehicleSettings>().sirenClip);
}

void Siren_Edit::OnAfterFrame() {
    VehicleController* car = car_.get();
    if (!car) return;
    // A missing source skips the sound part alone; the siren lights below are still handled.
    if (AudioSource* s = sirenSound.get()) {
        sirenSoundON = car->sirenSoundOn;
        if (sirenSoundON && !s->isPlaying()) s->Play();
        if (!sirenSoundON && s->isPlaying()) s->Stop();
    }
    sirenLightON = car->sirenLightOn;
    // sirenLightActiveNow remembers what was last announced, so the car is notified once per
    // switch, with 1 for on and 0 for off, and not on every frame.
    if (sirenLightON && !sirenLightActiveNow) {
        sirenLightActiveNow = true;
        car->InvokePoliceLightsActivated(1);
    } else if (!sirenLightON && sirenLightActiveNow) {
        sirenLightActiveNow = false;
        car->InvokePoliceLightsActivated(0);
    }
}

void HornButton::OnCreate() {
    pressing = false;
    Transform& t = transform();
    // An image assigned beforehand is kept; otherwise the first child's is used, if there is a
    // child.
    if (!image && t.childCount() > 0) image = t.GetChild(0).gameObject().GetComponent<Image>();
}

void HornButton::OnPointerDown(Vector2) {
    pressing = true;
    if (VehicleController* car = engine().System<VehiclePackage>().ActivePlayerVehicle()) {
        savedLowBeam_ = car->lowBeamHeadLightsOn;
        savedHighBeam_ = car->highBeamHeadLightsOn;
    }
    StopAllRoutines();
    StartRoutine(Flash());
}

void HornButton::OnPointerUp(Vector2) {
    pressing = false;
    // The loop has to stop before the beams are restored, or it could switch them again
    // afterwards.
    StopAllRoutines();
    RestoreBeams();
}

Routine HornButton::Flash() {
    for (;;) {
        if (VehicleController* car = engine().System<VehiclePackage>().ActivePlayerVehicle())
            car->lowBeamHeadLightsOn = car->highBeamHeadLightsOn = true;
        co_await WaitSeconds(0.15f);
        if (VehicleController* car = engine().System<VehiclePackage>().ActivePlayerVehicle())
            car->lowBeamHeadLightsOn = car->highBeamHeadLightsOn = false;
        co_await WaitSeconds(0.15f);
    }
}

void HornButton::RestoreBeams() {
    if (VehicleController* car = engine().System<VehiclePackage>().ActivePlayerVehicle()) {
        car->lowBeamHeadLightsOn = savedLowBeam_;
        car->highBeamHeadLightsOn = savedHighBeam_;
    }
}

void HornButton::OnFrame() {
    Input& input = engine().platform().input();
    bool held = input.GetAction(Action::Horn) > 0.5f;
    // Turns a held key into one press and one release. Without keyHeld_, every held frame would
    // count as a press, restart the flashing and store the flashing beams as the ones to restore.
    if (held && !keyHeld_) OnPointerDown({});
    if (!held && keyHeld_) OnPointerUp({});
    keyHeld_ = held;
}

void HornButton::OnAfterFrame() {
    VehicleController* car = engine().System<VehiclePackage>().ActivePlayerVehicle();
    if (!car) return;
    if (pressing && !car->hornOn) {
        car->hornOn = true;
        if (Image* i = image.get()) i->color = kHornPressedTint;
    } else if (!pressing && car->hornOn) {
        car->hornOn = false;
        if (Image* i = image.get()) i->color = Color::White();
    }
}

void SirenSoundButton::OnPointerDown(Vector2) {
    soundON = !soundON;
    if (VehicleController* car = engine().System<VehiclePackage>().ActivePlayerVehicle())
        car->sirenSoundOn = soundON;
}

void SirenSoundButton::OnFrame() {
    if (engine().platform().input().GetActionDown(Action::Siren)) OnPointerDown({});
}

void SirenSoundButton::OnPhysicsStep() {
    if (Image* i = soundButtonImage.get()) i->color = soundON ? Color(1, 0, 0, 1) : Color::White();
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    // The light tint follows the gameplay manager's current car, whereas the sound tint follows
    // the button's own toggle. With no manager or no car the light button is white.
    VehicleController* car = manager ? manager->currentPlayerCar.get() : nullptr;
    if (Image* i = lightButtonImage.get())
        i->color = car && car->sirenLightOn ? Color(0, 0, 1, 1) : Color::White();
}

}  // namespace gx
