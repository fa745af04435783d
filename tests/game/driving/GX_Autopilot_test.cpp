/*
 * Drives the autopilot through the simulated City and judges it by where the car ends up, how fast
 * it went, which side of the road it kept and whether it hit a building. The fixture loads the
 * scene, waits until the player car can be driven, and finds the autopilot and the handler that
 * takes destinations. A test then sets a target, engages the autopilot and steps frames, with
 * CheckLane watching the lane on the longer drives. Time is counted in frames of 1/60 second, not
 * by the clock.
 */
#include "game/driving/GX_Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/scenes/Scenes.h"
#include "content/vehicles/CarTemplates.h"
#include "content/vehicles/DriveRecorder.h"
#include "content/world/TrafficCarPrefab.h"
#include "game/driving/GX_GameplayManager.h"
#include "game/profile/GX_Keys.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Resources.h"
#include "platform/input/Input.h"
#include "platform/nav/RoadNetwork.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/vehicle/VehicleAIDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// The real City with its traffic, the free drive's patrol car on the first spawn point, facing east
// on the eastbound lane of the road at z = -200 (road centre lines every 200 m, lanes 2.5 m either
// side of them, one way each, right-hand traffic).
class AutopilotTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        if (!carName.empty()) {
            // The choice goes into the preferences before the scene loads, because the player's
            // car is picked from them; the stored name has the suffix, as in PatrolSedan(Clone),
            // while the ownership key has not.
            platform->prefs().SetString(keys::kSelectedVehicle, carName + "(Clone)");
            platform->prefs().SetInt(keys::Owned(carName), keys::kFlagSet);
        }
        engine->RegisterScene(2, "City", content::BuildCityScene);
        ASSERT_TRUE(engine->LoadScene("City"));
        // Waits up to 600 frames, 10 simulated seconds, for a car that exists and accepts control.
        for (int i = 0; i < 600 && !(Car() && Car()->canControl); ++i) Frame();
        ASSERT_TRUE(Car() && Car()->canControl);
        autopilot = GX_Autopilot::Find(*engine);
        ASSERT_NE(autopilot, nullptr);
        handler = MapTargetHandler::Find(*engine);
        ASSERT_NE(handler, nullptr);
    }
    // Looks the car up afresh on each call; it is null until a manager has one. Tests use the
    // result unchecked, since SetUp asserts that it is there.
    VehicleController* Car() {
        GX_GameplayManager* manager = GX_GameplayManager::Instance();
        return manager ? manager->currentPlayerCar.get() : nullptr;
    }
    void SetTarget(Vector3 at) {
        if (!marker) marker = engine->CreateObject("Target");
        marker->transform().SetPosition(at);
        handler->SetNewDestination(&marker->transform());
    }
    // Measured on the ground plane, so height does not count. SetTarget has to come first, as it
    // makes the marker.
    float ToTarget() {
        Vector3 a = Car()->transform().position(), b = marker->transform().position();
        return std::hypot(a.x - b.x, a.z - b.z);
    }
    bool HitBuilding() { return Car()->GetComponent<content::DriveRecorder>()->HasCollidedWith("Building"); }

    // Simulated seconds until the car stands within `metres` of the target, or -1 after `limit`.
    double DriveToTarget(double limit, float metres = 10) {
        for (double t = 0; t < limit; t += 1.0 / 60) {
            Frame();
            topSpeed = std::max(topSpeed, Car()->speed);
            CheckLane();
            // The speed condition keeps a car that merely drives past from counting as arrived.
            if (ToTarget() < metres && Car()->speed < 5) return t;
        }
        return -1;
    }

    // Counts the moments it drives on the left half of a road, away from the crossings.
    void CheckLane() {
        constexpr float kPitch = 200, kHalfRoad = 5, kCrossing = 20;
        Vector3 p = Car()->transform().position(), heading = Car()->transform().forward();
        // Signed distance to the nearest line of the 200 m grid: -202.5 rounds to -1 pitch, which
        // leaves -2.5.
        auto offset = [&](float v) { return v - std::round(v / kPitch) * kPitch; };
        float dx = offset(p.x), dz = offset(p.z);
        // On a road along x means near a z line and more than 20 m from the nearest x line, where
        // a turning car may cross lanes.
        bool alongX = std::fabs(dz) < kHalfRoad && std::fabs(dx) > kCrossing;
        bool alongZ = std::fabs(dx) < kHalfRoad && std::fabs(dz) > kCrossing;
        if (Car()->speed < 10) return;
        ++laneSamples;
        // Driving on the right puts an eastbound car south of the centre line. At z = -202.5
        // heading 1 times -2.5 is negative and fine; at -197.5 it is positive and counted. Along z
        // the sign turns round, since a northbound car belongs on the larger x.
        if (alongX && std::fabs(heading.x) > 0.8f && heading.x * dz > 0) ++wrongSide;
        if (alongZ && std::fabs(heading.z) > 0.8f && heading.z * dx < 0) ++wrongSide;
    }

    // Puts the car just in front of the face of the building nearest `near`, nose to the wall.
    void FaceBuildingWall(Vector3 near) {
        GameObject* nearest = nullptr;
        for (GameObject* b : engine->FindGameObjectsWithTag("Building"))
            if (!nearest || Vector3::Distance(b->transform().position(), near) <
                                Vector3::Distance(nearest->transform().position(), near))
                nearest = b;
        ASSERT_NE(nearest, nullptr);
        Vector3 centre = nearest->transform().position();
        float halfDepth = nearest->GetComponent<BoxCollider>()->size().z / 2;
        // Places the car 3.2 m off the face with the lowest z; with no rotation it looks along +z,
        // straight at the wall.
        Car()->transform().SetPositionAndRotation({centre.x, 0.6f, centre.z - halfDepth - 3.2f},
                                                  Quaternion::Euler(0, 0, 0));
    }

    std::string carName;  // the catalogue's car to drive; the first owned one when empty
    GX_Autopilot* autopilot = nullptr;
    MapTargetHandler* handler = nullptr;
    GameObject* marker = nullptr;
    float topSpeed = 0;
    int laneSamples = 0, wrongSide = 0;
};

