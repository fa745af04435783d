#include "game/flow/GX_OptionsManager.h"

#include "platform/camera/QualitySettings.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class OptionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->System<VehicleSettings>().mobileControllerEnabled = true;
        engine->RegisterScene(0, "Start", [](Engine&) {});
        engine->RegisterScene(2, "City", [this](Engine& e) { Build(e); });
    }
    void Build(Engine& e) {
        GameObject* panel = e.CreateObject("Options");
        Engine::ConstructionScope scope(e);
        options = panel->AddComponent<GX_OptionsManager>();
        auto toggle = [&](const char* name) {
            auto* t = e.CreateObject(name, &panel->transform())->AddComponent<Toggle>();
            return t;
        };
        options->touch = toggle("Touch");
        options->tilt = toggle("Tilt");
        options->steeringWheel = toggle("SteeringWheel");
        options->low = toggle("Low");
        options->med = toggle("Medium");
        options->high = toggle("High");
        for (Toggle* t : {options->touch.get(), options->tilt.get(), options->steeringWheel.get()})
            options->BindPress(*t, &GX_OptionsManager::SetControllerType, false);
        for (Toggle* t : {options->low.get(), options->med.get(), options->high.get()})
            options->BindPress(*t, &GX_OptionsManager::SetQuality, true);
        options->RetryButton = e.CreateObject("Retry", &panel->transform())->AddComponent<Button>();
        GX_OptionsManager::OnOptionsChanged.Subscribe([this] { ++announced; });
    }
    GX_OptionsManager* options = nullptr;
    int announced = 0;
};

TEST_F(OptionsTest, TheChosenSteeringModeIsStoredAndCannotBePressedAgain) {
    engine->LoadScene("City");
    Frame();
    EXPECT_TRUE(options->touch->isOn()) << "a fresh profile steers with buttons";
    EXPECT_FALSE(options->touch->interactable);
    EXPECT_TRUE(options->tilt->Press());
    EXPECT_EQ(platform->prefs().GetInt("ControllerType", -1), 1);
    EXPECT_TRUE(options->tilt->isOn());
    EXPECT_FALSE(options->tilt->interactable);
    EXPECT_TRUE(options->touch->interactable);
    EXPECT_FALSE(options->touch->isOn());
    EXPECT_FALSE(options->tilt->Press()) << "the chosen one cannot be pressed";
    EXPECT_EQ(announced, 1);
}

TEST_F(OptionsTest, OneQualityLevelAtATimeAndNotStored) {
    engine->LoadScene("City");
    Frame();
    EXPECT_TRUE(options->med->isOn());
    options->high->Press();
    EXPECT_EQ(engine->System<QualitySettings>().level(), 2);
    EXPECT_TRUE(options->high->isOn());
    EXPECT_FALSE(options->med->isOn());
    EXPECT_FALSE(options->low->isOn());
    EXPECT_FALSE(platform->prefs().HasKey("Quality"));
}

TEST_F(OptionsTest, RetryIsHiddenOutsideASinglePlayerMission) {
    engine->LoadScene("City");
    Frame();
    EXPECT_FALSE(options->RetryButton->gameObject().activeSelf()) << "free roam";
}

}  // namespace
}  // namespace gx::test
