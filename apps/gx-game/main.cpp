// gx-game: the police-car driving game. Opens the desktop window, or runs headless for tests and
// scripted checks (--headless --script FILE).
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "content/GameContent.h"
#include "content/script/Playtest.h"
#include "content/script/ScriptRunner.h"
#include "game/driving/GX_Autopilot.h"
#include "platform/ads/AdNetwork.h"
#include "platform/camera/QualitySettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Random.h"
#include "platform/input/Input.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#ifdef GX_HAVE_DESKTOP
#include "platform/desktop/DesktopFrontEnd.h"
#endif

namespace {

struct Options {
    bool headless = false;
    bool realtime = false;
    std::string profile;
    std::string scene = "Start";
    int frames = -1;
    std::string script;
    std::string screenshot;
    std::string server;
    std::string chatServer;
    int width = 1280, height = 720;
    bool fullscreen = false;
    long seed = -1;
    int quality = -1;
    bool autopilot = false;
    std::string playtest;
    // The local ad network; unset keeps the "AdNetwork" asset's value.
    float adFill = NAN, adLoadDelay = NAN, adShowFailure = NAN, adRewardedLength = NAN, adCloseDelay = NAN;
    bool adOffline = false;
};

void ConfigureAdverts(gx::Engine& engine, const Options& o) {
    gx::AdNetworkSettings& ads = engine.System<gx::AdNetwork>().settings;
    auto set = [](float given, float& field) {
        if (!std::isnan(given)) field = given;
    };
    set(o.adFill, ads.fill);
    set(o.adLoadDelay, ads.loadDelay);
    set(o.adShowFailure, ads.showFailure);
    set(o.adRewardedLength, ads.rewardedLength);
    set(o.adCloseDelay, ads.rewardedCloseDelay);
    set(o.adCloseDelay, ads.interstitialCloseDelay);
    if (o.adOffline) ads.offline = true;
    if (std::string problem = ads.Sanitize(); !problem.empty())
        std::fprintf(stderr, "gx-game: advert setting clamped: %s\n", problem.c_str());
}

std::unique_ptr<gx::PrefsStore> OpenProfile(const std::string& requested) {
    std::string path = requested.empty() ? gx::SqlitePrefsStore::DefaultProfilePath() : requested;
    std::string message;  // the store logs it
    auto store = gx::SqlitePrefsStore::Open(path, &message);
    if (store) return store;
    std::fprintf(stderr, "gx-game: playing without saving: the profile at %s cannot be used\n", path.c_str());
    return std::make_unique<gx::MemoryPrefsStore>("the profile at '" + path + "' cannot be used");
}

int Finish(const gx::ScriptRunner* runner, int frames, gx::Engine& engine) {
    if (!engine.platform().quitRequested()) engine.Quit();  // components hear OnQuit once
    if (runner && runner->failed()) {
        std::printf("[gx-game] script failed\n");
        return 1;
    }
    std::printf("[gx-game] %s after %d frames in scene \"%s\"\n", runner ? "script passed" : "ran", frames,
                engine.activeScene().name.c_str());
    return 0;
}

// Keeps a headless game at 60 frames a second of real time, as a player's screen would run it.
void PaceFrame(std::chrono::steady_clock::time_point& next) {
    using Clock = std::chrono::steady_clock;
    next += std::chrono::microseconds(16667);
    const auto now = Clock::now();
    if (next > now) std::this_thread::sleep_until(next);
    else if (now - next > std::chrono::milliseconds(250)) next = now;  // a long stall is not caught up
}

int RunHeadless(gx::Engine& engine, gx::Platform& platform, gx::ScriptRunner* runner, const Options& o) {
    std::printf("[gx-game] headless: no window; scene \"%s\" loaded\n", engine.activeScene().name.c_str());
    // Without a script or a frame count, run one second to show the scene comes up cleanly.
    int limit = o.frames >= 0 ? o.frames : (runner ? -1 : 60);
    int frame = 0;
    auto paced = std::chrono::steady_clock::now();
    while ((limit < 0 || frame < limit) && !platform.quitRequested()) {
        platform.input().BeginFrame();
        // Script steps run after the input edge, so a key a step presses is new in the coming frame.
        if (runner && !runner->Update() && o.frames < 0) break;
        engine.Advance(1.0 / 60.0);
        ++frame;
        if (o.realtime) PaceFrame(paced);
    }
    if (!o.screenshot.empty()) {
        std::fprintf(stderr, "gx-game: --screenshot needs a window; run without --headless\n");
        return 2;
    }
    return Finish(runner, frame, engine);
}

// Plays every mission of a mode with the autopilot and prints the results; non-zero when any is lost.
int RunPlaytest(gx::Engine& engine, gx::Platform& platform, const std::string& word) {
    gx::MissionData::GameMode mode;
    if (!gx::content::Playtest::ParseMode(word, mode)) {
        std::fprintf(stderr, "gx-game: --playtest takes checkpoint, parking or chase, not \"%s\"\n",
                     word.c_str());
        return 2;
    }
    gx::content::Playtest playtest(engine, mode);
    std::string error;
    if (!playtest.Start(error)) {
        std::fprintf(stderr, "gx-game: playtest %s: %s\n", word.c_str(), error.c_str());
        return 1;
    }
    while (!platform.quitRequested()) {
        platform.input().BeginFrame();
        engine.Advance(1.0 / 60.0);
        if (!playtest.Update()) break;
    }
    std::printf("[gx-game] playtest %s\n%s", word.c_str(), playtest.Table().c_str());
    if (!engine.platform().quitRequested()) engine.Quit();
    return playtest.exitCode();
}

// Every driving scene that comes up is driven by its autopilot.
void EngageAutopilotInEveryScene(gx::Engine& engine) {
    engine.OnActiveSceneChanged.Subscribe([&engine](gx::Scene&, gx::Scene&) {
        if (gx::GX_Autopilot* autopilot = gx::GX_Autopilot::Find(engine)) autopilot->SetEngaged(true);
    });
}

#ifdef GX_HAVE_DESKTOP
int RunDesktop(gx::Engine& engine, gx::Platform& platform, gx::ScriptRunner* runner, const Options& o) {
    gx::DesktopFrontEnd frontEnd(engine);
    gx::DesktopOptions desktop;
    desktop.width = o.width;
    desktop.height = o.height;
    desktop.fullscreen = o.fullscreen;
    std::string error;
    if (!frontEnd.Open(desktop, error)) {
        std::fprintf(stderr, "gx-game: cannot open the window (%s); running headless instead\n",
                     error.c_str());
        if (!o.screenshot.empty()) return 1;
        return RunHeadless(engine, platform, runner, o);
    }
    if (runner)
        runner->screenshot = [&frontEnd](const std::string& path, std::string& err) {
            return frontEnd.SaveScreenshot(path, err);
        };
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frame = 0;
    bool fixedStep = o.frames >= 0 || runner;  // pictures and scripts replay the same way every time
    while (!platform.quitRequested()) {
        platform.input().BeginFrame();
        if (!frontEnd.PumpEvents()) break;
        if (runner && !runner->Update() && o.frames < 0) break;
        auto now = Clock::now();
        double dt = fixedStep ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
        last = now;
        engine.Advance(dt);
        frontEnd.Present();
        ++frame;
        if (o.frames >= 0 && frame >= o.frames) break;
    }
    if (!o.screenshot.empty()) {
        if (!frontEnd.SaveScreenshot(o.screenshot, error)) {
            std::fprintf(stderr, "gx-game: screenshot failed: %s\n", error.c_str());
            return 1;
        }
        std::printf("[gx-game] saved %s\n", o.screenshot.c_str());
    }
    frontEnd.Close();
    return Finish(runner, frame, engine);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"gx-game: police patrol driving game"};
    app.add_flag("--headless", o.headless, "Run without a window (tests, scripted checks)");
    app.add_flag("--realtime", o.realtime, "With --headless: run frames at 60 a second of real time");
    app.add_option("--profile", o.profile, "Profile file (default: $XDG_DATA_HOME/gx-patrol/prefs.sqlite)");
    app.add_option("--scene", o.scene, "Scene to start in: Start, Dealer, City or Parking");
    app.add_option("--frames", o.frames, "Run this many frames, then exit");
    app.add_option("--script", o.script, "Play a script of steps (see README)");
    app.add_option("--screenshot", o.screenshot, "Save the last frame as a PNG, then exit");
    app.add_option("--server", o.server, "Room server HOST:PORT (default from settings)");
    app.add_option("--chat-server", o.chatServer,
                   "Chat server HOST:PORT (default: the --server host on the next port, else settings)");
    app.add_option("--width", o.width, "Window width");
    app.add_option("--height", o.height, "Window height");
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    app.add_option("--seed", o.seed, "Seed the random source (repeatable runs)");
    app.add_option("--quality", o.quality, "Graphics quality: 0 low, 1 medium (default), 2 high")
        ->check(CLI::Range(0, 2));
    app.add_flag("--autopilot", o.autopilot, "The autopilot drives the car to the navigation target");
    app.add_option("--playtest", o.playtest,
                   "With --headless: play every mission of a mode (checkpoint, parking, chase) with the "
                   "autopilot and print the results");
    app.add_option("--ad-fill", o.adFill, "Adverts: chance 0-1 that a load finds an advert");
    app.add_option("--ad-load-delay", o.adLoadDelay, "Adverts: seconds from a load to its answer");
    app.add_flag("--ad-offline", o.adOffline, "Adverts: no network, every load fails");
    app.add_option("--ad-show-failure", o.adShowFailure, "Adverts: chance 0-1 that showing fails");
    app.add_option("--ad-rewarded-length", o.adRewardedLength, "Adverts: seconds of a rewarded video");
    app.add_option("--ad-close-delay", o.adCloseDelay, "Adverts: seconds before an advert may be closed");
    CLI11_PARSE(app, argc, argv);

