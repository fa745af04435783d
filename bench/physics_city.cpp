// The City's physics load: a grid of building blocks, 16 player cars lapping their blocks and 30
// traffic cars on the ring road, all driven by the AI. Measures one physics step of the world and a
// whole headless frame (which holds about one step at 60 frames a second); the frame must stay under
// 2 ms of one core.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/vehicles/CarTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Statics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleAIDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/VehicleWaypoint.h"
#include "platform/vehicle/VehicleWaypointContainer.h"

namespace gx {
namespace {

constexpr int kBlocks = 8;    // blocks per side
constexpr float kPitch = 60;  // metres from one road to the next
constexpr float kHalf = kBlocks * kPitch / 2;
constexpr int kPlayerCars = 16;
constexpr int kTrafficCars = 30;

VehicleWaypointContainer* Loop(Engine& engine, const std::string& name, std::vector<Vector3> corners,
                               float speed) {
    GameObject* route = engine.CreateObject(name);
    auto* container = route->AddComponent<VehicleWaypointContainer>();
    for (size_t i = 0; i < corners.size(); ++i) {
        GameObject* wp = engine.CreateObject("Waypoint " + std::to_string(i), &route->transform());
        wp->transform().SetPosition(corners[i]);
        wp->AddComponent<VehicleWaypoint>(speed);
    }
    return container;
}

struct City {
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Engine> engine;

    City() {
        Statics::ResetAll();
        platform = Platform::CreateHeadless();
        engine = std::make_unique<Engine>(*platform);
        Engine& e = *engine;
        e.System<VehiclePackage>().SetBehaviorPreset(6);

        GameObject* ground = e.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>(Vector3{kHalf * 2 + 100, 1, kHalf * 2 + 100});
        // Two buildings on every block, of varied heights.
        for (int i = 0; i < kBlocks; ++i) {
            for (int j = 0; j < kBlocks; ++j) {
                Vector3 c{-kHalf + kPitch * (i + 0.5f), 0, -kHalf + kPitch * (j + 0.5f)};
                for (int k = 0; k < 2; ++k) {
                    float h = 12.f + float((i * 7 + j * 3 + k * 5) % 6) * 6.f;
                    GameObject* b = e.CreateObject("Building");
                    b->SetTag("Building");
                    b->transform().SetPosition(c + Vector3{0, h / 2, k ? 10.f : -10.f});
                    b->AddComponent<BoxCollider>(Vector3{38, h, 18});
                }
            }
        }

        std::vector<VehicleDesign> designs;
        for (const content::FleetCar& car : content::Fleet()) designs.push_back(car.design);
        if (designs.empty()) designs.emplace_back();
        // Player cars: each laps the block to the north-east of a road crossing.
        for (int n = 0; n < kPlayerCars; ++n) {
            int i = n % 4 * 2, j = n / 4 * 2;
            float x0 = -kHalf + kPitch * i, z0 = -kHalf + kPitch * j;
            auto* route = Loop(
                e, "Block Route " + std::to_string(n),
                {{x0, 0, z0 + kPitch}, {x0 + kPitch, 0, z0 + kPitch}, {x0 + kPitch, 0, z0}, {x0, 0, z0}}, 70);
            Drive(designs[n % designs.size()], {x0, 0.3f, z0 + 5}, route);
        }
        // Traffic: spaced out along the ring road, all one way round.
        auto* ring =
            Loop(e, "Ring Road",
                 {{-kHalf, 0, kHalf}, {kHalf, 0, kHalf}, {kHalf, 0, -kHalf}, {-kHalf, 0, -kHalf}}, 50);
        float perimeter = 8 * kHalf;
        for (int n = 0; n < kTrafficCars; ++n) {
            float d = perimeter * n / kTrafficCars;
            Vector3 at;
            int side = static_cast<int>(d / (2 * kHalf));
            float s = d - side * 2 * kHalf - kHalf;
            switch (side) {
                case 0:
                    at = {-kHalf, 0.3f, s};
                    break;
                case 1:
                    at = {s, 0.3f, kHalf};
                    break;
                case 2:
                    at = {kHalf, 0.3f, -s};
                    break;
                default:
                    at = {-s, 0.3f, -kHalf};
                    break;
            }
            auto* ai = Drive(designs[(n + 3) % designs.size()], at, ring);
            ai->currentWaypointIndex = side % 4;
        }
        e.RunSeconds(3);  // settled and under way
    }

    VehicleAIDriver* Drive(const VehicleDesign& design, Vector3 at, VehicleWaypointContainer* route) {
        GameObject* car = VehicleFactory::BuildPatrolCar(*engine, design);
        car->transform().SetPosition(at);
        auto* ai = car->AddComponent<VehicleAIDriver>();
        ai->waypointsContainer = route;
        return ai;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    City city;
    PhysicsWorld& world = city.engine->System<PhysicsWorld>();
    for (auto _ : state) {
        world.PhysicsStep(0.02f);
        world.DispatchPhysicsEvents();
    }
    state.counters["bodies"] = world.bodyCount();
    state.counters["colliders"] = world.colliderCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// A frame of exactly one physics step: the cars' control, the world step, events and the frame.
void BM_HeadlessFrameOneStep(benchmark::State& state) {
    City city;
    for (auto _ : state) city.engine->Advance(0.02);
}
BENCHMARK(BM_HeadlessFrameOneStep)->Unit(benchmark::kMicrosecond);

// Frames at 60 a second (five steps every six frames), as the game runs.
void BM_HeadlessCityFrame(benchmark::State& state) {
    City city;
    for (auto _ : state) city.engine->Advance(1.0 / 60);
    // The load is only real while the cars drive: report how fast they go and how many stand upright.
    float speed = 0;
    int upright = 0;
    auto cars = city.engine->FindObjectsOfType<VehicleController>();
    for (VehicleController* car : cars) {
        speed += car->speed;
        upright += car->transform().up().y > 0.9f;
    }
    state.counters["meanKmh"] = cars.empty() ? 0 : speed / cars.size();
    state.counters["upright"] = upright;
}
BENCHMARK(BM_HeadlessCityFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gx

BENCHMARK_MAIN();
