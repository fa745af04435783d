#include "platform/traffic/TrafficCar.h"

#include "platform/engine/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/traffic/TrafficSpawner.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// A lane 300 m east along z = 0 that forks at its end into a lane going north and one going south.
class TrafficTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        graph = std::make_shared<RoadGraph>();
        std::vector<Vector3> main, north, south;
        // Sixteen waypoints 20 m apart, from x = 0 to x = 300, so Node(mainLane, i) lies at x = 20
        // * i.
        for (int i = 0; i <= 15; ++i) main.push_back({i * 20.f, 0, 0});
        // The branches run along x = 305, from 20 m to 200 m to either side. A car that has turned
        // can be recognised by its x alone, and its branch by the sign of z.
        for (int i = 1; i <= 10; ++i) north.push_back({305, 0, i * 20.f});
        for (int i = 1; i <= 10; ++i) south.push_back({305, 0, -i * 20.f});
        mainLane = graph->AddLane(main);
        northLane = graph->AddLane(north);
        southLane = graph->AddLane(south);
        // The lanes are separate until these edges join the last waypoint of the main lane to the
        // first of each branch.
        graph->AddEdge(graph->lane(mainLane).back(), graph->lane(northLane).front());
        graph->AddEdge(graph->lane(mainLane).back(), graph->lane(southLane).front());
        engine->CreateObject("Roads")->AddComponent<RoadNetwork>(graph);
    }
    TrafficCar* MakeCar(int node) {
        auto* car = engine->CreateObject("Traffic Car")->AddComponent<TrafficCar>();
        EXPECT_TRUE(car->PlaceOnNode(node));
        return car;
    }
    int Node(int lane, int index) const { return graph->lane(lane)[index]; }

    std::shared_ptr<RoadGraph> graph;
    int mainLane = 0, northLane = 0, southLane = 0;
};

TEST_F(TrafficTest, DrivesTheLaneAndTakesOneOfTheTurnsAtItsEnd) {
    TrafficCar* car = MakeCar(Node(mainLane, 0));
    EXPECT_EQ(car->toNode(), Node(mainLane, 1));
    engine->RunSeconds(3);
    Vector3 p = car->transform().position();
    EXPECT_GT(p.x, 8);
    EXPECT_NEAR(p.z, 0, 1e-3f) << "stays on its lane";
    EXPECT_GT(car->speed(), 8);
    // The lane runs along x, so nearly all of the speed must appear in that component.
    EXPECT_NEAR(car->velocity().x, car->speed(), 0.3f);

    engine->RunSeconds(40);
    Vector3 end = car->transform().position();
    EXPECT_NEAR(end.x, 305, 1e-3f) << "turned onto a branch";
    EXPECT_GT(std::fabs(end.z), 100);
    int lane = graph->node(car->fromNode()).lane;
    EXPECT_TRUE(lane == northLane || lane == southLane);
}

TEST_F(TrafficTest, TurnsFollowTheSeededRandomSource) {
    // Sends twelve cars through the fork in turn and records the lane each one took. A car is
    // destroyed and a frame run before the next is made, so that no car queues behind the previous
    // one and changes the outcome.
    auto branches = [this] {
        std::vector<int> chosen;
        for (int i = 0; i < 12; ++i) {
            TrafficCar* car = MakeCar(Node(mainLane, 14));  // one waypoint before the fork
            engine->RunSeconds(8);
            chosen.push_back(graph->node(car->toNode()).lane);
            engine->Destroy(&car->gameObject());
            Frame();
        }
        return chosen;
    };
    Random::Seed(42);
    auto first = branches();
    Random::Seed(42);
    EXPECT_EQ(branches(), first);
    // Equal sequences would also come from a car that always turns the same way, so both branches
    // must occur.
    EXPECT_NE(std::count(first.begin(), first.end(), northLane), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), southLane), 0);
}

TEST_F(TrafficTest, StopsBehindAStoppedCarAndWhateverDrivesAhead) {
    // Waypoint 3 lies at x = 60. The front car is switched off there and must not move while the
    // other comes up from x = 0.
    TrafficCar* front = MakeCar(Node(mainLane, 3));
    front->SetDrivingEnabled(false);
    TrafficCar* back = MakeCar(Node(mainLane, 0));
    engine->RunSeconds(10);
    float gap = front->transform().position().x - back->transform().position().x;
    EXPECT_NEAR(front->transform().position().x, 60, 1e-3f);
    EXPECT_GE(gap, back->stopGap - 0.5f);
    EXPECT_LT(gap, back->stopGap + 2);
    EXPECT_LT(back->speed(), 0.2f);

    // A player's car (vehicle layer) is seen by the ray, and traffic waits behind it for good.
    GameObject* player = engine->CreateObject("Player Car");
    player->SetLayer(LayerMask::kVehicle);
    player->transform().SetPosition({150, 0.5f, 0});
    player->AddComponent<BoxCollider>(Vector3{2, 1.5f, 4.5f});
    // With the front car gone the road is open again, so the back car drives on until it meets the
    // player's car.
    engine->Destroy(&front->gameObject());
    engine->RunSeconds(20);
    float x = back->transform().position().x;
    // The box is 2 m wide in x and not rotated, so around its centre at 150 it reaches from 149 to
    // 151. The gap is measured to that near face, not to the centre.
    const float rear = 149;  // the player's car is 2 m long along the lane
    EXPECT_LT(x, rear - back->stopGap + 0.5f);
    EXPECT_GT(x, rear - back->stopGap - 2);
}

