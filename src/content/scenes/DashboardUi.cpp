#include "content/scenes/DashboardUi.h"

#include <string>

#include "content/ui/IconSprites.h"
#include "content/ui/UiKit.h"
#include "game/widgets/DashboardDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleDashboardInputs.h"

namespace gx::content {
namespace {

using namespace theme;

const Color kDial{0.02f, 0.03f, 0.07f, 0.78f};
const Color kLampText{0.35f, 0.35f, 0.4f, 1};

// A lamp: a small plate whose colour the dashboard sets, with its caption on it.
Image* Lamp(Engine& engine, const std::string& name, Transform* parent, float x, const std::string& caption) {
    GameObject* lamp = MakePanel(engine, name, parent, {{0, 0}, {x, 30}, {60, 34}}, Color::White());
    Text* label =
        MakeLabel(engine, "Label", &lamp->transform(), Place::Fill(), caption, kFontTiny, kLampText);
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    Image* image = lamp->GetComponent<Image>();
    image->raycastTarget = false;
    return image;
}

}  // namespace

void BuildDashboardUi(Engine& engine) {
    GameObject* canvas = MakeCanvas(engine, "DashboardCanvas", 8);
    canvas->AddComponent<VehicleDashboardInputs>();
    auto* dash = canvas->AddComponent<DashboardDisplay>();
    Transform* root = &canvas->transform();

    GameObject* gauges = MakePanel(engine, "Gauges", root, {{0.5f, 0}, {-80, 115}, {700, 200}}, kDial);
    gauges->GetComponent<Image>()->raycastTarget = false;
    Transform* g = &gauges->transform();
    dash->gauges = gauges;

    dash->KMHLabel = MakeLabel(engine, "Speed", g, {{0.5f, 1}, {-20, -62}, {200, 100}}, "0", kFontHero);
    dash->KMHLabel->alignment = TextAnchor::MiddleRight;
    Text* unit = MakeLabel(engine, "Unit", g, {{0.5f, 1}, {135, -82}, {100, 40}}, "KM/H", kFontSmall);
    unit->alignment = TextAnchor::MiddleLeft;
    dash->GearLabel = MakeLabel(engine, "Gear", g, {{0, 1}, {80, -62}, {100, 100}}, "N", kFontDisplay, kGold);
    dash->RPMLabel = MakeLabel(engine, "Rpm", g, {{1, 1}, {-110, -50}, {180, 50}}, "0", kFontBody);
    dash->RPMLabel->alignment = TextAnchor::MiddleRight;
    Text* rpmUnit = MakeLabel(engine, "RpmUnit", g, {{1, 1}, {-110, -90}, {180, 30}}, "RPM", kFontSmall);
    rpmUnit->alignment = TextAnchor::MiddleRight;
    dash->recordingLabel = MakeLabel(engine, "Recording", g, {{0.5f, 1}, {0, 20}, {240, 36}}, "", kFontSmall);
    dash->recordingLabel->gameObject().SetActive(false);

    dash->leftIndicator = Lamp(engine, "LeftIndicator", g, 44, "<");
    dash->ABS = Lamp(engine, "ABS", g, 112, "ABS");
    dash->ESP = Lamp(engine, "ESP", g, 180, "ESP");
    dash->Park = Lamp(engine, "Park", g, 248, "P");
    dash->HeadlightsButton = Lamp(engine, "Headlights", g, 316, "LIGHT");
    dash->hazardLights = Lamp(engine, "Hazard", g, 384, "/!\\");
    dash->heatIndicator = Lamp(engine, "Heat", g, 452, "TEMP");
    dash->fuelIndicator = Lamp(engine, "Fuel", g, 520, "FUEL");
    dash->rpmIndicator = Lamp(engine, "RevLimit", g, 588, "REV");
    dash->rightIndicator = Lamp(engine, "RightIndicator", g, 656, ">");
    for (Image* warning : {dash->heatIndicator.get(), dash->fuelIndicator.get(), dash->rpmIndicator.get()})
        warning->color = {0.1f, 0, 0, 1};

    // The lever the handbrake lamp pulls; its picture is the "P" lamp beside it.
    GameObject* lever = engine.CreateObject("HandbrakeButton", g);
    lever->AddComponent<Animator>()->states = {{"handbrake", 0.2f, false}};
    dash->handbrakeButtonObj = lever;
}

}  // namespace gx::content
