#include "content/scenes/MissionHud.h"

#include "content/ui/IconSprites.h"
#include "content/ui/UiKit.h"
#include "game/missions/MissionClock.h"
#include "game/missions/MissionResultWindows.h"
#include "game/missions/SPMissionManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gx::content {
namespace {

using namespace theme;

// Makes a container without a panel of its own. Anchors at opposite corners with a zero sizeDelta
// give it its parent's full rectangle, so children can anchor to the parent's edges through it.
GameObject* Group(Engine& engine, const std::string& name, Transform* parent) {
    GameObject* o = engine.CreateObject(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return o;
}

// An icon glyph at the left of a window.
void Icon(Engine& engine, Transform* window, const char* sprite, float size) {
    GameObject* o = MakePanel(engine, "Icon", window, {{0, 0.5f}, {16, 0}, {size, size}}, kGold);
    Image* image = o->GetComponent<Image>();
    image->sprite = sprite;
    // Left out of raycasts, so the icon does not take taps meant for what lies under it.
    image->raycastTarget = false;
}

Text* Row(Engine& engine, Transform* w, const std::string& name, float y, const std::string& caption) {
    MakeLabel(engine, name + "Caption", w, {{0.5f, 1}, {-130, y}, {260, 60}}, caption, kFontBody, kGold)
        ->alignment = TextAnchor::MiddleRight;
    Text* value = MakeLabel(engine, name, w, {{0.5f, 1}, {150, y}, {280, 60}}, "", kFontLead);
    value->alignment = TextAnchor::MiddleLeft;
    return value;
}

void BuildClock(Engine& engine, Transform* root, SPMissionManager* missions, MissionClock* clock) {
    GameObject* window = Group(engine, "ClockWindow", root);
    missions->clockWindow = window;
    const char* names[] = {"TCClock", "ParkingClock", "ChaseClock"};
    Ref<GameObject>* panels[] = {&clock->clockTCMPanel, &clock->clockParkingModePanel,
                                 &clock->clockChaseModePanel};
    Ref<Text>* texts[] = {&clock->clockTXT_00, &clock->clockTXT_01, &clock->clockTXT_02};
    for (int i = 0; i < 3; ++i) {
        GameObject* panel =
            MakePanel(engine, names[i], &window->transform(), {{0, 1}, {200, -70}, {360, 90}}, kShade);
        *panels[i] = panel;
        Icon(engine, &panel->transform(), icons::kClock, 60);
        Text* text =
            MakeLabel(engine, "Text", &panel->transform(), {{0, 0.5f}, {84, 0}, {270, 80}}, "", kFontTitle);
        text->alignment = TextAnchor::MiddleLeft;
        *texts[i] = text;
    }
}

void BuildModeWindows(Engine& engine, Transform* root, SPMissionManager* missions) {
    GameObject* counter =
        MakePanel(engine, "CheckpointWindow", root, {{0, 1}, {200, -170}, {360, 80}}, kShade);
    Icon(engine, &counter->transform(), icons::kCheckpointArrow, 48);
    Text* count =
        MakeLabel(engine, "Count", &counter->transform(), {{0, 0.5f}, {84, 0}, {130, 70}}, "", kFontHeading);
    count->alignment = TextAnchor::MiddleLeft;
    MakeLabel(engine, "Caption", &counter->transform(), {{1, 0.5f}, {-16, 0}, {140, 70}}, "CHECKPOINTS",
              kFontSmall, kGold)
        ->alignment = TextAnchor::MiddleRight;
    missions->timeMissionWindow = counter;
    missions->checkpointsInfText = count;

    GameObject* chase = MakePanel(engine, "ChaseWindow", root, {{0.5f, 1}, {0, -60}, {520, 50}}, kShade);
    GameObject* bar = MakePanel(engine, "Health", &chase->transform(), Place::Fill(), kAlert);
    Image* health = bar->GetComponent<Image>();
    health->type = Image::Type::Filled;
    missions->chaseMissionWindow = chase;
    missions->health = health;

    GameObject* indicators = Group(engine, "ScreenIndicatorWindow", root);
    missions->screenIndicatorWindow = indicators;
    // The fleeing car's marker; its off-screen indicator moves it and shows it.
    GameObject* marker =
        MakePanel(engine, kQuarryMarkerName, &indicators->transform(), {{0, 0}, {0, 0}, {72, 72}}, kGold);
    Image* arrow = marker->GetComponent<Image>();
    arrow->sprite = icons::kCheckpointArrow;
    arrow->raycastTarget = false;
    marker->SetActive(false);
}

// Fixes the size and height shared by the result buttons; the caller picks x and subscribes the
// click. At 250 wide, the success window's steps of 280 leave gaps of 30, and the failure window's
// -150 and 150 leave 50.
Button* ResultButton(Engine& engine, Transform* w, const std::string& name, float x, const std::string& label,
                     Color color) {
    return MakeButton(engine, name, w, {{0.5f, 0}, {x, 90}, {250, 100}}, label, color);
}

void BuildSuccessWindow(Engine& engine, Transform* root, SPMissionManager* missions) {
    GameObject* shade = MakePanel(engine, "SuccessWindow", root, Place::Fill(), kShade);
    GameObject* window =
        MakePanel(engine, "Window", &shade->transform(), {{0.5f, 0.5f}, {0, 0}, {860, 720}}, kWindow);
    Transform* w = &window->transform();
    MakeLabel(engine, "Title", w, {{0.5f, 1}, {0, -70}, {800, 90}}, "MISSION COMPLETED", kFontTitle, kGold);
    missions->gameMode_successWindow = Row(engine, w, "Mode", -170, "MODE");
    missions->levelNumberTxt = Row(engine, w, "Level", -240, "LEVEL");
    missions->finishTimeTxt = Row(engine, w, "Time", -310, "TIME");
    missions->rewardTxt = Row(engine, w, "Reward", -380, "PRIZE");

    GameObject* starRow = Group(engine, "Stars", w);
    auto* stars = starRow->AddComponent<UILevelCompletedStars>();
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = engine.CreateObject("Star " + std::to_string(i), &starRow->transform());
        auto* rect = slot->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
        rect->anchoredPosition = {(i - 1) * 110.f, -470};
        rect->sizeDelta = {90, 90};
        MakePanel(engine, "Empty", &slot->transform(), Place::Fill(), kLocked);
        MakePanel(engine, "Filled", &slot->transform(), Place::Fill(), kGold);
        stars->stars.emplace_back(slot);
    }

    auto* success = shade->AddComponent<SuccessWindow>();
    GameObject* coin = engine.CreateObject("Coins", w);
    auto* coinRect = coin->AddComponent<RectTransform>();
    coinRect->anchorMin = coinRect->anchorMax = {0.5f, 1};
    coinRect->anchoredPosition = {0, -560};
    coinRect->sizeDelta = {400, 60};
    auto* coinText = coin->AddComponent<Text>();
    coinText->color = kGold;
    coinText->fontSize = kFontHeading;
    coinText->alignment = TextAnchor::MiddleCenter;
    success->textCoin = coin;

    ResultButton(engine, w, "MenuButton", -280, "MENU", kDanger)
        ->onClick.Subscribe(missions, &SPMissionManager::Button_ReturnMenu);
    ResultButton(engine, w, "RetryButton", 0, "RETRY", kPrimary)
        ->onClick.Subscribe(missions, &SPMissionManager::Button_RetryMission);
    Button* next = ResultButton(engine, w, "NextButton", 280, "NEXT", kConfirm);
    next->onClick.Subscribe(missions, &SPMissionManager::Button_NextMission);
    success->buttonNext = &next->gameObject();
    missions->missionSuccessWindow = shade;
}

void BuildLoseWindow(Engine& engine, Transform* root, SPMissionManager* missions) {
    GameObject* shade = MakePanel(engine, "FailWindow", root, Place::Fill(), kShade);
    GameObject* window =
        MakePanel(engine, "Window", &shade->transform(), {{0.5f, 0.5f}, {0, 0}, {860, 560}}, kWindow);
    Transform* w = &window->transform();
    missions->levelFailedTitle = &MakeLabel(engine, "Title", w, {{0.5f, 1}, {0, -70}, {800, 90}},
                                            "LEVEL FAILED", kFontTitle, kAlertText)
                                      ->gameObject();
    missions->gameMode_failWindow = Row(engine, w, "Mode", -170, "MODE");
    missions->levelNumberTxt_failedWindow = Row(engine, w, "Level", -240, "LEVEL");
    ResultButton(engine, w, "MenuButton", -150, "MENU", kDanger)
        ->onClick.Subscribe(missions, &SPMissionManager::Button_ReturnMenu);
    ResultButton(engine, w, "RetryButton", 150, "RETRY", kConfirm)
        ->onClick.Subscribe(missions, &SPMissionManager::Button_RetryMission);
    missions->missionLoseWindow = shade;
}

}  // namespace

SPMissionManager* BuildMissionHud(Engine& engine) {
    GameObject* o = engine.CreateObject("SPMissionManager");
    auto* missions = o->AddComponent<SPMissionManager>();
    auto* clock = o->AddComponent<MissionClock>();

    // Above the driving HUD, so the result windows take the taps.
    GameObject* canvas = MakeCanvas(engine, "MissionCanvas", 20);
    Transform* root = &canvas->transform();
    BuildClock(engine, root, missions, clock);
    BuildModeWindows(engine, root, missions);
    BuildSuccessWindow(engine, root, missions);
    BuildLoseWindow(engine, root, missions);
    // Every window waits for a mission to show it; an online room's scene has no mission manager.
    for (GameObject* w : {missions->missionSuccessWindow.get(), missions->missionLoseWindow.get(),
                          missions->clockWindow.get(), missions->timeMissionWindow.get(),
                          missions->chaseMissionWindow.get(), missions->screenIndicatorWindow.get()})
        if (w) w->SetActive(false);
    return missions;
}

}  // namespace gx::content
