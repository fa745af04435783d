#include <memory>
#include <set>
#include <string>

#include "content/vehicles/CarTemplates.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade_Brake.h"
#include "game/vehicles/GX_VehicleUpgrade_Engine.h"
#include "game/vehicles/GX_VehicleUpgrade_Handling.h"
#include "game/vehicles/GX_VehicleUpgrade_UpgradeManager.h"
#include "game/vehicles/UpgradePurchase.h"
#include "game/widgets/GX_UIInformer.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Remembers which keys were written outside a transaction.
class RecordingStore : public PrefsStore {
public:
    int GetInt(const std::string& k, int d) const override { return inner.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return inner.GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return inner.GetString(k, d);
    }
    // Each setter notes the key before passing the value on, so a write is filed under the
    // transaction depth at the moment of the call.
    void SetInt(const std::string& k, int v) override { Note(k), inner.SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { Note(k), inner.SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override { Note(k), inner.SetString(k, v); }
    bool HasKey(const std::string& k) const override { return inner.HasKey(k); }
    // Runs the change straight away, with no rollback, and reports success. Depth is a counter and
    // not a flag, so when a nested transaction ends, later writes in the outer one still count as
    // inside. Transactions counts nested calls too.
    bool Atomically(const std::function<void()>& change) override {
        ++depth, ++transactions;
        change();
        --depth;
        return true;
    }
    void Note(const std::string& k) { (depth > 0 ? inside : outside).insert(k); }

    MemoryPrefsStore inner;
    int depth = 0, transactions = 0;
    // A key written both ways appears in both sets.
    std::set<std::string> inside, outside;
};

class UpgradesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Templates must be registered before a test can instantiate a car by name.
        content::RegisterCarTemplates();
        GameObject* o = engine->CreateObject("Informer");
        // Toast reads this label, so it has to be attached to the informer before any purchase is
        // refused.
        Text* label = engine->CreateObject("InfoText", &o->transform())->AddComponent<Text>();
        o->AddComponent<GX_UIInformer>()->infoText = label;
        Frame();
    }
    // The extra frame lets the new car's components start, so its stored levels are in place when
    // the caller looks. Instantiated objects carry a "(Clone)" suffix, which is why the preference
    // keys in these tests contain it.
    GameObject* Spawn(const std::string& name = "PatrolSedan") {
        GameObject* car = engine->Instantiate("Player Cars/" + name);
        Frame();
        return car;
    }
    // Dereferences the lookup without a check, so the car must have an upgrade manager on itself
    // or a child.
    static GX_VehicleUpgrade_UpgradeManager& Manager(GameObject& car) {
        return *car.GetComponentInChildren<GX_VehicleUpgrade_UpgradeManager>();
    }
    // Gives an empty string when there is no informer or it has no label.
    std::string Toast() {
        GX_UIInformer* informer = GX_UIInformer::Instance.get();
        return informer && informer->infoText ? informer->infoText->text : std::string();
    }
};

// The value at a level is stock + (ceiling - stock) * level / 5. With a stock torque of 500 and a
// ceiling of 750, level 1 would give 550.
TEST_F(UpgradesTest, EachLevelMovesTheControllerValuesAFifthOfTheWayToTheCeiling) {
    GameObject* car = Spawn();
    auto* controller = car->GetComponent<VehicleController>();
    auto& manager = Manager(*car);
    const float torque = controller->maxEngineTorque, brake = controller->brakeTorque;
    // Starting the two strengths apart proves that the upgrade writes both, with the linear one
    // taking the angular one's new value.
    controller->steerHelperLinearVelStrength = 0.05f;  // differs from the angular one
    const float helper = controller->steerHelperAngularVelStrength;
    manager.UpgradeEngine();
    manager.UpgradeBrake();
    manager.UpgradeHandling();
    EXPECT_FLOAT_EQ(controller->maxEngineTorque, torque + (750 - torque) / 5);
    EXPECT_FLOAT_EQ(controller->brakeTorque, brake + (4000 - brake) / 5);
    EXPECT_FLOAT_EQ(controller->steerHelperAngularVelStrength, helper + (0.4f - helper) / 5);
    EXPECT_FLOAT_EQ(controller->steerHelperLinearVelStrength, controller->steerHelperAngularVelStrength);
    // Seven calls in all; the level stops at 5 and the torque lands exactly on the ceiling.
    for (int i = 0; i < 6; ++i) manager.UpgradeEngine();
    Frame();
    EXPECT_EQ(manager.engineLevel, 5);
    EXPECT_FLOAT_EQ(controller->maxEngineTorque, 750);
    EXPECT_EQ(platform->prefs().GetInt("PatrolSedan(Clone)EngineLevel"), 5);
}

