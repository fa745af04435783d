#include <set>

#include "content/scenes/Scenes.h"
#include "content/world/CityBuilder.h"
#include "content/world/CityPlan.h"
#include "content/world/ParkingBuilder.h"
#include "game/missions/FinishLine.h"
#include "game/missions/WrongWayCheck.h"
#include "platform/engine/Light.h"
#include "platform/engine/Shape.h"
#include "platform/nav/RoadNetwork.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sky/SkyController.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSpawner.h"
#include "support/AssetDir.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Fixture that registers both world builders but loads nothing, so a test can first replace the
// layout files or call a builder directly.
class WorldScenes : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->RegisterScene(2, "City", content::BuildCityScene);
        engine->RegisterScene(3, "Parking", content::BuildParkingScene);
    }
    // A wrong path gives an empty list instead of a crash, so callers check the size before they
    // rely on the contents.
    std::vector<GameObject*> Children(const std::string& path) {
        std::vector<GameObject*> out;
        if (GameObject* o = engine->Find(path))
            for (Transform* t : o->transform().children()) out.push_back(&t->gameObject());
        return out;
    }
    bool HasTrigger(GameObject& o) {
        auto* c = o.GetComponent<BoxCollider>();
        return c && c->isTrigger();
    }
};

TEST_F(WorldScenes, CityHasTaggedBuildingsSpawnPointsCourseLightsAndConnectedLanes) {
    ASSERT_TRUE(engine->LoadScene("City"));

    // Buildings are solid and tagged; what they look like is merged into the chunk meshes.
    auto buildings = engine->FindGameObjectsWithTag("Building");
    EXPECT_GT(buildings.size(), 200u);
    for (GameObject* b : buildings) EXPECT_NE(b->GetComponent<BoxCollider>(), nullptr) << b->name();
    auto chunks = Children("City/Chunks");
    const content::CityLayout layout = content::LoadCityLayout();
    const size_t across =
        (std::max(layout.blocksX, layout.blocksZ) + layout.chunkBlocks - 1) / layout.chunkBlocks;
    ASSERT_EQ(chunks.size(), across * across) << "one chunk per square of chunkBlocks blocks";
    for (GameObject* chunk : chunks)
        for (Shape* s : chunk->GetComponents<Shape>()) {
            ASSERT_EQ(s->kind, Shape::Kind::Mesh);
            EXPECT_FALSE(s->mesh->indices.empty());
        }
    for (const char* landmark : {"Police HQ", "Central Park", "Stadium", "TV Tower"})
        EXPECT_NE(engine->Find(std::string("City/Landmarks/") + landmark), nullptr) << landmark;

    auto spawns = Children("SpawnPoints");
    ASSERT_EQ(spawns.size(), 16u);
    for (size_t k = 0; k < spawns.size(); ++k)
        EXPECT_EQ(spawns[k]->name(), "SpawnPoint " + std::to_string(k));
    // The race gates, built inactive: only a race room shows them.
    GameObject* course = nullptr;
    engine->ForEachObject(true, [&](GameObject& o) {
        if (!o.transform().parent() && o.name() == "Race Course") course = &o;
        return !course;
    });
    ASSERT_NE(course, nullptr);
    EXPECT_FALSE(course->activeSelf());
    ASSERT_EQ(course->transform().childCount(), 33) << "32 gates and the starting grid";
    Transform* grid = course->transform().Find("Race Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->childCount(), 16) << "a starting place for every spawn point";
    for (int k = 0; k < 32; ++k) {
        Transform* point = course->transform().Find("Course Point " + std::to_string(k));
        ASSERT_NE(point, nullptr) << k;
        auto* gate = point->gameObject().GetComponent<WrongWayCheck>();
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->checkPoint, k);
        EXPECT_EQ(gate->isFinishLine, k == 0);
        EXPECT_EQ(gate->GetComponent<FinishLine>() != nullptr, k == 0);
    }

    // Street lights: every lamp shares one material, whose emission switches them all.
    auto lights = Children("City/Street Lights");
    ASSERT_GT(lights.size(), 200u);
    std::set<Material*> lampMaterials;
    for (GameObject* pole : lights) {
        Transform* lamp = pole->transform().Find("Lamp");
        ASSERT_NE(lamp, nullptr);
        lampMaterials.insert(lamp->gameObject().GetComponent<Shape>()->material.get());
        Transform* bulb = lamp->Find("Light");
        ASSERT_NE(bulb, nullptr);
        EXPECT_NE(bulb->gameObject().GetComponent<Light>(), nullptr);
        EXPECT_FALSE(bulb->gameObject().activeSelf()) << "off in the afternoon";
    }
    ASSERT_EQ(lampMaterials.size(), 1u);
    Material* lamp = *lampMaterials.begin();
    EXPECT_EQ(lamp->EffectiveEmission(), Color::Black());
    lamp->EnableKeyword("_EMISSION");
    EXPECT_NE(lamp->EffectiveEmission(), Color::Black());

    auto* roads = engine->FindObjectOfType<RoadNetwork>();
    ASSERT_TRUE(roads && roads->graph);
    auto reach = roads->graph->ReachableFrom(0);
    EXPECT_EQ(std::count(reach.begin(), reach.end(), true), roads->graph->nodeCount());

    auto* sky = engine->FindObjectOfType<SkyController>();
    ASSERT_NE(sky, nullptr);
    EXPECT_FLOAT_EQ(sky->timeOfDay, 16);
}

