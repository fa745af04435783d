/*
 * Lets an AI driver steer a simulated car along waypoints and judges it by where the car goes, how
 * fast, and whether it stays upright. The driver takes over as the car's input source when added
 * and hands control back when disabled. Routes come either from a container of waypoint objects or
 * directly as a list of points. Since the outcome depends on physics, the checks use margins and
 * time limits, and most conditions are polled with Until while the world runs.
 */
#include "platform/vehicle/VehicleAIDriver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/VehicleTestWorld.h"
#include "platform/vehicle/VehicleWaypoint.h"
#include "platform/vehicle/VehicleWaypointContainer.h"

namespace gx {
namespace {

class VehicleAIDriverTest : public test::VehicleWorld {
protected:
    // A rectangle of corners, driven clockwise seen from above, starting up the +z side.
    VehicleWaypointContainer* Route(float speed) {
        GameObject* route = engine->CreateObject("Route");
        auto* container = route->AddComponent<VehicleWaypointContainer>();
        // The sides of 80, 60, 80 and 60 add up to 280 m. The last corner is the origin, so a car
        // placed at z = 5 has the first corner straight ahead.
        const Vector3 corners[] = {{0, 0, 80}, {60, 0, 80}, {60, 0, 0}, {0, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            // The container finds its waypoints as children of the route object, so each one is
            // created under it.
            GameObject* wp = engine->CreateObject("Waypoint " + std::to_string(i), &route->transform());
            wp->transform().SetPosition(corners[i]);
            wp->AddComponent<VehicleWaypoint>(speed);
        }
        return container;
    }

    // Distance from a point to the rectangle's outline.
    static float OffRoute(Vector3 p) {
        // Distances to the nearer of the two long sides and, below, of the two short ones.
        float dx = std::min(std::fabs(p.x), std::fabs(p.x - 60));
        float dz = std::min(std::fabs(p.z), std::fabs(p.z - 80));
        bool insideX = p.x > 0 && p.x<60, insideZ = p.z> 0 && p.z < 80;
        // Inside, the nearest side counts; beside one side only the distance across it matters;
        // beyond a corner it is the distance to that corner. For (70, 90) that is hypot(10, 10),
        // about 14.1.
        if (insideX && insideZ) return std::min(dx, dz);
        if (insideX) return dz;
        if (insideZ) return dx;
        return std::hypot(dx, dz);
    }
};

TEST_F(VehicleAIDriverTest, FollowsALoopOfWaypointsLapAfterLap) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 5});
    auto* ai = car->gameObject().AddComponent<VehicleAIDriver>();
    ai->waypointsContainer = Route(60);
    EXPECT_EQ(car->inputSource(), ai);

    float worst = 0, fastest = 0;
    // The condition also records the extremes, since they have to be sampled all along the drive.
    // At 60 km/h, about 16.7 m/s, two laps take some 34 s, so 90 s leaves ample time for slow
    // corners.
    double lapped = Until(
        [&] {
            worst = std::max(worst, OffRoute(car->transform().position()));
            fastest = std::max(fastest, car->speed);
            return ai->lap >= 2;
        },
        90);
    ASSERT_GT(lapped, 0) << "two laps of 280 m";
    EXPECT_LT(worst, 12.f);  // cuts corners, never wanders off
    EXPECT_GT(fastest, 40);
    EXPECT_LT(fastest, 64);  // holds the waypoints' 60 km/h
    // An up vector with y above 0.95 means a tilt of less than about 18 degrees.
    EXPECT_GT(car->transform().up().y, 0.95f);
}

TEST_F(VehicleAIDriverTest, WithoutLoopingItStopsAtTheLastWaypoint) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 5});
    auto* ai = car->gameObject().AddComponent<VehicleAIDriver>();
    ai->waypointsContainer = Route(50);
    ai->loop = false;
    ASSERT_GT(Until([&] { return ai->finished(); }, 60), 0);
    // The route can count as finished while the car is still rolling, so it gets time to come to
    // rest.
    Seconds(4);
    EXPECT_LT(car->speed, 1.f);
    EXPECT_EQ(car->direction, 1);  // stopping never turned into reversing
    EXPECT_LT(Vector3::Distance(car->transform().position(), {0, 0, 0}), 20.f);
}

