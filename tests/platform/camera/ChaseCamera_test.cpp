/*
 * Checks where the chase camera stands behind its target and how it gets there. The tests give it
 * a car, step frames and compare its position with the point that lies distance behind the car and
 * height above it. The first placement and a far jump happen within one frame, while a turn is
 * eased over many. Once the target is destroyed the camera stays where it is.
 */
#include "platform/camera/ChaseCamera.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class ChaseCameraTest : public EngineFixture {
protected:
    GameObject* car = nullptr;
    void SetUp() override {
        // The base SetUp has to run first, because the car is created in the engine it provides.
        EngineFixture::SetUp();
        car = engine->CreateObject("Car");
    }
};

TEST_F(ChaseCameraTest, ChaseCameraStartsBehindTheCarAndEasesAfterItWhenItTurns) {
    car->transform().SetPosition({10, 0, 20});
    auto* chase = engine->CreateObject("Camera")->AddComponent<ChaseCamera>();
    chase->SetTarget(car);
    Frame();
    // An unrotated car faces +z, so behind it means a smaller z.
    Vector3 behind{10, chase->height, 20 - chase->distance};
    EXPECT_LT(Vector3::Distance(chase->transform().position(), behind), 1e-3f) << "placed at once";
    EXPECT_GT(chase->transform().forward().z, 0.9f) << "looking the way the car faces";

    // The car turns to face +x: the camera swings round behind it over a few frames, not at once.
    car->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Frame();
    Vector3 goal{10 - chase->distance, chase->height, 20};
    float afterOne = Vector3::Distance(chase->transform().position(), goal);
    EXPECT_GT(afterOne, 1.f) << "no jump";
    // About three seconds of easing bring the camera to within 0.05 of the goal.
    Frames(180);
    EXPECT_LT(Vector3::Distance(chase->transform().position(), goal), 0.05f);
    EXPECT_GT(chase->transform().forward().x, 0.9f);
}

TEST_F(ChaseCameraTest, ChaseCameraFollowsARespawnAtOnceAndHoldsStillWithoutATarget) {
    auto* chase = engine->CreateObject("Camera")->AddComponent<ChaseCamera>();
    chase->SetTarget(car);
    Frame();
    car->transform().SetPosition({500, 0, 0});  // a respawn far away
    Frame();
    EXPECT_LT(Vector3::Distance(chase->transform().position(), {500, chase->height, -chase->distance}),
              1e-3f);
    engine->Destroy(car);
    Frame();
    // The position is read after the frame that follows the destroy, so the ten frames below run
    // without a target from start to end.
    Vector3 left = chase->transform().position();
    Frames(10);
    EXPECT_EQ(chase->transform().position(), left);
}

}  // namespace
}  // namespace gx::test
