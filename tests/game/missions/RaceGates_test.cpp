/*
 * Drives a one-lap race by calling the gates' Pass directly instead of steering a car through
 * them, then reads the outcome from the manager, the player and the HUD. A crossing updates the
 * gate index, the lap and the wrong-way flag at once; warning panels need a further frame, and
 * place and prize need the settle time after the finish. The remaining tests check the place
 * ranking, the result rows and the time text without running a race.
 */
#include <gtest/gtest.h>

#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/driving/GameplayFixture.h"
#include "game/driving/net/WireContract.h"
#include "game/missions/FinishLine.h"
#include "game/missions/UIFinishRacePlayerStats.h"
#include "game/missions/WrongWayCheck.h"
#include "game/profile/GX_API.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"

namespace gx::test {
namespace {

// A race of four gates, 0 the start/finish, in the driving scene.
class RaceGatesTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        manager = StartCity();
        Frames(3);
        // Entering race mode comes first, so the gate count, last gate and player count set below
        // are the values the tests run with.
        manager->InitializeRoomMode(wire::kModeRace);
        manager->totalCheckpointNumber = 4;
        // Starting at the last index makes gate 0 the next one expected, so the first crossing of
        // the start line counts as the right way.
        manager->lastPassedCheckPointIndex = 3;
        manager->playersNumber = 2;
        for (int k = 0; k < 4; ++k) {
            GameObject* o = engine->CreateObject("Gate " + std::to_string(k));
            gates[k] = o->AddComponent<WrongWayCheck>();
            gates[k]->checkPoint = k;
            gates[k]->isFinishLine = k == 0;
        }
        // The finish line shares gate 0's object, so passing that one gate also moves the lap
        // count on.
        line = gates[0]->gameObject().AddComponent<FinishLine>();
        Frame();
        player = manager->LocalPlayer();
    }
    // Needs player to be set, since Pass takes it by reference. The effect is immediate; no frame
    // runs here.
    void Cross(int gate) { gates[gate]->Pass(*player); }
    std::string Lap() { return manager->hud->raceMode_LapTxt->text; }

    GX_GameplayManager* manager = nullptr;
    WrongWayCheck* gates[4] = {};
    FinishLine* line = nullptr;
    GX_PlayerManager* player = nullptr;
};

// A gate out of turn raises the flag but leaves the index alone. After gate 0, crossing gate 2
// keeps the index at 0, so gate 1 is still the one that clears the flag.
TEST_F(RaceGatesTest, GatesCountInOrderAndFlagTheWrongWayUntilTheExpectedOne) {
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Lap(), "   1/1") << "shown when the race scene starts";
    Cross(0);
    // The first crossing opens lap 1 and does not complete it, so finishing takes a second pass
    // over gate 0.
    EXPECT_EQ(line->currentLap, 1);
    EXPECT_TRUE(player->isPlayerRightWay);
    Cross(2);
    EXPECT_FALSE(player->isPlayerRightWay);
    EXPECT_EQ(manager->lastPassedCheckPointIndex, 0);
    // The flag changes inside Pass, but the warning panel follows it only when a frame runs.
    Frame();
    EXPECT_TRUE(manager->hud->wrongWayWarning->activeSelf()) << "the driver is warned";
    Cross(1);
    EXPECT_TRUE(player->isPlayerRightWay);
    Frame();
    EXPECT_FALSE(manager->hud->wrongWayWarning->activeSelf());
    EXPECT_EQ(manager->lastPassedCheckPointIndex, 1);
    Cross(1);  // driving back through the gate just passed
    EXPECT_FALSE(player->isPlayerRightWay);
    EXPECT_FALSE(player->raceCompleted);
}

TEST_F(RaceGatesTest, TheLapAfterTheLastFinishesWithThePlaceAndThePrize) {
    int before = GX_API::GetCurrency();
    // With one lap to drive, the second pass over gate 0 ends the race. Control is taken from the
    // car immediately, before its place is known.
    for (int gate : {0, 1, 2, 3, 0}) Cross(gate);
    EXPECT_TRUE(player->raceCompleted);
    EXPECT_FALSE(player->CarController()->canControl);
    // Place, prize and finish panel come only after the settle time; the extra 0.1 s carries the
    // run past that limit.
    engine->RunSeconds(GX_GameplayManager::kFinishSettleSeconds + 0.1);
    EXPECT_EQ(player->playerOrder, 1);
    EXPECT_FALSE(manager->raceStarted);
    EXPECT_EQ(manager->raceModePlayerReward, 10 * 2 * 125);
    EXPECT_EQ(GX_API::GetCurrency(), before + 2500);
    GX_UICanvasManager* hud = manager->hud.get();
    EXPECT_TRUE(hud->raceFinishedPanel->activeSelf());
    EXPECT_EQ(hud->finishpanel_playerPosition->text, "1");
    EXPECT_EQ(hud->finishpanel_playerPositionSuffix->text, "st");
    EXPECT_EQ(hud->finishpanel_playerReward->text, "2500");
    Cross(0);
    EXPECT_EQ(GX_API::GetCurrency(), before + 2500) << "a finished race pays once";
}

