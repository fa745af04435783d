/*
 * Checks the player's wallet and ownership lists against a preference store and small asset files
 * written for each test. GX_API reads its defaults and the car catalogue through cached assets,
 * writes balances and ownership to the preferences, and raises one event per wallet change. Tests
 * that rewrite an asset already loaded must clear the cache, or the old object keeps being
 * returned. The last test leaves the written assets aside and checks the catalogue in the source
 * tree.
 */
#include "game/profile/GX_API.h"

#include <limits>

#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/profile/GX_Settings.h"
#include "platform/prefs/PrefsStore.h"
#include "support/AssetDir.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class WalletTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // With only its type given, the asset leaves the settings at their defaults, which is
        // where the 10000 starting coins come from.
        assets.Write("Settings", R"({"type": "GX_Settings"})");
        // One car for each ownership case: free, priced in diamonds alone, a negative price, and
        // an ordinary price.
        assets.Write("PlayerCars", R"({"type": "GX_PlayerCars", "playerCars": [
            {"car": "Free", "price": 0, "diamond": 0},
            {"car": "DiamondOnly", "price": 0, "diamond": 5},
            {"car": "Negative", "price": -10},
            {"car": "Paid", "price": 500}]})");
        GX_API::OnPlayerCoinsChanged.Subscribe([this] { ++changes; });
    }
    PrefsStore& prefs() { return platform->prefs(); }
    AssetDir assets;
    int changes = 0;
};

// Reading must not write. While no balance is stored, the start amount comes from the settings, so
// a different startCurrency still takes effect.
TEST_F(WalletTest, FreshProfileReadsTheStartBalanceWithoutStoringIt) {
    EXPECT_EQ(GX_API::GetCurrency(), 10000);
    EXPECT_EQ(GX_API::GetDiamond(), 0);
    EXPECT_FALSE(prefs().HasKey(keys::kCurrency));
    EXPECT_FALSE(prefs().HasKey(keys::kDiamond));
}

TEST_F(WalletTest, EveryChangeStoresThenNotifiesOnce) {
    struct Case {
        void (*op)(int);
        int amount;
        int coins, diamonds, spent;
    };
    // The rows share one profile and run in order, so each expectation includes the rows before
    // it. Spent coins go 300, then 200 after the refund, then 20200 after the last purchase.
    Case cases[] = {
        {GX_API::AddCurrency, 500, 10500, 0, 0},
        {GX_API::ConsumeCurrency, 300, 10200, 0, 300},
        {GX_API::ConsumeCurrency, -100, 10300, 0, 200},  // a negative spend refunds and lowers the total
        {GX_API::AddDiamond, 7, 10300, 7, 200},
        {GX_API::ConsumeDiamond, 2, 10300, 5, 200},         // diamonds never count as spent coins
        {GX_API::ConsumeCurrency, 20000, -9700, 5, 20200},  // the wallet itself never refuses
    };
    int expectedChanges = 0;
    for (const Case& c : cases) {
        c.op(c.amount);
        ++expectedChanges;
        EXPECT_EQ(prefs().GetInt(keys::kCurrency, 10000), c.coins);
        EXPECT_EQ(GX_API::GetDiamond(), c.diamonds);
        EXPECT_EQ(prefs().GetInt(keys::kSpentCoin), c.spent);
        // Diamond changes raise the same event as coin changes, so the count grows by one on every
        // row.
        EXPECT_EQ(changes, expectedChanges);
    }
}

TEST_F(WalletTest, BalancesSaturateRatherThanWrap) {
    // Ten below the limit, adding 100 would overflow an int; the balance must stop at the maximum
    // and not turn negative.
    prefs().SetInt(keys::kCurrency, std::numeric_limits<int>::max() - 10);
    GX_API::AddCurrency(100);
    EXPECT_EQ(GX_API::GetCurrency(), std::numeric_limits<int>::max());
}

TEST_F(WalletTest, WithoutListenersChangesAreStillStored) {
    // Clears static state, the fixture's subscription included, so the change below has nobody to
    // notify.
    Statics::ResetAll();
    GX_API::AddCurrency(1);
    EXPECT_EQ(prefs().GetInt(keys::kCurrency), 10001);
}

