#include "game/widgets/DashboardDisplay.h"

#include <cmath>
#include <cstdio>

#include "game/widgets/ButtonAudio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDashboardInputs.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/VehicleSettings.h"

namespace gx {
namespace {

constexpr Color Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }
constexpr Color kActiveLamp = Rgb(255, 235, 4);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kOrange = Rgb(255, 147, 0);
constexpr Color kHighBeam = Rgb(0, 109, 255);
constexpr Color kLowBeam = Rgb(61, 225, 255);

std::string Whole(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(v));
    return text;
}

void Show(const Ref<GameObject>& group, bool shown) {
    if (GameObject* g = group.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

void Paint(const Ref<Image>& image, Color color) {
    if (Image* i = image.get()) i->color = color;
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

// A warning lamp: red when its condition holds, dark red otherwise.
void Warn(const Ref<Image>& lamp, bool on) { Paint(lamp, {on ? 1.f : 0.1f, 0, 0, 1}); }

}  // namespace

void DashboardDisplay::OnCreate() {
    inputs = GetComponent<VehicleDashboardInputs>();
    if (!inputs) SetEnabled(false);
}

void DashboardDisplay::OnFirstFrame() {
    if (Dropdown* d = mobileControllers.get())
        d->interactable = engine().System<VehicleSettings>().mobileControllerEnabled;
}

void DashboardDisplay::OnFrame() { ShowGroups(); }

void DashboardDisplay::ShowGroups() {
    switch (displayType) {
        case DisplayType::Full:
            Show(topButtons, true), Show(controllerButtons, true), Show(gauges, true);
            Show(customizationMenu, false);
            break;
        case DisplayType::Customization:
            Show(topButtons, false), Show(controllerButtons, false), Show(gauges, false);
            Show(customizationMenu, true);
            break;
        case DisplayType::TopButtonsOnly:
            if (!topButtons || !controllerButtons || !gauges || !customizationMenu) break;
            Show(topButtons, true), Show(controllerButtons, false), Show(gauges, false);
            Show(customizationMenu, false);
            break;
        case DisplayType::Off:
            Show(topButtons, false), Show(controllerButtons, false), Show(gauges, false);
            Show(customizationMenu, false);
            break;
    }
}

void DashboardDisplay::OnAfterFrame() {
    VehicleController* car = engine().System<VehiclePackage>().ActivePlayerVehicle();
    const VehicleDashboardInputs* in = inputs.get();
    if (!car || !in) return;
    const VehicleSettings& settings = engine().System<VehicleSettings>();

    SetText(RPMLabel, Whole(in->rpm));
    SetText(KMHLabel, settings.useMPH ? Whole(in->kmh * 0.62f) + "\nMPH" : Whole(in->kmh));
    if (in->neutralGear || in->changingGear)
        SetText(GearLabel, "N");
    else
        SetText(GearLabel, in->direction != 1 ? "R" : Whole(static_cast<float>(in->gear + 1)));
    if (Text* rec = recordingLabel.get()) {
        const bool shown = settings.recordMode == 1 || settings.recordMode == 2;
        rec->gameObject().SetActive(shown);
        rec->text = settings.recordMode == 2 ? "Recording" : settings.recordMode == 1 ? "Playing" : "";
        rec->color = settings.recordMode == 2 ? kRed : Rgb(0, 255, 0);
    }
    Paint(ABS, in->absActive ? kActiveLamp : Color::White());
    Paint(ESP, in->espActive ? kActiveLamp : Color::White());
    UpdateHandbrake();
    Paint(HeadlightsButton, in->highBeam ? kHighBeam : in->lowBeam ? kLowBeam : Color::White());
    Warn(heatIndicator, car->engineHeat >= 100);
    Warn(fuelIndicator, car->fuelTank < 10);
    Warn(rpmIndicator, car->engineRPM >= car->maxEngineRPM - 500);
    if (leftIndicator && rightIndicator) {
        switch (in->indicators) {
            case 0:
                Paint(hazardLights, Color::White()), Paint(leftIndicator, Color::White());
                Paint(rightIndicator, Color::White());
                break;
            case 1:
                Paint(rightIndicator, kOrange);
                break;
            case 2:
                Paint(leftIndicator, kOrange);
                break;
            case 3:
                Paint(hazardLights, kRed);
                break;
            default:
                break;
        }
    }
}

void DashboardDisplay::UpdateHandbrake() {
    if (startMute_) {
        // A handbrake already on as the scene starts makes no sound until the mute ends.
        InvokeAfter(kStartMuteSeconds, [this] { EndStartMute(); });
        return;
    }
    Animator* lever = handbrakeButtonObj ? handbrakeButtonObj->GetComponent<Animator>() : nullptr;
    if (inputs->park) {
        if (lever) lever->SetBool("handbrake", true);
        Paint(Park, kRed);
        if (!parkSoundPlaying) {
            parkSoundPlaying = true;
            if (ButtonAudio* audio = ButtonAudio::Instance.get()) audio->PlaySound(kHandbrakeSound);
        }
        return;
    }
    if (lever) lever->SetBool("handbrake", false);
    Paint(Park, Color::White());
    parkSoundPlaying = false;
}

}  // namespace gx
