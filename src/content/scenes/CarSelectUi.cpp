#include "content/scenes/CarSelectUi.h"

#include <string>
#include <vector>

#include "content/ui/UiKit.h"
#include "game/driving/net/GX_NetLobbyManager.h"
#include "game/flow/GX_MainMenuManager.h"
#include "game/missions/MissionData.h"
#include "game/widgets/NumberedAction.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace gx::content {
namespace {

using namespace theme;
using GameMode = MissionData::GameMode;
using Menu = GX_MainMenuManager;

// The nations a player may fly a flag for beside the name.
const std::vector<std::string> kNations = {"NONE",   "UK",  "GERMANY", "FRANCE",
                                           "TURKEY", "USA", "BRAZIL",  "KOREA"};

void Bind(Button* button, Menu* menu, void (Menu::*op)()) { button->onClick.Subscribe(menu, op); }

void Bind(Button* button, Menu* menu, void (Menu::*op)(int), int argument) {
    NumberedAction<Menu>::Bind(*button, menu, op, argument);
}

Text* Label(Engine& engine, const std::string& name, Transform* parent, Place place, const std::string& text,
            int size, Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text* label = MakeLabel(engine, name, parent, place, text, size, color);
    label->alignment = alignment;
    return label;
}

Slider* BarSlider(Engine& engine, const std::string& name, const std::string& caption, Transform* panel,
                  float y, float low = 0, float high = 1) {
    Label(engine, name + "Caption", panel, {{0.5f, 0.5f}, {-150, y}, {240, 44}}, caption, kFontCaption,
          kTextDim, TextAnchor::MiddleLeft);
    GameObject* o = MakePanel(engine, name, panel, {{0.5f, 0.5f}, {110, y}, {260, 30}}, {0, 0, 0, 0});
    auto* slider = o->AddComponent<Slider>();
    slider->minValue = low;
    slider->maxValue = high;
    slider->interactable = false;  // a read-out of the car on show; the garage tunes it
    return slider;
}

Dropdown* Choice(Engine& engine, const std::string& name, Transform* parent, Place place,
                 const std::vector<std::string>& options) {
    GameObject* box = MakePanel(engine, name, parent, place, kField);
    auto* dropdown = box->AddComponent<Dropdown>();
    dropdown->targetGraphic = box->GetComponent<Image>();
    dropdown->captionText =
        MakeLabel(engine, "Caption", &box->transform(), Place::Fill(), "", kFontBody, kTextDark);
    dropdown->AddOptions(options);
    dropdown->RefreshShownValue();
    return dropdown;
}

void BuildStatistics(Engine& engine, Transform* root, Menu* menu) {
    GameObject* panel =
        MakePanel(engine, "StatisticsPanel", root, {{0, 0.5f}, {60, 190}, {560, 300}}, kPanel);
    Transform* p = &panel->transform();
    menu->carNameText =
        Label(engine, "CarName", p, {{0.5f, 0.5f}, {0, 100}, {520, 70}}, "", kFontHeading, kGold);
    menu->speed = BarSlider(engine, "SpeedSlider", "SPEED", p, 20);
    menu->handling = BarSlider(engine, "HandlingSlider", "HANDLING", p, -40);
    menu->brake = BarSlider(engine, "BrakeSlider", "BRAKES", p, -100);
}

void BuildTuning(Engine& engine, Transform* root, Menu* menu) {
    GameObject* panel = MakePanel(engine, "ModCarPanel", root, {{0, 0.5f}, {60, -250}, {560, 560}}, kPanel);
    Transform* p = &panel->transform();
    Label(engine, "Title", p, {{0.5f, 0.5f}, {0, 245}, {520, 50}}, "TUNING", kFontBody);
    float y = 190;
    auto next = [&](const char* name, const char* caption, float low, float high) {
        Slider* s = BarSlider(engine, name, caption, p, y, low, high);
        y -= 46;
        return s;
    };
    menu->frontCamber = next("FrontCamber", "FRONT CAMBER", -10, 10);
    menu->rearCamber = next("RearCamber", "REAR CAMBER", -10, 10);
    menu->rimSize = next("RimSize", "RIM SIZE", 0.7f, 1.5f);
    menu->wheelOffset = next("WheelOffset", "WHEEL OFFSET", -0.1f, 0.2f);
    menu->frontHeight = next("FrontHeight", "FRONT HEIGHT", 0.05f, 0.5f);
    menu->rearHeight = next("RearHeight", "REAR HEIGHT", 0.05f, 0.5f);
    menu->frontSpringForce = next("FrontSpringForce", "FRONT SPRING", 5000, 100000);
    menu->rearSpringForce = next("RearSpringForce", "REAR SPRING", 5000, 100000);
    menu->frontSpringDamp = next("FrontSpringDamp", "FRONT DAMPER", 500, 12000);
    menu->rearSpringDamp = next("RearSpringDamp", "REAR DAMPER", 500, 12000);
    menu->modCarPanel = panel;
}

// The screen's own panels and buttons: the car's figures, browsing, buying, selecting, the region
// and nation, and the modes. Hidden while the single-player window is open.
GameObject* BuildGameTypeMenu(Engine& engine, Transform* root, Menu* menu) {
    GameObject* group = engine.CreateObject("GameTypeMenu", root);
    Transform* g = &group->transform();
    BuildStatistics(engine, g, menu);
    BuildTuning(engine, g, menu);
    Button* previous =
        MakeButton(engine, "PreviousButton", g, {{0.5f, 0}, {-40, 300}, {120, 120}}, "<", kPrimary);
    Button* next = MakeButton(engine, "NextButton", g, {{1, 0}, {-110, 300}, {120, 120}}, ">", kPrimary);
    for (Button* b : {previous, next}) b->GetComponentInChildren<Text>()->fontSize = kFontDisplay;
    Bind(previous, menu, &Menu::SelectPrevious);
    Bind(next, menu, &Menu::SelectNext);

    menu->buyCarButton = MakeButton(engine, "BuyCarButton", g, {{1, 0}, {-560, 150}, {380, 120}}, "", kGold);
    menu->buyCarButton->GetComponentInChildren<Text>()->color = {0, 0, 0, 1};
    Bind(menu->buyCarButton.get(), menu, &Menu::BuyCar);
    menu->buyCarButtonDiamond =
        MakeButton(engine, "BuyCarButtonDiamond", g, {{1, 0}, {-560, 150}, {380, 120}}, "", kDiamond);
    menu->buyCarButtonDiamond->GetComponentInChildren<Text>()->color = {0, 0, 0, 1};
    Bind(menu->buyCarButtonDiamond.get(), menu, &Menu::BuyCarWithDiamond);
    menu->selectCarButton =
        MakeButton(engine, "SelectCarButton", g, {{1, 0}, {-560, 150}, {380, 120}}, "SELECT", kConfirm);
    Bind(menu->selectCarButton.get(), menu, &Menu::SelectCar);

    Bind(MakeButton(engine, "SinglePlayerButton", g, {{1, 0}, {-150, 190}, {380, 100}}, "SINGLE PLAYER",
                    kConfirm),
         menu, &Menu::SinglePlayerMode);
    Bind(MakeButton(engine, "OnlineButton", g, {{1, 0}, {-150, 80}, {380, 100}}, "ONLINE", kPrimary), menu,
         &Menu::MultiPlayerMode);

    Label(engine, "RegionCaption", g, {{1, 1}, {-500, -170}, {260, 40}}, "ROOM REGION", kFontSmall, kTextDim);
    menu->dropdownRegionSelection =
        Choice(engine, "RegionDropdown", g, {{1, 1}, {-500, -225}, {260, 70}},
               std::vector<std::string>(std::begin(Menu::kRegions), std::end(Menu::kRegions)));
    menu->dropdownRegionSelection->onValueChanged.Subscribe(menu, &Menu::OnChangedRegionDropdownValue);
    Label(engine, "RegionNote", g, {{1, 1}, {-500, -290}, {300, 60}},
          "kept for the room service;\na local server ignores it", kFontTiny, kTextDim);
    Label(engine, "NationCaption", g, {{1, 1}, {-150, -170}, {300, 40}}, "NATION", kFontSmall, kTextDim);
    menu->dropdownNationSelection =
        Choice(engine, "NationDropdown", g, {{1, 1}, {-150, -225}, {300, 70}}, kNations);
    menu->dropdownNationSelection->onValueChanged.Subscribe(menu, &Menu::OnChangedNationDropdownValue);
    return group;
}

void BuildMissionList(Engine& engine, Transform* window, const std::string& name, const std::string& title,
                      GameMode mode, Menu* menu, Ref<GameObject>& panelField,
                      std::vector<Ref<Button>>& buttons) {
    GameObject* panel = engine.CreateObject(name, window);
    Transform* p = &panel->transform();
    Label(engine, "Title", p, {{0.5f, 0.5f}, {0, 280}, {1200, 80}}, title, kFontTitle);
    auto data = menu->missionData;
    const std::vector<std::string>* templates = data ? data->Templates(mode) : nullptr;
    int count = templates ? static_cast<int>(templates->size()) : 0;
    constexpr int kColumns = 6;
    for (int i = 0; i < count; ++i) {
        float x = -425.f + 170.f * static_cast<float>(i % kColumns);
        float y = 150.f - 170.f * static_cast<float>(i / kColumns);
        std::string n = std::to_string(i + 1);
        // First child: the number, the open look; second: the locked look over it.
        Button* b = MakeButton(engine, "Mission" + n, p, {{0.5f, 0.5f}, {x, y}, {150, 150}}, n, kPrimary);
        b->GetComponentInChildren<Text>()->fontSize = kFontDisplay;
        GameObject* locked = MakePanel(engine, "Locked", &b->transform(), Place::Fill(), kLocked);
        MakeLabel(engine, "Text", &locked->transform(), Place::Fill(), "LOCKED", kFontCaption, kTextDim);
        buttons.emplace_back(b);
    }
    Bind(MakeButton(engine, "BackButton", p, {{0.5f, 0.5f}, {0, -300}, {360, 90}}, "BACK", kDanger), menu,
         &Menu::OpenSPModeMenu);
    panelField = panel;
}

void BuildSinglePlayerWindow(Engine& engine, Transform* root, Menu* menu) {
    GameObject* window = MakePanel(engine, "SPWindow", root, {{0.5f, 0.5f}, {0, -20}, {1400, 760}}, kPanel);
    Transform* w = &window->transform();
    GameObject* modes = engine.CreateObject("SPModesPanel", w);
    Transform* m = &modes->transform();
    Label(engine, "Title", m, {{0.5f, 0.5f}, {0, 280}, {1200, 80}}, "SINGLE PLAYER", kFontTitle);
    const struct {
        const char* name;
        const char* label;
        GameMode mode;
    } kModes[] = {{"FreeDriveButton", "FREE DRIVE", GameMode::Free},
                  {"CheckpointButton", "CHECKPOINT", GameMode::TimeCheckpoint},
                  {"ParkingButton", "PARKING", GameMode::Parking},
                  {"ChaseButton", "CHASE", GameMode::Chase}};
    float x = -480;
    for (const auto& mode : kModes) {
        Bind(MakeButton(engine, mode.name, m, {{0.5f, 0.5f}, {x, 40}, {300, 240}}, mode.label, kConfirm),
             menu, &Menu::SelectSPmode, static_cast<int>(mode.mode));
        x += 320;
    }
    Bind(MakeButton(engine, "BackButton", m, {{0.5f, 0.5f}, {0, -300}, {360, 90}}, "BACK", kDanger), menu,
         &Menu::CloseSPWindow);
    menu->SPModesPanel = modes;
    BuildMissionList(engine, w, "TCMissionsPanel", "CHECKPOINT RUNS", GameMode::TimeCheckpoint, menu,
                     menu->TCMissionsPanel, menu->TCMissionButtons);
    BuildMissionList(engine, w, "ParkingMissionsPanel", "PARKING", GameMode::Parking, menu,
                     menu->ParkingMissionsPanel, menu->ParkingMissionButtons);
    menu->loadingIndicator = &Label(engine, "LoadingIndicator", w, {{0.5f, 0}, {0, 40}, {600, 60}},
                                    "LOADING ...", kFontLead, kGold)
                                  ->gameObject();
    menu->SPWindow = window;
    window->SetActive(false);
}

}  // namespace

