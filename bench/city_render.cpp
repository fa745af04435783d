// A whole frame of the City in a window on SDL's offscreen driver: the patrol car at the first spawn
// point, the chase camera behind it, medium quality, with the shadows option off and on. Counters give
// the shapes, the shapes in view and the draw calls of the last frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "content/GameContent.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/desktop/DesktopFrontEnd.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Statics.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleFactory.h"

// From SDL, which the desktop layer links; declared here so the bench needs no SDL headers.
extern "C" void* SDL_GL_GetProcAddress(const char* proc);

namespace gx {
namespace {

void BM_CityWindowFrame(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Statics::ResetAll();
    auto platform = Platform::CreateHeadless();
    platform->prefs().SetInt("Shadows", static_cast<int>(state.range(0)));
    auto engine = std::make_unique<Engine>(*platform);
    if (!content::RegisterGameContent(*engine) || !engine->LoadScene("City")) {
        state.SkipWithError("the City did not load");
        return;
    }
    GameObject* spawn = engine->Find("SpawnPoints/SpawnPoint 0");
    GameObject* car = VehicleFactory::BuildPatrolCar(*engine, VehicleDesign{});
    car->transform().SetPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
    if (GameObject* camera = engine->FindWithTag("MainCamera"))
        camera->AddComponent<ChaseCamera>()->SetTarget(car);
    DesktopFrontEnd frontEnd(*engine);
    DesktopOptions options;
    options.vsync = false;
    std::string error;
    if (!frontEnd.Open(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Wait for the GPU each frame, so the time is the frame's and not just its submission.
    auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    auto frame = [&] {
        platform->input().BeginFrame();
        frontEnd.PumpEvents();
        engine->Advance(1.0 / 60.0);
        frontEnd.Present();
        if (finish) finish();
    };
    for (int i = 0; i < 30; ++i) frame();
    for (auto _ : state) frame();
    if (const RenderStats* stats = frontEnd.renderStats()) {
        state.counters["shapes"] = stats->shapes;
        state.counters["drawn"] = stats->drawn;
        state.counters["draws"] = stats->drawCalls;
        state.counters["lights"] = stats->localLights;
    }
    frontEnd.Close();
    engine.reset();
    Statics::ResetAll();
}
BENCHMARK(BM_CityWindowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace gx

BENCHMARK_MAIN();
