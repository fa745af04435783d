#include "content/world/CityPlan.h"

#include <gtest/gtest.h>

#include "content/world/CityBuilder.h"
#include "platform/nav/RoadGraph.h"
#include "support/AssetDir.h"

namespace gx::test {
namespace {

using content::CityLayout;
using content::CityPlan;

// Every metre of the route lies on a carriageway and outside every building.
void ExpectOnRoads(const CityPlan& plan, const std::vector<Vector3>& points) {
    // Written as i + 1 < size so that an empty list does not wrap the unsigned size; lists of no
    // or one point have no segment to check.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        float length = Vector3::Distance(points[i], points[i + 1]);
        // A segment of 12.7 m gets 12 steps of about 1.06 m, and one shorter than a metre still
        // gets 1. Both ends are always sampled, and a zero length cannot cause a division by zero.
        int samples = std::max(1, static_cast<int>(length));
        for (int s = 0; s <= samples; ++s) {
            Vector3 p = Vector3::Lerp(points[i], points[i + 1], static_cast<float>(s) / samples);
            ASSERT_TRUE(plan.OnRoad(p)) << "segment " << i << " leaves the road at " << p.x << ", " << p.z;
            ASSERT_FALSE(plan.InsideBuilding(p))
                << "segment " << i << " cuts a building at " << p.x << ", " << p.z;
        }
    }
}

class CityPlanTest : public ::testing::Test {
protected:
    // Must stay declared before the graph, which is built from it; members are initialised in
    // declaration order.
    CityPlan plan = CityPlan::Generate(CityLayout{});
    std::shared_ptr<RoadGraph> graph = content::MakeRoadGraph(plan);
};

TEST_F(CityPlanTest, RoutesAcrossTheCityFollowTheRoads) {
    // From the south-west corner to the north-east corner, and between two points on quiet streets.
    const std::pair<Vector3, Vector3> trips[] = {
        {{-598, 0, -603}, {602, 0, 597}},
        {{-300, 0, 202}, {401, 0, -500}},
        {{105, 0, 200}, {95, 0, 200}},  // across the road: the other lane, reached by going round
    };
    for (const auto& [from, to] : trips) {
        SCOPED_TRACE(testing::Message() << from.x << "," << from.z << " -> " << to.x << "," << to.z);
        auto route = graph->FindRoute(from, to, 10);
        ASSERT_TRUE(route.found());
        // Routes begin and end on a lane, not exactly at the requested point, so up to 10 m of
        // difference is accepted at either end.
        EXPECT_LT(Vector3::Distance(route.points.front(), from), 10);
        EXPECT_LT(Vector3::Distance(route.points.back(), to), 10);
        ExpectOnRoads(plan, route.points);
    }
}

TEST_F(CityPlanTest, NoRouteStartsOrEndsInsideABlock) {
    const auto& b = plan.buildingFootprints.front();
    // The centre of the footprint, as far from the surrounding roads as this building allows.
    Vector3 inside{(b.minX + b.maxX) / 2, 0, (b.minZ + b.maxZ) / 2};
    ASSERT_TRUE(plan.InsideBuilding(inside));
    EXPECT_FALSE(graph->FindRoute(Vector3{-598, 0, -603}, inside, 10).found());
}

TEST_F(CityPlanTest, LanesFormOneConnectedNetworkOnTheRoads) {
    // Six blocks each way need seven roads each way, and each road has six stretches between
    // crossings. That is 7 * 6 + 7 * 6 = 84 stretches, with a lane in each direction: 168.
    ASSERT_EQ(graph->laneCount(), 2 * (7 * 6 + 7 * 6));
    auto fromFirst = graph->ReachableFrom(0);
    for (int n = 0; n < graph->nodeCount(); ++n) {
        ASSERT_TRUE(fromFirst[n]) << "node " << n << " cannot be reached";
        // Node 0 reaches every node and every node reaches node 0, so any node can reach any other
        // by way of node 0.
        ASSERT_TRUE(graph->ReachableFrom(n)[0]) << "node " << n << " is a dead end";
        ASSERT_TRUE(plan.OnRoad(graph->node(n).position));
    }
    for (const auto& lane : plan.lanes) ExpectOnRoads(plan, lane.points);
}

TEST_F(CityPlanTest, LayoutIsTheSameEveryRun) {
    CityPlan again = CityPlan::Generate(CityLayout{});
    ASSERT_EQ(again.buildingFootprints.size(), plan.buildingFootprints.size());
    for (size_t i = 0; i < plan.buildingFootprints.size(); ++i) {
        EXPECT_EQ(again.buildingFootprints[i].minX, plan.buildingFootprints[i].minX);
        EXPECT_EQ(again.buildingFootprints[i].maxZ, plan.buildingFootprints[i].maxZ);
    }
    // Only the seed differs, so a changed footprint shows that the seed really feeds the
    // generator.
    CityLayout other;
    other.seed = 99;
    EXPECT_NE(CityPlan::Generate(other).buildingFootprints[0].minX, plan.buildingFootprints[0].minX);
}

TEST_F(CityPlanTest, SpawnPointsAndCourseLieOnTheRoads) {
    ASSERT_EQ(plan.spawnPoints.size(), 16u);
    for (const auto& p : plan.spawnPoints) EXPECT_TRUE(plan.OnRoad(p.position));
    ASSERT_EQ(plan.course.size(), 32u);
    for (const auto& p : plan.course) {
        EXPECT_TRUE(plan.OnRoad(p.position));
        EXPECT_NEAR(p.forward.Magnitude(), 1, 1e-4f);
    }
    // The loop the gates stand on runs along the roads from corner to corner and back to the start.
    std::vector<Vector3> corners;
    // The loop stores road indices, not metres: c.x picks a north-south road and c.z an east-west
    // one.
    for (const auto& c : plan.layout.courseLoop) corners.push_back({plan.roadX[c.x], 0, plan.roadZ[c.z]});
    // Repeating the first corner adds the closing stretch to the check.
    corners.push_back(corners.front());
    ExpectOnRoads(plan, corners);
}

// The shipped city: its districts and furniture rules from assets/City.json.
CityPlan ShippedPlan() {
    CityLayout layout = content::LoadCityLayout();
    EXPECT_TRUE(layout.skipped.empty());
    return CityPlan::Generate(layout);
}

// Distance on the ground from `p` to the segment a-b.
float GroundDistance(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
    float t = Clamp01(Vector3::Dot(ap, ab) / std::max(ab.SqrMagnitude(), 1e-6f));
    return (ap - ab * t).Magnitude();
}

TEST(CityFurniture, PropsSignalsAndTreesStandClearOfEveryLane) {
    CityPlan plan = ShippedPlan();
    auto graph = content::MakeRoadGraph(plan);
    std::vector<std::pair<std::string, Vector3>> things;
    for (const auto& p : plan.props) things.push_back({p.kind, p.base});
    for (const auto& s : plan.signals) things.push_back({"Signal", s.base});
    for (const auto& t : plan.trees) things.push_back({"Tree", t.base});
    ASSERT_GT(plan.props.size(), 300u);
    ASSERT_GT(plan.signals.size(), 100u);
    // Half a lane and a car's half width: a car in its lane, or turning between two, never touches one.
    const float clearance = 2.5f;
    for (const auto& [kind, at] : things) {
        SCOPED_TRACE(testing::Message() << kind << " at " << at.x << ", " << at.z);
        ASSERT_FALSE(plan.OnRoad(at));
        ASSERT_FALSE(plan.InsideBuilding(at));
        for (int n = 0; n < graph->nodeCount(); ++n)
            for (const auto& edge : graph->node(n).out)
                ASSERT_GE(GroundDistance(at, graph->node(n).position, graph->node(edge.to).position),
                          clearance);
    }
}

TEST(CityFurniture, DistrictsGiveTheirBlocksTheirOwnSkyline) {
    CityPlan plan = ShippedPlan();
    ASSERT_EQ(plan.styles.size(), 4u) << "the default look and three districts";
    std::vector<float> tallest(plan.styles.size(), 0);
    std::vector<int> parts(plan.styles.size(), 0);
    for (const auto& f : plan.facades) {
        tallest[f.style] = std::max(tallest[f.style], f.center.y + f.size.y / 2);
        ++parts[f.style];
    }
    const auto& downtown = plan.styles[1];
    const auto& shops = plan.styles[2];
    EXPECT_EQ(downtown.name, "Downtown");
    EXPECT_GT(tallest[1], 100) << "towers downtown";
    EXPECT_LE(tallest[2], shops.maxTowerHeight + 1) << "low shops";
    for (size_t i = 1; i < parts.size(); ++i) EXPECT_GT(parts[i], 10) << plan.styles[i].name;
    int setbacks = 0;
    for (const auto& f : plan.facades) setbacks += f.entrance ? 0 : 1;
    EXPECT_GT(setbacks, 20) << "upper parts standing back on lower ones";
}

TEST(CityLayoutJson, MalformedDistrictsAndPropsAreLoggedAndSkipped) {
    struct Case {
        const char* entry;
        const char* reason;
    };
    const Case districts[] = {
        {R"("downtown")", "not an object"},
        {R"({"blocks":[[0,0],[1,1]]})", "name"},
        {R"({"name":"A","blocks":[[0,0]]})", "blocks"},
        {R"({"name":"A","blocks":[[0,0],[9,9]]})", "outside the grid"},
        {R"({"name":"A","blocks":[[0,0],[1,1]],"minHeight":50,"maxHeight":20})", "heights"},
        {R"({"name":"A","blocks":[[0,0],[1,1]],"windowWidth":3,"windowSpacing":2})", "windows"},
        {R"({"name":"A","blocks":[[0,0],[1,1]],"litShare":2})", "0 to 1"},
        {R"({"name":"A","blocks":[[0,0],[1,1]],"colors":[[1]]})", "colours"},
    };
    const Case props[] = {
        {R"({"kind":"Statue"})", "Statue"},
        {R"({"kind":"Bench","spacing":1})", "spacing"},
        {R"({"kind":"Bench","inset":3.9})", "sidewalk"},
        {R"({"kind":"Bench","chance":0})", "chance"},
        {R"({"kind":"Bench","phase":"soon"})", "wrong type"},
    };
    std::string json = R"({"type":"CityLayout","districts":[)";
    for (const Case& c : districts) json += std::string(c.entry) + ",";
    json += R"({"name":"Good","blocks":[[0,0],[1,1]]}],"props":[)";
    for (const Case& c : props) json += std::string(c.entry) + ",";
    json += R"({"kind":"Bin","spacing":50}]})";
    std::string error;
    auto layout = CityLayout::FromJson(nlohmann::json::parse(json), error);
    ASSERT_TRUE(layout) << "bad entries never take the city down: " << error;
    ASSERT_EQ(layout->districts.size(), 1u);
    EXPECT_EQ(layout->districts[0].name, "Good");
    ASSERT_EQ(layout->props.size(), 1u);
    EXPECT_EQ(layout->props[0].kind, "Bin");
    ASSERT_EQ(layout->skipped.size(), std::size(districts) + std::size(props));
    size_t k = 0;
    for (const Case& c : districts) {
        EXPECT_NE(layout->skipped[k].find("districts entry " + std::to_string(k)), std::string::npos);
        EXPECT_NE(layout->skipped[k].find(c.reason), std::string::npos) << layout->skipped[k];
        ++k;
    }
    for (size_t i = 0; i < std::size(props); ++i, ++k)
        EXPECT_NE(layout->skipped[k].find(props[i].reason), std::string::npos) << layout->skipped[k];
    EXPECT_EQ(CityPlan::Generate(*layout).styles.size(), 2u);
}

TEST(CityLayoutJson, MalformedLayoutsAreRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each entry breaks one rule. The loop from [0,0] to [2,2] changes both roads at once, block 9
    // is beyond the default six, and the colour has two components.
    const Case cases[] = {
        {R"({"type":"CityLayout","grid":{"blocksX":"six"}})", "wrong type"},
        {R"({"type":"CityLayout","grid":{"blocksX":0}})", "grid"},
        {R"({"type":"CityLayout","course":{"loop":[[0,0],[2,2],[0,2],[2,0]]}})", "one road at a time"},
        {R"({"type":"CityLayout","landmarks":[{"kind":"Castle","block":[0,0]}]})", "Castle"},
        {R"({"type":"CityLayout","landmarks":[{"kind":"Park","block":[9,0]}]})", "outside the grid"},
        {R"({"type":"CityLayout","buildings":{"colors":[[1,0]]}})", "colours"},
        {R"({"type":"CityLayout","spawnPoints":{"count":16,"spacing":40}})", "do not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(CityLayout::FromJson(nlohmann::json::parse(c.json), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    auto fine = CityLayout::FromJson(nlohmann::json::parse(R"({"type":"CityLayout","seed":5})"), error);
    ASSERT_TRUE(fine) << error;
    EXPECT_EQ(fine->seed, 5u);
    // The JSON gives only a seed, so the other fields must keep their defaults.
    EXPECT_EQ(fine->blocksX, 6);
}

}  // namespace
}  // namespace gx::test
