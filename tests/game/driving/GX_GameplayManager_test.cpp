#include "game/driving/GX_GameplayManager.h"

#include <gtest/gtest.h>

#include "content/scenes/DrivingHud.h"
#include "content/vehicles/CarTemplates.h"
#include "game/driving/GX_CheckOutOfBounds.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/driving/GX_UI_NetworkPlayerScore.h"
#include "game/driving/GameplayFixture.h"
#include "game/driving/net/WireContract.h"
#include "game/flow/PersistentCarrier.h"
#include "game/missions/MissionData.h"
#include "game/missions/SPMissionManager.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/widgets/GX_UIInformer.h"
#include "game/widgets/HornAndSiren.h"
#include "game/widgets/PNOffSwitch.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/network/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleNetSync.h"
#include "platform/vehicle/VehiclePackage.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

TEST_F(GameplayTest, FreeDriveSpawnsTheSelectedCarAtTheFirstPointAndHandsItOverAfterAPhysicsStep) {
    platform->prefs().SetString(keys::kSelectedVehicle, "InterceptorSUV(Clone)");
    int started = 0;
    GX_GameplayManager* manager = StartCity();
    GX_GameplayManager::OnRaceStarted.Subscribe([&] { ++started; });
    VehicleController* car = Car();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->gameObject().name(), "InterceptorSUV(Clone)");
    EXPECT_NEAR(Vector3::Distance(car->transform().position(), {30, 0, -12}), 0, 1.5f);
    EXPECT_EQ(car->GetComponent<NetworkView>(), nullptr) << "a single-player car has no network identity";
    EXPECT_TRUE(manager->isGameInSingleMode);
    EXPECT_TRUE(manager->trafficSystem->activeSelf());
    EXPECT_EQ(Camera::main(*engine)->GetComponent<ChaseCamera>()->target.get(), &car->gameObject());
    Frames(3);
    EXPECT_TRUE(manager->raceStarted);
    EXPECT_TRUE(car->canControl);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(engine->System<VehiclePackage>().ActivePlayerVehicle(), car);
    EXPECT_TRUE(manager->hud->gamePlayPanel->activeSelf());
    for (GameObject* raceOnly :
         {manager->hud->wrongWayWarning.get(), manager->hud->raceFinishedPanel.get(),
          manager->hud->multiplayerModesWindow.get(), manager->hud->gameOverPanel.get()})
        EXPECT_FALSE(raceOnly->activeInHierarchy()) << raceOnly->name() << " in free drive";
}

TEST_F(GameplayTest, ASelectionNamingNoCarDrivesTheFirstOwnedCar) {
    platform->prefs().SetString(keys::kSelectedVehicle, "NoSuchCar(Clone)");
    // Ownership is keyed by the plain car name, without the "(Clone)" suffix that the selection
    // and the spawned object carry.
    platform->prefs().SetInt(keys::Owned("CityCompact"), keys::kFlagSet);
    StartCity();
    ASSERT_NE(Car(), nullptr);
    EXPECT_EQ(Car()->gameObject().name(), "CityCompact(Clone)");
}

TEST_F(GameplayTest, MissionsCountInForThreeSecondsAndAChaseStartsWithSirenAndLights) {
    for (auto mode : {MissionData::GameMode::TimeCheckpoint, MissionData::GameMode::Chase}) {
        // The mode sits in a catalogue asset that outlives the scene, so it is set before each
        // load and the fixture's TearDown puts it back to Free.
        SetMode(mode);
        int missionsStarted = 0;
        GX_GameplayManager* manager = StartCity();
        SPMissionManager::OnMissionStarted.Subscribe([&] { ++missionsStarted; });
        Frames(2);
        EXPECT_TRUE(manager->hud->startInfo->activeSelf()) << "the start banner shows";
        // The few frames already run plus 2.8 s stay just under the three seconds; the 0.4 s
        // further down carries the total to about 3.2 s and past the start.
        engine->RunSeconds(2.8);
        EXPECT_FALSE(Car()->canControl);
        EXPECT_FALSE(manager->raceStarted);
        engine->RunSeconds(0.4);
        EXPECT_TRUE(Car()->canControl);
        EXPECT_EQ(missionsStarted, 1);
        bool chase = mode == MissionData::GameMode::Chase;
        // The same check covers both modes: siren and lights must be on in a chase and off in a
        // checkpoint mission.
        EXPECT_EQ(Car()->sirenSoundOn, chase);
        EXPECT_EQ(Car()->sirenLightOn, chase);
        if (chase) {
            // The HUD button keeps its own on/off state, which has to agree with the siren the
            // manager switched on.
            EXPECT_TRUE(engine->FindObjectOfType<SirenSoundButton>()->soundON);
        }
    }
}

