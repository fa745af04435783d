// The real City scene under load: the authored city (about 1,800 objects), the traffic system's 30
// cars and 1, 16 or 64 player cars (the benchmark's argument), spawned from the player car templates
// and lapping the race course. Measures one physics step and a whole headless frame on one core.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/vehicles/CarTemplates.h"
#include "content/world/CityBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "platform/network/NetworkView.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/VehicleAIDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/VehicleWaypoint.h"
#include "platform/vehicle/VehicleWaypointContainer.h"

namespace gx {
namespace {

struct CityScene {
    std::unique_ptr<Platform> platform = Platform::CreateHeadless();
    std::unique_ptr<Engine> engine;

    explicit CityScene(int playerCars) {
        Statics::ResetAll();
        content::RegisterCarTemplates();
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
        std::vector<std::string> templates;
        for (const content::FleetCar& car : content::Fleet())
            if (Resources::FindPrefab("Player Cars/" + car.name))
                templates.push_back("Player Cars/" + car.name);
        if (templates.empty()) return;
        // Spread over the race course, so that the cars do not start stacked on the few spawn points.
        Transform& course = objects.raceCourse->transform();
        for (int n = 0; n < playerCars; ++n) {
            float along = static_cast<float>(n) * course.childCount() / playerCars;
            int at = static_cast<int>(along);
            Vector3 from = course.GetChild(at).position() + Vector3::Up();
            Vector3 to = course.GetChild((at + 1) % course.childCount()).position() + Vector3::Up();
            Vector3 heading = to - from;
            heading.y = 0;
            Vector3 start = from + (to - from) * (along - static_cast<float>(at));
            VehicleController* car = e.System<VehiclePackage>().SpawnPlayerVehicle(
                templates[n % templates.size()], start, Quaternion::LookRotation(heading), false, true, true);
            if (!car) return;
            spawned.push_back(car);
            // Offline, as a single-player car: no network identity.
            if (NetworkView* view = car->GetComponent<NetworkView>()) e.Destroy(view);
            auto* ai = car->gameObject().AddComponent<VehicleAIDriver>();
            ai->waypointsContainer = container;
            ai->currentWaypointIndex = (at + 1) % course.childCount();
        }
        e.RunSeconds(3);  // settled, traffic spawned, cars under way
    }

    // Street furniture still simulated: knocked over and not yet at rest.
    int PropsAwake() const {
        int awake = 0;
        for (GameObject* prop : objects.props)
            if (auto* body = prop->GetComponent<Rigidbody>(); body && !body->IsSleeping()) ++awake;
        return awake;
    }

    content::CityObjects objects;
    std::vector<VehicleController*> spawned;
};

void BM_CityPhysicsStep(benchmark::State& state) {
    CityScene city(static_cast<int>(state.range(0)));
    if (static_cast<int>(city.spawned.size()) != state.range(0)) {
        state.SkipWithError("player cars could not be spawned from the car templates");
        return;
    }
    PhysicsWorld& world = city.engine->System<PhysicsWorld>();
    for (auto _ : state) {
        world.PhysicsStep(0.02f);
        world.DispatchPhysicsEvents();
    }
    state.counters["bodies"] = world.bodyCount();
    state.counters["colliders"] = world.colliderCount();
    state.counters["traffic"] = city.objects.traffic ? city.objects.traffic->cars().size() : 0;
    state.counters["propsAwake"] = city.PropsAwake();
}
BENCHMARK(BM_CityPhysicsStep)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// Frames at 60 a second, as the game runs headless.
void BM_CityHeadlessFrame(benchmark::State& state) {
    CityScene city(static_cast<int>(state.range(0)));
    if (static_cast<int>(city.spawned.size()) != state.range(0)) {
        state.SkipWithError("player cars could not be spawned from the car templates");
        return;
    }
    for (auto _ : state) city.engine->Advance(1.0 / 60);
    float speed = 0;
    for (VehicleController* c : city.spawned) speed += c->speed;
    state.counters["playerCars"] = static_cast<double>(city.spawned.size());
    state.counters["meanKmh"] = speed / city.spawned.size();
    state.counters["traffic"] = city.objects.traffic ? city.objects.traffic->cars().size() : 0;
    state.counters["propsAwake"] = city.PropsAwake();
}
BENCHMARK(BM_CityHeadlessFrame)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gx

BENCHMARK_MAIN();
