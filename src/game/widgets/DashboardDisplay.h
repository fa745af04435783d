#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Dropdown;
class GameObject;
class Image;
class Text;
class VehicleDashboardInputs;

// The in-car dashboard of the HUD: engine speed, road speed and gear as text, the warning lamps,
// headlights and indicators, and which groups of the HUD show. The handbrake lamp also pulls the
// animated handbrake button and plays its sound once per engagement.
class DashboardDisplay : public Component {
public:
    enum class DisplayType { Full = 0, Customization = 1, TopButtonsOnly = 2, Off = 3 };
    static constexpr int kHandbrakeSound = 25;
    static constexpr float kStartMuteSeconds = 0.2f;

    Ref<VehicleDashboardInputs> inputs;
    DisplayType displayType = DisplayType::Full;
    Ref<GameObject> topButtons, controllerButtons, gauges, customizationMenu;
    Ref<Text> RPMLabel, KMHLabel, GearLabel, recordingLabel;
    Ref<Image> ABS, ESP, Park;
    Ref<GameObject> handbrakeButtonObj;
    Ref<Image> HeadlightsButton;
    Ref<Image> hazardLights, leftIndicator, rightIndicator;
    Ref<Image> heatIndicator, fuelIndicator, rpmIndicator;
    Ref<Dropdown> mobileControllers;
    bool parkSoundPlaying = false;

    void SetDisplayType(DisplayType type) { displayType = type; }
    bool startMuted() const { return startMute_; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    void ShowGroups();
    void UpdateHandbrake();
    void EndStartMute() { startMute_ = false; }

    bool startMute_ = true;
};

}  // namespace gx