TEST_F(GameplayTest, PauseStopsTheWorldAloneAtEveryMomentIncludingTheCountIn) {
    SetMode(MissionData::GameMode::TimeCheckpoint);
    GX_GameplayManager* manager = StartCity();
    engine->RunSeconds(1);
    PressKey(Key::Escape);
    EXPECT_TRUE(manager->paused);
    EXPECT_EQ(engine->time.timeScale, 0);
    EXPECT_TRUE(manager->hud->optionsPanel->activeSelf());
    // Five seconds is longer than the whole count-in, so a timer that ignored the pause would have
    // started the race by now.
    engine->RunSeconds(5);
    EXPECT_FALSE(manager->raceStarted) << "the count-in waits while paused";
    EXPECT_FALSE(Car()->canControl);
    PressKey(Key::Escape);
    EXPECT_EQ(engine->time.timeScale, 1);
    EXPECT_FALSE(manager->hud->optionsPanel->activeSelf());
    // One second was counted before the pause, so 2.5 s more reaches about 3.5 s. A count-in that
    // began again after the pause would still be short of three and fail here.
    engine->RunSeconds(2.5);
    EXPECT_TRUE(manager->raceStarted);
    EXPECT_TRUE(Car()->canControl);

    PressKey(Key::P);
    // This pause comes after the start, when the car had control, so the false value here is the
    // doing of the pause and not of the count-in.
    EXPECT_FALSE(Car()->canControl) << "a paused car is held";
    manager->hud->PauseButton();  // the panel's RESUME
    EXPECT_TRUE(Car()->canControl);
}

TEST_F(GameplayTest, QuitFromThePausePanelGoesBackToTheMenuWithTimeRunning) {
    GX_GameplayManager* manager = StartCity();
    Frames(3);
    PressKey(Key::Escape);
    // Quit is pressed while the time scale is still 0; unless it is set back to 1, the menu scene
    // would load frozen.
    manager->hud->Quit();
    Frames(3);
    EXPECT_EQ(engine->activeScene().name, "Start");
    EXPECT_EQ(engine->time.timeScale, 1);
}

TEST_F(GameplayTest, ThePoliceLightsKeyAndButtonSwitchTheCarsSirenLights) {
    GX_GameplayManager* manager = StartCity();
    Frames(3);
    PressKey(Key::Q);
    EXPECT_TRUE(Car()->sirenLightOn);
    // Starts at -1, a value the event is not expected to send, so the 0 below proves that the
    // event was raised and did not merely keep its initial value.
    int announced = -1;
    Car()->OnPoliceLightsActivated.Subscribe([&](int on) { announced = on; });
    manager->hud->SirenLightButton();
    Frame();
    EXPECT_FALSE(Car()->sirenLightOn);
    EXPECT_EQ(announced, 0);
}

TEST_F(GameplayTest, TheCarModeButtonSwapsSetUpsOnlyAtWalkingPace) {
    GX_GameplayManager* manager = StartCity();
    Frames(3);
    auto* button = manager->hud->changeCarMode->GetComponent<Button>();
    Car()->speed = 6;
    manager->ChangeCarModeButton(button);
    EXPECT_EQ(Toast(), "You should slow down fırst.");
    EXPECT_TRUE(button->interactable);
    Car()->speed = 0;
    manager->ChangeCarModeButton(button);
    EXPECT_EQ(engine->System<VehiclePackage>().BehaviorPresetIndex(), GX_GameplayManager::kDriftPreset);
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(Car()->canControl);
    engine->RunSeconds(2.2);
    EXPECT_TRUE(Car()->canControl);
    EXPECT_TRUE(button->interactable);
    manager->ChangeCarModeButton(button);
    EXPECT_EQ(engine->System<VehiclePackage>().BehaviorPresetIndex(), GX_GameplayManager::kFreePreset);
}

