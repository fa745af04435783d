#include "content/scenes/DrivingHud.h"

#include "content/audio/SynthesizedClips.h"
#include "content/scenes/OptionsUi.h"
#include "content/ui/IconSprites.h"
#include "content/ui/UiKit.h"
#include "game/driving/GX_PlayerNameTag.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/driving/GX_UI_NetworkPlayerEndScore.h"
#include "game/driving/GX_UI_NetworkPlayerScore.h"
#include "game/flow/GX_OptionsManager.h"
#include "game/missions/RespawnButton.h"
#include "game/missions/UIFinishRacePlayerStats.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/HornAndSiren.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/network/NetworkView.h"
#include "platform/sky/SkyController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace gx::content {
namespace {

using namespace theme;

// A round HUD button with an icon and a caption under it.
GameObject* RoundButton(Engine& engine, const std::string& name, Transform* parent, Vector2 at,
                        const std::string& sprite, const std::string& caption, Image** iconOut) {
    GameObject* button = MakePanel(engine, name, parent, {{1, 0}, at, {150, 150}}, kShade);
    GameObject* icon =
        MakePanel(engine, "Icon", &button->transform(), {{0.5f, 0.5f}, {0, 0}, {100, 100}}, Color::White());
    Image* image = icon->GetComponent<Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    MakeLabel(engine, "Label", &button->transform(), {{0.5f, 0}, {0, -20}, {190, 40}}, caption, kFontSmall);
    if (iconOut) *iconOut = image;
    return button;
}

GameObject* MakeNameTag(Engine& engine) {
    GameObject* tag = engine.CreateObject("NameTag");
    auto* rect = tag->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {420, 56};
    auto* group = tag->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    auto* component = tag->AddComponent<GX_PlayerNameTag>();
    component->cGroup = group;
    component->playerName =
        MakeLabel(engine, "Text", &tag->transform(), Place::Fill(), "", kFontBody, Color::White());
    component->playerName->richText = false;
    return tag;
}

void BuildGameplayPanel(Engine& engine, Transform* root, GX_UICanvasManager* hud) {
    GameObject* panel = engine.CreateObject("GamePlayPanel", root);
    auto* rect = panel->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    Transform* p = &panel->transform();
    hud->gamePlayPanel = panel;

    GameObject* horn =
        RoundButton(engine, "HornButton", p, {-140, 140}, "ui/round_horn", "HORN (H)", nullptr);
    horn->AddComponent<HornButton>();
    Image* sirenIcon = nullptr;
    GameObject* siren =
        RoundButton(engine, "SirenButton", p, {-310, 140}, "ui/round_siren", "SIREN (E)", &sirenIcon);
    auto* sirenButton = siren->AddComponent<SirenSoundButton>();
    sirenButton->soundButtonImage = sirenIcon;
    Image* lightIcon = nullptr;
    GameObject* lights =
        RoundButton(engine, "LightsButton", p, {-480, 140}, "ui/round_lights", "LIGHTS (Q)", &lightIcon);
    sirenButton->lightButtonImage = lightIcon;
    auto* lightsButton = lights->AddComponent<Button>();
    lightsButton->targetGraphic = lights->GetComponent<Image>();
    lightsButton->onClick.Subscribe(hud, &GX_UICanvasManager::SirenLightButton);

    Button* pause = MakeButton(engine, "PauseButton", p, {{1, 1}, {-100, -80}, {140, 100}}, "", kShade);
    MakePanel(engine, "Icon", &pause->transform(), {{0.5f, 0.5f}, {}, {64, 64}}, Color::White())
        ->GetComponent<Image>()
        ->sprite = icons::kPause;
    pause->onClick.Subscribe(hud, &GX_UICanvasManager::PauseButton);
    hud->pauseButtonObj = &pause->gameObject();

    // Two driving set-ups: the pursuit set-up shows mark 1, the drift set-up mark 0.
    GameObject* modeObject =
        MakePanel(engine, "ChangeCarModeButton", p, {{0, 0}, {190, 140}, {320, 100}}, kShade);
    auto* mode = modeObject->AddComponent<Button>();
    mode->targetGraphic = modeObject->GetComponent<Image>();
    MakeLabel(engine, "DriftMark", &modeObject->transform(), Place::Fill(), "DRIFT SET-UP", kFontCaption)
        ->gameObject()
        .SetActive(false);
    MakeLabel(engine, "PursuitMark", &modeObject->transform(), Place::Fill(), "PURSUIT SET-UP", kFontCaption);
    mode->onClick.Subscribe(hud, &GX_UICanvasManager::ChangeCarModeButton);
    hud->changeCarMode = &mode->gameObject();

    // Parkour rooms only: back to the last respawn place, with a rest between presses.
    Button* respawn =
        MakeButton(engine, "RespawnButton", p, {{0, 0}, {190, 140}, {320, 100}}, "RESPAWN (R)", kShade);
    auto* respawnControl = respawn->gameObject().AddComponent<RespawnButton>();
    respawnControl->button = respawn;
    respawn->onClick.Subscribe(respawnControl, &RespawnButton::RespawnPlayer);
    respawn->gameObject().SetActive(false);
    hud->respawnButton = &respawn->gameObject();

    // Anchors double as pivots: each read-out is placed by its own corner or edge.
    GameObject* drift = MakePanel(engine, "DriftStats", p, {{0.5f, 1}, {0, -30}, {620, 170}}, kShade);
    Transform* d = &drift->transform();
    hud->driftStatsWindow = drift;
    MakeLabel(engine, "Caption", d, {{0, 1}, {20, -12}, {160, 36}}, "DRIFT", kFontCaption, kGold)->alignment =
        TextAnchor::MiddleLeft;
    hud->currentPoints = MakeLabel(engine, "Points", d, {{0.5f, 1}, {0, -20}, {320, 80}}, "0", kFontDisplay);
    hud->currentMP =
        MakeLabel(engine, "Multiplier", d, {{1, 1}, {-20, -24}, {140, 70}}, "1 X", kFontHeading, kGold);
    hud->currentMP->alignment = TextAnchor::MiddleRight;
    MakeLabel(engine, "CoinsCaption", d, {{0, 0}, {20, 16}, {110, 40}}, "COINS", kFontSmall, kGold)
        ->alignment = TextAnchor::MiddleLeft;
    hud->currentCoins = MakeLabel(engine, "Coins", d, {{0, 0}, {130, 16}, {140, 40}}, "0", kFontCaption);
    hud->currentCoins->alignment = TextAnchor::MiddleLeft;
    GameObject* combo = MakePanel(engine, "Combo", d, {{1, 0}, {-24, 26}, {300, 18}}, kTrack);
    auto* slider = combo->AddComponent<Slider>();
    slider->interactable = false;
    hud->comboSlider = slider;
    GameObject* scoring =
        MakePanel(engine, "CurrentPointsPanel", d, {{0.5f, 0}, {0, -50}, {300, 50}}, {0, 0, 0, 0});
    MakeLabel(engine, "Text", &scoring->transform(), Place::Fill(), "DRIFTING!", kFontBody, kGold);
    scoring->SetActive(false);
    hud->currentPointsPanel = scoring;

    GameObject* total = MakePanel(engine, "TotalPointsPanel", p, {{0.5f, 1}, {0, -280}, {600, 90}}, kShade);
    MakeLabel(engine, "Caption", &total->transform(), {{0, 0.5f}, {150, 0}, {260, 80}}, "DRIFT BANKED",
              kFontBody, kGold);
    hud->totalPointsText.push_back(MakeLabel(engine, "Points", &total->transform(),
                                             {{1, 0.5f}, {-140, 0}, {260, 80}}, "0", kFontHeading));
    hud->totalPointsPanel = total;

    // The room's players with their drift points, under the drift read-outs on the left.
    GameObject* scores = engine.CreateObject("NetworkPlayerScores", p);
    auto* scoresRect = scores->AddComponent<RectTransform>();
    scoresRect->anchorMin = scoresRect->anchorMax = {0, 1};
    scoresRect->pivot = {0, 1};
    scoresRect->anchoredPosition = {20, -300};
    scoresRect->sizeDelta = {380, 500};
    scores->AddComponent<VerticalLayoutGroup>()->spacing = 4;
    hud->networkPlayerScoreContent = scores;
    hud->networkPlayerScoreTemplate = kScoreLinePrefab;
}

void BuildPausePanel(Engine& engine, Transform* root, GX_UICanvasManager* hud) {
    GameObject* panel = MakePanel(engine, "OptionsPanel", root, Place::Fill(), kShade);
    GameObject* window =
        MakePanel(engine, "Window", &panel->transform(), {{0.5f, 0.5f}, {0, -20}, {700, 760}}, kWindow);
    Transform* w = &window->transform();
    MakeLabel(engine, "Title", w, {{0.5f, 1}, {0, -60}, {600, 90}}, "PAUSED", kFontDisplay);
    MakeButton(engine, "ResumeButton", w, {{0.5f, 0.5f}, {0, 40}, {480, 100}}, "RESUME", kConfirm)
        ->onClick.Subscribe(hud, &GX_UICanvasManager::PauseButton);
    Button* retry = MakeButton(engine, "RestartButton", w, {{0.5f, 0.5f}, {0, -70}, {480, 100}}, "RESTART");
    retry->onClick.Subscribe(hud, &GX_UICanvasManager::SettingsPanelRetryButton);
    hud->settingsPanelRetryButton = &retry->gameObject();
    MakeButton(engine, "QuitButton", w, {{0.5f, 0.5f}, {0, -180}, {480, 100}}, "QUIT TO MENU", kDanger)
        ->onClick.Subscribe(hud, &GX_UICanvasManager::Quit);
    GX_OptionsManager* options = BuildOptionsUi(engine, root, true);
    options->RetryButton->onClick.Subscribe(hud, &GX_UICanvasManager::SettingsPanelRetryButton);
    MakeButton(engine, "OptionsButton", w, {{0.5f, 0.5f}, {0, -285}, {480, 80}}, "OPTIONS")
        ->onClick.Subscribe(options, &GX_OptionsManager::Open);
    // The hour of the day, where the scene has a sky: the street lamps follow it.
    if (SkyController* sky = engine.FindObjectOfType<SkyController>()) {
        MakeLabel(engine, "TimeOfDayCaption", w, {{0.5f, 1}, {0, -130}, {480, 40}}, "TIME OF DAY",
                  kFontSmall);
        GameObject* o = MakePanel(engine, "TimeOfDay", w, {{0.5f, 1}, {0, -172}, {480, 36}}, kTrack);
        auto* slider = o->AddComponent<Slider>();
        slider->targetGraphic = o->GetComponent<Image>();
        slider->SetValueWithoutNotify(sky->timeline());
        slider->onValueChanged.Subscribe(sky, &SkyController::SetSkyTimeline);
    }
    hud->optionsPanel = panel;
}

// One line of the live score list.
GameObject* MakeScoreLine(Engine& engine) {
    GameObject* line = engine.CreateObject("ScoreLine");
    line->AddComponent<RectTransform>()->sizeDelta = {0, 44};
    Image* background = line->AddComponent<Image>();
    background->color = kShade;
    auto* score = line->AddComponent<GX_UI_NetworkPlayerScore>();
    score->background = background;
    Transform* t = &line->transform();
    auto cell = [&](const char* name, Vector2 anchor, float x, float width, TextAnchor alignment) {
        Text* label = MakeLabel(engine, name, t, {anchor, {x, 0}, {width, 40}}, "", kFontCaption);
        label->alignment = alignment;
        return label;
    };
    score->playerPlace = cell("Place", {0, 0.5f}, 10, 40, TextAnchor::MiddleLeft);
    score->playerName = cell("Name", {0, 0.5f}, 54, 200, TextAnchor::MiddleLeft);
    score->playerScore = cell("Score", {1, 0.5f}, -10, 110, TextAnchor::MiddleRight);
    return line;
}

// One line of the end-of-match summary.
GameObject* MakeEndScoreLine(Engine& engine) {
    GameObject* line = engine.CreateObject("EndScoreLine");
    line->AddComponent<RectTransform>()->sizeDelta = {0, 56};
    line->AddComponent<Image>()->color = kShade;
    auto* score = line->AddComponent<GX_UI_NetworkPlayerEndScore>();
    Transform* t = &line->transform();
    score->playerPlace = MakeLabel(engine, "Place", t, {{0, 0.5f}, {20, 0}, {60, 50}}, "", kFontBody);
    score->playerName = MakeLabel(engine, "Name", t, {{0, 0.5f}, {100, 0}, {400, 50}}, "", kFontBody);
    score->playerName->alignment = TextAnchor::MiddleLeft;
    score->playerScore =
        MakeLabel(engine, "Score", t, {{1, 0.5f}, {-20, 0}, {200, 50}}, "", kFontBody, kGold);
    score->playerScore->alignment = TextAnchor::MiddleRight;
    return line;
}

// The end-of-match summary: the local car's drift session and every player's points.
void BuildGameOverPanel(Engine& engine, Transform* root, GX_UICanvasManager* hud) {
    GameObject* panel =
        MakePanel(engine, "GameOverPanel", root, {{0.5f, 0.5f}, {0, 0}, {1000, 760}}, kWindow);
    Transform* g = &panel->transform();
    MakeLabel(engine, "Title", g, {{0.5f, 1}, {0, -30}, {800, 80}}, "SESSION OVER", kFontTitle);
    auto stat = [&](const char* name, const char* caption, float x) {
        MakeLabel(engine, std::string(name) + "Caption", g, {{0.5f, 1}, {x, -130}, {280, 40}}, caption,
                  kFontCaption, kGold);
        return MakeLabel(engine, name, g, {{0.5f, 1}, {x, -175}, {280, 60}}, "", kFontHeading);
    };
    hud->totalPointsText.push_back(stat("Points", "POINTS", -300));
    hud->totalAwardText.push_back(stat("Award", "COINS", 0));
    hud->totalDriftDistanceText.push_back(stat("Distance", "DRIFTED", 300));
    GameObject* list = engine.CreateObject("EndScores", g);
    auto* listRect = list->AddComponent<RectTransform>();
    listRect->anchorMin = listRect->anchorMax = {0.5f, 1};
    listRect->pivot = {0.5f, 1};
    listRect->anchoredPosition = {0, -260};
    listRect->sizeDelta = {880, 340};
    list->AddComponent<VerticalLayoutGroup>()->spacing = 6;
    hud->networkPlayerEndScoreContent = list;
    hud->networkPlayerEndScoreTemplate = kEndScoreLinePrefab;
    MakeButton(engine, "QuitButton", g, {{0.5f, 0}, {0, 70}, {480, 100}}, "MAIN MENU", kDanger)
        ->onClick.Subscribe(hud, &GX_UICanvasManager::Quit);
    hud->gameOverPanel = panel;
}

// One line of the race result list.
GameObject* MakeRaceResultRow(Engine& engine) {
    GameObject* row = engine.CreateObject("ResultRow");
    row->AddComponent<RectTransform>()->sizeDelta = {0, 64};
    row->AddComponent<Image>()->color = kShade;
    auto* stats = row->AddComponent<UIFinishRacePlayerStats>();
    Transform* t = &row->transform();
    auto cell = [&](const char* name, float x, float width) {
        Text* label = MakeLabel(engine, name, t, {{0, 0.5f}, {x, 0}, {width, 60}}, "", kFontBody);
        label->alignment = TextAnchor::MiddleLeft;
        return label;
    };
    stats->playerPositionTxt = cell("Position", kFontTiny, 120);
    stats->playerNameTxt = cell("Name", 150, 420);
    stats->playerFinishTimeTxt = cell("Time", 600, 220);
    return row;
}

void BuildRacePanels(Engine& engine, Transform* root, GX_UICanvasManager* hud) {
    GameObject* modes = engine.CreateObject("MultiplayerModesWindow", root);
    auto* modesRect = modes->AddComponent<RectTransform>();
    modesRect->anchorMin = {0, 0};
    modesRect->anchorMax = {1, 1};
    modesRect->sizeDelta = {0, 0};
    hud->multiplayerModesWindow = modes;
    GameObject* race =
        MakePanel(engine, "RaceModeWindow", &modes->transform(), {{0, 1}, {180, -90}, {320, 130}}, kShade);
    MakeLabel(engine, "LapCaption", &race->transform(), {{0, 1}, {20, -10}, {100, 50}}, "LAP", kFontCaption,
              kGold);
    hud->raceMode_LapTxt =
        MakeLabel(engine, "LapText", &race->transform(), {{1, 1}, {-20, -10}, {180, 50}}, "", kFontBody);
    hud->raceMode_TimeTxt =
        MakeLabel(engine, "TimeText", &race->transform(), {{0.5f, 0}, {0, 14}, {280, 56}}, "", kFontLead);
    hud->raceModeWindow = race;
    GameObject* wrongWay =
        MakePanel(engine, "WrongWayWarning", root, {{0.5f, 0.5f}, {0, 260}, {640, 110}}, kAlert);
    MakeLabel(engine, "Text", &wrongWay->transform(), Place::Fill(), "WRONG WAY!", kFontDisplay);
    hud->wrongWayWarning = wrongWay;

    GameObject* finished =
        MakePanel(engine, "RaceFinishedPanel", root, {{0.5f, 0.5f}, {0, 0}, {1000, 760}}, kWindow);
    Transform* f = &finished->transform();
    MakeLabel(engine, "Title", f, {{0.5f, 1}, {0, -30}, {800, 80}}, "RACE FINISHED", kFontTitle);
    hud->finishpanel_playerPosition =
        MakeLabel(engine, "Position", f, {{0.5f, 1}, {-40, -120}, {160, 110}}, "", kFontHuge, kGold);
    hud->finishpanel_playerPositionSuffix =
        MakeLabel(engine, "PositionSuffix", f, {{0.5f, 1}, {70, -130}, {90, 60}}, "", kFontHeading, kGold);
    hud->finishpanel_playerFinishTime =
        MakeLabel(engine, "FinishTime", f, {{0.5f, 1}, {-180, -250}, {300, 60}}, "", kFontLead);
    hud->finishpanel_playerReward =
        MakeLabel(engine, "Reward", f, {{0.5f, 1}, {180, -250}, {300, 60}}, "", kFontLead, kGold);
    GameObject* list = engine.CreateObject("PlayersStats", f);
    auto* listRect = list->AddComponent<RectTransform>();
    listRect->anchorMin = listRect->anchorMax = {0.5f, 1};
    listRect->pivot = {0.5f, 1};
    listRect->anchoredPosition = {0, -330};
    listRect->sizeDelta = {880, 300};
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 6;
    hud->finishPanel_playersStatsParent = list;
    Button* menu =
        MakeButton(engine, "ReturnMainMenuButton", f, {{0.5f, 0}, {0, 70}, {480, 100}}, "MAIN MENU", kDanger);
    menu->onClick.Subscribe(hud, &GX_UICanvasManager::Quit);
    hud->finishPanel_returnMainMenu = &menu->gameObject();
    hud->raceFinishedPanel = finished;
    hud->raceEndedPlayerStats = kRaceResultRowPrefab;
}

void BuildParkourPanels(Engine& engine, Transform* root, GX_UICanvasManager* hud) {
    GameObject* modes = hud->multiplayerModesWindow.get();
    GameObject* parkour =
        MakePanel(engine, "ParkourModeWindow", &modes->transform(), {{0, 1}, {180, -90}, {320, 130}}, kShade);
    MakeLabel(engine, "Caption", &parkour->transform(), {{0.5f, 1}, {0, -10}, {280, 50}}, "TIME",
              kFontCaption, kGold);
    hud->parkourMode_timeTxt =
        MakeLabel(engine, "TimeText", &parkour->transform(), {{0.5f, 0}, {0, 14}, {280, 56}}, "", kFontLead);
    hud->parkourModeWindow = parkour;

    GameObject* finished =
        MakePanel(engine, "ParkourFinishedPanel", root, {{0.5f, 0.5f}, {0, 0}, {900, 560}}, kWindow);
    Transform* f = &finished->transform();
    MakeLabel(engine, "Title", f, {{0.5f, 1}, {0, -40}, {800, 80}}, "COURSE FINISHED", kFontTitle);
    MakeLabel(engine, "TimeCaption", f, {{0.5f, 1}, {-180, -150}, {300, 50}}, "TIME", kFontCaption, kGold);
    hud->parkourMode_finishTimeTxt =
        MakeLabel(engine, "FinishTime", f, {{0.5f, 1}, {-180, -210}, {300, 70}}, "", kFontHeading);
    MakeLabel(engine, "RewardCaption", f, {{0.5f, 1}, {180, -150}, {300, 50}}, "COINS", kFontCaption, kGold);
    hud->parkourMode_finishRewardTxt =
        MakeLabel(engine, "Reward", f, {{0.5f, 1}, {180, -210}, {300, 70}}, "", kFontHeading, kGold);
    MakeButton(engine, "RetryButton", f, {{0.5f, 0}, {-210, 80}, {360, 100}}, "RETRY", kConfirm)
        ->onClick.Subscribe(hud, &GX_UICanvasManager::OnRetryParkourMode);
    MakeButton(engine, "ReturnMainMenuButton", f, {{0.5f, 0}, {210, 80}, {360, 100}}, "MAIN MENU", kDanger)
        ->onClick.Subscribe(hud, &GX_UICanvasManager::Quit);
    hud->parkourFinishedPanel = finished;
}

void BuildStartPanels(Engine& engine, Transform* root, GX_UICanvasManager* hud) {
    GameObject* countdown = engine.CreateObject("StartingCountdownPanel", root);
    auto* rect = countdown->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    hud->startingCountdownText = MakeLabel(engine, "CountdownText", &countdown->transform(),
                                           {{0.5f, 0.5f}, {0, 80}, {400, 300}}, "", kFontCountdown, kGold);
    hud->startingCountdownPanel = countdown;

    GameObject* banner = MakePanel(engine, "StartInfo", root, {{0.5f, 0.5f}, {0, 200}, {900, 160}}, kPrimary);
    MakeLabel(engine, "Text", &banner->transform(), Place::Fill(), "GET READY!", kFontHero);
    hud->startInfo = banner;
}

}  // namespace

