// What the driving feel puts on the screen: the marks of a handbrake turn on the road and the sparks
// of a crash, rendered offscreen with the real renderer.
#include "desktop/DesktopPicture.h"
#include "game/driving/CrashEffects.h"
#include "game/driving/TyreEffects.h"
#include "platform/effects/ParticleBuffer.h"
#include "platform/effects/SkidMarkBuffer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/ScriptVehicleInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"

namespace gx::test {
namespace {

class DrivingFeelPictureTest : public DesktopFixture {
protected:
    void Road() {
        AddShape("Road", Shape::Kind::Plane, {0, 0, 0}, {400, 1, 400}, {0.36f, 0.36f, 0.38f, 1});
        GameObject* ground = engine->CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>(Vector3{2000, 1, 2000});
        AddSun({50, 30, 0});
    }
    VehicleController* Car(VehicleInput*& input) {
        GameObject* root = VehicleFactory::BuildPatrolCar(*engine, VehicleDesign{});
        root->transform().SetPosition({0, 0.2f, 0});
        auto* car = root->GetComponent<VehicleController>();
        auto source = std::make_unique<ScriptVehicleInput>();
        input = &source->values;
        car->SetInputSource(std::move(source));
        return car;
    }
    // Bright and warm, whatever they glow over.
    static bool Spark(Picture::Pixel p) { return p.r > 215 && p.r - p.b > 70; }
};

TEST_F(DrivingFeelPictureTest, SkidMarksDarkenTheRoadBehindAHandbrakeTurn) {
    Road();
    VehicleInput* input = nullptr;
    VehicleController* car = Car(input);
    car->gameObject().AddComponent<TyreEffects>();
    GameObject* camera = AddCamera({0, 70, 30}, {0, 0, 31});
    Open(320, 240);
    input->throttle = 1;
    RunFrames(150);
    *input = {};
    input->steer = 1;
    input->handbrake = 1;
    RunFrames(50);
    *input = {};
    input->brake = 1;
    RunFrames(90);
    const SkidMarkBuffer& marks = engine->System<SkidMarkBuffer>();
    ASSERT_GT(marks.serial(), 10u);
    // Looked at from above the middle of the tracks.
    Vector3 middle;
    for (const auto& q : marks.quads())
        middle = middle + q.corners[0] * (1.f / static_cast<float>(marks.quads().size()));
    camera->transform().SetPosition(middle + Vector3{0, 22, -4});
    camera->transform().LookAt(middle);

    // Frozen, without the smoke: the two pictures differ only by the marks.
    engine->time.timeScale = 0;
    engine->System<ParticleBuffer>().Clear();
    car->gameObject().SetActive(false);
    RunFrames(1);
    Picture marked = Shoot("marked.png");
    engine->System<SkidMarkBuffer>().Clear();
    RunFrames(1);
    Picture clean = Shoot("clean.png");

    int darker = 0, lighter = 0;
    for (int y = 0; y < marked.height; ++y)
        for (int x = 0; x < marked.width; ++x) {
            Picture::Pixel m = marked.At(x, y), c = clean.At(x, y);
            int drop = (c.r + c.g + c.b) - (m.r + m.g + m.b);
            darker += drop > 60 ? 1 : 0;
            lighter += drop < -15 ? 1 : 0;
        }
    EXPECT_GT(darker, 150) << "dark tracks on the road";
    EXPECT_EQ(lighter, 0) << "marks only darken";
}

TEST_F(DrivingFeelPictureTest, ACrashsSparksAppearInTheFrameAfterTheImpact) {
    Road();
    GameObject* wall = AddShape("Wall", Shape::Kind::Box, {0, 3, 22}, {16, 6, 2}, {0.55f, 0.5f, 0.45f, 1});
    wall->SetTag("Building");
    wall->AddComponent<BoxCollider>(Vector3{16, 6, 2});
    VehicleInput* input = nullptr;
    VehicleController* car = Car(input);
    car->gameObject().AddComponent<CrashEffects>();
    AddCamera({0, 8, 13}, {0, 1, 21});  // behind and above the car
    Open(320, 240);
    RunFrames(30);
    car->rigidbody()->SetVelocity({0, 0, 17});
    while (car->transform().position().z < 16) RunFrames(1);
    Picture before = Shoot("before.png");
    const ParticleBuffer& particles = engine->System<ParticleBuffer>();
    for (int frames = 0; particles.emitted() == 0 && frames < 120; ++frames) RunFrames(1);
    ASSERT_GT(particles.emitted(), 0u) << "the car hit the wall";
    RunFrames(1);
    Picture after = Shoot("after.png");
    RunFrames(90);
    Picture later = Shoot("later.png");

    EXPECT_LT(before.CountAll(Spark), 5);
    EXPECT_GT(after.CountAll(Spark), 15) << "bright sparks at the wall";
    EXPECT_LT(later.CountAll(Spark), 5) << "and gone soon after";
}

}  // namespace
}  // namespace gx::test