TEST_F(GameplayTest, TheRegistryAddsEachCarOnceAndForgetsCarsThatAreGone) {
    GX_GameplayManager* manager = StartCity();
    std::vector<GameObject*> cars;
    for (int id : {1001, 2001}) cars.push_back(NetworkCar(id));
    int changes = 0;
    GX_GameplayManager::OnConnectedPlayerCountChanged.Subscribe([&] { ++changes; });
    manager->NetworkPlayerSpawned(1001);
    manager->NetworkPlayerSpawned(1001);
    manager->NetworkPlayerSpawned(2001);
    Frame();
    EXPECT_EQ(manager->allNetworkPlayersInOrder.size(), 2u);
    // Two cars were added by three announcements, yet one notification covers them, so listeners
    // must read the list and not count the calls.
    EXPECT_EQ(changes, 1);
    // Removing an unknown id must leave the list alone: of the two removals here only the second
    // counts, taking the size from 2 to 1.
    manager->NetworkPlayerDeSpawned(3001);  // never registered
    manager->NetworkPlayerDeSpawned(1001);
    EXPECT_EQ(manager->allNetworkPlayersInOrder.size(), 1u);
    EXPECT_FALSE(manager->allNetworkPlayers.contains(1001));

    // This car vanishes without a despawn call, as when its owner's game quits. The force-quit
    // notice has to make the manager drop the dead entry from both the ordered list and the id
    // map.
    engine->Destroy(cars[1]);
    manager->InvokeOnPlayerForceQuit();
    Frames(4);
    EXPECT_TRUE(manager->allNetworkPlayersInOrder.empty());
    EXPECT_TRUE(manager->allNetworkPlayers.empty());

    // An announcement that comes before its car is taken when the car arrives.
    manager->NetworkPlayerSpawned(4001);
    Frame();
    NetworkCar(4001);
    Frames(2);
    EXPECT_EQ(manager->allNetworkPlayersInOrder.size(), 1u);
}

TEST_F(GameplayTest, ACarThatFallsOutOfTheWorldIsPutBackAtTheStartAtRest) {
    StartCity();
    Frames(3);
    GameObject* bounds = engine->CreateObject("Out Of Bounds");
    bounds->transform().SetPosition({0, -30, 0});
    // The box is 10 m high and centred at y = -30, so it spans -35 to -25. Placing the car at y =
    // -30 puts it inside at once, without waiting for a fall.
    bounds->AddComponent<BoxCollider>(Vector3{2000, 10, 2000})->SetTrigger(true);
    bounds->AddComponent<GX_CheckOutOfBounds>();
    Car()->transform().SetPosition({100, -30, 100});
    engine->RunSeconds(0.2);
    // The distance and speed limits leave room for the car to drop onto its suspension after the
    // reset, but not for the velocity it had before.
    EXPECT_LT(Vector3::Distance(Car()->transform().position(), {30, 0.25f, -12}), 2);
    EXPECT_LT(Car()->rigidbody()->velocity().Magnitude(), 3);
}

TEST_F(GameplayTest, PNOffSwitchSilencesEveryCarsNetworkSync) {
    StartCity();
    GameObject* o = engine->CreateObject("PNOffSwitch");
    auto* offSwitch = o->AddComponent<PNOffSwitch>();
    Frames(2);
    ASSERT_TRUE(offSwitch->isInit);
    auto* sync = Car()->GetComponent<VehicleNetSync>();
    // The component has to stay on the car; the switch disables it and does not remove it.
    ASSERT_NE(sync, nullptr);
    EXPECT_FALSE(sync->enabled());
}

TEST_F(GameplayTest, ScoreListsHaveALineForEveryCarInListOrderAndTheLiveOneReddensForOneThatLeft) {
    GX_GameplayManager* manager = StartCity();
    Frames(3);
    GameObject* a = NetworkCar(1001);
    GameObject* b = NetworkCar(2001);
    a->GetComponent<NetworkView>()->ownerActor = 1;
    b->GetComponent<NetworkView>()->ownerActor = 2;
    // The fraction shows that the score is cut and not rounded: 1234.9 must read "1234".
    b->GetComponent<GX_PlayerManager>()->n_totalDriftPoints = 1234.9f;  // as its owner's stream says
    // Registered in the opposite order to their ids and their creation, so only the manager's list
    // order can put car b on the first line.
    manager->NetworkPlayerSpawned(2001);
    manager->NetworkPlayerSpawned(1001);
    GX_UICanvasManager* hud = manager->hud.get();
    hud->CheckNetworkPlayers();
    hud->CheckNetworkPlayers();  // no second line for a listed car
    Frame();
    ASSERT_EQ(hud->allNetworkPlayerScores.size(), 2u);
    Transform& content = hud->networkPlayerScoreContent->transform();
    auto* first = content.GetChild(0).gameObject().GetComponent<GX_UI_NetworkPlayerScore>();
    EXPECT_EQ(first->player.get(), b->GetComponent<GX_PlayerManager>()) << "the list's order";
    EXPECT_EQ(first->playerPlace->text, "1");
    EXPECT_EQ(first->playerScore->text, "1234");
    engine->Destroy(b);
    Frames(2);
    // The line of a car that left stays in the live list and turns red, whereas the end-of-match
    // list below leaves that car out.
    EXPECT_EQ(first->background->color, (Color{1, 0, 0, 1}));

    GX_PlayerManager* local = manager->LocalPlayer();
    local->totalDriftPoints = 5000;
    local->totalDriftCoins = 80;
    // Distances are cut like scores, so 321.7 is shown as "321 M".
    local->totalDriftDistance = 321.7f;
    hud->ShowSessionValues();
    hud->ShowSessionValues();  // no second line for a listed car
    EXPECT_TRUE(hud->gameOverPanel->activeSelf());
    EXPECT_FALSE(hud->gamePlayPanel->activeSelf());
    EXPECT_EQ(hud->totalAwardText.front()->text, "80 $");
    EXPECT_EQ(hud->totalDriftDistanceText.front()->text, "321 M");
    EXPECT_EQ(hud->allNetworkPlayerEndScores.size(), 1u) << "one line per car still in the match";
}

