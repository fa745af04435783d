#include "platform/desktop/DesktopFrontEnd.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <vector>

#include "desktop/DesktopPicture.h"
#include "platform/camera/QualitySettings.h"
#include "platform/desktop/MeshBuilder.h"
#include "platform/prefs/PrefsStore.h"

namespace gx::test {
namespace {

using Pixel = Picture::Pixel;

// The red limit keeps the default sky out: drawn as given, its 0.45 red is about 115, well over
// 70.
bool IsCarBlue(Pixel p) { return p.b > 130 && p.r < 70 && p.g < 110; }
// Red must lead both other channels by more than 45, so no grey passes, however bright.
bool IsBuildingRed(Pixel p) { return p.r > p.g + 45 && p.r > p.b + 45; }
bool IsRoadDark(Pixel p) { return p.r < 75 && p.g < 75 && p.b < 80 && std::abs(p.r - p.g) < 15; }
bool IsGroundGrey(Pixel p) {
    // Red starts above 85 here and ends below 75 for the road, so no pixel counts as both.
    return p.r > 85 && p.r < 200 && std::abs(p.r - p.g) < 18 && std::abs(p.g - p.b) < 25;
}
bool IsSky(Pixel p) { return p.b > 170 && p.g > 120 && p.r > 80 && p.b > p.r + 40; }

class DesktopFrontEndTest : public DesktopFixture {
protected:
    // A street: grey ground, a dark road along the view, a red building on the right, a blue car.
    void BuildStreet(Vector3 sunEuler = {55, 30, 0}) {
        AddCamera({0, 5, -12}, {0, 0.5f, 6});
        AddSun(sunEuler);
        AddShape("Ground", Shape::Kind::Plane, {0, 0, 0}, {200, 1, 200}, {0.55f, 0.55f, 0.55f, 1});
        // The box spans y 0 to 0.02, which puts its top just above the ground plane; level with
        // it, the two would fight for the same pixels.
        AddShape("Road", Shape::Kind::Box, {0, 0.01f, 0}, {5, 0.02f, 200}, {0.12f, 0.12f, 0.13f, 1});
        // Centred at half its height, so it stands on the ground. It covers x 6 to 12, clear of
        // the road, which ends at 2.5.
        AddShape("Building", Shape::Kind::Box, {9, 5, 14}, {6, 10, 6}, {0.8f, 0.3f, 0.22f, 1});
        AddShape("Car", Shape::Kind::Box, {0, 0.75f, 0}, {1.8f, 1.3f, 4}, {0.05f, 0.15f, 0.9f, 1});
    }
};

TEST_F(DesktopFrontEndTest, StreetShowsSkyRoadBuildingAndCarWhereTheyStand) {
    BuildStreet();
    Open(320, 240);
    RunFrames(3);
    Picture p = Shoot("street.png");
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 240);

    std::map<int, int> colours;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Pixel px = p.At(x, y);
            // Packs the three 8-bit channels into one int, so each distinct colour has its own
            // key.
            ++colours[px.r << 16 | px.g << 8 | px.b];
        }
    int commonest = 0;
    // A blank or flat frame would have one colour nearly everywhere; here none may reach half of
    // the 76800 pixels.
    for (auto& [colour, count] : colours) commonest = std::max(commonest, count);
    EXPECT_GE(colours.size(), 5u);
    EXPECT_LT(commonest, p.width * p.height / 2) << "one colour fills most of the picture";

    EXPECT_GT(p.Count(0, 0, 320, 30, IsSky), 320 * 30 / 2) << "sky at the top";
    EXPECT_GT(p.Count(110, 110, 210, 200, IsCarBlue), 400) << "the car in the middle";
    EXPECT_EQ(p.Count(0, 0, 100, 240, IsCarBlue), 0);
    // The world's +x is the screen's right: the building stands right of the road, never left.
    EXPECT_GT(p.Count(160, 0, 320, 200, IsBuildingRed), 300) << "the building on the right";
    EXPECT_EQ(p.Count(0, 0, 150, 240, IsBuildingRed), 0);
    EXPECT_GT(p.Count(130, 200, 190, 240, IsRoadDark), 600) << "the road below the car";
    EXPECT_GT(p.Count(0, 180, 80, 240, IsGroundGrey), 1500) << "ground beside the road";
}

