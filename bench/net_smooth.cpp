// How closely another player's copy of a car follows its owner: a car laps a block under the AI
// driver while its stream goes to a copy at the network send rate, with 10% of the updates lost and
// 0 or 50 ms (the argument) on the way. Reports the copy's position error (cm) and rotation error (degrees)
// against the owner's pose every frame, and what the stream cost (updates and bytes per second, payload
// only).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Statics.h"
#include "platform/network/Stream.h"
#include "platform/network/StreamSchedule.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleAIDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleNetSync.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/VehicleWaypoint.h"
#include "platform/vehicle/VehicleWaypointContainer.h"

namespace gx {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kSendRate = 20;
constexpr double kLoss = 0.10;
constexpr double kWarmup = 4;
constexpr double kMeasured = 40;
constexpr int kOwnerLayer = 8, kCopyLayer = 9;

void SetLayerTree(Transform& t, int layer) {
    t.gameObject().SetLayer(layer);
    for (Transform* child : t.children()) SetLayerTree(*child, layer);
}

struct Drive {
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Engine> engine;
    VehicleNetSync* owner = nullptr;
    VehicleNetSync* copy = nullptr;

    Drive() {
        Statics::ResetAll();
        platform = Platform::CreateHeadless();
        engine = std::make_unique<Engine>(*platform);
        Engine& e = *engine;
        e.System<VehiclePackage>().SetBehaviorPreset(6);
        e.System<PhysicsWorld>().IgnoreLayerCollision(kOwnerLayer, kCopyLayer);
        GameObject* ground = e.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>(Vector3{600, 1, 600});

        // A block with a chicane on one side: straights, hard corners and quick direction changes.
        GameObject* route = e.CreateObject("Route");
        auto* container = route->AddComponent<VehicleWaypointContainer>();
        const std::vector<Vector3> corners = {{0, 0, 0},    {0, 0, 120},  {40, 0, 150},  {80, 0, 120},
                                              {100, 0, 60}, {140, 0, 30}, {140, 0, -40}, {60, 0, -60}};
        for (size_t i = 0; i < corners.size(); ++i) {
            GameObject* wp = e.CreateObject("Waypoint " + std::to_string(i), &route->transform());
            wp->transform().SetPosition(corners[i]);
            wp->AddComponent<VehicleWaypoint>(90.f);
        }
        GameObject* ownerCar = VehicleFactory::BuildPatrolCar(e, VehicleDesign{});
        ownerCar->transform().SetPosition({0, 0.3f, 5});
        SetLayerTree(ownerCar->transform(), kOwnerLayer);
        ownerCar->AddComponent<VehicleAIDriver>()->waypointsContainer = container;
        owner = ownerCar->AddComponent<VehicleNetSync>();

        GameObject* copyCar = VehicleFactory::BuildPatrolCar(e, VehicleDesign{});
        copyCar->transform().SetPosition({0, 0.3f, 5});
        SetLayerTree(copyCar->transform(), kCopyLayer);
        copy = copyCar->AddComponent<VehicleNetSync>();
        copy->SetIsMine(false);
    }
};

struct Figures {
    double posMean = 0, posMax = 0, rotMean = 0, rotMax = 0, updatesPerSecond = 0, bytesPerSecond = 0;
};

Figures Run(double latency) {
    Drive d;
    std::mt19937 rng(7);
    std::bernoulli_distribution lost(kLoss);
    struct InFlight {
        double at;
        std::vector<uint8_t> bytes;
    };
    std::deque<InFlight> wire;
    StreamSchedule schedule;
    schedule.keepAliveSeconds = 1.0 / VehicleNetSync::kKeepAliveRate;  // as the car template's view
    double t = 0, nextTick = 0, posSum = 0, rotSum = 0;
    uint64_t samples = 0, updates = 0, bytes = 0;
    Figures f;
    while (t < kWarmup + kMeasured) {
        d.engine->Advance(kFrame);
        t += kFrame;
        if (t >= nextTick) {
            nextTick += 1.0 / kSendRate;
            const bool key = schedule.KeyFrameDue(t);
            Stream out = Stream::ForWriting(key);
            d.owner->Write(out);
            Stream between = Stream::ForWriting(false);  // as the network system compares a key frame
            if (key) d.owner->Write(between);
            if (schedule.Accept(key ? between.ComparableBytes() : out.ComparableBytes(), key, t)) {
                if (t >= kWarmup) {
                    updates++;
                    bytes += out.bytes().size();
                }
                if (!lost(rng)) wire.push_back({t + latency, out.bytes()});
            }
        }
        while (!wire.empty() && wire.front().at <= t) {
            Stream in = Stream::ForReading(wire.front().bytes);
            d.copy->Read(in);
            wire.pop_front();
        }
        if (t < kWarmup) continue;
        const Transform& a = d.owner->transform();
        const Transform& b = d.copy->transform();
        double pos = Vector3::Distance(a.position(), b.position()) * 100;
        double rot = Quaternion::Angle(a.rotation(), b.rotation());
        posSum += pos;
        rotSum += rot;
        f.posMax = std::max(f.posMax, pos);
        f.rotMax = std::max(f.rotMax, rot);
        samples++;
    }
    f.posMean = posSum / static_cast<double>(samples);
    f.rotMean = rotSum / static_cast<double>(samples);
    f.updatesPerSecond = static_cast<double>(updates) / kMeasured;
    f.bytesPerSecond = static_cast<double>(bytes) / kMeasured;
    return f;
}

void BM_RemoteCarAtTenPercentLoss(benchmark::State& state) {
    Figures f;
    for (auto _ : state) f = Run(static_cast<double>(state.range(0)) / 1000);
    state.counters["pos_mean_cm"] = f.posMean;
    state.counters["pos_max_cm"] = f.posMax;
    state.counters["rot_mean_deg"] = f.rotMean;
    state.counters["rot_max_deg"] = f.rotMax;
    state.counters["updates_per_s"] = f.updatesPerSecond;
    state.counters["payload_B_per_s"] = f.bytesPerSecond;
}
BENCHMARK(BM_RemoteCarAtTenPercentLoss)->Arg(0)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gx

BENCHMARK_MAIN();
