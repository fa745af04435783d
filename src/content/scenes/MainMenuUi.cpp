#include "content/scenes/MainMenuUi.h"

#include <string>
#include <utility>
#include <vector>

#include "content/scenes/MetaUi.h"
#include "content/scenes/OptionsUi.h"
#include "content/ui/UiKit.h"
#include "game/flow/GX_MainMenuManager.h"
#include "game/flow/GX_OptionsManager.h"
#include "game/flow/MainMenuManager.h"
#include "game/flow/SceneIndex.h"
#include "game/missions/MissionData.h"
#include "game/profile/GX_Keys.h"
#include "game/widgets/NumberedAction.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace gx::content {
namespace {

using namespace theme;

using GameMode = MissionData::GameMode;

// The lobby's colours, so going online looks like the same game.
constexpr int kNicknameLimit = 32;  // the room service's default
constexpr int kControlsPanel = 2;   // between the nickname and the car panels
constexpr int kQuestsPanel = 6;     // after the lobby

using Operation = void (MainMenuManager::*)();
using NumberedOperation = void (MainMenuManager::*)(int);

// For operations without an argument the click event calls the menu's method itself, so the button
// needs no extra component.
void Bind(Button* button, MainMenuManager* menu, Operation op) { button->onClick.Subscribe(menu, op); }

void Bind(Button* button, MainMenuManager* menu, NumberedOperation op, int argument) {
    NumberedAction<MainMenuManager>::Bind(*button, menu, op, argument);
}

// MakeLabel takes no alignment, so it is set afterwards; callers that leave it out get centred
// text.
Text* Label(Engine& engine, const std::string& name, Transform* parent, Place place, const std::string& text,
            int size, Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text* label = MakeLabel(engine, name, parent, place, text, size, color);
    label->alignment = alignment;
    return label;
}

GameObject* Panel(Engine& engine, const std::string& name, Transform* parent, Place place) {
    return MakePanel(engine, name, parent, place, kPanel);
}

// Every sub-panel's way home.
Button* BackButton(Engine& engine, Transform* panel, Place place, MainMenuManager* menu) {
    Button* back = MakeButton(engine, "BackButton", panel, place, "BACK", kDanger);
    Bind(back, menu, &MainMenuManager::OpenPanel, MainMenuManager::kHomePanel);
    return back;
}

// The name and the coins, over the home and car panels.
GameObject* BuildTopBar(Engine& engine, Transform* root, MainMenuManager* menu) {
    GameObject* bar = MakePanel(engine, "TopBar", root, {{0.5f, 1}, {0, 0}, {1920, 120}}, kBar);
    Transform* t = &bar->transform();
    Label(engine, "Title", t, {{0.5f, 0.5f}, {0, 0}, {700, 100}}, "POLICE PATROL", kFontDisplay);
    MakePanel(engine, "NameBadge", t, {{0, 0.5f}, {60, 0}, {56, 56}}, kPrimary);
    Label(engine, "NameCaption", t, {{0, 0.5f}, {136, 30}, {560, 36}}, "DRIVER", kFontSmall, kTextDim,
          TextAnchor::MiddleLeft);
    menu->playerName = Label(engine, "PlayerName", t, {{0, 0.5f}, {136, -14}, {560, 60}}, "", kFontHeading,
                             Color::White(), TextAnchor::MiddleLeft);
    menu->playerName->richText = false;  // a typed name is shown as typed
    MakePanel(engine, "CoinBadge", t, {{1, 0.5f}, {-60, 0}, {56, 56}}, kGold);
    Label(engine, "CoinCaption", t, {{1, 0.5f}, {-136, 30}, {400, 36}}, "COINS", kFontSmall, kTextDim,
          TextAnchor::MiddleRight);
    menu->playerCurrency = Label(engine, "PlayerCurrency", t, {{1, 0.5f}, {-136, -14}, {400, 60}}, "",
                                 kFontHeading, kGold, TextAnchor::MiddleRight);
    Bind(MakeButton(engine, "QuestsButton", t, {{1, 0}, {-40, -110}, {400, 90}}, "QUESTS", kConfirm), menu,
         &MainMenuManager::OpenPanel, kQuestsPanel);
    BuildRewardOffers(engine, t);
    return bar;
}

GameObject* BuildHomePanel(Engine& engine, Transform* root, MainMenuManager* menu,
                           GX_MainMenuManager* carSelect) {
    GameObject* panel = Panel(engine, "HomePanel", root, {{0, 0.5f}, {70, -50}, {580, 820}});
    Transform* p = &panel->transform();
    float y = 380;
    auto next = [&](const std::string& name, const std::string& label, Color color, float height = 58) {
        Button* b =
            MakeButton(engine, name, p, {{0.5f, 0.5f}, {0, y - height / 2}, {520, height}}, label, color);
        y -= height + 10;
        return b;
    };
    Bind(next("SinglePlayerButton", "SINGLE PLAYER", kConfirm, 100), menu,
         &MainMenuManager::SinglePlayerMode);
    Bind(next("OnlineButton", "ONLINE", kPrimary, 100), menu, &MainMenuManager::MultiPlayerMode);
    Bind(next("CarsButton", "CARS", kPrimary), menu, &MainMenuManager::OpenPanel,
         MainMenuManager::kCarsPanel);
    if (carSelect)
        next("CarSelectButton", "CAR SELECT", kPrimary)
            ->onClick.Subscribe(carSelect, &GX_MainMenuManager::OpenCarSelect);
    Bind(next("DealerButton", "DEALER", kPrimary), menu, &MainMenuManager::SetNextMenu,
         keys::kMenuIndexDealer);
    Bind(next("GarageButton", "GARAGE", kPrimary), menu, &MainMenuManager::SetNextMenu,
         keys::kMenuIndexGarage);
    Bind(next("ChangeNameButton", "CHANGE NAME", kPrimary), menu, &MainMenuManager::OpenNicknamePanel);
    Bind(next("ControlsButton", "CONTROLS", kPrimary), menu, &MainMenuManager::OpenPanel, kControlsPanel);
    next("OptionsButton", "OPTIONS", kPrimary)
        ->onClick.Subscribe(BuildOptionsUi(engine, root, false), &GX_OptionsManager::Open);
    Bind(next("MoreGamesButton", "MORE GAMES", kPrimary), menu, &MainMenuManager::MoreGames, 0);
    return panel;
}

GameObject* BuildNicknamePanel(Engine& engine, Transform* root, MainMenuManager* menu) {
    GameObject* panel = Panel(engine, "NicknamePanel", root, {{0.5f, 0.5f}, {0, 0}, {1040, 600}});
    Transform* p = &panel->transform();
    Label(engine, "Title", p, {{0.5f, 0.5f}, {0, 220}, {1000, 90}}, "YOUR NAME", kFontTitle);
    Label(engine, "Hint", p, {{0.5f, 0.5f}, {0, 140}, {1000, 60}}, "Other players see it over your car.",
          kFontBody, kTextDim);
    GameObject* box = MakePanel(engine, "NicknameInput", p, {{0.5f, 0.5f}, {0, 30}, {760, 100}}, kField);
    auto* field = box->AddComponent<InputField>();
    field->targetGraphic = box->GetComponent<Image>();
    field->characterLimit = kNicknameLimit;
    field->textComponent = Label(engine, "Text", &box->transform(), Place::Fill(), "", kFontLead, kTextDark);
    menu->nicknameInput = field;
    Bind(MakeButton(engine, "ApplyButton", p, {{0.5f, 0.5f}, {-200, -170}, {360, 100}}, "OK", kConfirm), menu,
         &MainMenuManager::ApplyNickname);
    BackButton(engine, p, {{0.5f, 0.5f}, {200, -170}, {360, 100}}, menu);
    return panel;
}

// What a desktop player needs to know before the first drive.
GameObject* BuildControlsPanel(Engine& engine, Transform* root, MainMenuManager* menu) {
    GameObject* panel = Panel(engine, "ControlsPanel", root, {{0.5f, 0.5f}, {0, -40}, {1400, 880}});
    Transform* p = &panel->transform();
    Label(engine, "Title", p, {{0.5f, 0.5f}, {0, 370}, {1300, 90}}, "CONTROLS", kFontTitle);
    const std::vector<std::pair<const char*, const char*>> rows = {{"W / Up", "throttle"},
                                                                   {"S / Down", "brake, reverse"},
                                                                   {"A D / Left Right", "steer"},
                                                                   {"Space", "handbrake"},
                                                                   {"Left Shift", "nitrous"},
                                                                   {"H", "horn"},
                                                                   {"E", "siren"},
                                                                   {"L", "lights"},
                                                                   {"Esc / P", "pause; in free drive, menu"},
                                                                   {"Tab, arrows, Return", "menus"}};
    GameObject* list = engine.CreateObject("Keys", p);
    float y = 280;
    for (size_t i = 0; i < rows.size(); ++i, y -= 56) {
        Transform* l = &list->transform();
        std::string n = std::to_string(i);
        Label(engine, "Key" + n, l, {{0.5f, 0.5f}, {-310, y}, {560, 52}}, rows[i].first, kFontBody, kGold,
              TextAnchor::MiddleRight);
        Label(engine, "Action" + n, l, {{0.5f, 0.5f}, {310, y}, {560, 52}}, rows[i].second, kFontBody,
              Color::White(), TextAnchor::MiddleLeft);
    }
    Label(engine, "Gamepad", p, {{0.5f, 0.5f}, {0, -300}, {1300, 80}},
          "Gamepad: left stick steers, right trigger throttle, left trigger brake, A handbrake,\n"
          "B horn, X siren, Y lights, right shoulder nitrous, Start pause.",
          kFontCaption, kTextDim);
    BackButton(engine, p, {{0.5f, 0.5f}, {0, -385}, {360, 90}}, menu);
    return panel;
}

Slider* StatisticSlider(Engine& engine, const std::string& name, const std::string& caption, Transform* panel,
                        float y) {
    Label(engine, name + "Caption", panel, {{0.5f, 0.5f}, {-170, y}, {200, 50}}, caption, kFontBody, kTextDim,
          TextAnchor::MiddleLeft);
    GameObject* o = MakePanel(engine, name, panel, {{0.5f, 0.5f}, {90, y}, {300, 40}}, {0, 0, 0, 0});
    auto* slider = o->AddComponent<Slider>();
    slider->interactable = false;  // a read-out of the car on show
    return slider;
}

GameObject* BuildCarsPanel(Engine& engine, Transform* root, MainMenuManager* menu) {
    GameObject* panel = Panel(engine, "CarsPanel", root, {{0, 0}, {70, 60}, {560, 420}});
    Transform* p = &panel->transform();
    Label(engine, "Title", p, {{0.5f, 0.5f}, {0, 160}, {520, 70}}, "YOUR CARS", kFontHeading);
    menu->speed = StatisticSlider(engine, "SpeedSlider", "SPEED", p, 80);
    menu->handling = StatisticSlider(engine, "HandlingSlider", "HANDLING", p, 20);
    menu->brake = StatisticSlider(engine, "BrakeSlider", "BRAKES", p, -40);
    BackButton(engine, p, {{0.5f, 0.5f}, {0, -145}, {360, 90}}, menu);
    return panel;
}

GameObject* BuildChangeCarButtons(Engine& engine, Transform* root, MainMenuManager* menu) {
    GameObject* arrows = engine.CreateObject("ChangeCarButtons", root);
    Transform* a = &arrows->transform();
    Button* previous =
        MakeButton(engine, "PreviousButton", a, {{0.5f, 0.5f}, {-180, 0}, {130, 130}}, "<", kPrimary);
    Button* next = MakeButton(engine, "NextButton", a, {{1, 0.5f}, {-60, 0}, {130, 130}}, ">", kPrimary);
    for (Button* b : {previous, next}) b->GetComponentInChildren<Text>()->fontSize = kFontHero;
    Bind(previous, menu, &MainMenuManager::SelectPrevious);
    Bind(next, menu, &MainMenuManager::SelectNext);
    menu->changeCarButtons = {&previous->gameObject(), &next->gameObject()};
    return arrows;
}

// A mode card of the single-player window: title, what it is, and the level caption.
Button* ModeCard(Engine& engine, const std::string& name, Transform* modes, float x, const std::string& title,
                 const std::string& about, Text** level) {
    Button* card = MakeButton(engine, name, modes, {{0.5f, 0.5f}, {x, 20}, {330, 440}}, "", kCard);
    Transform* c = &card->transform();
    Text* caption = card->GetComponentInChildren<Text>();
    auto* top = caption->GetComponent<RectTransform>();  // the title along the card's top
    top->anchorMin = {0, 1};
    top->anchorMax = {1, 1};
    top->pivot = {0.5f, 1};
    top->anchoredPosition = {0, -30};
    top->sizeDelta = {0, 90};
    caption->text = title;
    caption->fontSize = kFontLead;
    caption->color = kTextDark;
    Label(engine, "About", c, {{0.5f, 0.5f}, {0, 10}, {300, 180}}, about, kFontCaption, kTextDark);
    *level = Label(engine, "Level", c, {{0.5f, 0}, {0, 60}, {320, 70}}, "", kFontBody, kTextDark);
    return card;
}

GameObject* MissionPanel(Engine& engine, const std::string& name, Transform* window, const std::string& title,
                         const std::string& about, GameMode mode, MainMenuManager* menu, Ref<Text>& info) {
    GameObject* panel = engine.CreateObject(name, window);
    Transform* p = &panel->transform();
    Label(engine, "Title", p, {{0.5f, 0.5f}, {0, 300}, {1300, 90}}, title, kFontTitle);
    Label(engine, "About", p, {{0.5f, 0.5f}, {0, 170}, {1200, 140}}, about, kFontBody, kTextDim);
    info = Label(engine, "Info", p, {{0.5f, 0.5f}, {0, 20}, {1200, 80}}, "", kFontHeading, kGold);
    Bind(MakeButton(engine, "PlayButton", p, {{0.5f, 0.5f}, {-220, -200}, {400, 110}}, "PLAY", kConfirm),
         menu, &MainMenuManager::SelectSPmode, static_cast<int>(mode));
    Bind(MakeButton(engine, "BackButton", p, {{0.5f, 0.5f}, {220, -200}, {400, 110}}, "BACK", kDanger), menu,
         &MainMenuManager::OpenSPModeMenu);
    return panel;
}

GameObject* BuildSinglePlayerPanel(Engine& engine, Transform* root, MainMenuManager* menu) {
    GameObject* panel = MakePanel(engine, "SinglePlayerPanel", root, Place::Fill(), kInset);
    GameObject* window =
        MakePanel(engine, "SPWindow", &panel->transform(), {{0.5f, 0.5f}, {0, -20}, {1520, 820}}, kPanel);
    Transform* w = &window->transform();
    menu->spWindow = window;

    GameObject* modes = engine.CreateObject("ModesPanel", w);
    Transform* m = &modes->transform();
    Label(engine, "Title", m, {{0.5f, 0.5f}, {0, 330}, {1400, 90}}, "SINGLE PLAYER", kFontTitle);
    Text* free = nullptr;
    Text* levels[MainMenuManager::kMissionModeCount] = {};
    Bind(ModeCard(engine, "FreeDriveButton", m, -540, "FREE DRIVE",
                  "Patrol the city\nwith the traffic,\nno clock.", &free),
         menu, &MainMenuManager::SelectSPmode, static_cast<int>(GameMode::Free));
    free->text = "OPEN CITY";
    Button* checkpoint = ModeCard(engine, "CheckpointButton", m, -180, "CHECKPOINT",
                                  "Reach every\ncheckpoint before\nthe clock runs out.", &levels[0]);
    Button* parking = ModeCard(engine, "ParkingButton", m, 180, "PARKING",
                               "Put the car in\nthe marked bay\nin time.", &levels[1]);
    Button* chase =
        ModeCard(engine, "ChaseButton", m, 540, "CHASE", "Ram the fleeing\ncar until it stops.", &levels[2]);
    Bind(checkpoint, menu, &MainMenuManager::OpenMissionModePanel,
         static_cast<int>(GameMode::TimeCheckpoint));
    Bind(parking, menu, &MainMenuManager::OpenMissionModePanel, static_cast<int>(GameMode::Parking));
    Bind(chase, menu, &MainMenuManager::SelectSPmode, static_cast<int>(GameMode::Chase));
    menu->missionModeButtons = {checkpoint, parking, chase};
    menu->missionModeLevelTMP = {levels[0], levels[1], levels[2]};
    BackButton(engine, m, {{0.5f, 0.5f}, {0, -320}, {360, 90}}, menu);
    menu->spModesPanel = modes;

    menu->tcMissionsPanel =
        MissionPanel(engine, "TCMissionsPanel", w, "CHECKPOINT RUNS",
                     "Drive through every checkpoint of the course\nbefore the mission clock "
                     "runs out.",
                     GameMode::TimeCheckpoint, menu, menu->tcMissionInfo);
    menu->parkingMissionsPanel =
        MissionPanel(engine, "ParkingMissionsPanel", w, "PARKING",
                     "Park the patrol car in the marked bay of the car park\nbefore the "
                     "mission clock runs out.",
                     GameMode::Parking, menu, menu->parkingMissionInfo);
    return panel;
}

}  // namespace

MainMenuManager* BuildMainMenu(Engine& engine, GameObject* spawnPoint, GameObject* lobbyCanvas,
                               GX_MainMenuManager* carSelect) {
    GameObject* canvas = MakeCanvas(engine, "Canvas", 0);
    Transform* root = &canvas->transform();
    auto* menu = canvas->AddComponent<MainMenuManager>();
    menu->spawnPoint = spawnPoint;
    menu->missionData = MissionData::Instance();

    menu->staticElements = BuildTopBar(engine, root, menu);
    BuildChangeCarButtons(engine, root, menu);
    // In the order of their indices.
    menu->menusAndPanels = {
        BuildHomePanel(engine, root, menu, carSelect), BuildNicknamePanel(engine, root, menu),
        BuildControlsPanel(engine, root, menu),        BuildCarsPanel(engine, root, menu),
        BuildSinglePlayerPanel(engine, root, menu),    lobbyCanvas,
        BuildQuestWindow(engine, root, menu)};
    // The menu opens the right panel on its first frame: the home panel, or the name for a new player.
    for (const Ref<GameObject>& panel : menu->menusAndPanels)
        if (GameObject* o = panel.get()) o->SetActive(false);
    return menu;
}

}  // namespace gx::content