TEST_F(RaceGatesTest, ACarThatCrossedJustBeforeTakesThePlaceAheadOnEveryClient) {
    manager->currentTimer = 61;
    for (int gate : {0, 1, 2, 3, 0}) Cross(gate);
    // The local car finishes at 61 s and the other at 60.5 s, so the late message still puts actor
    // 7 first. The reward's leading factor drops from 10 to 6, giving 1500 coins.
    manager->RaceFinishAnnounced(7, 60.5f);  // arrives while this car's place settles
    engine->RunSeconds(GX_GameplayManager::kFinishSettleSeconds + 0.1);
    EXPECT_EQ(player->playerOrder, 2);
    EXPECT_EQ(manager->raceModePlayerReward, 6 * 2 * 125);
}

// A place is one more than the number of entries ahead. Actors 1 and 3 both have 70 s: only actor
// 2 is ahead of actor 1, giving place 2, while actor 3 also has actor 1 ahead and gets 3.
TEST(RacePlaces, EarlierTimesGoFirstAndTiesByActorNumber) {
    std::map<int32_t, float> times = {{1, 70}, {2, 65}, {3, 70}, {4, 90}};
    EXPECT_EQ(GX_GameplayManager::PlaceAmong(times, 2, 65), 1);
    EXPECT_EQ(GX_GameplayManager::PlaceAmong(times, 1, 70), 2);
    EXPECT_EQ(GX_GameplayManager::PlaceAmong(times, 3, 70), 3);
    EXPECT_EQ(GX_GameplayManager::PlaceAmong(times, 4, 90), 4);
}

TEST_F(RaceGatesTest, ResultRowsShowPlaceNameAndTimeOnTheirBackground) {
    GX_UICanvasManager* hud = manager->hud.get();
    hud->AddPlayerStats("Bravo", 83.5f, 2, false);
    hud->AddPlayerStats("Alice", 80.25f, 1, true);
    GameObject* parent = hud->finishPanel_playersStatsParent.get();
    ASSERT_EQ(parent->transform().childCount(), 2);
    // Rows stay in the order they were added and are not sorted by place: Bravo, in place 2, is
    // child 0 because it was added first.
    auto* bravo = parent->transform().GetChild(0).gameObject().GetComponent<UIFinishRacePlayerStats>();
    EXPECT_EQ(bravo->playerNameTxt->text, "\tBravo");
    EXPECT_EQ(bravo->playerFinishTimeTxt->text, "\t01:23:50");
    // The last argument of AddPlayerStats picks the background: false gives black and true gives
    // green, both at the same 150/255 opacity.
    EXPECT_EQ(bravo->GetComponent<Image>()->color, (Color{0, 0, 0, 150.f / 255}));
    auto* alice = parent->transform().GetChild(1).gameObject().GetComponent<UIFinishRacePlayerStats>();
    EXPECT_EQ(alice->playerPositionTxt->text, "\t1");
    EXPECT_EQ(alice->GetComponent<Image>()->color, (Color{0, 1, 124.f / 255, 150.f / 255}));
}

TEST(RaceText, PlaceSuffixesAndTimes) {
    for (auto [place, suffix] : {std::pair{1, "st"},
                                 {2, "nd"},
                                 {3, "rd"},
                                 {4, "th"},
                                 {11, "st"},
                                 {12, "nd"},
                                 {13, "rd"},
                                 {21, "st"}})
        EXPECT_EQ(GX_UICanvasManager::SetPlayerPositionSuffix(place), suffix) << place;
    // The fields are minutes, seconds and hundredths. 59.99 stays below a minute, 60 carries into
    // the minutes field, and the half second in 83.5 becomes 50.
    EXPECT_EQ(GX_UICanvasManager::ConvertFloatTimeToStringFormat(59.99f), "00:59:99");
    EXPECT_EQ(GX_UICanvasManager::ConvertFloatTimeToStringFormat(60), "01:00:00");
    EXPECT_EQ(GX_UICanvasManager::ConvertFloatTimeToStringFormat(83.5f), "01:23:50");
}

}  // namespace
}  // namespace gx::test