TEST_F(VehicleAIDriverTest, WaypointSpeedsAreReadLiveAndTheDriverLetsGoWhenDisabled) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 5});
    auto* ai = car->gameObject().AddComponent<VehicleAIDriver>();
    VehicleWaypointContainer* route = Route(100);
    ai->waypointsContainer = route;
    // The speeds are changed after the route was built and assigned; a driver that had copied the
    // 100 would pass 20 long before the check.
    for (VehicleWaypoint* wp : route->waypoints()) wp->targetSpeed = 20;
    Seconds(6);
    EXPECT_NEAR(car->speed, 20, 4);
    ai->SetEnabled(false);
    // No input was installed before the driver, so disabling it leaves the car with none.
    EXPECT_EQ(car->inputSource(), nullptr);

    GameObject* extra = engine->CreateObject("Waypoint 4", &route->transform());
    // A waypoint added later is counted too, so the container follows its children without being
    // told.
    extra->AddComponent<VehicleWaypoint>(30);
    EXPECT_EQ(route->count(), 5);
}

TEST_F(VehicleAIDriverTest, ARouteReplacedWhileDrivingGoesOnFromTheCarAndDisablingHandsBackTheOldInput) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 0});
    VehicleInput& script = Drive(car);
    // Remembered before the driver is added, because adding it replaces the car's source.
    IVehicleInputSource* before = car->inputSource();
    auto* ai = car->gameObject().AddComponent<VehicleAIDriver>();
    ai->SetRoute({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}});
    Seconds(5);
    float z = car->transform().position().z;
    ASSERT_GT(z, 20);
    // The same road again, now starting behind the car: it drives on, and stops at the new end.
    ai->SetRoute({{0, 0, -50}, {0, 0, 100}, {0, 0, 150}});
    // The car is already past the first point of the new route, so it aims at index 1, the first
    // one ahead of it.
    EXPECT_EQ(ai->currentWaypointIndex, 1);
    // Tracks the furthest point back; a driver heading for the start at -50 would pull this well
    // below z.
    float lowest = z;
    ASSERT_GT(Until(
                  [&] {
                      lowest = std::min(lowest, car->transform().position().z);
                      return ai->finished();
                  },
                  40),
              0);
    EXPECT_GE(lowest, z - 0.5f) << "never turned back";
    Seconds(3);
    EXPECT_LT(car->speed, 1);
    EXPECT_NEAR(car->transform().position().z, 150, 6) << "planned its stop at the end";

    ai->SetEnabled(false);
    EXPECT_EQ(car->inputSource(), before);
    // The script object is still connected, so setting its throttle moves the car without
    // installing it again.
    script.throttle = 1;
    Seconds(2);
    EXPECT_GT(car->speed, 10) << "the old input drives again";
}

TEST_F(VehicleAIDriverTest, BacksOutOfAWallAndSetsAnOverturnedCarUpright) {
    Ground();
    // The wall stands across the straight line to the first waypoint, so the car gets stuck before
    // it can reach any point.
    Building("Wall", {0, 0, 8}, {30, 6, 2});
    VehicleController* car = Car({0, 0.2f, 0});
    auto* ai = car->gameObject().AddComponent<VehicleAIDriver>();
    ai->SetRoute({{0, 0, 30}, {0, 0, 60}});  // straight through the wall: no way on
    ASSERT_GT(Until([&] { return ai->recovering(); }, 10), 0);
    EXPECT_LT(car->ForwardSpeed(), 1);
    Seconds(1.5);
    // A negative forward speed shows that the car really moves backwards and is not just held at
    // the wall.
    EXPECT_LT(car->ForwardSpeed(), -1) << "reversing";

    // A roll of 90 degrees puts the car on its side, well clear of the wall, so that only the
    // overturn remains to recover from.
    car->transform().SetPositionAndRotation({20, 1.5f, -20}, Quaternion::Euler(0, 0, 90));
    // Exactly one reset is expected; the second that follows lets the car settle on its wheels.
    ASSERT_GT(Until([&] { return ai->uprightResets() == 1; }, 5), 0);
    Seconds(1);
    EXPECT_GT(car->transform().up().y, 0.95f);
}

}  // namespace
}  // namespace gx
