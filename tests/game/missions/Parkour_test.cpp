#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/driving/GameplayFixture.h"
#include "game/driving/net/WireContract.h"
#include "game/missions/ParkourDeadZone.h"
#include "game/missions/ParkourFinishLine.h"
#include "game/missions/ParkourManager.h"
#include "game/missions/ParkourRespawnManager.h"
#include "game/missions/RespawnArea.h"
#include "game/missions/RespawnButton.h"
#include "game/profile/GX_API.h"
#include "platform/network/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace gx::test {
namespace {

// A small course beside the drive scene's start: two respawn areas with a place for each of two
// slots (area 1 may have fewer), a dead zone and a finish line, each a trigger box the car is put in.
class ParkourTest : public GameplayTest {
protected:
    GX_GameplayManager* StartParkour(int placesInArea1 = 2) {
        GX_GameplayManager* manager = StartCity();
        Frames(3);
        BuildCourse(placesInArea1);
        manager->InitializeRoomMode(wire::kModeParkour);
        manager->raceStarted = true;
        return manager;
    }

    void BuildCourse(int placesInArea1) {
        GameObject* root = engine->CreateObject("Parkour 0");
        root->SetActive(false);  // as the City builds them: shown once everything is wired
        course = root->AddComponent<ParkourManager>();
        respawn = root->AddComponent<ParkourRespawnManager>();
        for (int k = 0; k < 2; ++k) {
            GameObject* volume = Volume("Respawn Area " + std::to_string(k), {100.f + 40 * k, 2, 100}, root);
            auto* area = volume->AddComponent<RespawnArea>();
            for (int i = 0; i < (k == 1 ? placesInArea1 : 2); ++i) {
                GameObject* point = engine->CreateObject("Place " + std::to_string(i), &root->transform());
                point->transform().SetPositionAndRotation({100.f + 40 * k, 0.3f, 60.f + 8 * i},
                                                          Quaternion::Euler(0, 90, 0));
                area->spawnPoints.emplace_back(point);
            }
            respawn->areas.emplace_back(area);
        }
        deadZone = Volume("Dead Zone", {200, 2, 100}, root);
        deadZone->AddComponent<ParkourDeadZone>();
        finish = Volume("Finish Line", {240, 2, 100}, root);
        finish->AddComponent<ParkourFinishLine>();
        root->SetActive(true);
    }

    GameObject* Volume(const std::string& name, Vector3 at, GameObject* parent) {
        GameObject* o = engine->CreateObject(name, &parent->transform());
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>(Vector3{12, 6, 12})->SetTrigger(true);
        return o;
    }

    // Puts the car in a volume for a few steps, then back on the ground away from everything.
    void Touch(GameObject* volume) {
        Place(volume->transform().position());
        Frames(3);
        Place({0, 0.3f, 150});
        Frames(2);
    }
    void Place(Vector3 at) {
        Car()->transform().SetPosition(at);
        if (Rigidbody* body = Car()->rigidbody()) body->SetVelocity(Vector3::Zero());
    }
    GameObject* AreaVolume(int k) { return &respawn->areas[static_cast<size_t>(k)]->gameObject(); }
    GameObject* AreaPlace(int k, int i) {
        return respawn->areas[static_cast<size_t>(k)]->spawnPoints[static_cast<size_t>(i)].get();
    }
    float DistanceTo(GameObject* point) {
        return (Car()->transform().position() - point->transform().position()).Magnitude();
    }