GX_MainMenuManager* BuildCarSelect(Engine& engine, GameObject* spawnPoint, GameObject* lobbyCanvas) {
    GameObject* canvas = MakeCanvas(engine, "CarSelectCanvas", 1);
    auto* menu = canvas->AddComponent<GX_MainMenuManager>();
    menu->spawnPoint = spawnPoint;
    menu->missionData = MissionData::Instance();
    if (lobbyCanvas) menu->serverSettings = lobbyCanvas->GetComponent<GX_NetLobbyManager>();

    GameObject* screen = engine.CreateObject("CarSelectMenu", &canvas->transform());
    Transform* root = &screen->transform();
    GameObject* top = MakePanel(engine, "TopBar", root, {{0.5f, 1}, {0, 0}, {1920, 110}}, kBar);
    Transform* t = &top->transform();
    Label(engine, "Title", t, {{0.5f, 0.5f}, {0, 0}, {700, 90}}, "CAR SELECT", kFontTitle);
    Label(engine, "CoinCaption", t, {{1, 0.5f}, {-60, 26}, {300, 34}}, "COINS", kFontSmall, kTextDim,
          TextAnchor::MiddleRight);
    menu->currencyText = Label(engine, "CurrencyText", t, {{1, 0.5f}, {-60, -14}, {300, 56}}, "",
                               kFontHeading, kGold, TextAnchor::MiddleRight);
    Label(engine, "DiamondCaption", t, {{1, 0.5f}, {-400, 26}, {200, 34}}, "DIAMONDS", kFontSmall, kTextDim,
          TextAnchor::MiddleRight);
    menu->diamondText = Label(engine, "DiamondText", t, {{1, 0.5f}, {-400, -14}, {200, 56}}, "", kFontHeading,
                              kDiamond, TextAnchor::MiddleRight);
    Bind(MakeButton(engine, "BackButton", t, {{0, 0.5f}, {40, 0}, {240, 80}}, "BACK", kDanger), menu,
         &Menu::CloseCarSelect);

    menu->gameTypeMenu = BuildGameTypeMenu(engine, root, menu);
    BuildSinglePlayerWindow(engine, root, menu);
    menu->carSelectMenu = screen;
    screen->SetActive(false);  // opened from the home menu
    return menu;
}

}  // namespace gx::content