TEST_F(WorldScenes, CityMapCalibrationCoversTheGround) {
    // Called directly, because the returned struct with the map values and object pointers is not
    // available after a scene load.
    content::CityObjects city = content::BuildCity(*engine, content::CityLayout{});
    EXPECT_EQ(city.mapBaseOffset,
              (Vector2{-725, -725}));  // 600 m to the outer roads, half a road, the margin
    // The map is centred on the origin, so its size is twice the offset: 2 * 725 = 1450 on each
    // axis.
    EXPECT_EQ(city.mapRealScale, (Vector2{1450, 1450}));
    // The search includes inactive objects because the bulbs start switched off.
    EXPECT_EQ(city.streetLightBulbs.size(), engine->FindObjectsOfType<Light>(true).size() - 1)
        << "all but the sun";
    EXPECT_FALSE(city.traffic->gameObject().activeSelf());
}

TEST_F(WorldScenes, CityIsDrawnWithFewSharedMaterialsAndASaneObjectCount) {
    ASSERT_TRUE(engine->LoadScene("City"));
    std::set<Material*> materials;
    int objects = 0, unpainted = 0;
    engine->ForEachObject(true, [&](GameObject& o) {
        ++objects;
        for (Shape* s : o.GetComponents<Shape>()) {
            if (!s->material) ++unpainted;
            materials.insert(s->material.get());
        }
        return true;
    });
    EXPECT_EQ(unpainted, 0);
    EXPECT_LT(materials.size(), 100u);
    EXPECT_LT(objects, 4000);
    GameObject* ground = engine->Find("City/Ground/Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(ground->layer(), 0);
    EXPECT_EQ(LayerMask::LayerToName(ground->layer()), "Ground");
}

TEST_F(WorldScenes, TrafficDrivesTheCityRoadsOnceSwitchedOn) {
    ASSERT_TRUE(engine->LoadScene("City"));
    GameObject* system = engine->Find("Traffic System");
    EXPECT_EQ(system, nullptr) << "inactive until single-player play switches it on";
    // The true argument includes inactive objects; the spawner sits on the system that the lookup
    // above could not find.
    auto* spawner = engine->FindObjectOfType<TrafficSpawner>(true);
    ASSERT_NE(spawner, nullptr);
    spawner->gameObject().SetActive(true);
    // The cars are created once the system is active and a frame has run, so the count can be
    // checked only after this.
    Frame();
    ASSERT_EQ(spawner->cars().size(), 30u);

    // Generating from the same layout gives the same city again, which lets the test ask the plan
    // about positions in the running scene.
    content::CityPlan plan = content::CityPlan::Generate(content::LoadCityLayout());
    std::vector<Vector3> start;
    for (auto& car : spawner->cars()) start.push_back(car->transform().position());
    engine->RunSeconds(20);
    int moved = 0;
    for (size_t i = 0; i < spawner->cars().size(); ++i) {
        Vector3 p = spawner->cars()[i]->transform().position();
        EXPECT_TRUE(plan.OnRoad(p)) << p.x << ", " << p.z;
        EXPECT_FALSE(plan.InsideBuilding(p));
        // Measures the straight line from the start, not the distance driven. At least 21 of the
        // 30 cars must get beyond 50 m in 20 seconds, which leaves room for some to be held up or
        // to turn back.
        moved += Vector3::Distance(p, start[i]) > 50 ? 1 : 0;
    }
    EXPECT_GT(moved, 20);
}

// Counts trigger calls on the object it is added to, so a test can tell one entry from none or
// from repeated calls.
class TriggerProbe : public Component {
public:
    int entered = 0;

protected:
    void OnTrigger(Collider&) override { ++entered; }
};

TEST_F(WorldScenes, ParkingHasMarkedBaysWithTriggersWallsAndASpawnPoint) {
    ASSERT_TRUE(engine->LoadScene("Parking"));
    auto bays = Children("Car Park/Parking Bays");
    ASSERT_GE(bays.size(), 10u);
    for (GameObject* bay : bays) {
        Transform* area = bay->transform().Find("Park Area");
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(HasTrigger(area->gameObject()));
        Transform* markers = bay->transform().Find("Markers");
        ASSERT_NE(markers, nullptr);
        // A bay needs at least three markers, and each must be both visible and a trigger, so that
        // touching a line can be noticed.
        EXPECT_GE(markers->childCount(), 3);
        for (Transform* m : markers->children()) {
            EXPECT_TRUE(HasTrigger(m->gameObject())) << m->gameObject().name();
            EXPECT_NE(m->gameObject().GetComponent<Shape>(), nullptr);
        }
    }
    EXPECT_GE(engine->FindGameObjectsWithTag("Building").size(), 4u);
    ASSERT_NE(engine->Find("SpawnPoints/SpawnPoint 0"), nullptr);

    // A car's body driven onto a side marker is seen by it.
    GameObject* marker = &bays[0]->transform().Find("Markers/Marker Left")->gameObject();
    auto* probe = marker->AddComponent<TriggerProbe>();
    GameObject* car = engine->CreateObject("Car");
    car->SetLayer(LayerMask::kVehicle);
    // Kinematic, so the body stays where the test puts it instead of falling or being pushed away.
    car->AddComponent<Rigidbody>()->SetKinematic(true);
    car->AddComponent<BoxCollider>(Vector3{1.8f, 1.2f, 4.2f});
    car->transform().SetPosition({0, 0.8f, -30});
    Frames(3);
    // Far from the bay nothing may have been counted; otherwise the 1 below would not prove that
    // the move caused it.
    EXPECT_EQ(probe->entered, 0);
    // The box is 1.2 high, so raising it by 0.6 puts its underside level with the marker's centre
    // and makes the two overlap.
    car->transform().SetPosition(marker->transform().position() + Vector3{0, 0.6f, 0});
    Frames(3);
    // The car stays on the marker for three frames but counts once: the call comes on entering,
    // not on every frame of contact.
    EXPECT_EQ(probe->entered, 1);
}

TEST_F(WorldScenes, MalformedLayoutFilesFallBackToTheDefaultWorld) {
    AssetDir assets;
    // The two files fail in different ways: this one is valid JSON with a wrong type, while the
    // Parking file cannot be parsed at all. Both must be written before the scenes load.
    assets.Write("City", R"({"type":"CityLayout","grid":{"blocksX":"many"}})");
    assets.Write("Parking", "{ not json");
    ASSERT_TRUE(engine->LoadScene("City"));
    EXPECT_EQ(Children("SpawnPoints").size(), 16u);
    ASSERT_TRUE(engine->LoadScene("Parking"));
    // The default car park has 14 bays, so this count shows that a complete world was built in
    // spite of the broken file.
    EXPECT_EQ(Children("Car Park/Parking Bays").size(), 14u);
}

}  // namespace
}  // namespace gx::test
