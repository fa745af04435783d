/*
 * Drives an orbiting camera through its modes in a running engine: circling by itself, following a
 * drag, easing to an anchor object and switching off without a target. The first test is one
 * continuous run, so each expected angle builds on the one before. Smoothing is off while angles
 * and distance are checked exactly, then on for the move to the anchor.
 */
#include "platform/camera/OrbitCamera.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class OrbitCameraTest : public EngineFixture {
protected:
    GameObject* car = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        car = engine->CreateObject("Car");
    }
};

TEST_F(OrbitCameraTest, OrbitCameraCirclesDragsWithinItsPitchLimitsAndMovesToAnAnchor) {
    auto* orbit = engine->CreateObject("Camera")->AddComponent<OrbitCamera>();
    orbit->target = car;
    orbit->smooth = false;
    Frames(60);  // one second of circling at 5 degrees a second
    EXPECT_NEAR(orbit->orbitX, 5.f, 0.01f);
    EXPECT_NEAR(orbit->orbitY, orbit->minY, 1e-4f) << "pitch held at its limits";
    EXPECT_NEAR(Vector3::Distance(orbit->transform().position(), car->transform().position()),
                orbit->distance, 1e-3f);

    orbit->ToggleAutoRotation(false);
    // Circling is stopped first so that the drag alone moves the angles: 100 across takes orbitX
    // from 5 to 25, and a negative y raises orbitY.
    orbit->OnDrag({100, -100});
    Frame();
    EXPECT_NEAR(orbit->orbitX, 25.f, 0.01f);
    EXPECT_NEAR(orbit->orbitY, 25.f, 0.01f);
    orbit->OnDrag({0, -1000});
    Frame();
    EXPECT_NEAR(orbit->orbitY, orbit->maxY, 1e-4f);

    GameObject* wheels = engine->CreateObject("Wheels Spot");
    wheels->transform().SetPosition({3, 0.5f, 0});
    wheels->transform().LookAt({0, 0.4f, 0});
    orbit->smooth = true;
    orbit->MoveTo(wheels);
    Frame();
    EXPECT_GT(Vector3::Distance(orbit->transform().position(), {3, 0.5f, 0}), 0.5f) << "eases, no jump";
    Frames(120);
    EXPECT_LT(Vector3::Distance(orbit->transform().position(), {3, 0.5f, 0}), 1e-3f);
    float x = orbit->orbitX;
    Frames(10);
    EXPECT_EQ(orbit->orbitX, x) << "no circling while anchored";
}

TEST_F(OrbitCameraTest, OrbitCameraWithoutATargetSwitchesItselfOff) {
    auto* orbit = engine->CreateObject("Camera")->AddComponent<OrbitCamera>();
    // A position away from the origin, so that even one frame of orbiting would show.
    orbit->transform().SetPosition({1, 2, 3});
    Frame();
    EXPECT_FALSE(orbit->enabled());
    EXPECT_EQ(orbit->transform().position(), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace gx::test
