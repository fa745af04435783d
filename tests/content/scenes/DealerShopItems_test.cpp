#include "content/scenes/DealerShopItems.h"

#include <string>
#include <vector>

#include "content/vehicles/CarTemplates.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/vehicles/GX_VehicleUpgrade_BullbarManager.h"
#include "game/vehicles/GX_VehicleUpgrade_DecalManager.h"
#include "game/vehicles/GX_VehicleUpgrade_ExhaustManager.h"
#include "game/vehicles/GX_VehicleUpgrade_ExternalLightsManager.h"
#include "game/vehicles/GX_VehicleUpgrade_NeonManager.h"
#include "game/vehicles/GX_VehicleUpgrade_SirenManager.h"
#include "game/vehicles/GX_VehicleUpgrade_SpoilerManager.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

using content::GarageShopItems;

TEST(GarageShopItemsTest, ReadsItemsInOrderAndRefusesBadEntries) {
    std::string error;
    auto shop = GarageShopItems::FromJson(
        nlohmann::json::parse(
            R"({"spoilers": [{"name": "LIP", "price": 10}, {"name": "WING", "index": 4}]})"),
        error);
    ASSERT_TRUE(shop) << error;
    ASSERT_EQ(shop->spoilers.size(), 2u);
    EXPECT_EQ(shop->spoilers[0].index, 0);
    EXPECT_EQ(shop->spoilers[0].price, 10);
    EXPECT_EQ(shop->spoilers[1].index, 4);
    EXPECT_EQ(shop->spoilers[1].price, 5000);  // the part shops' usual price
    EXPECT_TRUE(shop->neon.empty());

    for (const char* bad :
         {R"({"neon": {"name": "RED"}})", R"({"neon": ["RED"]})", R"({"neon": [{"price": -1}]})",
          R"({"neon": [{"index": -2}]})", R"({"neon": [{"name": 3}]})"}) {
        error.clear();
        EXPECT_FALSE(GarageShopItems::FromJson(nlohmann::json::parse(bad), error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Every item of the shop must be a part that every car of the catalogue carries.
class GarageShopOnEveryCarTest : public EngineFixture {};

TEST_F(GarageShopOnEveryCarTest, EveryItemIsAPartOfEveryCar) {
    content::RegisterCarTemplates();
    const GarageShopItems shop = GarageShopItems::Load();
    ASSERT_FALSE(shop.spoilers.empty());
    auto catalogue = GX_PlayerCars::Instance();
    ASSERT_TRUE(catalogue);
    for (const SelectablePlayerCars& entry : catalogue->playerCars) {
        GameObject* car = engine->Instantiate(entry.car.ResourcePath());
        ASSERT_NE(car, nullptr) << entry.car.name;
        auto fits = [&](GX_VehicleUpgrade_PartManager* manager,
                        const std::vector<GarageShopItems::Item>& items, const char* kind) {
            ASSERT_NE(manager, nullptr) << entry.car.name << " " << kind;
            for (const auto& item : items)
                EXPECT_LT(item.index, manager->PartCount())
                    << entry.car.name << " " << kind << " " << item.name;
        };
        fits(car->GetComponentInChildren<GX_VehicleUpgrade_SpoilerManager>(true), shop.spoilers, "spoilers");
        fits(car->GetComponentInChildren<GX_VehicleUpgrade_NeonManager>(true), shop.neon, "neon");
        fits(car->GetComponentInChildren<GX_VehicleUpgrade_ExhaustManager>(true), shop.exhausts, "exhausts");
        fits(car->GetComponentInChildren<GX_VehicleUpgrade_SirenManager>(true), shop.sirens, "sirens");
        fits(car->GetComponentInChildren<GX_VehicleUpgrade_ExternalLightsManager>(true), shop.externalLights,
             "lights");
        fits(car->GetComponentInChildren<GX_VehicleUpgrade_BullbarManager>(true), shop.bullbars, "bull bars");
        auto* decals = car->GetComponentInChildren<GX_VehicleUpgrade_DecalManager>(true);
        ASSERT_NE(decals, nullptr) << entry.car.name;
        for (const auto& item : shop.decals)
            EXPECT_LT(item.index, static_cast<int>(decals->materials.size()))
                << entry.car.name << " " << item.name;
    }
}

}  // namespace
}  // namespace gx::test