TEST(RacePrize, PlaceTableTimesPlayersTimes125CutToAWholeNumber) {
    struct Case {
        int place, players, prize;
    };
    // Each prize is a weight for the place, times the players, times 125. First of three is 10 x 3
    // x 125 = 3750 and second of three 6 x 3 x 125 = 2250. Seventh of three gives 0.5 x 3 x 125 =
    // 187.5, cut to 187. Places 0 and 9 lie outside the table and pay nothing.
    for (Case c : {Case{1, 3, 3750},
                   {2, 3, 2250},
                   {3, 3, 1500},
                   {1, 4, 5000},
                   {8, 8, 250},
                   {7, 3, 187},
                   {9, 16, 0},
                   {0, 4, 0}}) {
        GX_PlayerManager player;
        player.playerOrder = c.place;
        EXPECT_EQ(GX_GameplayManager::CalculatePlayerRaceModePrize(player, c.players), c.prize)
            << c.place << " of " << c.players;
    }
}

TEST_F(GameplayTest, ParkourFinishesPayEveryTimeAlsoAfterARetry) {
    GX_GameplayManager* manager = StartCity();
    Frames(3);
    // Called directly, which puts the manager into parkour rules without joining a room.
    manager->InitializeRoomMode(wire::kModeParkour);
    int before = GX_API::GetCurrency();
    manager->FinishRace_ParkourMode();
    EXPECT_EQ(GX_API::GetCurrency(), before + GX_GameplayManager::kParkourPrize);
    EXPECT_FALSE(manager->raceStarted);
    EXPECT_FALSE(Car()->canControl);
    // Retry has to restore the started flag, the car's control and a zero timer; the second finish
    // then pays again, so the wallet ends two prizes above where it began.
    manager->Retry_ParkourMode();
    EXPECT_TRUE(manager->raceStarted);
    EXPECT_TRUE(Car()->canControl);
    EXPECT_EQ(manager->currentTimer, 0);
    manager->FinishRace_ParkourMode();
    EXPECT_EQ(GX_API::GetCurrency(), before + 2 * GX_GameplayManager::kParkourPrize);
}

TEST_F(GameplayTest, ARaceTimesTheMatchAndPaysTheFinishingPlace) {
    GX_GameplayManager* manager = StartCity();
    Frames(3);
    manager->InitializeRoomMode(wire::kModeRace);
    // With 32 checkpoints counted from 0, index 31 is the last one.
    EXPECT_EQ(manager->lastPassedCheckPointIndex, 31);
    EXPECT_EQ(manager->totalCheckpointNumber, 32);
    manager->raceStarted = true;
    engine->RunSeconds(2);
    EXPECT_NEAR(manager->currentTimer, 2, 0.05);
    // No other players are connected, so the field size and the place are set by hand. First of
    // four pays 10 x 4 x 125 = 5000.
    manager->playersNumber = 4;
    manager->LocalPlayer()->playerOrder = 1;
    int before = GX_API::GetCurrency();
    manager->FinishRace_RaceMode();
    EXPECT_EQ(manager->raceModePlayerReward, 5000);
    EXPECT_EQ(GX_API::GetCurrency(), before + 5000);
    EXPECT_FALSE(manager->raceStarted);
}

}  // namespace
}  // namespace gx::test