// The name also becomes the test's name, so it has to be made of letters, digits or underscores.
struct Trip {
    const char* name;
    Vector3 target;
    double limit;  // simulated seconds
};

class AutopilotTrips : public AutopilotTest, public ::testing::WithParamInterface<Trip> {};

TEST_P(AutopilotTrips, ReachesTheTargetAlongTheRoadsWithoutTouchingABuilding) {
    const Trip& trip = GetParam();
    SetTarget(trip.target);
    autopilot->SetEngaged(true);
    double took = DriveToTarget(trip.limit);
    EXPECT_GT(took, 0) << trip.name << ": still " << ToTarget() << " m away";
    EXPECT_FALSE(HitBuilding()) << trip.name;
    EXPECT_GT(topSpeed, 35) << trip.name << ": drives, does not creep";
    EXPECT_EQ(wrongSide, 0) << trip.name << ": on the left half of the road " << wrongSide << " of "
                            << laneSamples << " frames";
    EXPECT_GT(Car()->transform().up().y, 0.95f);
}

// The targets lie 2.5 m off a road's centre, in the lane the car should arrive in: x = -2.5 is the
// southbound lane, z = 2.5 the westbound one.
INSTANTIATE_TEST_SUITE_P(City, AutopilotTrips,
                         ::testing::Values(Trip{"StraightOnEastThroughTwoCrossings", {300, 0, -202.5f}, 60},
                                           Trip{"RightIntoTheSouthRoad", {-2.5f, 0, -330}, 60},
                                           Trip{"LeftThenLeftOntoTheWestboundRoadNorth", {-100, 0, 2.5f}, 90},
                                           Trip{"BehindTheStartRoundABlock", {-150, 0, -202.5f}, 150}),
                         [](const ::testing::TestParamInfo<Trip>& info) {
                             return std::string(info.param.name);
                         });

// Every car of the catalogue, since the player may drive any of them.
class AutopilotEveryCar : public AutopilotTest, public ::testing::WithParamInterface<const char*> {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, which is where carName is read.
    AutopilotEveryCar() { carName = GetParam(); }
};

// As a checkpoint run sets them: each next target the moment the car comes within 12 m of the last,
// every one on a road's centre line, where the lanes of both ways are equally near.
TEST_P(AutopilotEveryCar, DrivesOnThroughAChainOfTargetsOnTheCentreLines) {
    ASSERT_EQ(Car()->gameObject().name(), carName + "(Clone)");
    const Vector3 chain[] = {{-30, 0, -200}, {100, 0, -200}, {200, 0, -120},
                             {200, 0, 100},  {0, 0, 200},    {-200, 0, 100}};
    autopilot->SetEngaged(true);
    // One clock for the whole chain: 120 seconds cover all six targets together.
    double t = 0;
    for (Vector3 target : chain) {
        SetTarget(target);
        while (ToTarget() > 12 && t < 120) {  // 1.2 km: a minute and a bit
            Frame();
            t += 1.0 / 60;
            CheckLane();
        }
        ASSERT_LE(ToTarget(), 12) << "target " << target.x << ", " << target.z << " not reached";
    }
    EXPECT_FALSE(HitBuilding());
    EXPECT_EQ(wrongSide, 0);
    EXPECT_EQ(autopilot->driver()->recoveries(), 0);
}