TEST_F(TrafficTest, ANetworkCopyKeepsTheReceivedPose) {
    TrafficCar* car = MakeCar(Node(mainLane, 2));
    car->SetDrivenLocally(false);
    // The pose lies 1 m beside the lane and comes with a velocity of 10. Local driving, or moving
    // on by that velocity, would change the position within the second that follows.
    car->SetNetworkPose({41, 0, 1}, Quaternion::Euler(0, 90, 0), {10, 0, 0});
    engine->RunSeconds(1);
    EXPECT_EQ(car->transform().position(), (Vector3{41, 0, 1}));
    EXPECT_EQ(car->velocity(), (Vector3{10, 0, 0}));
    EXPECT_FALSE(car->isDrivenLocally());
    // The graph has 16 + 10 + 10 = 36 nodes, so 999 does not exist and placing must fail by its
    // return value.
    EXPECT_FALSE(car->PlaceOnNode(999));
}

TEST_F(TrafficTest, AHandedBackCopyDrivesOnFromTheLaneItStandsOn) {
    TrafficCar* car = MakeCar(Node(mainLane, 2));
    car->SetDrivenLocally(false);
    car->SetNetworkPose({130, 0, 0.4f}, Quaternion::LookRotation({1, 0, 0}), {10, 0, 0});
    car->SetDrivenLocally(true);
    EXPECT_EQ(car->fromNode(), Node(mainLane, 6)) << "130 m along the lane";
    EXPECT_NEAR(car->speed(), 10, 1e-3f) << "keeps its speed";
    engine->RunSeconds(1);
    Vector3 p = car->transform().position();
    EXPECT_GT(p.x, 138);
    EXPECT_LT(p.x, 145);
    EXPECT_NEAR(p.z, 0, 1e-3f);
}

TEST_F(TrafficTest, ASeededSpawnerPlacesTheSameCarsWhateverTheGamesRandomSource) {
    Resources::RegisterPrefab("Test/Traffic", [](Engine& e) { return e.CreateObject("Car"); });
    auto places = [this](uint32_t gameSeed) {
        Random::Seed(gameSeed);
        auto* spawner = engine->CreateObject("Traffic System")->AddComponent<TrafficSpawner>();
        spawner->prefabPath = "Test/Traffic";
        spawner->carCount = 8;
        spawner->minSpacing = 10;
        spawner->placementSeed = 7;
        spawner->Spawn();
        std::vector<int> nodes;
        for (const auto& car : spawner->cars()) nodes.push_back(car->fromNode());
        engine->Destroy(&spawner->gameObject());
        Frame();
        return nodes;
    };
    std::vector<int> first = places(1);
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(places(99), first);
}

TEST_F(TrafficTest, SpawnerSpreadsCarsOverLanesAwayFromTheStart) {
    Resources::RegisterPrefab("Test/Traffic", [](Engine& e) { return e.CreateObject("Car"); });
    GameObject* system = engine->CreateObject("Traffic System");
    auto* spawner = system->AddComponent<TrafficSpawner>();
    spawner->prefabPath = "Test/Traffic";
    spawner->carCount = 6;
    spawner->minSpacing = 30;
    spawner->keepClear = {{0, 0, 0}};
    spawner->keepClearRadius = 50;
    // The spawner fills its list within this first frame, so the settings above have to be in
    // place before it runs.
    Frame();
    ASSERT_EQ(spawner->cars().size(), 6u);
    for (size_t i = 0; i < spawner->cars().size(); ++i) {
        Vector3 p = spawner->cars()[i]->transform().position();
        EXPECT_GE(Vector3::Distance(p, {0, 0, 0}), 50);
        EXPECT_EQ(&spawner->cars()[i]->transform().parent()->gameObject(), system);
        // Comparing with the earlier cars only covers each pair once.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(Vector3::Distance(p, spawner->cars()[j]->transform().position()), 30);
    }
    // A further call returns the existing count of 6.
    EXPECT_EQ(spawner->Spawn(), 6) << "spawns once";

    auto* broken = engine->CreateObject("Broken")->AddComponent<TrafficSpawner>();
    // No prefab is registered under this path, so the spawner must end up with no cars and the
    // frame must still complete.
    broken->prefabPath = "Test/Missing";
    Frame();
    EXPECT_TRUE(broken->cars().empty());
}

}  // namespace
}  // namespace gx::test
