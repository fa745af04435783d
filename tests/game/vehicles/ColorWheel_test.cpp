#include <cmath>
#include <string>

#include "content/ui/ColorWheelUi.h"
#include "content/ui/UiKit.h"
#include "content/vehicles/CarTemplates.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/StoredColor.h"
#include "game/vehicles/GX_UIModificationColorWheel.h"
#include "game/widgets/DraggableUIElement.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/ShopSounds.h"

namespace gx::test {
namespace {

constexpr const char* kCar = "PatrolSedan(Clone)";
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0.25f, 1, 1};

void ExpectColor(Color actual, Color expected, const std::string& what, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

class ColorWheelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        sounds = std::make_unique<ShopSounds>(*engine);
    }
    // The picker over a car whose stored colour is `stored` (none when empty).
    void Open(Color stored = {}) {
        if (stored.a > 0) SetColor(platform->prefs(), keys::BodyColor(kCar), stored);
        car = engine->Instantiate("Player Cars/PatrolSedan");
        GameObject* canvas = content::MakeCanvas(*engine, "Garage Canvas", 0);
        wheel = content::BuildColorWheel(*engine, canvas->transform(),
                                         [c = Ref<GameObject>(car)] { return c.get(); });
        handle = wheel->handle.get();
        Frame();
    }
    bool PriceShown() const { return wheel->priceImage->gameObject().activeSelf(); }
    bool SliderShown() const { return wheel->blackBar->gameObject().activeSelf(); }
    Vector2 WheelCentre() const { return CanvasPivot(*wheel->colorWheel->GetComponent<RectTransform>()); }

    std::unique_ptr<ShopSounds> sounds;
    GameObject* car = nullptr;
    GX_UIModificationColorWheel* wheel = nullptr;
    DraggableUIElement* handle = nullptr;
};

TEST_F(ColorWheelTest, TheHandleStopsAtTheFrameAndPicksTheColourUnderItsNewPlace) {
    Open();
    const Vector2 centre = WheelCentre();
    EXPECT_EQ(handle->halfExtents(), (Vector2{180, 180}));
    struct Case {
        Vector2 drag;  // from the centre
        Vector2 at;    // where the handle ends, from the centre
        Color picked;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, {1, 1, 1, 1}},                  // white in the middle
        {{1000, 0}, {180, 0}, {1, 0, 0, 1}},             // red at the right rim
        {{0, 1000}, {0, 180}, {0.5f, 1, 0, 1}},          // a quarter turn on
        {{-90, 0}, {-90, 0}, {0.5f, 1, 1, 1}},           // cyan, half saturated
        {{1000, -1000}, {180, -180}, {1, 0, 0.75f, 0}},  // a corner: the rim's hue, not drawn
    };
    for (const Case& c : cases) {
        wheel->outputColor = {};
        handle->GetComponent<RectTransform>()->anchoredPosition = {};
        handle->OnDrag(c.drag);
        const Vector2 at = handle->CanvasPosition() - centre;
        EXPECT_NEAR(at.x, c.at.x, 1e-3f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(at.y, c.at.y, 1e-3f) << c.drag.x << "," << c.drag.y;
        ExpectColor(wheel->outputColor, c.picked, "picked", 0.03f);
        ExpectColor(wheel->selectedColor(), wheel->outputColor, "selected");
        EXPECT_NEAR(wheel->handleMiddle->color.a, 0.5f, 1e-6f);
        EXPECT_NEAR(wheel->handleMiddle->color.r, c.picked.r, 0.03f);
    }
}

TEST_F(ColorWheelTest, BrightnessScalesThePickAndAlwaysGivesASolidColour) {
    Open(kRed);
    wheel->ShowColor({0.8f, 0.4f, 0.2f, 1});
    ASSERT_TRUE(SliderShown());
    EXPECT_FLOAT_EQ(wheel->blackBar->maxValue, 0.8f);
    EXPECT_FLOAT_EQ(wheel->blackBar->value(), 0.8f);
    wheel->blackBar->SetValue(0.4f);  // bound to ChangeGrayScale
    ExpectColor(wheel->selectedColor(), {0.4f, 0.2f, 0.1f, 1}, "darkened");
    ExpectColor(wheel->outputColor, {0.4f, 0.2f, 0.1f, 1}, "output");
    EXPECT_FLOAT_EQ(wheel->blackBar->maxValue, 0.8f) << "moving the slider keeps its range";

    wheel->ShowColor({0, 0, 0, 1});
    wheel->ChangeGrayScale();
    ExpectColor(wheel->selectedColor(), {0, 0, 0, 1}, "black stays black");
}

TEST_F(ColorWheelTest, ThePriceTagShowsExactlyWhenThePickIsNotTheCarsColour) {
    Open(kRed);
    EXPECT_EQ(wheel->priceLabel->text, "BUY - 1500");
    struct Step {
        Color pick;
        bool price, slider;
    };
    // The slider only appears with a new colour and stays as it was when the car's colour is picked.
    const Step steps[] = {{kRed, false, false}, {kBlue, true, true}, {{1, 0, 0, 1}, false, true}};
    for (const Step& s : steps) {
        wheel->ShowColor(s.pick);
        EXPECT_EQ(PriceShown(), s.price) << s.pick.b;
        EXPECT_EQ(SliderShown(), s.slider) << s.pick.b;
    }
}

TEST_F(ColorWheelTest, BuyingPaysOnceAndPaintsAndStoresTheColour) {
    Open(kRed);
    platform->prefs().SetInt(keys::kCurrency, 5000);
    wheel->ShowColor(kBlue);
    wheel->BuyColor();
    EXPECT_EQ(GX_API::GetCurrency(), 3500);
    EXPECT_EQ(platform->prefs().GetInt(keys::kSpentCoin, 0), 1500);
    ExpectColor(GetColor(platform->prefs(), keys::BodyColor(kCar)), kBlue, "stored");
    EXPECT_EQ(platform->prefs().GetInt(std::string(kCar) + "BodyColorRGBA(0.000, 0.250, 1.000, 1.000)", 0),
              1);
    const Material& body = *car->transform().Find("Body")->gameObject().GetComponent<Shape>()->material;
    ExpectColor(body.color, kBlue * 0.75f, "repainted");
    const Material& spoiler =
        *car->transform().Find("Spoilers/Spoiler_1")->gameObject().GetComponent<Shape>()->material;
    ExpectColor(spoiler.color, kBlue, "the spoilers, unshaded");
    EXPECT_EQ(sounds->Playing(), 23);
    EXPECT_FALSE(PriceShown());

    sounds->Stop();
    wheel->BuyColor();
    EXPECT_EQ(GX_API::GetCurrency(), 3500) << "the car's own colour is not sold again";
    EXPECT_EQ(sounds->Playing(), -1);
}

TEST_F(ColorWheelTest, TooFewCoinsRefuseWithTheToastAndChangeNothing) {
    Open(kRed);
    platform->prefs().SetInt(keys::kCurrency, 1499);
    wheel->ShowColor(kBlue);
    wheel->BuyColor();
    EXPECT_EQ(sounds->Playing(), 24);
    EXPECT_EQ(sounds->Toast(), "NOT ENOUGH COINS");
    EXPECT_EQ(GX_API::GetCurrency(), 1499);
    ExpectColor(GetColor(platform->prefs(), keys::BodyColor(kCar)), kRed, "kept");
    EXPECT_TRUE(PriceShown());
}

}  // namespace
}  // namespace gx::test