TEST_F(DesktopFrontEndTest, ShadowsFallOnlyWhenQualityAndTheOptionAllowThem) {
    BuildStreet({40, -60, 0});  // a low sun from the right: the building's shadow crosses the ground
    Open(320, 240);
    auto darkerPixels = [](const Picture& lit, const Picture& shaded) {
        int n = 0;
        for (int y = 0; y < lit.height; ++y)
            for (int x = 0; x < lit.width; ++x) {
                Pixel a = lit.At(x, y), b = shaded.At(x, y);
                n += (a.r + a.g + a.b) - (b.r + b.g + b.b) > 60 ? 1 : 0;
            }
        return n;
    };
    // A fresh profile at medium quality: shadows until the player says otherwise.
    engine->System<QualitySettings>().SetLevel(1);
    RunFrames(2);
    Picture fresh = Shoot("medium-fresh.png");
    platform->prefs().SetInt("Shadows", 0);
    RunFrames(20);  // the option is re-read a few times a second
    Picture off = Shoot("medium-off.png");
    EXPECT_GT(darkerPixels(off, fresh), 1000) << "the car and the building throw shadows";

    engine->System<QualitySettings>().SetLevel(2);
    RunFrames(2);
    Picture highOff = Shoot("high-off.png");
    platform->prefs().SetInt("Shadows", 1);
    RunFrames(20);
    EXPECT_GT(darkerPixels(highOff, Shoot("high-on.png")), 1000);

    engine->System<QualitySettings>().SetLevel(0);
    RunFrames(2);
    Picture lowOn = Shoot("low-on.png");
    platform->prefs().SetInt("Shadows", 0);
    RunFrames(20);
    Picture lowOff = Shoot("low-off.png");
    EXPECT_EQ(darkerPixels(lowOff, lowOn), 0) << "low quality never draws shadows";
    EXPECT_GT(lowOn.Count(110, 110, 210, 200, IsCarBlue), 300) << "low quality still draws the scene";
}

// Casters that keep still are drawn into the shadow map once and reused: whatever moves, stops or
// turns, each picture's shadows must match a picture taken long after it settled.
TEST_F(DesktopFrontEndTest, ShadowsFollowCastersAndTheSunWhenTheyMove) {
    BuildStreet({40, -60, 0});
    GameObject* building = engine->Find("Building");
    GameObject* sun = engine->Find("Sun");
    ASSERT_TRUE(building && sun);
    Open(320, 240);
    engine->System<QualitySettings>().SetLevel(1);
    auto differing = [](const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Pixel p = a.At(x, y), q = b.At(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
            }
        return n;
    };
    // Each step changes the scene, takes a picture the next frame and one after everything has had
    // time to count as still.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    std::vector<Step> steps = {
        {"the building moves", [&] { building->transform().SetPosition({-9, 5, 14}); }},
        {"the building goes", [&] { building->SetActive(false); }},
        {"the building comes back", [&] { building->SetActive(true); }},
        {"the sun turns", [&] { sun->transform().SetRotation(Quaternion::Euler(40, 60, 0)); }},
        {"the camera moves on", [&] { Camera::main(*engine)->transform().SetPosition({0, 5, 30}); }},
    };
    RunFrames(40);
    Picture settled = Shoot("still-before.png");
    for (const Step& step : steps) {
        step.change();
        RunFrames(1);
        Picture next = Shoot("still-next.png");
        RunFrames(40);
        Picture later = Shoot("still-later.png");
        EXPECT_LT(differing(next, later), 20) << step.what << ": the shadows are as they settle";
        EXPECT_GT(differing(settled, later), 500) << step.what << ": the picture changed";
        settled = later;
    }
}