GX_UICanvasManager* BuildDrivingHud(Engine& engine) {
    GameObject* sound = engine.CreateObject("ButtonAudio");
    sound->AddComponent<ButtonAudio>()->audios = SynthesizedClips::LoadSoundEffects();
    Resources::RegisterPrefab(kNameTagPrefab, MakeNameTag);
    Resources::RegisterPrefab(kRaceResultRowPrefab, MakeRaceResultRow);
    Resources::RegisterPrefab(kScoreLinePrefab, MakeScoreLine);
    Resources::RegisterPrefab(kEndScoreLinePrefab, MakeEndScoreLine);

    GameObject* canvas = MakeCanvas(engine, "HudCanvas", 10);
    auto* view = canvas->AddComponent<NetworkView>();  // the race result lines reach everyone through it
    view->viewId = kHudViewId;
    view->synchronization = NetworkView::Sync::Off;
    Transform* root = &canvas->transform();
    GameObject* tags = engine.CreateObject("NameTags", root);
    auto* tagsRect = tags->AddComponent<RectTransform>();
    tagsRect->anchorMin = {0, 0};
    tagsRect->anchorMax = {1, 1};
    tagsRect->sizeDelta = {0, 0};

    auto* hud = canvas->AddComponent<GX_UICanvasManager>();
    hud->nameTagsParent = tags;
    hud->nameTagTemplate = kNameTagPrefab;
    BuildGameplayPanel(engine, root, hud);
    BuildRacePanels(engine, root, hud);
    BuildParkourPanels(engine, root, hud);
    BuildGameOverPanel(engine, root, hud);
    BuildStartPanels(engine, root, hud);
    BuildPausePanel(engine, root, hud);
    return hud;
}

}  // namespace gx::content
