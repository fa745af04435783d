#include "game/driving/GX_PlayerManager.h"

#include <gtest/gtest.h>

#include "content/ui/UiKit.h"
#include "game/driving/GX_PlayerNameTag.h"
#include "game/profile/GX_API.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/network/NetworkView.h"
#include "platform/network/Stream.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "support/AssetDir.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

constexpr float kDt = 1.f / 60;

// Drift scoring with the asset's documented defaults: points after 3 s, one point a second.
class DriftTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        assets.Write("Settings", R"({"type": "GX_Settings", "driftPointsMP": 1, "driftTime": 3,
                                     "minimumCollision": 5, "ignoreLayers": 4096})");
        engine->RegisterScene(2, "City", [](Engine&) {});
        engine->LoadScene("City");
        GameObject* car = engine->CreateObject("Car");
        engine->System<VehiclePackage>().SetPlayerVehicle(car->AddComponent<VehicleController>());
        player = car->AddComponent<GX_PlayerManager>();
    }
    // Drifts (or not) for `seconds` of frames at 60 km/h, moving 1 m a frame.
    void Drive(float seconds, bool drifting, float speed = 60) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            position.z += 1;
            player->DriftStep(kDt, drifting, speed, position);
        }
    }
    AssetDir assets;
    GX_PlayerManager* player = nullptr;
    Vector3 position;
};

TEST_F(DriftTest, TooSlowOrTooShortDriftsScoreNothing) {
    // At 24 km/h the car is too slow to count as drifting, so even the timer stays at 0.
    Drive(2, true, 24);
    EXPECT_EQ(player->totalDriftTime, 0);
    // Just under the 3 s threshold; the quiet stretch after it ends the combo, which must leave
    // nothing to bank.
    Drive(2.9f, true);
    Drive(3, false);
    EXPECT_EQ(player->SubTotalPoints(), 0);
    EXPECT_EQ(player->SubTotalCoins(), 0);
}

TEST_F(DriftTest, ACombosBanksOnTheFirstFrameMoreThanOneAndAHalfSecondsAfterTheDriftStops) {
    Drive(6, true);  // 3 s building, 3 s scoring: about 3 points
    EXPECT_NEAR(player->currentDriftPoints, 3, 0.05);
    // After 6 s of drifting the timer holds 4.5 s, the 3 s threshold plus 1.5 s of grace. Coasting
    // for 1.45 s leaves 3.05 s and the combo lives; 0.1 s more leaves 2.95 s and it banks.
    EXPECT_FLOAT_EQ(player->totalDriftTime, 4.5f);
    int banked = 0;
    GX_PlayerManager::OnDriftScoreAchieved.Subscribe([&](GX_PlayerManager*) { ++banked; });
    Drive(1.45f, false);
    EXPECT_EQ(banked, 0) << "still coasting";
    Drive(0.1f, false);
    EXPECT_EQ(banked, 1);
    EXPECT_NEAR(player->totalDriftPoints, 3, 0.05);
    EXPECT_EQ(player->currentDriftPoints, 0);
    EXPECT_EQ(player->currentMP, 1);
    // Six seconds of drifting at 1 m a frame cover 360 m. The scoring half and the coasting alone
    // would give 180 + 93 = 273 m, so the building phase has to count too.
    EXPECT_GT(player->totalDriftDistance, 300);
}

TEST_F(DriftTest, BankedCoinsAreWholeNumbersRoundedHalfToEven) {
    // Rounding halves away from zero would turn 2.5 into 3; half to even gives 2, while 3.5 still
    // goes up to 4.
    for (auto [running, banked] : {std::pair{2.5f, 2.f}, {3.5f, 4.f}, {2.4f, 2.f}}) {
        player->currentDriftPoints = 1;
        player->currentDriftCoins = running;
        player->totalDriftCoins = 0;
        // With the timer at 0 and points pending, the very first frame without a drift banks the
        // combo.
        player->totalDriftTime = 0;
        Drive(kDt, false);
        EXPECT_EQ(player->totalDriftCoins, banked) << running;
        EXPECT_EQ(player->currentDriftCoins, 0);
    }
}

TEST_F(DriftTest, FreeRoamingPaysBankedCoinsIntoTheWallet) {
    int before = GX_API::GetCurrency();
    player->payCoinsOnBanking = true;
    player->currentDriftPoints = 1;
    // The wallet receives the rounded amount, so 7.4 pays 7.
    player->currentDriftCoins = 7.4f;
    Drive(kDt, false);
    EXPECT_EQ(GX_API::GetCurrency(), before + 7);
}