TEST_F(DesktopFrontEndTest, PointLightsAndEmissionLightTheNight) {
    // No sun is added and the background is almost black, which leaves the lamp and the beacon as
    // the only light sources the test sets up.
    AddCamera({0, 5, -12}, {0, 0.5f, 6}, Color{0, 0, 0.02f, 1});
    AddShape("Ground", Shape::Kind::Plane, {0, 0, 0}, {200, 1, 200}, {0.6f, 0.6f, 0.6f, 1});
    GameObject* lamp = engine->CreateObject("Lamp");
    lamp->transform().SetPosition({-4, 2, 2});
    auto* light = lamp->AddComponent<Light>();
    light->kind = Light::Kind::Point;
    // From 2 m up, a range of 7 reaches about 6.7 m along the ground (the root of 49 - 4), so the
    // far right stays dark.
    light->range = 7;
    light->intensity = 2;
    light->color = {1, 0.8f, 0.5f, 1};
    GameObject* beacon =
        AddShape("Beacon", Shape::Kind::Box, {5, 1, 4}, {1.5f, 1.5f, 1.5f}, {0.05f, 0.05f, 0.05f, 1});
    // This is the shape's own material, so the keyword changes here and further down show in the
    // picture.
    auto material = beacon->GetComponent<Shape>()->material;
    material->emissionColor = {0, 0, 1, 1};
    material->EnableKeyword("_EMISSION");
    Open(320, 240);
    RunFrames(2);
    Picture on = Shoot("night-on.png");

    auto warm = [](Pixel p) { return p.r > 90 && p.r > p.b + 20; };
    auto glowingBlue = [](Pixel p) { return p.b > 200 && p.r < 60; };
    EXPECT_GT(on.Count(0, 100, 160, 240, warm), 500) << "the lamp lights the ground around it";
    EXPECT_EQ(on.Count(200, 0, 320, 60, warm), 0) << "far from the lamp it is dark";
    EXPECT_GT(on.Count(160, 60, 320, 200, glowingBlue), 200) << "the emissive beacon glows";
    // The upper limit of 200 leaves out the beacon itself, which glowingBlue finds above 200, so
    // only the light it casts is counted.
    auto blueLitGround = [](Pixel p) { return p.b > p.r + 25 && p.b > 40 && p.b < 200; };
    EXPECT_GT(on.Count(160, 110, 320, 200, blueLitGround), 300) << "and lights the ground around it";

    // The emission colour stays set and only the keyword goes. With the lamp off as well, both
    // colours must vanish, which ties them to these two sources.
    material->DisableKeyword("_EMISSION");
    light->SetEnabled(false);
    RunFrames(1);
    Picture off = Shoot("night-off.png");
    EXPECT_EQ(off.CountAll(glowingBlue), 0);
    EXPECT_EQ(off.CountAll(warm), 0);
}

// A mesh keeps its instance on the GPU while nothing about it changes; a new colour, a new place or
// a second copy of it must show in the very next frame.
TEST_F(DesktopFrontEndTest, AMeshThatChangesBetweenFramesIsDrawnAsItIsNow) {
    AddCamera({0, 5, -12}, {0, 0.5f, 6});
    AddSun({55, 30, 0});
    auto mesh = std::make_shared<MeshData>();
    AppendMesh(*mesh, MeshBuilder::For(Shape::Kind::Box, 1));
    mesh->ComputeBounds();
    GameObject* block = engine->CreateObject("Block");
    block->transform().SetPosition({-3, 1, 2});
    auto paint = std::make_shared<Material>("Block", Color{0.8f, 0.3f, 0.22f, 1});
    block->AddComponent<Shape>(MeshPtr(mesh), paint)->size = {2, 2, 2};
    Open(320, 240);
    RunFrames(3);
    Picture still = Shoot("still.png");
    EXPECT_GT(still.Count(0, 0, 160, 240, IsBuildingRed), 300) << "the block on the left, frame after frame";

    paint->color = {0.1f, 0.2f, 0.9f, 1};
    block->transform().SetPosition({3, 1, 2});
    RunFrames(1);
    Picture moved = Shoot("moved.png");
    EXPECT_EQ(moved.CountAll(IsBuildingRed), 0) << "the old colour is gone";
    EXPECT_GT(moved.Count(160, 0, 320, 240, IsCarBlue), 300) << "the new colour stands where the block went";
    EXPECT_EQ(moved.Count(0, 0, 140, 240, IsCarBlue), 0);

    GameObject* copy = engine->CreateObject("Copy");
    copy->transform().SetPosition({-3, 1, 2});
    copy->AddComponent<Shape>(MeshPtr(mesh), paint)->size = {2, 2, 2};
    RunFrames(1);
    Picture two = Shoot("two.png");
    EXPECT_GT(two.Count(0, 0, 160, 240, IsCarBlue), 300) << "a second copy of the mesh";
    EXPECT_GT(two.Count(160, 0, 320, 240, IsCarBlue), 300);
}

TEST_F(DesktopFrontEndTest, SpotLightsLightOnlyInsideTheirCone) {
    // The tiny z offset keeps the view from being exactly parallel to world up, where the camera's
    // roll would be undefined.
    AddCamera({0, 12, -0.01f}, {0, 0, 0}, Color{0, 0, 0, 1});  // straight down onto the ground
    AddShape("Ground", Shape::Kind::Plane, {0, 0, 0}, {100, 1, 100}, {0.8f, 0.8f, 0.8f, 1});
    GameObject* lamp = engine->CreateObject("Headlight");
    lamp->transform().SetPosition({0, 4, 0});
    // The lamp can point exactly straight down, since a round cone looks the same at any roll.
    lamp->transform().LookAt({0, 0, 0});
    auto* spot = lamp->AddComponent<Light>();
    spot->kind = Light::Kind::Spot;
    spot->spotAngle = 40;
    spot->range = 12;
    spot->intensity = 2;
    Open(240, 240);
    RunFrames(1);
    Picture p = Shoot("spot.png");
    // The middle block below holds 20 x 20 = 400 pixels, so asking for more than 380 lets at most
    // 19 miss.
    auto lit = [](Pixel x) { return x.r > 120; };
    // The cone meets the ground in a disc of radius 4 * tan(20 degrees), about 1.5 m, in the middle.
    EXPECT_GT(p.Count(110, 110, 130, 130, lit), 380) << "the middle of the cone is lit";
    EXPECT_EQ(p.Count(0, 0, 60, 60, lit) + p.Count(180, 180, 240, 240, lit), 0)
        << "outside the cone it is dark";
}

