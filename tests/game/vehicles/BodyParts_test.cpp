#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "content/vehicles/CarTemplates.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_UI_Bullbar.h"
#include "game/vehicles/GX_UI_Exhaust.h"
#include "game/vehicles/GX_UI_ExternalLights.h"
#include "game/vehicles/GX_UI_Neon.h"
#include "game/vehicles/GX_UI_SetDecal.h"
#include "game/vehicles/GX_UI_Siren.h"
#include "game/vehicles/GX_UI_Spoiler.h"
#include "game/vehicles/GX_VehicleUpgrade_DecalManager.h"
#include "game/vehicles/GX_VehicleUpgrade_SirenManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"
#include "support/EngineFixture.h"
#include "support/ShopSounds.h"

namespace gx::test {
namespace {

constexpr const char* kCar = "PatrolSedan(Clone)";

class BodyPartsTest : public EngineFixture {
public:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        sounds = std::make_unique<ShopSounds>(*engine);
        Frame();
    }
    GameObject* Spawn() {
        GameObject* car = engine->Instantiate("Player Cars/PatrolSedan");
        Frame();
        return car;
    }
    template <class B>
    B* Button(int index) {
        Engine::ConstructionScope scope(*engine);
        B* b = engine->CreateObject("Shop Button")->AddComponent<B>();
        b->index = index;
        b->buyButton = engine->CreateObject("Buy", &b->transform());
        return b;
    }
    // Which children of a part holder are shown, as "0100".
    static std::string Shown(GameObject& car, const char* holder) {
        std::string out;
        const Transform* t = car.transform().Find(holder);
        for (int i = 0; t && i < t->childCount(); ++i)
            out += t->GetChild(i).gameObject().activeSelf() ? '1' : '0';
        return out;
    }
    PrefsStore& prefs() { return platform->prefs(); }
    std::unique_ptr<ShopSounds> sounds;
};

struct Sale {
    const char* kind;
    std::function<GX_UI_PartButton*(BodyPartsTest&)> make;
    const char* holder;
    std::string bought, selection, shown;
};

TEST_F(BodyPartsTest, BuyingAPartChargesStoresItsKeysShowsItAndPlaysThePurchaseSound) {
    auto make = []<class B>(std::type_identity<B>, int index) {
        return [index](BodyPartsTest& t) -> GX_UI_PartButton* { return t.Button<B>(index); };
    };
    const Sale sales[] = {
        {"spoiler", make(std::type_identity<GX_UI_Spoiler>{}, 2), "Spoilers", "Spoiler_3", "SelectedSpoiler",
         "001"},
        {"neon", make(std::type_identity<GX_UI_Neon>{}, 4), "Neon", "Neon_Orange", "SelectedNeon", "000010"},
        {"exhaust", make(std::type_identity<GX_UI_Exhaust>{}, 1), "Exhausts", "Exhaust_2", "SelectedExhaust",
         "01"},
        {"siren", make(std::type_identity<GX_UI_Siren>{}, 1), "Sirens", "Siren_2", "SelectedSiren", "010"},
        {"lights", make(std::type_identity<GX_UI_ExternalLights>{}, 0), "ExternalLights", "ExternalLight_1",
         "SelectedExternalLights", "10"},
        {"bull bar", make(std::type_identity<GX_UI_Bullbar>{}, 1), "Bullbars", "Bullbar_2", "SelectedBullbar",
         "01"},
    };
    for (const Sale& s : sales) {
        GameObject* car = Spawn();
        prefs().SetInt(keys::kCurrency, 5000);
        GX_UI_PartButton* button = s.make(*this);
        EXPECT_FALSE(button->purchased) << s.kind;
        EXPECT_TRUE(button->buyButton->activeSelf()) << s.kind;
        button->Buy();
        EXPECT_EQ(GX_API::GetCurrency(), 0) << s.kind;
        EXPECT_EQ(prefs().GetInt(kCar + s.bought, 0), 1) << s.kind;
        EXPECT_EQ(prefs().GetInt(kCar + s.selection, -1), button->index) << s.kind;
        EXPECT_EQ(Shown(*car, s.holder), s.shown) << s.kind;
        EXPECT_TRUE(button->purchased && !button->buyButton->activeSelf()) << s.kind;
        EXPECT_EQ(sounds->Playing(), 19) << s.kind;
        engine->Destroy(car);
        engine->Destroy(&button->gameObject());
        Frame();
    }
    EXPECT_FALSE(prefs().HasKey(std::string(kCar) + "Siren_1")) << "buying siren 2 bought no other";
    EXPECT_EQ(prefs().GetInt(std::string(kCar) + "OriginalExhaust", -1), 0);
}

TEST_F(BodyPartsTest, TooFewCoinsOrAPartTheCarLacksChangesNothing) {
    GameObject* car = Spawn();
    prefs().SetInt(keys::kCurrency, 4999);
    GX_UI_Spoiler* spoiler = Button<GX_UI_Spoiler>(0);
    spoiler->BuySpoiler();
    EXPECT_EQ(sounds->Playing(), 24);
    EXPECT_EQ(sounds->Toast(), "NOT ENOUGH COINS");
    sounds->Stop();

    prefs().SetInt(keys::kCurrency, 20000);
    Button<GX_UI_Spoiler>(7)->SelectSpoiler();  // this car has three spoilers
    EXPECT_EQ(GX_API::GetCurrency(), 20000);
    EXPECT_FALSE(prefs().HasKey(std::string(kCar) + "SelectedSpoiler"));
    EXPECT_FALSE(prefs().HasKey(std::string(kCar) + "Spoiler_1"));
    EXPECT_EQ(Shown(*car, "Spoilers"), "000");
    EXPECT_EQ(sounds->Playing(), -1);
}

TEST_F(BodyPartsTest, OwnedPartsSelectWithTheirSoundAndTheFreeButtonHidesOrRestores) {
    GameObject* car = Spawn();
    prefs().SetInt(keys::kCurrency, 0);
    prefs().SetInt(std::string(kCar) + "Spoiler_2", 1);
    prefs().SetInt(std::string(kCar) + "Neon_Blue", 1);
    prefs().SetInt(std::string(kCar) + "Exhaust_1", 1);

    Button<GX_UI_Spoiler>(1)->SelectSpoiler();
    EXPECT_EQ(Shown(*car, "Spoilers"), "010");
    EXPECT_EQ(sounds->Playing(), 9);
    engine->RunSeconds(2.1);
    EXPECT_EQ(sounds->Playing(), -1) << "the select sound lasts two seconds";
    Button<GX_UI_Neon>(2)->SelectNeon();
    EXPECT_EQ(Shown(*car, "Neon"), "001000");
    EXPECT_EQ(sounds->Playing(), 18);
    Button<GX_UI_Exhaust>(0)->SelectExhaust();
    GameObject* stock = &car->transform().Find("Stock Exhaust")->gameObject();
    EXPECT_FALSE(stock->activeSelf());

    struct Free {
        GX_UI_PartButton* button;
        const char* holder;
        std::string shown;
    };
    for (const Free& f : {Free{Button<GX_UI_Spoiler>(-1), "Spoilers", "000"},
                          Free{Button<GX_UI_Exhaust>(-1), "Exhausts", "00"},
                          Free{Button<GX_UI_Siren>(-1), "Sirens", "100"}}) {
        EXPECT_TRUE(f.button->purchased) << f.holder;
        f.button->Select();
        EXPECT_EQ(Shown(*car, f.holder), f.shown) << f.holder;
    }
    EXPECT_TRUE(stock->activeSelf()) << "the free exhaust button brings back the original";
    EXPECT_EQ(prefs().GetInt(std::string(kCar) + "SelectedSiren", 5), -1);
    EXPECT_EQ(GX_API::GetCurrency(), 0);
}

TEST_F(BodyPartsTest, SavedChoicesShowOnTheNextSpawnButTheDealerShowsStockWithItsFirstSiren) {
    prefs().SetInt(std::string(kCar) + "SelectedSpoiler", 2);
    prefs().SetInt(std::string(kCar) + "SelectedNeon", 5);
    prefs().SetInt(std::string(kCar) + "SelectedSiren", 2);
    prefs().SetInt(std::string(kCar) + "SelectedBullbar", 0);
    for (int menu : {keys::kMenuIndexElsewhere, keys::kMenuIndexDealer}) {
        prefs().SetInt(keys::kMenuIndex, menu);
        GameObject* car = Spawn();
        const bool dealer = menu == keys::kMenuIndexDealer;
        EXPECT_EQ(Shown(*car, "Spoilers"), dealer ? "000" : "001") << menu;
        EXPECT_EQ(Shown(*car, "Neon"), dealer ? "000000" : "000001") << menu;
        EXPECT_EQ(Shown(*car, "Sirens"), dealer ? "100" : "001") << menu;
        EXPECT_EQ(Shown(*car, "Bullbars"), dealer ? "00" : "10") << menu;
        EXPECT_EQ(Shown(*car, "ExternalLights"), "00") << menu;
        engine->Destroy(car);
        Frame();
    }
}

TEST_F(BodyPartsTest, ADecalIsBoughtForEveryCarAndSetPerCarSurface) {
    GameObject* car = Spawn();
    Shape* hood = car->transform().Find("Decals/Decal_Hood")->gameObject().GetComponent<Shape>();
    MaterialPtr none = hood->material;
    auto* decal = engine->CreateObject("Decal Button")->AddComponent<GX_UI_SetDecal>();
    decal->index = 1;
    decal->price = 3000;
    prefs().SetInt(keys::kCurrency, 2999);
    decal->Buy();
    EXPECT_EQ(GX_API::GetCurrency(), 2999);
    EXPECT_EQ(sounds->Playing(), -1);
    EXPECT_EQ(sounds->Toast(), "") << "the decal shop refuses silently";
    EXPECT_EQ(hood->material, none);

    prefs().SetInt(keys::kCurrency, 3000);
    decal->Buy();
    EXPECT_EQ(GX_API::GetCurrency(), 0);
    EXPECT_EQ(prefs().GetInt("Decal_1", 0), 1);
    EXPECT_EQ(prefs().GetInt(std::string(kCar) + "Decal_Hood", -1), 1);
    auto* manager = car->GetComponentInChildren<GX_VehicleUpgrade_DecalManager>();
    EXPECT_EQ(hood->material, manager->materials[1]);
    engine->Destroy(car);
    Frame();

    GameObject* again = Spawn();
    EXPECT_EQ(again->transform().Find("Decals/Decal_Hood")->gameObject().GetComponent<Shape>()->material,
              again->GetComponentInChildren<GX_VehicleUpgrade_DecalManager>()->materials[1]);
    GameObject* other = engine->Instantiate("Player Cars/CityCompact");
    Frame();
    GX_UI_SetDecal* otherDecal = nullptr;
    {
        Engine::ConstructionScope scope(*engine);
        otherDecal = engine->CreateObject("Decal Button")->AddComponent<GX_UI_SetDecal>();
        otherDecal->index = 1;
    }
    EXPECT_TRUE(otherDecal->purchased) << "owned for every car";
    EXPECT_FALSE(prefs().HasKey("CityCompact(Clone)Decal_Hood")) << "its surfaces are its own";
    (void)other;
}

TEST_F(BodyPartsTest, TheGroundShadowFollowsTheCarAndACarOnItsSideCastsNone) {
    struct Pose {
        Vector3 euler;
        bool shadow;
    };
    for (Pose p : {Pose{{0, 130, 0}, true}, Pose{{0, 0, 90}, false}, Pose{{120, 0, 0}, false}}) {
        GameObject* car = Spawn();
        car->transform().SetRotation(Quaternion::Euler(p.euler));
        Frame();
        GameObject& shadow = car->transform().Find("Shadow")->gameObject();
        EXPECT_EQ(shadow.GetComponent<Shape>()->enabled(), p.shadow) << p.euler.x << " " << p.euler.z;
        if (p.shadow) {
            const Vector3 forward = shadow.transform().forward(), carForward = car->transform().forward();
            EXPECT_NEAR(forward.x, carForward.x, 1e-3f);
            EXPECT_NEAR(forward.z, carForward.z, 1e-3f);
            const float wheelY =
                car->GetComponent<VehicleController>()->rearLeftWheelCollider->transform().position().y;
            EXPECT_LT(shadow.transform().position().y, wheelY - 0.3f) << "on the ground, under the car";
        }
        engine->Destroy(car);
        Frame();
    }
}

}  // namespace
}  // namespace gx::test
