/*
 * Checks the mission events and the mission catalogue. SPMissionManager raises static start,
 * success and fail events, which the fixture collects in order in log; the first result called
 * decides the mission and shuts out the other. The catalogue tests run without the engine fixture:
 * they reset the statics, choose an asset directory and then ask for the shared MissionData
 * instance.
 */
#include <string>
#include <vector>

#include "game/missions/MissionData.h"
#include "game/missions/SPMissionManager.h"
#include "support/AssetDir.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class MissionEventsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // FirstResultWins calls SetUp again on the same fixture object, so the entries of the
        // previous case are dropped here.
        log.clear();
        manager = engine->CreateObject("Missions")->AddComponent<SPMissionManager>();
        // Subscribing comes after the manager is created, because a new manager clears the earlier
        // OnMissionStarted subscribers.
        SPMissionManager::OnMissionStarted.Subscribe([this] { log.push_back("started"); });
        SPMissionManager::OnSuccessMission.Subscribe([this] { log.push_back("success"); });
        SPMissionManager::OnFailMission.Subscribe([this] { log.push_back("fail"); });
    }
    SPMissionManager* manager = nullptr;
    std::vector<std::string> log;
};

TEST_F(MissionEventsTest, FirstResultWins) {
    struct Case {
        std::vector<bool> successes;  // true: InvokeSuccess, false: InvokeFail
        std::vector<std::string> heard;
    };
    Case cases[] = {
        {{true, false}, {"success"}},
        {{false, true}, {"fail"}},
        {{true, true}, {"success", "success"}},  // the winner can repeat; the loser never fires
        {{false, false, true}, {"fail", "fail"}},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so each case tears down first; the framework's
        // own TearDown then pairs with the last SetUp.
        TearDown();
        SetUp();
        // For {false, false, true} both fails are heard and the late success is not.
        for (bool s : c.successes) s ? manager->InvokeSuccess() : manager->InvokeFail();
        EXPECT_EQ(log, c.heard);
    }
}

TEST_F(MissionEventsTest, StartRaisedTwiceReachesEverySubscriberTwice) {
    manager->StartMission();
    manager->StartMission();
    EXPECT_EQ(log, (std::vector<std::string>{"started", "started"}));
}

TEST_F(MissionEventsTest, ANewManagerClearsOldSubscribersAndLeavingTheSceneClearsInstance) {
    engine->Destroy(&manager->gameObject());
    Frame();
    EXPECT_EQ(SPMissionManager::Instance.get(), nullptr);
    EXPECT_FALSE(SPMissionManager::OnMissionStarted.HasListeners());

    SPMissionManager::OnMissionStarted.Subscribe([this] { log.push_back("stale"); });
    auto* fresh = engine->CreateObject("Missions")->AddComponent<SPMissionManager>();
    EXPECT_EQ(SPMissionManager::Instance.get(), fresh);
    fresh->StartMission();
    EXPECT_TRUE(log.empty());
}

TEST(MissionDataTest, ShippedCatalogueHasTenOrMoreMissionsPerModeWithTimesAndPrizes) {
    Statics::ResetAll();
    Resources::SetAssetsDir(GX_SOURCE_DIR "/assets");
    auto data = MissionData::Instance();
    ASSERT_TRUE(data);
    for (auto mode : {MissionData::GameMode::TimeCheckpoint, MissionData::GameMode::Parking,
                      MissionData::GameMode::Chase}) {
        auto* table = data->ModeData(mode);
        ASSERT_NE(table, nullptr);
        // Indices start at 0, so a last index of 9 means ten missions, and Templates must then
        // hold 10 entries.
        EXPECT_GE(table->lastMissionIndex, 9) << GameModeName(static_cast<int>(mode));
        // The value -1 stands for no mission passed, since 0 is already the first mission.
        EXPECT_EQ(table->lastPassedMissionIndex, -1);
        EXPECT_EQ(data->Templates(mode)->size(), static_cast<size_t>(table->lastMissionIndex + 1));
        for (int i = 0; i <= table->lastMissionIndex; ++i) {
            EXPECT_GT(table->missionStartTimes[i], 30.f);
            EXPECT_GT(table->missionRewards[i], 0);
        }
    }
    // Free mode has no mission table, so callers of ModeData must be ready for null.
    EXPECT_EQ(data->ModeData(MissionData::GameMode::Free), nullptr);
    EXPECT_EQ(MissionData::Instance(), data) << "one shared instance";
}

TEST(MissionDataTest, TablesShorterThanTheirMissionCountAreRejected) {
    Statics::ResetAll();
    AssetDir assets;
    // A lastMissionIndex of 2 calls for three entries, but missionStartTimes has two. Rejecting
    // the catalogue keeps a loop up to that index from reading past the end.
    assets.Write("Game Assets/MissionData", R"({"type": "MissionData",
        "ParkingMissionData": {"lastMissionIndex": 2, "missionStartTimes": [60, 60], "missionRewards": [1, 2, 3]}})");
    EXPECT_FALSE(MissionData::Instance());
}

TEST(MissionDataTest, ModeNamesAreShownAsText) {
    EXPECT_EQ(GameModeName(0), "Free");
    EXPECT_EQ(GameModeName(1), "TimeCheckpoint");
    EXPECT_EQ(GameModeName(2), "Parking");
    EXPECT_EQ(GameModeName(3), "Chase");
    // A number outside the four modes comes back as its digits.
    EXPECT_EQ(GameModeName(9), "9");
}

}  // namespace
}  // namespace gx::test
