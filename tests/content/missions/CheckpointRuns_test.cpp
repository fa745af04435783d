/*
 * Checks the checkpoint runs in the repository's assets against the generated city, and the run
 * parser against broken input. The fixture loads the run set and the mission catalogue, and the
 * tests take index n as the same mission in both. The long test builds a road graph from the city
 * plan, then follows each run from its spawn through its checkpoints, adding up distance and
 * driving time against a clock that grows with the bonuses. The last test stands outside the
 * fixture, so it resets the engine statics itself before it puts a malformed asset in place.
 */
#include "content/missions/CheckpointRuns.h"

#include <gtest/gtest.h>

#include "content/world/CityBuilder.h"
#include "content/world/CityPlan.h"
#include "game/missions/MissionData.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "platform/nav/RoadGraph.h"
#include "support/AssetDir.h"

namespace gx::test {
namespace {

using content::CheckpointRunSet;

// 50 km/h is about 13.9 m/s, so a leg of 500 m costs 36 s of the clock.
constexpr float kCarefulSpeed = 50 / 3.6f;  // m/s: a careful driver's average along the road
constexpr float kSnap = 12;                 // metres from a point to the nearest lane waypoint

class ShippedRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::ResetAll();
        Resources::SetAssetsDir(GX_SOURCE_DIR "/assets");
        // Cleared after the directory is set, so that the loads below read these assets and not a
        // copy cached under another directory.
        Resources::ClearCache();
        runs = Resources::Load<CheckpointRunSet>(CheckpointRunSet::kResourceName);
        missions = MissionData::Instance();
    }
    std::shared_ptr<CheckpointRunSet> runs;
    std::shared_ptr<MissionData> missions;
};

TEST_F(ShippedRunsTest, EveryCatalogueTemplateIsARegisteredRun) {
    ASSERT_TRUE(runs);
    ASSERT_TRUE(missions);
    // The loop below goes by catalogue name and would not notice a run that has none; comparing
    // the counts does.
    EXPECT_EQ(runs->runs.size(), missions->TCMissions.size());
    content::RegisterCheckpointRuns();
    for (const std::string& name : missions->TCMissions)
        EXPECT_NE(Resources::FindPrefab(name), nullptr) << name;
}

// On the City's roads, out of its buildings, every leg drivable along the lanes, and a careful
// driver gets through every checkpoint before the clock runs out.
TEST_F(ShippedRunsTest, EveryRunLiesOnTheRoadsAndIsWinnableAtACarefulSpeed) {
    ASSERT_TRUE(runs);
    ASSERT_TRUE(missions);
    content::CityPlan plan = content::CityPlan::Generate(content::LoadCityLayout());
    auto graph = content::MakeRoadGraph(plan);
    float previousLength = 0;
    for (size_t n = 0; n < runs->runs.size(); ++n) {
        const auto& run = runs->runs[n];
        // Points in the run file are ground positions, so the 2D y becomes the world z.
        auto at = [](Vector2 p) { return Vector3{p.x, 0.02f, p.y}; };
        EXPECT_TRUE(plan.OnRoad(at(run.spawn))) << "run " << n << " spawn";
        // at() throws when the catalogue has fewer start times than there are runs, so a short
        // table fails the test instead of being read past its end.
        float clock = missions->TimeCheckpointMissionData.missionStartTimes.at(n);
        float driven = 0, length = 0;
        int from = graph->NearestNode(at(run.spawn), kSnap);
        ASSERT_GE(from, 0) << "run " << n << " spawn is off the lanes";
        for (size_t i = 0; i < run.checkpoints.size(); ++i) {
            Vector3 to = at(run.checkpoints[i].at);
            EXPECT_TRUE(plan.OnRoad(to)) << "run " << n << " checkpoint " << i;
            EXPECT_FALSE(plan.InsideBuilding(to)) << "run " << n << " checkpoint " << i;
            // Reached on whichever lane passes within the arrival radius.
            RoadGraph::Route best;
            // Tries each lane node within the radius as the goal and keeps the shortest route.
            // Where two lanes pass a checkpoint, the one that is quicker to reach counts.
            for (int k = 0; k < graph->nodeCount(); ++k) {
                if (Vector3::Distance(graph->node(k).position, to) > runs->arrivalRadius) continue;
                RoadGraph::Route route = graph->FindRoute(from, k);
                if (route.found() && (!best.found() || route.length < best.length)) best = route;
            }
            ASSERT_TRUE(best.found()) << "run " << n << ": no road to checkpoint " << i;
            length += best.length;
            driven += best.length / kCarefulSpeed;
            // Compared before the bonus is added, because a checkpoint must be reached on the time
            // held so far. With a 60 s start and a 20 s bonus, the first must be reached before 60
            // s and the second before 80 s, both counted from the spawn.
            EXPECT_LT(driven, clock) << "run " << n << ": checkpoint " << i << " out of reach in time";
            clock += run.checkpoints[i].bonus;
            // The next leg sets off from the node where this one ended, so the legs join into one
            // continuous drive.
            from = best.nodes.back();
        }
        // The runs must grow strictly longer in file order; the first is compared with 0 and so
        // needs some length.
        EXPECT_GT(length, previousLength) << "run " << n << " is no longer than the one before";
        previousLength = length;
    }
}

TEST(CheckpointRunsFileTest, MalformedFilesAreRejectedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each text is well-formed JSON, so the refusal has to come from FromJson, and the reason is a
    // fragment that its error must contain.
    Case cases[] = {
        {R"({"type": "CheckpointRuns"})", "\"runs\""},
        {R"({"type": "CheckpointRuns", "runs": [{"checkpoints": [{"at": [0, 0]}]}]})", "spawn"},
        {R"({"type": "CheckpointRuns", "runs": [{"spawn": {"at": [0, 0]}, "checkpoints": []}]})",
         "checkpoints"},
        {R"({"type": "CheckpointRuns", "runs": [{"spawn": {"at": [0]}, "checkpoints": [{"at": [0, 0]}]}]})",
         "[x, z]"},
        {R"({"type": "CheckpointRuns", "runs": [{"spawn": {"at": [0, 0]}, "checkpoints": [{"at": [0, 0], "bonus": -4}]}]})",
         "bonus"},
        {R"({"type": "CheckpointRuns", "arrivalRadius": 0, "runs": []})", "arrivalRadius"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto parsed = CheckpointRunSet::FromJson(nlohmann::json::parse(c.json), error);
        EXPECT_FALSE(parsed) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    Statics::ResetAll();
    AssetDir assets;
    assets.Write(CheckpointRunSet::kResourceName, R"({"type": "CheckpointRuns", "runs": [{"spawn": 3}]})");
    content::RegisterCheckpointRuns();  // logs the reason, registers nothing and does not throw
    EXPECT_FALSE(Resources::Load<CheckpointRunSet>(CheckpointRunSet::kResourceName));
}

}  // namespace
}  // namespace gx::test
