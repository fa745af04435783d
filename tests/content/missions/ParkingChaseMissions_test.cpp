#include <gtest/gtest.h>

#include "content/missions/ChaseMissions.h"
#include "content/missions/ParkingMissions.h"
#include "content/world/CityBuilder.h"
#include "content/world/CityPlan.h"
#include "content/world/ParkingBuilder.h"
#include "game/missions/MissionData.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "platform/nav/RoadGraph.h"

namespace gx::test {
namespace {

using content::ChaseMissionSet;
using content::ParkingMissionSet;

class ShippedMissionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::ResetAll();
        Resources::SetAssetsDir(GX_SOURCE_DIR "/assets");
        Resources::ClearCache();
        parking = Resources::Load<ParkingMissionSet>(ParkingMissionSet::kResourceName);
        chase = Resources::Load<ChaseMissionSet>(ChaseMissionSet::kResourceName);
        missions = MissionData::Instance();
        ASSERT_TRUE(parking);
        ASSERT_TRUE(chase);
        ASSERT_TRUE(missions);
    }
    std::shared_ptr<ParkingMissionSet> parking;
    std::shared_ptr<ChaseMissionSet> chase;
    std::shared_ptr<MissionData> missions;
};

TEST_F(ShippedMissionsTest, EveryCatalogueTemplateIsARegisteredMission) {
    EXPECT_EQ(parking->missions.size(), missions->ParkingMissions.size());
    EXPECT_EQ(chase->missions.size(), missions->ChaseMissions.size());
    content::RegisterParkingMissions();
    content::RegisterChaseMissions();
    for (const auto* list : {&missions->ParkingMissions, &missions->ChaseMissions})
        for (const std::string& name : *list) EXPECT_NE(Resources::FindPrefab(name), nullptr) << name;
}

// Tighter bays, backing in and obstacles come later; every bay and its approach lie in the walled lot.
TEST_F(ShippedMissionsTest, ParkingGetsHarderAndStaysInsideTheLot) {
    content::ParkingLayout lot = content::LoadParkingLayout();
    float previousMargin = 1e9f;
    bool backedIn = false;
    for (size_t n = 0; n < parking->missions.size(); ++n) {
        const auto& m = parking->missions[n];
        SCOPED_TRACE(n);
        EXPECT_LE(m.margin, previousMargin);
        previousMargin = m.margin;
        backedIn = backedIn || m.reverse;
        for (Vector2 p : {m.spawn, m.bay}) {
            EXPECT_LT(std::abs(p.x), lot.lotSize.x / 2 - 3);
            EXPECT_LT(std::abs(p.y), lot.lotSize.y / 2 - 3);
        }
    }
    EXPECT_TRUE(backedIn);
    EXPECT_TRUE(parking->missions.front().obstacles.empty());
    EXPECT_FALSE(parking->missions.back().obstacles.empty());
    EXPECT_LT(parking->missions.back().margin, parking->missions.front().margin);
}

// Each chase loops through crossings of the City in its right-hand lanes, faster and tougher later.
TEST_F(ShippedMissionsTest, ChasesRunOnTheCityRoadsAndGetFasterAndTougher) {
    content::CityPlan plan = content::CityPlan::Generate(content::LoadCityLayout());
    auto graph = content::MakeRoadGraph(plan);
    const auto& first = chase->missions.front();
    const auto& last = chase->missions.back();
    EXPECT_GT(last.straightSpeed, first.straightSpeed);
    EXPECT_GT(first.health / first.damage, 1) << "more than one hit";
    EXPECT_GT(last.health / last.damage, first.health / first.damage);
    for (size_t n = 0; n < chase->missions.size(); ++n) {
        const auto& m = chase->missions[n];
        SCOPED_TRACE(n);
        EXPECT_TRUE(plan.OnRoad({m.spawn.x, 0.02f, m.spawn.y}));
        for (size_t i = 0; i < m.route.size(); ++i) {
            Vector2 a = m.route[i], b = m.route[(i + 1) % m.route.size()];
            EXPECT_TRUE(a.x == b.x || a.y == b.y) << "crossing " << i << " and the next share a road";
            // The lane leaving a towards b starts 5 m into the road and 2.5 m right of its middle.
            Vector2 d = (b - a) * (1 / (b - a).Magnitude());
            Vector3 start{a.x + d.x * 5 + d.y * 2.5f, 0, a.y + d.y * 5 - d.x * 2.5f};
            EXPECT_GE(graph->NearestNode(start, 0.5f), 0) << "no lane leaves crossing " << i;
        }
    }
}

TEST(ParkingChaseFilesTest, MalformedFilesAreRejectedWithAReason) {
    struct Case {
        bool chase;
        const char* json;
        const char* reason;
    };
    Case cases[] = {
        {false, R"({"type": "ParkingMissions"})", "\"missions\""},
        {false, R"({"type": "ParkingMissions", "missions": [{"spawn": {"at": [0, 0]}}]})", "\"bay\""},
        {false,
         R"({"type": "ParkingMissions", "missions": [{"spawn": {"at": [0, 0]}, "bay": {"at": [5, 5], "margin": 0.1}}]})",
         "margin"},
        {false,
         R"({"type": "ParkingMissions", "missions": [{"spawn": {"at": [0, 0]}, "bay": {"at": [5, 5], "reverse": 1}}]})",
         "reverse"},
        {false,
         R"({"type": "ParkingMissions", "missions": [{"spawn": {"at": [0, 0]}, "bay": {"at": [5, 5]}, "obstacles": [{"kind": "Tree", "at": [1, 1]}]}]})",
         "kind"},
        {true, R"({"type": "ChaseMissions", "missions": [{"spawn": {"at": [0, 0]}, "route": [[0, 0]]}]})",
         "route"},
        {true,
         R"({"type": "ChaseMissions", "missions": [{"spawn": {"at": [0, 0]}, "route": [[0, 0], [200, 0]], "health": 120}]})",
         "health"},
        {true,
         R"({"type": "ChaseMissions", "missions": [{"spawn": {"at": [0, 0]}, "route": [[0, 0], [200, 0]], "damage": 0}]})",
         "damage"},
        {true,
         R"({"type": "ChaseMissions", "missions": [{"spawn": {"at": [0, 0]}, "route": [[0, 0], [200, 0]], "cornerSpeed": -5}]})",
         "speeds"},
    };
    for (const Case& c : cases) {
        std::string error;
        bool parsed = c.chase ? ChaseMissionSet::FromJson(nlohmann::json::parse(c.json), error).has_value()
                              : ParkingMissionSet::FromJson(nlohmann::json::parse(c.json), error).has_value();
        EXPECT_FALSE(parsed) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace gx::test