TEST_F(DriftTest, CoinsDoNotDependOnTheFrameRate) {
    auto coinsAt = [&](float dt) {
        player->currentDriftPoints = player->currentDriftCoins = 0;
        // Starting at the 3 s threshold makes the scoring begin with the first step, so one
        // simulated second is compared and not the build-up.
        player->totalDriftTime = 3;
        for (float t = 0; t < 1; t += dt) player->DriftStep(dt, true, 60, position);
        return player->currentDriftCoins;
    };
    float at60 = coinsAt(1.f / 60);
    // The loop may run one step more or less at different rates. A step at 30 frames a second is
    // 1/30 s, about 3% of the second, which the 5% margin covers.
    EXPECT_NEAR(coinsAt(1.f / 144), at60, at60 * 0.05f);
    EXPECT_NEAR(coinsAt(1.f / 30), at60, at60 * 0.05f);
}

TEST(DriftMultiplier, FollowsTheThousandsTableAndKeepsItBetweenEntries) {
    struct Case {
        float points;
        int current, expected;
    };
    // The multiplier changes at the table's entries: 1000 gives 2, 3000 gives 3, 5000 gives 4,
    // 10000 gives 5 and 20000 gives 10. In between, the current value is returned unchanged, so
    // 15000 keeps 5. No points at all brings a 10 back to 1.
    for (Case c : {Case{999, 1, 1},
                   {1000, 1, 2},
                   {2500, 2, 2},
                   {2999, 2, 2},
                   {3000, 2, 3},
                   {5000, 3, 4},
                   {10000, 4, 5},
                   {15000, 5, 5},
                   {20000, 5, 10},
                   {0, 10, 1}})
        EXPECT_EQ(GX_PlayerManager::MultiplierFor(c.points, c.current), c.expected) << c.points;
}

TEST_F(DriftTest, HardSideHitsLoseTheComboSoftOnesAndIgnoredLayersDoNot) {
    struct Case {
        Vector3 velocity;
        int layer;
        bool loses;
    };
    // The minimum collision is 5, so 4.9 is forgiven and 6 is not. Layer 12 is ignored because
    // 4096 is 1 << 12 in the settings mask. The last case is a hard landing, straight up and down,
    // which does not count as a side hit.
    for (Case c : {Case{{4.9f, 0, 0}, 0, false},
                   {{6, 0, 0}, 0, true},
                   {{6, 0, 0}, 12, false},
                   {{0, 9, 0}, 0, false}}) {
        // Refilled for each case, since a case that loses the combo leaves nothing for the next
        // one to lose.
        player->currentDriftPoints = 50;
        player->totalDriftTime = 4;
        Vector3 normal = c.velocity.x != 0 ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        player->OnImpact(c.velocity, normal, c.layer);
        EXPECT_EQ(player->currentDriftPoints == 0, c.loses) << c.velocity.x << "," << c.velocity.y;
    }
    // The strength is the velocity along the contact normal: 3 x 0.6 + 4 x 0.8 = 5.
    EXPECT_FLOAT_EQ(GX_PlayerManager::ImpactStrength({3, 0, 4}, {0.6f, 0, 0.8f}, {0, 1, 0}), 5);
}

TEST_F(DriftTest, AnotherPlayersCarNeverLosesPointsHereAndLeavesTheSharedEventsAlone) {
    player->InitializeGameMode();  // the local free drive subscribes its drift steps
    ASSERT_TRUE(GX_PlayerManager::OnUpdate.HasListeners());
    GameObject* remote = engine->CreateObject("Remote Car");
    auto* view = remote->AddComponent<NetworkView>();
    view->viewId = 2001;
    // An owner other than the local player makes this manager a remote copy. Setting it up must
    // not disturb the static event that the local car already uses.
    view->ownerActor = 2;
    auto* other = remote->AddComponent<GX_PlayerManager>();
    other->InitializeGameMode();
    EXPECT_TRUE(GX_PlayerManager::OnUpdate.HasListeners());
    other->currentDriftPoints = 50;
    // An impact of 20 is far above the minimum of 5 and would cost a local car its combo.
    other->OnImpact({20, 0, 0}, {1, 0, 0}, 0);
    EXPECT_EQ(other->currentDriftPoints, 50);
}

// Holds a car in a drift at 60 km/h, ahead of every other component's frame.
class HoldDrift : public Component {
protected:
    int ExecutionOrder() const override { return -1000; }
    void OnFrame() override {
        auto* car = GetComponent<VehicleController>();
        car->isDrifting = true;
        car->speed = 60;
    }
};

