/*
 * Checks that wheel and suspension tuning survives a trip through the preferences store. The
 * setters change a live car, SaveStats writes its values under keys that begin with the object's
 * name, and LoadStats applies them to another car with the same name. The name is therefore the
 * link between two copies, and changing it cuts a car off from its saved tuning. Bad stored values
 * are covered too, as is a car whose springs cannot carry it.
 */
#include "platform/vehicle/VehicleCustomizer.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleTestWorld.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

class VehicleCustomizerTest : public test::VehicleWorld {
protected:
    // Every car gets the same object name, because the name is the key prefix: two cars made here
    // read and write the same entries.
    VehicleController* Spawned() {
        VehicleController* car = Car();
        car->gameObject().SetName("Sedan(Clone)");
        return car;
    }
    PrefsStore& prefs() { return platform->prefs(); }
};

TEST_F(VehicleCustomizerTest, TuningSavedInTheGarageIsLoadedBackOnTheNextCopy) {
    VehicleController* garage = Spawned();
    // With a base size of 1, the scale of 1.15 set below is stored as the difference 0.15 and
    // comes back as 1.15 on loading.
    prefs().SetFloat("Sedan(Clone)BaseWheelSize", 1.f);
    VehicleCustomizer::SetFrontCambers(*garage, -3);
    VehicleCustomizer::SetRearCambers(*garage, 2);
    VehicleCustomizer::ChangeWheelsSize(*garage, 1.15f);
    VehicleCustomizer::SetWheelOffsets(*garage, 0.04f);
    VehicleCustomizer::SetFrontSuspensionsDistances(*garage, 0.15f);
    VehicleCustomizer::SetRearSuspensionsDistances(*garage, 0.18f);
    VehicleCustomizer::SetFrontSuspensionsSpring(*garage, 42000);
    VehicleCustomizer::SetRearSuspensionsSpring(*garage, 40000);
    VehicleCustomizer::SetFrontSuspensionsDamper(*garage, 4100);
    VehicleCustomizer::SetRearSuspensionsDamper(*garage, 3900);
    VehicleCustomizer::SaveStats(*garage);

    struct Stored {
        const char* key;
        float value;
    };
    const Stored stored[] = {{"Sedan(Clone)_FrontCamber", -3},
                             {"Sedan(Clone)_RearCamber", 2},
                             {"Sedan(Clone)_WheelRadius", 0.15f},
                             {"Sedan(Clone)_WheelOffset", 0.04f},
                             {"Sedan(Clone)_FrontSuspensionsDistance", 0.15f},
                             {"Sedan(Clone)_RearSuspensionsDistance", 0.18f},
                             {"Sedan(Clone)_FrontSuspensionsSpring", 42000},
                             {"Sedan(Clone)_RearSuspensionsSpring", 40000},
                             {"Sedan(Clone)_FrontSuspensionsDamper", 4100},
                             {"Sedan(Clone)_RearSuspensionsDamper", 3900}};
    // The fallback of -99 matches none of the expected values, so a key that was not written fails
    // the comparison.
    for (const Stored& s : stored) EXPECT_NEAR(prefs().GetFloat(s.key, -99), s.value, 1e-4f) << s.key;

    // The tuned car is gone before the new one is built, so the tuning can reach the second car
    // through the store alone.
    engine->Destroy(&garage->gameObject());
    Frame();
    VehicleController* city = Spawned();
    ASSERT_TRUE(VehicleCustomizer::LoadStats(*city));
    // One front left and one rear right wheel cover both axles and both sides, which shows that
    // front and rear values are not mixed up.
    WheelCollider& fl = *city->frontLeftWheelCollider;
    WheelCollider& rr = *city->rearRightWheelCollider;
    EXPECT_EQ(fl.camber, -3);
    EXPECT_EQ(rr.camber, 2);
    EXPECT_NEAR(fl.transform().localScale().y, 1.15f, 1e-5f);
    EXPECT_NEAR(rr.wheelModel->transform().localScale().z, 1.15f, 1e-5f);
    // The scale multiplies the wheel's radius: 0.34 * 1.15 = 0.391.
    EXPECT_NEAR(fl.EffectiveRadius(), 0.34f * 1.15f, 1e-5f);
    EXPECT_NEAR(rr.wheelOffset, 0.04f, 1e-6f);
    EXPECT_NEAR(fl.suspensionDistance, 0.15f, 1e-6f);
    EXPECT_NEAR(rr.suspensionDistance, 0.18f, 1e-6f);
    EXPECT_EQ(fl.suspensionSpring.spring, 42000);
    EXPECT_EQ(rr.suspensionSpring.damper, 3900);
}

TEST_F(VehicleCustomizerTest, AbsentKeysKeepTheCarsOwnValuesAndWildOnesAreClamped) {
    VehicleController* car = Spawned();
    // With no tuning stored the result is false and the car keeps the values of its design.
    EXPECT_FALSE(VehicleCustomizer::LoadStats(*car));
    EXPECT_EQ(car->frontLeftWheelCollider->suspensionDistance, 0.2f);
    EXPECT_EQ(car->frontLeftWheelCollider->suspensionSpring.spring, VehicleDesign{}.frontSpring);

    prefs().SetFloat("Sedan(Clone)_FrontCamber", 400);
    prefs().SetFloat("Sedan(Clone)_RearSuspensionsSpring", -5);
    prefs().SetFloat("Sedan(Clone)_WheelOffset", std::numeric_limits<float>::quiet_NaN());
    prefs().SetString("Sedan(Clone)_RearCamber", "not a float");
    // One call meets four kinds of bad data and still reports success: camber 400 is cut to 45,
    // spring -5 is raised to 0, and the NaN offset and the camber stored as a string both end as
    // 0.
    EXPECT_TRUE(VehicleCustomizer::LoadStats(*car));
    EXPECT_EQ(car->frontRightWheelCollider->camber, 45);
    EXPECT_EQ(car->rearLeftWheelCollider->suspensionSpring.spring, 0);
    EXPECT_EQ(car->rearLeftWheelCollider->wheelOffset, 0);
    EXPECT_EQ(car->rearLeftWheelCollider->camber, 0);
}

TEST_F(VehicleCustomizerTest, SpringsTooSoftToCarryTheCarStillHoldItUp) {
    Ground();
    VehicleController* car = Car({0, 0.3f, 0});
    // A spring of 0 gives no lift, and 0.02 of travel brings the suspension to its end almost at
    // once, so something other than the spring force has to hold the body up.
    VehicleCustomizer::SetFrontSuspensionsSpring(*car, 0);
    VehicleCustomizer::SetRearSuspensionsSpring(*car, 0);
    VehicleCustomizer::SetFrontSuspensionsDistances(*car, 0.02f);
    VehicleCustomizer::SetRearSuspensionsDistances(*car, 0.02f);
    Seconds(3);
    EXPECT_EQ(car->GroundedWheelCount(), 4);
    EXPECT_GT(car->transform().position().y, -0.3f);  // on its wheels, not its floor
}

}  // namespace
}  // namespace gx
