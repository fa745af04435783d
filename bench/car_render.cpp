// What the renderer's CPU side costs per frame with a street of patrol cars: gathering every shape,
// culling it and sorting it into per-mesh batches (one draw each). Dressed fleet cars against the
// factory's plain box cars.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/vehicles/CarTemplates.h"
#include "platform/desktop/RenderList.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Statics.h"
#include "platform/vehicle/VehicleFactory.h"

namespace gx {
namespace {

constexpr int kCars = 16;

struct Street {
    std::unique_ptr<Platform> platform = Platform::CreateHeadless();
    std::unique_ptr<Engine> engine;
    CameraView view;

    explicit Street(bool dressed) {
        Statics::ResetAll();
        engine = std::make_unique<Engine>(*platform);
        const std::vector<content::FleetCar> fleet = content::Fleet();
        for (int n = 0; n < kCars; ++n) {
            GameObject* car =
                dressed ? content::BuildCarTemplate(*engine, fleet[n % fleet.size()])
                        : VehicleFactory::BuildPatrolCar(*engine, fleet.front().design);
            car->transform().SetPosition({(n % 4) * 4.f - 6, 0, (n / 4) * 7.f});
        }
        GameObject* eye = engine->CreateObject("Main Camera");
        eye->transform().SetPosition({0, 8, -14});
        eye->transform().LookAt({0, 0, 10});
        view = CameraView::From(*eye->AddComponent<Camera>(), 16.f / 9.f);
    }
};

void Frame(benchmark::State& state, bool dressed) {
    Street street(dressed);
    RenderList list;
    RenderList::Batches batches;
    for (auto _ : state) {
        list.Gather(*street.engine, street.view, 8);
        list.Cull(street.view.frustum, street.view.position, batches);
        benchmark::DoNotOptimize(batches.meshes.data());
    }
    int draws = static_cast<int>(batches.meshes.size());
    for (const auto& kind : batches.opaque) draws += kind.empty() ? 0 : 1;
    state.counters["shapes"] = static_cast<double>(list.shapes.size());
    state.counters["draws"] = draws + static_cast<int>(batches.transparent.size());
}

void BM_RenderListDressedCars(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_RenderListDressedCars)->Unit(benchmark::kMicrosecond);

void BM_RenderListPlainCars(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_RenderListPlainCars)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gx

BENCHMARK_MAIN();
