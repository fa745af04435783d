#include "game/widgets/StreetLightController.h"

#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class StreetLightTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        lamp = engine->CreateObject("Lamp");
        lamp->SetActive(false);
        controller = engine->CreateObject("Street Lights")->AddComponent<StreetLightController>();
        controller->streetLights.emplace_back(lamp);
        controller->mat = std::make_shared<Material>();
    }
    bool lit() const { return lamp->activeSelf() && controller->mat->IsKeywordEnabled("_EMISSION"); }
    bool dark() const { return !lamp->activeSelf() && !controller->mat->IsKeywordEnabled("_EMISSION"); }
    void Hours(int n) {
        for (int i = 0; i < n; ++i) controller->OnHourChanged();
    }
    GameObject* lamp = nullptr;
    StreetLightController* controller = nullptr;
};

TEST_F(StreetLightTest, LampsComeOnAtSixInTheEveningAndGoOutAtSixInTheMorning) {
    controller->startHour = 16;
    Hours(1);
    EXPECT_TRUE(dark()) << "17:00";
    Hours(1);
    EXPECT_TRUE(lit()) << "18:00";
    Hours(11);
    EXPECT_TRUE(lit()) << "05:00";
    Hours(1);
    EXPECT_TRUE(dark()) << "06:00";
}

TEST_F(StreetLightTest, HourCountWrapsAtMidnight) {
    controller->startHour = 23;
    Hours(1);
    EXPECT_EQ(controller->startHour, 0);
}

}  // namespace
}  // namespace gx::test