INSTANTIATE_TEST_SUITE_P(City, AutopilotEveryCar,
                         ::testing::Values("PatrolSedan", "CityCompact", "InterceptorSUV", "TacticalVan",
                                           "HighwayPursuit", "MuscleCruiser", "SupercarPursuit"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(AutopilotTest, WithoutADestinationItHoldsStillAndDisengagingGivesTheControlsBack) {
    IVehicleInputSource* playerControls = Car()->inputSource();
    ASSERT_NE(playerControls, nullptr);
    autopilot->SetEngaged(true);
    engine->RunSeconds(3);
    EXPECT_NE(Car()->inputSource(), playerControls);
    EXPECT_LT(Car()->speed, 1);

    SetTarget({300, 0, -202.5f});
    engine->RunSeconds(4);
    EXPECT_GT(Car()->speed, 20) << "the autopilot drives";
    autopilot->SetEngaged(false);
    EXPECT_EQ(Car()->inputSource(), playerControls) << "the same controls as before";
    // The driver is gone once the autopilot is disengaged, so its counters have to be read before
    // that.
    EXPECT_EQ(autopilot->driver(), nullptr);

    // The player's brake, then reverse, answers at once.
    platform->input().SetKey(Key::S, true);
    // Long enough to brake from above 20 and then gather speed backwards; ForwardSpeed is negative
    // in reverse.
    engine->RunSeconds(5);
    platform->input().SetKey(Key::S, false);
    EXPECT_LT(Car()->ForwardSpeed(), -3) << "the player's keys drive the car again";
}

TEST_F(AutopilotTest, StopsBehindAStandingTrafficCarInItsLane) {
    const PrefabFactory* prefab = Resources::FindPrefab(content::kTrafficCarPrefab);
    ASSERT_NE(prefab, nullptr);
    GameObject* blocker = (*prefab)(*engine);
    auto* traffic = blocker->GetComponent<TrafficCar>();
    const RoadGraph& roads = *engine->FindObjectOfType<RoadNetwork>()->graph;
    ASSERT_TRUE(traffic->PlaceOnNode(roads.NearestNode({-24, 0, -202.5f})));
    traffic->SetDrivingEnabled(false);
    SetTarget({300, 0, -202.5f});
    autopilot->SetEngaged(true);

    float closest = 1e9f;
    // Six simulated seconds. Tracking the smallest distance also catches a car that comes too near
    // and then falls back.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Frame();
        closest = std::min(closest,
                           Vector3::Distance(Car()->transform().position(), blocker->transform().position()));
    }
    EXPECT_LT(Car()->speed, 1) << "waits behind it";
    EXPECT_GT(closest, 6) << "keeps its distance";
    EXPECT_LT(closest, 14) << "closes up";
}

TEST_F(AutopilotTest, BacksOffAWallItFacesAndStillArrives) {
    Car()->missionInteractionAction = nullptr;  // the drive's building rule would end it at the first touch
    // The wall blocks the way ahead while the target lies east, so the driver is expected to
    // reverse before it can set off.
    FaceBuildingWall({-65, 0, -185});
    SetTarget({300, 0, -202.5f});
    autopilot->SetEngaged(true);
    double took = DriveToTarget(120);
    EXPECT_GT(took, 0) << "still " << ToTarget() << " m away";
    ASSERT_NE(autopilot->driver(), nullptr);
    EXPECT_GE(autopilot->driver()->recoveries(), 1);
}

TEST_F(AutopilotTest, RightsTheCarWhenItLiesOnItsSide) {
    Vector3 at = Car()->transform().position();
    // Yaw 90 points the car east, roll 90 lays it on its side, and the metre of height gives it
    // room above the road.
    Car()->transform().SetPositionAndRotation(at + Vector3{0, 1, 0}, Quaternion::Euler(0, 90, 90));
    SetTarget({300, 0, -202.5f});
    autopilot->SetEngaged(true);
    engine->RunSeconds(4);
    EXPECT_GT(Car()->transform().up().y, 0.95f);
    // Exactly one reset: righting the car once must be enough.
    EXPECT_EQ(autopilot->driver()->uprightResets(), 1);
    EXPECT_GT(DriveToTarget(60), 0) << "still " << ToTarget() << " m away";
}

}  // namespace
}  // namespace gx::test