TEST_F(UpgradesTest, LevelsAreSavedPerCarAndLoadedByTheNextSpawn) {
    GameObject* car = Spawn();
    const float stock = car->GetComponent<VehicleController>()->brakeTorque;
    Manager(*car).UpgradeBrake();
    Manager(*car).UpgradeBrake();
    engine->Destroy(car);
    Frame();
    GameObject* again = Spawn();
    EXPECT_EQ(Manager(*again).brakeLevel, 2);
    // Two levels are measured from stock and do not compound. From a stock of 2000 the result is
    // 2800, whereas taking a fifth of the remaining gap twice would give 2720.
    EXPECT_FLOAT_EQ(again->GetComponent<VehicleController>()->brakeTorque, stock + 2 * (4000 - stock) / 5);
    EXPECT_EQ(Manager(*Spawn("CityCompact")).brakeLevel, 0) << "another car keeps its own levels";
}

TEST_F(UpgradesTest, AStoredLevelAboveFiveIsIgnored) {
    platform->prefs().SetInt("PatrolSedan(Clone)BrakeLevel", 7);
    GameObject* stockCar = Spawn("CityCompact");
    GameObject* car = Spawn();
    // An out-of-range level counts as no upgrade; it is not lowered to 5.
    EXPECT_EQ(Manager(*car).brakeLevel, 0);
    EXPECT_EQ(Manager(*stockCar).brakeLevel, 0);
}

// The level passed in is the one the car has now. At level 4 the price is 2500 + 4 * 250 = 3500.
TEST_F(UpgradesTest, PricesRiseATenthOfTheBasePerLevel) {
    const std::pair<int, int> cases[] = {{0, 2500}, {1, 2750}, {4, 3500}};
    for (auto [level, price] : cases) EXPECT_EQ(UpgradePurchase::Price(2500, level), price) << level;
    EXPECT_EQ(UpgradePurchase::Price(1000, 2), 1200);
}

TEST_F(UpgradesTest, BuyingWithTooFewCoinsChangesNothingAndToasts) {
    GameObject* car = Spawn();
    // One coin short of the price, to test the exact boundary.
    platform->prefs().SetInt(keys::kCurrency, 999);
    const float torque = car->GetComponent<VehicleController>()->maxEngineTorque;
    EXPECT_EQ(UpgradePurchase::Buy(Manager(*car), UpgradeClass::Speed, 1000),
              UpgradePurchase::Result::NotEnoughCoins);
    EXPECT_EQ(Toast(), "NOT ENOUGH COINS");
    EXPECT_EQ(GX_API::GetCurrency(), 999);
    // A refusal must leave no trace: not even a zero spent total or level may be stored.
    EXPECT_FALSE(platform->prefs().HasKey(keys::kSpentCoin));
    EXPECT_FALSE(platform->prefs().HasKey("PatrolSedan(Clone)EngineLevel"));
    EXPECT_FLOAT_EQ(car->GetComponent<VehicleController>()->maxEngineTorque, torque);
}

TEST_F(UpgradesTest, APurchaseSavesCoinsSpentTotalAndLevelInOneTransaction) {
    auto recording = std::make_unique<RecordingStore>();
    RecordingStore* store = recording.get();
    platform->SetPrefs(std::move(recording));
    GameObject* car = Spawn();
    store->SetInt(keys::kCurrency, 5000);
    store->outside.clear();
    const int before = store->transactions;
    EXPECT_EQ(UpgradePurchase::Buy(Manager(*car), UpgradeClass::Brake, 1000),
              UpgradePurchase::Result::Bought);
    EXPECT_EQ(store->transactions - before, 1 + 1) << "the purchase and the wallet's own, nested in it";
    EXPECT_TRUE(store->outside.empty());
    EXPECT_EQ(store->inside,
              (std::set<std::string>{"Currency", "SpentCoin", "PatrolSedan(Clone)BrakeLevel"}));
    EXPECT_EQ(GX_API::GetCurrency(), 4000);
    EXPECT_EQ(store->GetInt("SpentCoin", 0), 1000);
    // The next level costs a tenth more; level 5 is not sold.
    EXPECT_EQ(UpgradePurchase::Buy(Manager(*car), UpgradeClass::Brake, 1000),
              UpgradePurchase::Result::Bought);
    EXPECT_EQ(GX_API::GetCurrency(), 2900);
    for (int i = 0; i < 3; ++i) Manager(*car).UpgradeBrake();
    EXPECT_EQ(UpgradePurchase::Buy(Manager(*car), UpgradeClass::Brake, 1000),
              UpgradePurchase::Result::FullyUpgraded);
    EXPECT_EQ(GX_API::GetCurrency(), 2900);
}

}  // namespace
}  // namespace gx::test