    auto platform = std::make_unique<gx::Platform>();
    platform->headless = o.headless;
    platform->SetPrefs(OpenProfile(o.profile));
    if (o.seed >= 0) gx::Random::Seed(static_cast<uint32_t>(o.seed));

    gx::Engine engine(*platform);
    if (o.quality >= 0) engine.System<gx::QualitySettings>().SetLevel(o.quality);
    gx::content::GameOptions content;
    content.serverOverride = o.server;
    content.chatServerOverride = o.chatServer;
    if (!gx::content::RegisterGameContent(engine, content)) return 2;
    ConfigureAdverts(engine, o);
    if (!engine.LoadScene(o.scene)) {
        std::fprintf(stderr, "gx-game: no scene named \"%s\" (Start, Dealer, City, Parking)\n",
                     o.scene.c_str());
        return 2;
    }

    if (o.autopilot) EngageAutopilotInEveryScene(engine);
    if (!o.playtest.empty()) {
        if (!o.headless) {
            std::fprintf(stderr, "gx-game: --playtest runs with --headless\n");
            return 2;
        }
        return RunPlaytest(engine, *platform, o.playtest);
    }

    std::unique_ptr<gx::ScriptRunner> runner;
    if (!o.script.empty()) {
        runner = std::make_unique<gx::ScriptRunner>(engine);
        std::string error;
        if (!runner->LoadFile(o.script, error)) {
            std::fprintf(stderr, "gx-game: %s\n", error.c_str());
            return 2;
        }
    }

    if (o.headless) return RunHeadless(engine, *platform, runner.get(), o);
#ifdef GX_HAVE_DESKTOP
    return RunDesktop(engine, *platform, runner.get(), o);
#else
    std::printf("[gx-game] this build has no desktop window yet; running headless\n");
    return RunHeadless(engine, *platform, runner.get(), o);
#endif
}
