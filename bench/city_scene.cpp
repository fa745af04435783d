// The real City scene under load: the authored city (about 1,800 objects), the traffic system's 30
// cars and 16 patrol cars lapping the race course. Measures one physics step and a whole headless
// frame, against the 2 ms budget of one core.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/vehicles/CarTemplates.h"
#include "content/world/CityBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Statics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/VehicleAIDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/VehicleWaypoint.h"
#include "platform/vehicle/VehicleWaypointContainer.h"

namespace gx {
namespace {

constexpr int kPlayerCars = 16;

struct CityScene {
    std::unique_ptr<Platform> platform = Platform::CreateHeadless();
    std::unique_ptr<Engine> engine;

    CityScene() {
        Statics::ResetAll();
        engine = std::make_unique<Engine>(*platform);
        Engine& e = *engine;
        engine->RegisterScene(
            2, "City", [this](Engine& en) { objects = content::BuildCity(en, content::LoadCityLayout()); });
        e.LoadScene("City");
        e.System<VehiclePackage>().SetBehaviorPreset(6);
        if (objects.traffic) objects.traffic->gameObject().SetActive(true);

        // The race course as an AI route, shared by every patrol car.
        GameObject* route = e.CreateObject("Course Route");
        auto* container = route->AddComponent<VehicleWaypointContainer>();
        for (int i = 0; i < objects.raceCourse->transform().childCount(); ++i) {
            GameObject* wp = e.CreateObject("Waypoint " + std::to_string(i), &route->transform());
            wp->transform().SetPosition(objects.raceCourse->transform().GetChild(i).position());
            wp->AddComponent<VehicleWaypoint>(60.f);
        }
        std::vector<VehicleDesign> designs;
        for (const content::FleetCar& car : content::Fleet()) designs.push_back(car.design);
        if (designs.empty()) designs.emplace_back();
        for (int n = 0; n < kPlayerCars; ++n) {
            Transform& points = objects.spawnPoints->transform();
            Transform& spawn = points.GetChild(n % points.childCount());
            GameObject* car = VehicleFactory::BuildPatrolCar(e, designs[n % designs.size()]);
            car->transform().SetPositionAndRotation(spawn.position(), spawn.rotation());
            auto* ai = car->AddComponent<VehicleAIDriver>();
            ai->waypointsContainer = container;
            ai->currentWaypointIndex = NearestCoursePoint(spawn.position());
        }
        e.RunSeconds(3);  // settled, traffic spawned, cars under way
    }

    // The course point a car starts towards: the nearest, so it follows the roads from the start.
    int NearestCoursePoint(Vector3 from) const {
        int best = 0;
        float bestDistance = 1e30f;
        Transform& course = objects.raceCourse->transform();
        for (int i = 0; i < course.childCount(); ++i) {
            float d = Vector3::Distance(course.GetChild(i).position(), from);
            if (d < bestDistance) bestDistance = d, best = i;
        }
        return best;
    }

    content::CityObjects objects;
};

void BM_CityPhysicsStep(benchmark::State& state) {
    CityScene city;
    PhysicsWorld& world = city.engine->System<PhysicsWorld>();
    for (auto _ : state) {
        world.PhysicsStep(0.02f);
        world.DispatchPhysicsEvents();
    }
    state.counters["bodies"] = world.bodyCount();
    state.counters["colliders"] = world.colliderCount();
    state.counters["traffic"] = city.objects.traffic ? city.objects.traffic->cars().size() : 0;
}
BENCHMARK(BM_CityPhysicsStep)->Unit(benchmark::kMicrosecond);

// Frames at 60 a second, as the game runs headless.
void BM_CityHeadlessFrame(benchmark::State& state) {
    CityScene city;
    for (auto _ : state) city.engine->Advance(1.0 / 60);
    float speed = 0;
    auto cars = city.engine->FindObjectsOfType<VehicleController>();
    for (auto* c : cars) speed += c->speed;
    state.counters["patrolCars"] = static_cast<double>(cars.size());
    state.counters["meanKmh"] = cars.empty() ? 0 : speed / cars.size();
}
BENCHMARK(BM_CityHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gx

BENCHMARK_MAIN();