// Each draw is given only the lights that can reach it: a small box anywhere a light reaches, and one
// of two boxes drawn together, must still be lit.
TEST_F(DesktopFrontEndTest, EveryLightReachesWhatItLights) {
    AddCamera({0, 14, -0.01f}, {0, 0, 0}, Color{0, 0, 0, 1});
    GameObject* lamp = engine->CreateObject("Lamp");
    auto* light = lamp->AddComponent<Light>();
    light->intensity = 16;
    light->range = 10;
    Open(240, 240);
    struct Case {
        const char* where;
        float spotAngle;  // 0: a point light
        std::vector<Vector3> boxes;
    };
    // The lamp hangs at 8 m pointing down; the camera sees the boxes' tops.
    std::vector<Case> cases = {
        {"under a narrow spot, just below it", 40, {{0, 6.8f, 0}}},
        {"under a narrow spot, at its rim near its range", 40, {{2.3f, 0.9f, 0}}},
        {"under a wide spot, off to the side", 150, {{5.5f, 4.2f, 0}}},
        {"near a point light's range", 0, {{0, -1.4f, 0}}},
        {"the near one of two boxes drawn together", 0, {{15, -30, 0}, {0, 2, 0}}},
    };
    for (const Case& c : cases) {
        lamp->transform().SetPosition({0, 8, 0});
        lamp->transform().LookAt({0, 0, 0});
        light->kind = c.spotAngle > 0 ? Light::Kind::Spot : Light::Kind::Point;
        light->spotAngle = c.spotAngle;
        std::vector<GameObject*> boxes;
        for (Vector3 at : c.boxes)
            boxes.push_back(AddShape("Box", Shape::Kind::Box, at, {0.6f, 0.6f, 0.6f}, {0.9f, 0.9f, 0.9f, 1}));
        RunFrames(1);
        Picture p = Shoot("reach.png");
        EXPECT_GT(p.CountAll([](Pixel x) { return x.r > 60; }), 20) << c.where;
        for (GameObject* box : boxes) engine->Destroy(box);
        RunFrames(1);
    }
}

TEST_F(DesktopFrontEndTest, ScreenshotsExplainWhatStoodInTheWay) {
    // Built but not opened, so there is no window yet to take a picture of.
    frontEnd = std::make_unique<DesktopFrontEnd>(*engine);
    std::string error;
    EXPECT_FALSE(frontEnd->SaveScreenshot((dir / "early.png").string(), error));
    EXPECT_NE(error.find("no window"), std::string::npos) << error;

    BuildStreet();
    Open(160, 120);
    RunFrames(1);
    // Cleared before each call, so the check that follows can't pass on an older message.
    error.clear();
    // Directories can't be created under /proc, even by root, so this save fails whoever runs the
    // test.
    EXPECT_FALSE(frontEnd->SaveScreenshot("/proc/gx-no-such-dir/shot.png", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // Neither nested directory exists yet, so the save has to create both.
    EXPECT_TRUE(frontEnd->SaveScreenshot((dir / "nested/deeper/shot.png").string(), error)) << error;
    EXPECT_TRUE(std::filesystem::exists(dir / "nested/deeper/shot.png"));
}

TEST_F(DesktopFrontEndTest, ClosingTheWindowEndsTheLoopAndResizingFollowsTheWindow) {
    BuildStreet();
    Open(320, 240);
    RunFrames(1);
    // Open leaves its GL context current, which is how the test gets hold of the front end's
    // window.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 200, 150);
    RunFrames(2);
    Picture resized = Shoot("resized.png");
    EXPECT_EQ(resized.width, 200);
    EXPECT_EQ(resized.height, 150);

    // Checked before the quit event is queued, so the false below can only come from that event.
    EXPECT_TRUE(frontEnd->PumpEvents());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(frontEnd->PumpEvents());
}

}  // namespace
}  // namespace gx::test