// A car is free when neither price is above zero. DiamondOnly costs 0 coins but 5 diamonds, so it
// is left out, while the price of -10 counts as free.
TEST_F(WalletTest, FreeVehiclesBecomeOwnedAndOwnershipKeysComeInCatalogueOrder) {
    prefs().SetInt("PaidOwned", 0);  // presence counts, whatever the value
    EXPECT_EQ(GX_API::GetUnlockedVehicles(),
              (std::vector<std::string>{"FreeOwned", "NegativeOwned", "PaidOwned"}));
    // The query has a side effect: it stores the ownership key of each free car it finds.
    EXPECT_EQ(prefs().GetInt("FreeOwned"), 1);
    EXPECT_FALSE(prefs().HasKey("DiamondOnlyOwned"));
}

TEST_F(WalletTest, PaintAndWheelScansStopAtTheirLastSlot) {
    // Paint 10 and wheel 50 lie just past the end of their scans. Paint 3 is stored before paint 0
    // to show that results follow slot order.
    for (const char* key : {"OwnedColor3", "OwnedColor0", "OwnedColor10", "OwnedWheel49", "OwnedWheel50"})
        prefs().SetInt(key, 1);
    EXPECT_EQ(GX_API::GetUnlockedPaints(), (std::vector<std::string>{"OwnedColor0", "OwnedColor3"}));
    EXPECT_EQ(GX_API::GetUnlockedWheels(), (std::vector<std::string>{"OwnedWheel49"}));
}

TEST_F(WalletTest, SettingsAssetOverridesDefaultsAndWrongAssetsReadAsMissing) {
    assets.Write("Settings", R"({"type": "GX_Settings", "startCurrency": 250, "driftTime": 4.5})");
    Resources::ClearCache();
    ASSERT_TRUE(GX_Settings::Instance());
    EXPECT_EQ(GX_Settings::Instance()->startCurrency, 250);
    EXPECT_FLOAT_EQ(GX_Settings::Instance()->driftTime, 4.5f);
    // A field the asset does not mention keeps its default.
    EXPECT_EQ(GX_Settings::Instance()->minimumCollision, 5);
    EXPECT_EQ(GX_API::GetCurrency(), 250);

    // The file exists but holds another type, so it must read as missing and not be used as
    // settings.
    assets.Write("Settings", R"({"type": "GX_PlayerCars", "playerCars": []})");
    Resources::ClearCache();
    EXPECT_FALSE(GX_Settings::Instance());
    EXPECT_EQ(GX_API::GetCurrency(), 10000) << "a missing asset falls back to the defaults";
    // Unlike the earlier rewrites, these two need no ClearCache, because a failed load leaves
    // nothing cached.
    assets.Write("Settings", R"({"type": "GX_Settings", "startCurrency": "lots"})");
    EXPECT_FALSE(GX_Settings::Instance()) << "not cached while missing: tried again";
    assets.Write("Settings", R"({"type": "GX_Settings", "startCurrency": 1})");
    ASSERT_TRUE(GX_Settings::Instance());
    EXPECT_EQ(GX_Settings::Instance()->startCurrency, 1);
}

TEST_F(WalletTest, ShippedCatalogueHasDistinctCarsTwoFreeAndOneDiamondPrice) {
    Resources::SetAssetsDir(GX_SOURCE_DIR "/assets");
    Resources::ClearCache();
    auto cars = GX_PlayerCars::Instance();
    ASSERT_TRUE(cars);
    ASSERT_GE(cars->playerCars.size(), 6u);
    int free = 0, diamond = 0;
    for (auto& e : cars->playerCars) {
        // Each comparison adds 0 or 1. A car counts as free only if it costs neither coins nor
        // diamonds.
        free += e.price <= 0 && e.diamond <= 0;
        diamond += e.diamond > 0;
        // No name inside another, or the selected-car lookup would pick the wrong one.
        for (auto& other : cars->playerCars) {
            // A name always contains itself, so the entry is skipped. Each pair is visited both
            // ways round, which catches the shorter name whichever comes first.
            if (&other == &e) continue;
            EXPECT_EQ(other.car.name.find(e.car.name), std::string::npos) << e.car.name;
        }
    }
    EXPECT_EQ(free, 2);
    EXPECT_GE(diamond, 1);
}

}  // namespace
}  // namespace gx::test
