#include <algorithm>
#include <string>

#include "content/vehicles/CarTemplates.h"
#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade_Bullbar.h"
#include "game/vehicles/GX_VehicleUpgrade_SirenManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// What one light part shows: each lens's strength in its own colour (1 lit, 0.3 resting, 0 dark)
// and whether its flares are out.
struct Look {
    float blue = 0, red = 0;
    bool blueFlare = false, redFlare = false;
};

class PoliceLightsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        platform->prefs().SetInt("PatrolSedan(Clone)SelectedBullbar", 1);  // the lit one
        car = engine->Instantiate("Player Cars/PatrolSedan");
        controller = car->GetComponent<VehicleController>();
        Frame();
    }
    Look LookOf(const std::string& part) {
        Transform* t = car->transform().Find(part);
        auto strength = [&](const char* lens, bool blue) {
            Color e = t->Find(lens)->gameObject().GetComponent<Shape>()->material->EffectiveEmission();
            return blue ? e.b : e.r;
        };
        return {strength("Blue Lens 1", true), strength("Red Lens 1", false),
                t->Find("Blue Flare 1")->gameObject().activeSelf(),
                t->Find("Red Flare 1")->gameObject().activeSelf()};
    }
    void Switch(bool on) {
        controller->sirenLightOn = on;
        Frame();  // the siren control raises the event on the change
    }
    GameObject* car = nullptr;
    VehicleController* controller = nullptr;
};

const char* const kLitParts[] = {"Sirens/Siren_1", "Bullbars/Bullbar_2"};

TEST_F(PoliceLightsTest, ShownLightsTakeTurnsBlueAndRedWhileOn) {
    for (const char* part : kLitParts) {
        Look idle = LookOf(part);
        EXPECT_TRUE(idle.blue == 0 && idle.red == 0 && !idle.blueFlare && !idle.redFlare) << part;
    }
    Switch(true);
    for (const char* part : kLitParts) {
        bool sawBlue = false, sawRed = false;
        for (int i = 0; i < 12; ++i) {
            Frame();
            Look l = LookOf(part);
            const bool blue = l.blue > 0.9f && l.red < 0.4f && l.blueFlare && !l.redFlare;
            const bool red = l.red > 0.9f && l.blue < 0.4f && l.redFlare && !l.blueFlare;
            sawBlue |= blue;
            sawRed |= red;
            EXPECT_FALSE(l.blue > 0.9f && l.red > 0.9f) << part << " frame " << i;
            EXPECT_FALSE(l.blueFlare && l.redFlare) << part << " frame " << i;
        }
        EXPECT_TRUE(sawBlue && sawRed) << part;
    }
}

TEST_F(PoliceLightsTest, SwitchingOffLeavesEverythingDarkWhateverThePhase) {
    for (int framesOn = 1; framesOn <= 6; ++framesOn) {
        Switch(true);
        for (int i = 1; i < framesOn; ++i) Frame();
        Switch(false);
        for (int after = 0; after < 3; ++after) {
            for (const char* part : kLitParts) {
                Look l = LookOf(part);
                EXPECT_TRUE(l.blue == 0 && l.red == 0 && !l.blueFlare && !l.redFlare)
                    << part << " after " << framesOn << " frames on";
            }
            Frame();
        }
    }
}

TEST_F(PoliceLightsTest, APartShownWhileTheLightsAreOnJoinsIn) {
    Switch(true);
    GameObject* grille = &car->transform().Find("ExternalLights/ExternalLight_1")->gameObject();
    grille->SetActive(true);
    float brightest = 0;
    for (int i = 0; i < 8; ++i) {
        Frame();
        Look l = LookOf("ExternalLights/ExternalLight_1");
        brightest = std::max({brightest, l.blue, l.red});
    }
    EXPECT_GT(brightest, 0.9f);
}

TEST_F(PoliceLightsTest, BrightnessScalesTheLightsAndABullbarWithoutLightsNeverReacts) {
    engine->Destroy(car);
    Frame();
    car = engine->Instantiate("Player Cars/PatrolSedan");
    controller = car->GetComponent<VehicleController>();
    car->GetComponentInChildren<GX_VehicleUpgrade_SirenManager>()->lightBrightness = 2;
    Frame();
    Switch(true);
    float blue = 0;
    for (int i = 0; i < 8; ++i, Frame()) blue = std::max(blue, LookOf("Sirens/Siren_1").blue);
    EXPECT_FLOAT_EQ(blue, 2);

    auto* plain =
        car->transform().Find("Bullbars/Bullbar_1")->gameObject().GetComponent<GX_VehicleUpgrade_Bullbar>();
    EXPECT_FALSE(plain->hasLights);
    plain->gameObject().SetActive(true);
    Frames(4);
    EXPECT_FALSE(plain->flashing());
}

}  // namespace
}  // namespace gx::test
