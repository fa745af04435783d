#include "platform/sky/SkyController.h"

#include "platform/engine/Camera.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class SkyTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* cam = engine->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        sunLight = engine->CreateObject("Sun")->AddComponent<Light>();
        sunLight->kind = Light::Kind::Directional;
        sky = engine->CreateObject("Sky")->AddComponent<SkyController>();
        sky->OnHourChanged.Subscribe([this] { ++hours; });
    }
    Camera* camera = nullptr;
    Light* sunLight = nullptr;
    SkyController* sky = nullptr;
    int hours = 0;
};

TEST_F(SkyTest, RaisesOneEventPerHourCrossedWhileRunning) {
    sky->timeOfDay = 17.5f;
    sky->dayLengthMinutes = 24;  // one game hour per real minute
    // Sixty seconds move the clock from 17.5 to 18.5, which crosses 18 once; the second run goes
    // from 23.5 through midnight to 0.5.
    engine->RunSeconds(60);
    EXPECT_EQ(hours, 1);
    EXPECT_EQ(sky->hour(), 18);

    sky->timeOfDay = 23.5f;
    hours = 0;
    engine->RunSeconds(60);
    EXPECT_EQ(hours, 1);
    EXPECT_EQ(sky->hour(), 0);
    EXPECT_LT(sky->timeOfDay, 1.f);
}

TEST_F(SkyTest, JumpsRaiseOneEventPerHourPassedGoingForward) {
    sky->progressTime = false;
    sky->timeOfDay = 20.25f;
    sky->SetTimeOfDay(5.5f);  // through midnight
    // The hours passed are 21, 22, 23, 0, 1, 2, 3, 4 and 5.
    EXPECT_EQ(hours, 9);
    EXPECT_FLOAT_EQ(sky->timeOfDay, 5.5f);

    hours = 0;
    // The timeline is a fraction of the day: 0.75 * 24 = 18. From 5.5 that passes the hours 6 to
    // 18, which makes 13.
    sky->SetSkyTimeline(0.75f);
    EXPECT_FLOAT_EQ(sky->timeOfDay, 18);
    EXPECT_EQ(hours, 13);

    hours = 0;
    sky->SetTimeOfDay(18.5f);  // within the hour
    // NaN and a negative step must leave the clock as it was.
    sky->SetSkyTimeline(std::nanf(""));
    sky->AdvanceHours(-3);
    EXPECT_EQ(hours, 0);
    EXPECT_FLOAT_EQ(sky->timeOfDay, 18.5f);
}

TEST_F(SkyTest, SunAndBackgroundFollowTheClock) {
    sky->progressTime = false;
    sky->timeOfDay = 12;
    // A direct write to timeOfDay shows after a frame, while the SetTimeOfDay calls below take
    // effect at once.
    Frame();
    Color noon = camera->backgroundColor;
    float noonIntensity = sunLight->intensity;
    EXPECT_GT(noon.b, noon.r);
    EXPECT_GT(noon.b, 0.8f) << "light blue";
    EXPECT_GT(sunLight->transform().forward().y, -1.f);
    EXPECT_LT(sunLight->transform().forward().y, -0.8f) << "the noon sun shines from high up";

    sky->SetTimeOfDay(18);
    Color dusk = camera->backgroundColor;
    EXPECT_GT(dusk.r, dusk.b) << "orange";

    sky->SetTimeOfDay(1);
    Color night = camera->backgroundColor;
    EXPECT_GT(night.b, night.r);
    EXPECT_LT(night.r + night.g + night.b, 0.3f) << "dark blue";
    EXPECT_LT(sunLight->intensity, noonIntensity / 4);
}

// What the renderer draws for each hour: stars only at night, a warm horizon at dawn and dusk, and
// ambient light that drops at night; the day wraps round without a jump.
TEST_F(SkyTest, TheLookFollowsTheHour) {
    auto brightness = [](Color c) { return c.r + c.g + c.b; };
    SkyController::Look noon = SkyController::LookAt(12), night = SkyController::LookAt(1);
    EXPECT_EQ(noon.stars, 0.f);
    EXPECT_GT(night.stars, 0.9f);
    EXPECT_GT(noon.horizon.b, noon.horizon.r) << "a pale blue horizon at noon";
    EXPECT_GT(brightness(noon.ambientSky), 3 * brightness(night.ambientSky));
    EXPECT_GT(brightness(noon.ambientSky), brightness(noon.ambientGround)) << "more light from above";
    for (float hour : {6.6f, 17.8f}) {
        SkyController::Look low = SkyController::LookAt(hour);
        EXPECT_GT(low.horizon.r, low.horizon.b + 0.3f) << hour;
        EXPECT_EQ(low.stars, 0.f) << hour;
        EXPECT_LT(low.fogStart, noon.fogStart) << "hazier when the sun is low";
    }
    SkyController::Look before = SkyController::LookAt(23.99f), after = SkyController::LookAt(0.01f);
    EXPECT_NEAR(brightness(before.zenith), brightness(after.zenith), 0.01f);
    EXPECT_NEAR(before.stars, after.stars, 0.01f);
}

}  // namespace
}  // namespace gx::test
