#include <string>

#include "content/vehicles/CarTemplates.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/StoredColor.h"
#include "game/vehicles/GX_SelectableWheels.h"
#include "game/vehicles/GX_VehicleUpgrade_Paint.h"
#include "game/vehicles/GX_VehicleUpgrade_PaintManager.h"
#include "game/vehicles/GX_VehicleUpgrade_WheelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

constexpr const char* kCar = "PatrolSedan(Clone)";
constexpr Color kRed{1, 0, 0, 1};

void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

class PaintTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
    }
    GameObject* Spawn() {
        GameObject* car = engine->Instantiate("Player Cars/PatrolSedan");
        Frame();
        return car;
    }
    static Material& BodyPaint(GameObject& car) {
        return *car.transform().Find("Body")->gameObject().GetComponent<Shape>()->material;
    }
    static GX_VehicleUpgrade_PaintManager& Manager(GameObject& car) {
        return *car.GetComponentInChildren<GX_VehicleUpgrade_PaintManager>();
    }
};

TEST_F(PaintTest, StoredColourShowsDarkerWhenPreparedThanAfterARepaintAndAlwaysSolid) {
    SetColor(platform->prefs(), keys::BodyColor(kCar), kRed);
    GameObject* car = Spawn();
    ExpectColor(BodyPaint(*car).color, {0.7f, 0, 0, 0.7f}, "enabled");
    EXPECT_TRUE(BodyPaint(*car).opaque) << "a shaded alpha must not make the body see-through";
    Manager(*car).Paint(kRed, false);
    ExpectColor(BodyPaint(*car).color, {0.75f, 0, 0, 0.75f}, "repainted");
    Manager(*car).Initialize();
    ExpectColor(BodyPaint(*car).color, {0.75f, 0, 0, 0.75f}, "initialised from the store");
}

TEST_F(PaintTest, WithoutAStoredColourTheFactoryPaintStays) {
    GameObject* car = Spawn();
    const Color factory = BodyPaint(*car).color;
    Manager(*car).Initialize();
    EXPECT_EQ(BodyPaint(*car).color, factory);
    EXPECT_FALSE(BodyPaint(*car).opaque);
}

TEST_F(PaintTest, RepaintStoresTheColourAndItsMarkerOnlyWhenBought) {
    GameObject* car = Spawn();
    const std::string marker = std::string(kCar) + "BodyColorRGBA(1.000, 0.000, 0.000, 1.000)";
    Manager(*car).Paint(kRed, false);
    EXPECT_FALSE(platform->prefs().HasKey(keys::BodyColor(kCar)));
    EXPECT_FALSE(platform->prefs().HasKey(marker));
    Manager(*car).Paint(kRed, true);
    ExpectColor(GetColor(platform->prefs(), keys::BodyColor(kCar)), kRed, "stored");
    EXPECT_EQ(platform->prefs().GetInt(marker, 0), 1);
}

TEST_F(PaintTest, AnEmptyColourChangesAndStoresNothing) {
    SetColor(platform->prefs(), keys::BodyColor(kCar), kRed);
    GameObject* car = Spawn();
    Manager(*car).Paint(Color{0, 0, 0, 0}, true);
    ExpectColor(BodyPaint(*car).color, {0.7f, 0, 0, 0.7f}, "kept");
    ExpectColor(GetColor(platform->prefs(), keys::BodyColor(kCar)), kRed, "kept in the store");
    EXPECT_FALSE(platform->prefs().HasKey(std::string(kCar) + "BodyColorRGBA(0.000, 0.000, 0.000, 0.000)"));
}

TEST_F(PaintTest, APaintWithoutRendererStillStoresABoughtColour) {
    GameObject* car = Spawn();
    GameObject* extra =
        engine->CreateObject("Paint_2", &car->transform().Find("Paints")->gameObject().transform());
    extra->AddComponent<GX_VehicleUpgrade_Paint>();
    extra->SetActive(false);  // gathered even while inactive
    const Color blue{0, 0.5f, 1, 1};
    Manager(*car).Paint(blue, true);
    EXPECT_EQ(Manager(*car).paints.size(), 2u);
    ExpectColor(extra->GetComponent<GX_VehicleUpgrade_Paint>()->color, Color{}, "never enabled");
    ExpectColor(GetColor(platform->prefs(), keys::BodyColor(kCar)), blue, "stored");
    ExpectColor(BodyPaint(*car).color, blue * 0.75f, "the body");
}

// Wheels. The wheel sets name prefabs; the tests point two sets at models of their own.
constexpr const char* kTestRim = "Test Wheels/Rim";
constexpr float kTestRimRadius = 0.41f;

class WheelTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        Resources::ClearCache();
        Resources::RegisterPrefab(kTestRim, [](Engine& e) {
            GameObject* rim = e.CreateObject("Rim");
            rim->AddComponent<Shape>(Shape::Kind::Cylinder,
                                     Vector3{kTestRimRadius * 2, 0.25f, kTestRimRadius * 2}, nullptr);
            return rim;
        });
        auto wheels = GX_SelectableWheels::Instance();
        ASSERT_TRUE(wheels);
        ASSERT_GE(wheels->wheels.size(), 6u);
        wheels->wheels[3].wheel = kTestRim;
        wheels->wheels[4].wheel = "Test Wheels/Not There";
    }
    void TearDown() override {
        Resources::ClearCache();  // the next test reads the real asset again
        PaintTest::TearDown();
    }
    static GX_VehicleUpgrade_WheelManager& Wheels(GameObject& car) {
        return *car.GetComponentInChildren<GX_VehicleUpgrade_WheelManager>();
    }
    static WheelCollider& FrontLeft(GameObject& car) {
        return *car.GetComponent<VehicleController>()->frontLeftWheelCollider;
    }
    static bool HasTestRims(GameObject& car) {
        for (WheelCollider* w : car.GetComponent<VehicleController>()->AllWheelColliders())
            if (!w->wheelModel || w->wheelModel->name() != "Rim(Clone)") return false;
        return true;
    }
};

TEST_F(WheelTest, TheSixSetsBeginWithAFreeOne) {
    auto wheels = GX_SelectableWheels::Instance();
    EXPECT_LE(wheels->wheels[0].price, 0);
    for (std::size_t i = 1; i < wheels->wheels.size(); ++i) EXPECT_GT(wheels->wheels[i].price, 0) << i;
    EXPECT_EQ(wheels->At(6), nullptr);
    EXPECT_EQ(wheels->At(-1), nullptr);
}

TEST_F(WheelTest, SavedWheelsAreFittedAStepAfterPreparingExceptInTheDealer) {
    struct Case {
        int menuIndex;
        bool fitted;
    };
    for (Case c : {Case{keys::kMenuIndexDealer, false}, Case{keys::kMenuIndexGarage, true},
                   Case{keys::kMenuIndexElsewhere, true}}) {
        platform->prefs().SetInt(keys::kMenuIndex, c.menuIndex);
        platform->prefs().SetInt(keys::SelectedWheel(kCar), -1);
        GameObject* car = Spawn();  // prepared by its modification applier with the stock wheels
        platform->prefs().SetInt(keys::SelectedWheel(kCar), 3);
        const float stockRadius = FrontLeft(*car).radius;
        Wheels(*car).Initialize();
        EXPECT_FALSE(HasTestRims(*car)) << "not before the physics step";
        Frames(3);
        EXPECT_EQ(HasTestRims(*car), c.fitted) << "menu " << c.menuIndex;
        EXPECT_FLOAT_EQ(FrontLeft(*car).radius, c.fitted ? kTestRimRadius : stockRadius);
        engine->Destroy(car);
        Frame();
    }
}

TEST_F(WheelTest, BaseWheelSizeIsStoredOnceFromTheFrontLeftWheel) {
    GameObject* car = Spawn();  // the modification applier prepares it once
    const float stock = FrontLeft(*car).transform().localScale().y;
    EXPECT_FLOAT_EQ(platform->prefs().GetFloat(keys::BaseWheelSize(kCar), 0), stock);
    FrontLeft(*car).transform().SetLocalScale({1, stock + 0.5f, 1});
    Wheels(*car).Initialize();
    EXPECT_FLOAT_EQ(platform->prefs().GetFloat(keys::BaseWheelSize(kCar), 0), stock);
}

TEST_F(WheelTest, UpdateWheelStoresTheChoiceAndFitsItAtOnce) {
    GameObject* car = Spawn();
    Wheels(*car).Initialize();
    Wheels(*car).UpdateWheel(3);
    EXPECT_EQ(platform->prefs().GetInt(keys::SelectedWheel(kCar), -1), 3);
    EXPECT_TRUE(HasTestRims(*car));
    EXPECT_FLOAT_EQ(FrontLeft(*car).radius, kTestRimRadius);

    struct Case {
        int index;
        const char* why;
    };
    for (Case c :
         {Case{-1, "stock is stored, the fitted set stays"}, Case{4, "a missing model keeps the fitted set"},
          Case{9, "a number outside the sets keeps the fitted set"}}) {
        Wheels(*car).UpdateWheel(c.index);
        EXPECT_EQ(platform->prefs().GetInt(keys::SelectedWheel(kCar), -7), c.index) << c.why;
        EXPECT_TRUE(HasTestRims(*car)) << c.why;
        Frame();
    }
}

}  // namespace
}  // namespace gx::test
