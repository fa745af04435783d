#include "game/widgets/DashboardDisplay.h"

#include "game/widgets/ButtonAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDashboardInputs.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehiclePackage.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class DashboardTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* car = VehicleFactory::BuildPatrolCar(*engine, VehicleDesign{});
        engine->System<VehiclePackage>().SetPlayerVehicle(car->GetComponent<VehicleController>(), true, true);

        GameObject* sounds = engine->CreateObject("Sounds");
        sound = sounds->AddComponent<AudioSource>();
        auto* audio = sounds->AddComponent<ButtonAudio>();
        audio->source = sound;
        for (int i = 0; i < 26; ++i)
            audio->audios.push_back(
                AudioClip::Create("clip " + std::to_string(i), 8000, 1, std::vector<float>(8000, 0.2f)));

        GameObject* hud = engine->CreateObject("Dashboard");
        inputs = hud->AddComponent<VehicleDashboardInputs>();
        inputs->SetEnabled(false);  // the test sets the values the source would sample
        dash = hud->AddComponent<DashboardDisplay>();
        auto label = [&](const char* name) { return engine->CreateObject(name)->AddComponent<Text>(); };
        dash->KMHLabel = label("Speed");
        dash->GearLabel = label("Gear");
        dash->RPMLabel = label("Rpm");
        dash->Park = engine->CreateObject("Park")->AddComponent<Image>();
        lever = engine->CreateObject("Lever")->AddComponent<Animator>();
        dash->handbrakeButtonObj = &lever->gameObject();
    }
    bool handbrakeSoundStarted() {
        bool started = sound->isPlaying() && sound->clip && sound->clip->name() == "clip 25";
        sound->Stop();
        return started;
    }
    AudioSource* sound = nullptr;
    VehicleDashboardInputs* inputs = nullptr;
    DashboardDisplay* dash = nullptr;
    Animator* lever = nullptr;
};

TEST_F(DashboardTest, HandbrakeSoundsOncePerEngagementAndNotDuringTheStartMute) {
    inputs->park = true;  // on as the scene starts
    Frames(6);
    EXPECT_FALSE(handbrakeSoundStarted()) << "muted for the first 0.2 s";
    Frames(12);
    EXPECT_FALSE(dash->startMuted());
    EXPECT_TRUE(handbrakeSoundStarted()) << "then played once";
    EXPECT_TRUE(lever->GetBool("handbrake"));
    EXPECT_EQ(dash->Park->color, (Color{1, 0, 0, 1}));
    Frames(30);
    EXPECT_FALSE(handbrakeSoundStarted()) << "holding it plays nothing more";
    inputs->park = false;
    Frame();
    EXPECT_FALSE(lever->GetBool("handbrake"));
    EXPECT_EQ(dash->Park->color, Color::White());
    inputs->park = true;
    Frame();
    EXPECT_TRUE(handbrakeSoundStarted()) << "engaged again";
}

TEST_F(DashboardTest, SpeedInEitherUnitAndTheGear) {
    struct Case {
        bool mph, neutral;
        int direction, gear;
        const char* speed;
        const char* shownGear;
    } cases[] = {
        {false, false, 1, 0, "100", "1"},
        {true, false, 1, 3, "62\nMPH", "4"},
        {false, false, -1, 0, "100", "R"},
        {false, true, 1, 2, "100", "N"},
    };
    for (const Case& c : cases) {
        engine->System<VehicleSettings>().useMPH = c.mph;
        inputs->kmh = 100;
        inputs->neutralGear = c.neutral;
        inputs->direction = c.direction;
        inputs->gear = c.gear;
        Frame();
        EXPECT_EQ(dash->KMHLabel->text, c.speed);
        EXPECT_EQ(dash->GearLabel->text, c.shownGear);
    }
}

}  // namespace
}  // namespace gx::test
