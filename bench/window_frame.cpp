// The whole frame as a player's window draws it: the real City with its traffic, a free-drive patrol
// car on the autopilot, the HUD, and the renderer at a quality level, on SDL's offscreen driver. Each
// frame waits for the GPU (glFinish), so a frame's time is its CPU and GPU work together. On a
// software GL (llvmpipe) the GPU work is CPU work on several threads: the processor time the whole
// process spent per frame is printed too, as it varies less than the wall clock on a busy machine.
//
//   bench_window_frame [--window_frames=N] [--window_warmup=N] [--window_quality=0|1|2]
//                      [--window_size=WxH] [--window_hour=H] [--window_shadows=0|1]
// Other arguments (those ./gx bench passes to every benchmark) are ignored.

#include <SDL.h>
#include <glad/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/script/ScriptRunner.h"
#include "platform/camera/QualitySettings.h"
#include "platform/desktop/DesktopFrontEnd.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Random.h"
#include "platform/engine/Statics.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sky/SkyController.h"

namespace {

struct Options {
    int frames = 600;
    int warmup = 120;
    int quality = 1;
    int width = 1280, height = 720;
    float hour = -1;  // the City's own start hour when negative
    int shadows = -1;  // the "Shadows" option as saved; unsaved (a fresh profile) when negative
};

bool Value(const std::string& arg, const char* name, std::string& out) {
    std::string prefix = std::string("--") + name + "=";
    if (arg.rfind(prefix, 0) != 0) return false;
    out = arg.substr(prefix.size());
    return true;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], v;
        if (Value(arg, "window_frames", v)) o.frames = std::max(1, std::atoi(v.c_str()));
        if (Value(arg, "window_warmup", v)) o.warmup = std::max(0, std::atoi(v.c_str()));
        if (Value(arg, "window_quality", v)) o.quality = std::clamp(std::atoi(v.c_str()), 0, 2);
        if (Value(arg, "window_hour", v)) o.hour = static_cast<float>(std::atof(v.c_str()));
        if (Value(arg, "window_shadows", v)) o.shadows = std::atoi(v.c_str()) != 0 ? 1 : 0;
        if (Value(arg, "window_size", v)) std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height);
    }
    return o;
}

// Free drive on a fresh profile, as `--scene City` starts it; the autopilot drives up the long
// street north of the spawn, past the first crossing and on, for the whole run.
constexpr const char* kDrive = R"(wait until exists PatrolSedan(Clone) timeout 10
wait until flag PatrolSedan(Clone) controllable true timeout 10
target 2.5 -560
autopilot on
)";

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t at = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);

    gx::Statics::ResetAll();
    gx::Random::Seed(1);
    std::unique_ptr<gx::Platform> platform = gx::Platform::CreateHeadless();
    platform->headless = false;  // a window: every visual runs as in the game
    if (o.shadows >= 0) platform->prefs().SetInt("Shadows", o.shadows);
    gx::Engine engine(*platform);
    engine.System<gx::QualitySettings>().SetLevel(o.quality);
    if (!gx::content::RegisterGameContent(engine)) return 2;
    if (!engine.LoadScene("City")) return 2;
    if (o.hour >= 0)
        if (auto* sky = engine.FindObjectOfType<gx::SkyController>()) sky->SetTimeOfDay(o.hour);

    gx::DesktopFrontEnd frontEnd(engine);
    gx::DesktopOptions desktop;
    desktop.width = o.width;
    desktop.height = o.height;
    desktop.vsync = false;
    std::string error;
    if (!frontEnd.Open(desktop, error)) {
        std::fprintf(stderr, "bench_window_frame: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    gx::ScriptRunner drive(engine);
    drive.print = [](const std::string&) {};
    if (!drive.LoadText(kDrive, error)) {
        std::fprintf(stderr, "bench_window_frame: %s\n", error.c_str());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(o.frames));
    gx::Vector3 start;
    double cpuStart = 0;
    for (int frame = 0; frame < o.warmup + o.frames; ++frame) {
        if (frame == o.warmup)
            if (gx::GameObject* car = engine.Find("PatrolSedan(Clone)")) start = car->transform().position();
        if (frame == o.warmup) cpuStart = ProcessCpuMs();
        auto begin = Clock::now();
        platform->input().BeginFrame();
        frontEnd.PumpEvents();
        drive.Update();
        engine.Advance(1.0 / 60.0);
        frontEnd.Present();
        glFinish();
        if (frame >= o.warmup) ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        if (drive.failed()) {
            std::fprintf(stderr, "bench_window_frame: the free-drive car did not start\n");
            return 1;
        }
    }
    double cpuPerFrame = (ProcessCpuMs() - cpuStart) / o.frames;
    float driven = 0;
    if (gx::GameObject* car = engine.Find("PatrolSedan(Clone)"))
        driven = gx::Vector3::Distance(car->transform().position(), start);
    const gx::RenderStats* stats = frontEnd.renderStats();
    double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::printf("window frame, City free drive, %dx%d, quality %s, %d frames (after %d warm-up), shadows %s:\n",
                o.width, o.height, gx::QualitySettings::LevelName(o.quality), o.frames, o.warmup,
                o.shadows < 0 ? "as on a fresh profile" : o.shadows ? "on" : "off");
    std::printf("  mean %.2f ms  p95 %.2f ms  max %.2f ms  processor %.2f ms a frame   car drove %.0f m\n", mean,
                Percentile(ms, 0.95), Percentile(ms, 1.0), cpuPerFrame, driven);
    if (stats)
        std::printf("  last frame: %d shapes, %d drawn, %d draw calls, %d triangles, %d local lights, %d shadow casters\n",
                    stats->shapes, stats->drawn, stats->drawCalls, stats->triangles, stats->localLights,
                    stats->shadowCasters);
    const char* names[] = {"low", "medium", "high"};
    std::printf("SUMMARY window_frame_ms_%s %.2f\n", names[o.quality], mean);
    std::printf("SUMMARY window_frame_p95_ms_%s %.2f\n", names[o.quality], Percentile(ms, 0.95));
    std::printf("SUMMARY window_frame_cpu_ms_%s %.2f\n", names[o.quality], cpuPerFrame);
    frontEnd.Close();
    return 0;
}
