/*
 * Runs the playtest over a small catalogue in the real City and checks the rows, the exit code and
 * the table it produces. The fixture's run templates are empty objects, so no run ends by itself.
 * The first test advances the engine between playtest updates, waits for the autopilot to engage
 * and then reports a win or a loss to the mission manager. The second checks that an unusable
 * catalogue is refused at Start and that a run nobody ends is closed as lost.
 */
#include "content/script/Playtest.h"

#include <gtest/gtest.h>

#include "content/scenes/Scenes.h"
#include "content/vehicles/CarTemplates.h"
#include "game/driving/GX_Autopilot.h"
#include "game/driving/GX_GameplayManager.h"
#include "game/missions/SPMissionManager.h"
#include "platform/engine/Resources.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// The real City; a catalogue of two checkpoint runs of the test's own, whose templates are empty
// objects, so the test decides each run's outcome itself.
class PlaytestTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        engine->RegisterScene(2, "City", content::BuildCityScene);
        for (const char* path : {"Test/Playtest/0", "Test/Playtest/1"}) {
            Resources::RegisterPrefab(path, [](Engine& e) { return e.CreateObject("Run"); });
            catalogue->TCMissions.push_back(path);
        }
        // Matched to the templates by index: run 0 starts with 60 s and pays 100, run 1 starts
        // with 45 s and pays 200.
        catalogue->TimeCheckpointMissionData.missionStartTimes = {60, 45};
        catalogue->TimeCheckpointMissionData.missionRewards = {100, 200};
    }
    std::shared_ptr<MissionData> catalogue = std::make_shared<MissionData>();
};

TEST_F(PlaytestTest, PlaysEveryRunWithTheAutopilotAndTablesTheResults) {
    content::Playtest playtest(*engine, MissionData::GameMode::TimeCheckpoint, catalogue);
    std::string error;
    ASSERT_TRUE(playtest.Start(error)) << error;
    // Run 1 is won 12 s after the car is released, run 2 lost after 5 s.
    const double decideAfter[] = {12, 5};
    // Holds the engine time at which the current run's car was released, or -1 while waiting for
    // the next release.
    double released = -1;
    for (int frame = 0; frame < 60 * 120 && playtest.Update(); ++frame) {
        engine->Advance(1.0 / 60);
        // A run gets its row when it is over, so the number of rows is also the index of the run
        // being played.
        int run = static_cast<int>(playtest.rows().size());
        GX_Autopilot* autopilot = GX_Autopilot::Find(*engine);
        if (released < 0 && autopilot && autopilot->engaged()) {
            EXPECT_EQ(catalogue->selectedMissionIndex, run);
            EXPECT_EQ(catalogue->mode(), MissionData::GameMode::TimeCheckpoint);
            released = engine->time.time;
        }
        // The margin absorbs rounding in the summed frame times; without it a 12 s wait could end
        // one frame late.
        if (released >= 0 && engine->time.time - released >= decideAfter[run] - 1e-6) {
            released = -1;
            if (run == 0)
                SPMissionManager::Instance->InvokeSuccess();
            else
                SPMissionManager::Instance->InvokeFail();
            SPMissionManager::Instance->InvokeSuccess();  // too late: the first outcome holds
        }
    }
    ASSERT_EQ(playtest.rows().size(), 2u);
    EXPECT_TRUE(playtest.rows()[0].won);
    EXPECT_NEAR(playtest.rows()[0].timeUsed, 12, 0.1);
    EXPECT_EQ(playtest.rows()[0].startTime, 60);
    EXPECT_FALSE(playtest.rows()[1].won);
    EXPECT_NEAR(playtest.rows()[1].timeUsed, 5, 0.1);
    EXPECT_EQ(playtest.exitCode(), 1) << "a run was lost";
    std::string table = playtest.Table();
    EXPECT_NE(table.find("won"), std::string::npos) << table;
    EXPECT_NE(table.find("lost"), std::string::npos) << table;
}

TEST_F(PlaytestTest, RefusesAModeWithoutRegisteredTemplatesAndLosesARunThatNeverEnds) {
    // A copy, so that the broken entry does not reach the catalogue used again below.
    auto missing = std::make_shared<MissionData>(*catalogue);
    missing->TCMissions[1] = "Test/Playtest/Unregistered";
    content::Playtest refused(*engine, MissionData::GameMode::TimeCheckpoint, missing);
    std::string error;
    EXPECT_FALSE(refused.Start(error));
    EXPECT_NE(error.find("Test/Playtest/Unregistered"), std::string::npos) << error;
    EXPECT_FALSE(content::Playtest(*engine, MissionData::GameMode::Chase, catalogue).Start(error));

    catalogue->TCMissions.resize(1);
    content::Playtest endless(*engine, MissionData::GameMode::TimeCheckpoint, catalogue);
    // With the factor at 0 the time limit rests on the 20 s minimum, well inside the 3600 frames,
    // or 60 s, that the loop allows.
    endless.minimumTimeout = 20;
    endless.timeoutFactor = 0;
    ASSERT_TRUE(endless.Start(error)) << error;
    for (int frame = 0; frame < 60 * 60 && endless.Update(); ++frame) engine->Advance(1.0 / 60);
    ASSERT_EQ(endless.rows().size(), 1u);
    EXPECT_FALSE(endless.rows()[0].won);
    EXPECT_NE(endless.rows()[0].note.find("no result"), std::string::npos);
    EXPECT_EQ(endless.exitCode(), 1);
}

}  // namespace
}  // namespace gx::test