TEST_F(DriftTest, TheDriftStepRunsOncePerFrameHoweverManyCarsRaiseIt) {
    player->gameObject().AddComponent<HoldDrift>();
    player->InitializeGameMode();
    for (int i = 0; i < 3; ++i) engine->CreateObject("Other")->AddComponent<GX_PlayerManager>();
    Frames(30, kDt);  // four managers raise the shared per-frame event every frame
    // Thirty frames of 1/60 s make 0.5 s. If each of the four managers ran the step, the timer
    // would have grown four times as fast.
    EXPECT_NEAR(player->totalDriftTime, 30 * kDt, 1e-4);
}

TEST_F(DriftTest, TheStreamCarriesTheRaceStateInOrder) {
    player->raceCompleted = true;
    player->playerOrder = 3;
    player->readyToStart = true;
    player->totalDriftPoints = 4200;
    Stream out = Stream::ForWriting();
    player->OnSerialize(out);
    auto* copy = engine->CreateObject("Copy")->AddComponent<GX_PlayerManager>();
    Stream in = Stream::ForReading(out.bytes());
    copy->OnSerialize(in);
    EXPECT_TRUE(copy->raceCompleted);
    EXPECT_EQ(copy->playerOrder, 3);
    EXPECT_TRUE(copy->readyToStart);
    EXPECT_EQ(copy->n_totalDriftPoints, 4200) << "the others' score lists show the owner's points";
    // Only the first two bytes are offered. The order is set to 9 beforehand because the full
    // stream carries 3, so a read applied by halves could be noticed.
    Stream shortStream = Stream::ForReading(std::span<const uint8_t>(out.bytes().data(), 2));
    copy->playerOrder = 9;
    copy->OnSerialize(shortStream);
    EXPECT_EQ(copy->playerOrder, 9) << "a short stream changes nothing";
}

class NameTagTest : public EngineFixture {};

TEST_F(NameTagTest, FollowsItsCarFadesWithDistanceHidesBehindTheCameraAndGoesWithTheCar) {
    EXPECT_FLOAT_EQ(GX_PlayerNameTag::AlphaAt(40), 1);
    // The tag fades evenly over the last 10 m: at 45 m, (50 - 45) / 10 = 0.5. At 50 m and beyond
    // the value may drop below zero, hence the comparison with LE.
    EXPECT_FLOAT_EQ(GX_PlayerNameTag::AlphaAt(45), 0.5f);
    EXPECT_LE(GX_PlayerNameTag::AlphaAt(50), 0);

    GameObject* cameraObject = engine->CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    GameObject* car = engine->CreateObject("Car");
    auto* player = car->AddComponent<GX_PlayerManager>();
    GameObject* canvas = content::MakeCanvas(*engine, "HudCanvas", 0);
    GameObject* tagObject = engine->CreateObject("NameTag", &canvas->transform());
    auto* rect = tagObject->AddComponent<RectTransform>();
    // Anchoring to the lower left corner makes anchoredPosition a plain canvas coordinate, so 960
    // is half the width and 540 half the height.
    rect->anchorMin = rect->anchorMax = {0, 0};
    auto* group = tagObject->AddComponent<CanvasGroup>();
    auto* tag = tagObject->AddComponent<GX_PlayerNameTag>();
    tag->cGroup = group;
    tag->playerName =
        content::MakeLabel(*engine, "Text", &tagObject->transform(), content::Place::Fill(), "");
    tag->Initialize(player);

    car->transform().SetPosition({0, 0, 20});
    Frame();
    EXPECT_NEAR(rect->anchoredPosition.x, 960, 1) << "straight ahead: the middle of the canvas";
    EXPECT_GT(rect->anchoredPosition.y, 540);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    car->transform().SetPosition({0, 0, 45});
    Frame();
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    // A point behind the camera can still project onto the canvas, so the tag has to be moved away
    // to its hidden height explicitly.
    car->transform().SetPosition({0, 0, -10});
    Frame();
    EXPECT_EQ(rect->anchoredPosition.y, GX_PlayerNameTag::kHiddenY);

    engine->Destroy(car);
    Frames(2);
    // Nothing here destroys the tag itself; it has to notice that its car is gone and remove its
    // own object.
    EXPECT_EQ(engine->Find("HudCanvas/NameTag"), nullptr);
}

}  // namespace
}  // namespace gx::test
