#include "game/widgets/HornAndSiren.h"

#include "game/widgets/ButtonAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehiclePackage.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Builds a clip of constant samples at 8000 per second, so one second is 8000 samples. The content
// does not matter, as the tests only ask whether a source is playing.
AudioClipPtr Tone(const char* name, float seconds) {
    return AudioClip::Create(name, 8000, 1, std::vector<float>(static_cast<size_t>(8000 * seconds), 0.3f));
}

class HornAndSirenTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->System<VehicleSettings>().hornClip = Tone("horn", 1);
        engine->System<VehicleSettings>().sirenClip = Tone("siren", 1);
        GameObject* root = VehicleFactory::BuildPatrolCar(*engine, VehicleDesign{});
        car = root->GetComponent<VehicleController>();
        engine->System<VehiclePackage>().SetPlayerVehicle(car, true, true);
        engine->CreateObject("Horn", &root->transform())->AddComponent<Horn_Edit>();
        siren = engine->CreateObject("Siren", &root->transform())->AddComponent<Siren_Edit>();
        car->OnPoliceLightsActivated.Subscribe([this](int on) { announced.push_back(on); });
    }
    VehicleController* car = nullptr;
    Siren_Edit* siren = nullptr;
    std::vector<int> announced;
};

TEST_F(HornAndSirenTest, HeldHornSoundsAndBlinksTheHeadlightsThenRestoresThem) {
    car->lowBeamHeadLightsOn = true;
    auto* button = engine->CreateObject("HornButton")->AddComponent<HornButton>();
    Frame();
    button->OnPointerDown({});
    int changes = 0;
    bool last = car->lowBeamHeadLightsOn;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // Counts only changes from off to on, so one full blink adds one. Over 60 frames the
        // bounds accept two to four blinks and do not depend on exact timing.
        if (car->lowBeamHeadLightsOn != last && car->lowBeamHeadLightsOn) ++changes;
        last = car->lowBeamHeadLightsOn;
    }
    EXPECT_TRUE(car->hornOn);
    auto* horn = car->transform().Find("All Audio Sources/Horn Sound AudioSource");
    ASSERT_NE(horn, nullptr);
    EXPECT_TRUE(horn->gameObject().GetComponent<AudioSource>()->isPlaying());
    EXPECT_GE(changes, 2);
    EXPECT_LE(changes, 4);
    button->OnPointerUp({});
    Frame();
    EXPECT_FALSE(car->hornOn);
    EXPECT_TRUE(car->lowBeamHeadLightsOn) << "headlights as they were before the press";
    EXPECT_FALSE(car->highBeamHeadLightsOn);
    // The flag clears one frame after release; the check that the sound has stopped allows one
    // frame more.
    Frame();
    EXPECT_FALSE(horn->gameObject().GetComponent<AudioSource>()->isPlaying());
}

TEST_F(HornAndSirenTest, KeysWorkTheButtonsAndTheSirenAnnouncesPoliceLights) {
    engine->CreateObject("HornButton")->AddComponent<HornButton>();
    auto* sirenButton = engine->CreateObject("SirenButton")->AddComponent<SirenSoundButton>();
    Input& input = platform->input();
    Frame();
    input.SetKey(Key::H, true);
    input.SetKey(Key::E, true);
    Frame();
    EXPECT_TRUE(car->hornOn);
    EXPECT_TRUE(car->sirenSoundOn);
    EXPECT_TRUE(sirenButton->soundON);
    // Starts a new input frame with both keys still down. The siren switches on the press alone,
    // so holding E must not turn it off again, while the horn lasts as long as H is held.
    input.BeginFrame();  // E stays down: one press, one switch
    Frame();
    EXPECT_TRUE(car->sirenSoundOn);
    input.SetKey(Key::H, false);
    Frame();
    EXPECT_FALSE(car->hornOn);

    car->sirenLightOn = true;
    // Two frames per state show that a change is announced once and not on every frame: 1 for on,
    // then 0 for off.
    Frames(2);
    car->sirenLightOn = false;
    Frames(2);
    EXPECT_EQ(announced, (std::vector<int>{1, 0}));
}

TEST_F(HornAndSirenTest, AnExistingHornSourceIsReused) {
    Transform* holder = car->transform().Find("All Audio Sources");
    ASSERT_NE(holder, nullptr);
    int before = holder->childCount();
    // The fixture has already put one horn on this car. A second must find the existing source, or
    // the holder would gain another child.
    engine->CreateObject("Horn2", &car->transform())->AddComponent<Horn_Edit>();
    EXPECT_EQ(holder->childCount(), before);
}

TEST_F(HornAndSirenTest, SoundPlayerStopsThenIgnoresIdsOutsideItsRegistry) {
    auto* player = engine->CreateObject("ButtonAudio")->AddComponent<ButtonAudio>();
    // Gives valid ids 0 to 25, so 26 below is the first one outside.
    for (int i = 0; i < 26; ++i) player->audios.push_back(Tone("fx", 3));
    Frame();
    player->PlaySound(19);
    EXPECT_TRUE(player->source->isPlaying());
    // The 3-second clip from the call before is still playing, so silence here shows that the
    // player stops the old sound even when the new id is not valid.
    player->PlaySound(26);
    EXPECT_FALSE(player->source->isPlaying());
    // Playback is cut at 2 s, between the checks at 1.9 and 2.1 s. The clip lasts 3 s, so its own
    // end cannot be what stops it.
    player->PlayPartialSound(9, 0, 2);
    engine->RunSeconds(1.9);
    EXPECT_TRUE(player->source->isPlaying());
    engine->RunSeconds(0.2);
    EXPECT_FALSE(player->source->isPlaying());
}

}  // namespace
}  // namespace gx::test
