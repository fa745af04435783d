/*
 * Gives the desktop tests an engine, an offscreen window and a way to look at what was drawn. A
 * test fills the scene with the Add helpers, calls Open, steps time with RunFrames and then calls
 * Shoot, which saves a screenshot and decodes it into a Picture for counting pixels. RunFrames and
 * Shoot use frontEnd, which is null until Open or the test creates it.
 */
#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/DesktopFrontEnd.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Statics.h"
#include "platform/input/Input.h"

namespace gx::test {

// A decoded picture, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    struct Pixel {
        int r, g, b;
    };
    Pixel At(int x, int y) const {
        // Four bytes a pixel, row by row: in a picture 320 wide, (10, 2) starts at byte (2 * 320 +
        // 10) * 4 = 2600. Both coordinates must lie inside the picture.
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels of the region [x0, x1) x [y0, y1) that pass `test`.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    int CountAll(const std::function<bool(Pixel)>& test) const { return Count(0, 0, width, height, test); }

    static bool Load(const std::string& path, Picture& out) {
        int channels = 0;
        // The final 4 asks for RGBA whatever the file holds, which At relies on; `channels`
        // receives the file's own count.
        unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
        if (!data) return false;
        // Copied out because the buffer belongs to stb and is freed on the next line.
        out.rgba.assign(data, data + static_cast<size_t>(out.width) * out.height * 4);
        stbi_image_free(data);
        return true;
    }
};

// A real window and GL context on SDL's offscreen driver (no X server), a fresh headless platform and
// engine; scenes are built in code and the front end's screenshot is read back.
class DesktopFixture : public ::testing::Test {
protected:
    // The driver variables have to be set before SDL starts, as it reads them when it picks its
    // drivers.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        Statics::ResetAll();
        platform = Platform::CreateHeadless();
        engine = std::make_unique<Engine>(*platform);
        // The process id and the test name keep tests running side by side out of each other's
        // pictures.
        dir = std::filesystem::temp_directory_path() /
              ("gx-desktop-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Taken down in reverse: the front end was built on the engine, and the engine on the
        // platform.
        frontEnd.reset();
        engine.reset();
        platform.reset();
        Statics::ResetAll();
        // GX_KEEP_TEST_PICTURES=1 keeps the pictures for a look.
        if (const char* keep = std::getenv("GX_KEEP_TEST_PICTURES"); keep && *keep == '1') return;
        // With an error code, a failed clean-up doesn't throw and fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Open(int width = 320, int height = 240) {
        frontEnd = std::make_unique<DesktopFrontEnd>(*engine);
        DesktopOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        std::string error;
        // A failed ASSERT returns from Open only; the calling test carries on.
        ASSERT_TRUE(frontEnd->Open(options, error)) << error;
    }

    // Events are pumped after BeginFrame and before Advance, so the engine sees them in the same
    // frame. The step is fixed: 20 frames are a third of a second of engine time, however long
    // they take to draw.
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            platform->input().BeginFrame();
            frontEnd->PumpEvents();
            engine->Advance(1.0 / 60.0);
            frontEnd->Present();
        }
    }

    Picture Shoot(const std::string& name) {
        std::string path = (dir / name).string();
        std::string error;
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(frontEnd->SaveScreenshot(path, error)) << error;
        Picture picture;
        EXPECT_TRUE(Picture::Load(path, picture)) << path;
        return picture;
    }

    GameObject* AddCamera(Vector3 position, Vector3 lookAt, Color background = {0.45f, 0.62f, 0.85f, 1}) {
        GameObject* o = engine->CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->transform().SetPosition(position);
        // Comes after SetPosition, since the direction is worked out from where the camera stands.
        o->transform().LookAt(lookAt);
        auto* camera = o->AddComponent<Camera>();
        camera->farClipPlane = 300;
        camera->backgroundColor = background;
        return o;
    }
    GameObject* AddSun(Vector3 euler, float intensity = 1.1f) {
        GameObject* o = engine->CreateObject("Sun");
        o->transform().SetRotation(Quaternion::Euler(euler));
        auto* light = o->AddComponent<Light>();
        light->kind = Light::Kind::Directional;
        light->intensity = intensity;
        light->shadows = true;
        return o;
    }
    GameObject* AddShape(const std::string& name, Shape::Kind kind, Vector3 center, Vector3 size,
                         Color color) {
        GameObject* o = engine->CreateObject(name);
        o->transform().SetPosition(center);
        // Each shape gets its own material, so a test can change one without touching the others.
        o->AddComponent<Shape>(kind, size, std::make_shared<Material>(name, color));
        return o;
    }

    std::unique_ptr<Platform> platform;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<DesktopFrontEnd> frontEnd;
    std::filesystem::path dir;
};

}  // namespace gx::test