    ParkourManager* course = nullptr;
    ParkourRespawnManager* respawn = nullptr;
    GameObject* deadZone = nullptr;
    GameObject* finish = nullptr;
};

TEST_F(ParkourTest, AFallPutsTheCarBackAtTheFurthestAreaReachedInThePlaceOfItsSlot) {
    struct Case {
        std::vector<int> entered;
        int slot;
        int area;  // -1: the start
    } cases[] = {{{}, 0, -1}, {{}, 1, -1}, {{0}, 1, 0}, {{0, 1}, 0, 1}, {{1, 0}, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + ", areas entered " +
                     std::to_string(c.entered.size()));
        TearDown();
        SetUp();
        GX_GameplayManager* manager = StartParkour();
        manager->spawnPointIndex = c.slot;
        for (int k : c.entered) Touch(AreaVolume(k));
        int fell = 0;
        std::vector<float> distanceWhenRaised;
        ParkourDeadZone::OnPlayerFell.Subscribe([&] { ++fell; });
        Place(deadZone->transform().position());
        Frames(2);
        EXPECT_EQ(fell, 1) << "the advert's call point is raised once a fall";
        EXPECT_EQ(respawn->selectedAreaIndex, c.area);
        GameObject* expected =
            c.area < 0 ? manager->spawnPoints[static_cast<size_t>(c.slot)].get() : AreaPlace(c.area, c.slot);
        EXPECT_LT(DistanceTo(expected), 0.5f);
        EXPECT_LT(Car()->rigidbody()->velocity().Magnitude(), 1.f) << "put back at rest";
    }
}

TEST_F(ParkourTest, APutBackCarIsHeldHalfASecondAndNotReleasedOnceTheRunIsOverOrPaused) {
    enum class State { Driving, Finished, Paused };
    for (State state : {State::Driving, State::Finished, State::Paused}) {
        SCOPED_TRACE(static_cast<int>(state));
        TearDown();
        SetUp();
        GX_GameplayManager* manager = StartParkour();
        respawn->RespawnPlayer();
        if (state == State::Finished) manager->FinishRace_ParkourMode();
        if (state == State::Paused) manager->Pause();
        engine->RunSeconds(0.4);
        EXPECT_FALSE(Car()->canControl) << "at 0.4 s";
        engine->RunSeconds(0.2);
        EXPECT_EQ(Car()->canControl, state == State::Driving) << "at 0.6 s";
    }
}

TEST_F(ParkourTest, TheRespawnButtonRestsFiveSecondsAfterAPressAndTheKeyObeysTheSameRest) {
    GX_GameplayManager* manager = StartParkour();
    GX_UICanvasManager* hud = manager->hud.get();
    ASSERT_TRUE(hud->respawnButton && hud->respawnButton->activeSelf()) << "shown in a parkour room";
    auto* button = hud->respawnButton->GetComponent<Button>();
    GameObject* start = manager->spawnPoints[0].get();

    Place({0, 0.3f, 150});
    Frames(2);
    EXPECT_TRUE(button->Press());
    Frames(2);
    EXPECT_LT(DistanceTo(start), 0.5f);
    EXPECT_FALSE(button->interactable);

    Place({0, 0.3f, 150});
    Frames(2);
    EXPECT_FALSE(button->Press()) << "the second press within 5 s hits a resting button";
    PressKey(Key::R);
    EXPECT_GT(DistanceTo(start), 50.f) << "neither the press nor the key moved the car";

    engine->RunSeconds(RespawnButton::kCoolDownSeconds);
    EXPECT_TRUE(button->interactable);
    PressKey(Key::R);
    EXPECT_LT(DistanceTo(start), 0.5f);
}

TEST_F(ParkourTest, TheRespawnButtonDoesNothingWithoutACourse) {
    GX_GameplayManager* manager = StartCity();
    Frames(3);
    Place({0, 0.3f, 150});
    Frames(2);
    RespawnButton* control = manager->hud->respawnButton->GetComponent<RespawnButton>();
    control->RespawnPlayer();
    Frames(2);
    EXPECT_GT(DistanceTo(manager->spawnPoints[0].get()), 50.f);
    EXPECT_TRUE(control->button->interactable);
}

TEST_F(ParkourTest, TheFinishPaysOncePerRunAndARetryStartsTheRunAgainFromTheStart) {
    GX_GameplayManager* manager = StartParkour();
    GX_UICanvasManager* hud = manager->hud.get();
    int before = GX_API::GetCurrency();
    Touch(AreaVolume(1));
    manager->currentTimer = 42.5f;
    Touch(finish);
    Touch(finish);  // back over the line, as a car bouncing off the end wall
    EXPECT_EQ(GX_API::GetCurrency(), before + GX_GameplayManager::kParkourPrize);
    EXPECT_TRUE(course->completed);
    EXPECT_FALSE(Car()->canControl);
    EXPECT_TRUE(hud->parkourFinishedPanel->activeSelf());
    EXPECT_EQ(hud->parkourMode_finishTimeTxt->text, "00:42:50");
    EXPECT_EQ(hud->parkourMode_finishRewardTxt->text, "9090");

    hud->OnRetryParkourMode();  // the panel's RETRY
    EXPECT_FALSE(hud->parkourFinishedPanel->activeSelf());
    EXPECT_EQ(hud->parkourMode_finishRewardTxt->text, "");
    EXPECT_FALSE(course->completed);
    EXPECT_EQ(respawn->selectedAreaIndex, -1);
    EXPECT_EQ(manager->currentTimer, 0);
    EXPECT_LT(DistanceTo(manager->spawnPoints[0].get()), 0.5f) << "back at the start, not at area 1";
    engine->RunSeconds(0.6);
    EXPECT_TRUE(Car()->canControl);

    Touch(finish);
    EXPECT_EQ(GX_API::GetCurrency(), before + 2 * GX_GameplayManager::kParkourPrize);
}

TEST_F(ParkourTest, AnAreaWithTooFewPlacesPutsTheCarAtAnotherOfItsPlaces) {
    GX_GameplayManager* manager = StartParkour(/*placesInArea1=*/1);
    manager->spawnPointIndex = 1;
    Touch(AreaVolume(1));
    respawn->RespawnPlayer();
    Frames(1);
    EXPECT_LT(DistanceTo(AreaPlace(1, 0)), 0.5f);
}

TEST_F(ParkourTest, OnlyTheBodyOfThisDevicesOwnCarCountsAsThePlayer) {
    StartCity();
    Frames(3);
    GameObject* remote = NetworkCar(1001);
    remote->GetComponent<NetworkView>()->ownerActor = 2;  // another player's
    GameObject* remoteBody = engine->CreateObject("Body", &remote->transform());
    remoteBody->SetLayer(LayerMask::kVehicle);
    auto* remoteCollider = remoteBody->AddComponent<BoxCollider>(Vector3{2, 1, 4});
    GameObject* ownBody =
        Car()->transform().Find("Body") ? &Car()->transform().Find("Body")->gameObject() : nullptr;
    ASSERT_NE(ownBody, nullptr);
    auto* ownCollider = ownBody->GetComponent<BoxCollider>();
    GameObject* part = engine->CreateObject("Part", &Car()->transform());
    auto* partCollider = part->AddComponent<BoxCollider>(Vector3{1, 1, 1});  // on the default layer

    EXPECT_EQ(ParkourManager::LocalPlayerCar(*ownCollider), Car()->GetComponent<GX_PlayerManager>());
    EXPECT_EQ(ParkourManager::LocalPlayerCar(*remoteCollider), nullptr);
    EXPECT_EQ(ParkourManager::LocalPlayerCar(*partCollider), nullptr);
}

}  // namespace
}  // namespace gx::test
