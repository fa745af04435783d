#include "content/world/CityBuilder.h"

#include <iterator>
#include <string>

#include "content/scenes/SceneKit.h"
#include "content/world/CityMinimap.h"
#include "content/world/CityPlan.h"
#include "content/world/TrafficCarPrefab.h"
#include "content/world/WorldKit.h"
#include "game/missions/FinishLine.h"
#include "game/missions/WrongWayCheck.h"
#include "game/widgets/AssetHousekeeping.h"
#include "game/widgets/StreetLightController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/nav/RoadNetwork.h"
#include "platform/physics/BoxCollider.h"
#include "platform/sky/SkyController.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/ui/SpriteAtlas.h"

namespace gx::content {

namespace {

constexpr int kDuskHour = 18, kDawnHour = 6;

class CityBuild {
public:
    CityBuild(Engine& engine, const CityLayout& layout) : engine_(engine), plan_(CityPlan::Generate(layout)) {
        for (size_t i = 0; i < layout.buildingColors.size(); ++i)
            materials_.Set("Building " + std::to_string(i), layout.buildingColors[i]);
        materials_.Set("Street Lamp", {0.95f, 0.92f, 0.80f, 1});
        materials_.Set("Finish Banner", {0.9f, 0.12f, 0.1f, 1});
        out_.lampMaterial = materials_.Get("Street Lamp");
        out_.lampMaterial->emissionColor = layout.lightColor;
    }

    CityObjects Run() {
        NameWorldLayers();
        out_.root = engine_.CreateObject("City");
        GameObject* blocks = engine_.CreateObject("Blocks", &out_.root->transform());
        out_.landmarks = engine_.CreateObject("Landmarks", &out_.root->transform());
        for (const CityPlan::Group& group : plan_.groups) {
            Transform* parent = &out_.root->transform();
            if (group.name.rfind("Block ", 0) == 0)
                parent = &blocks->transform();
            else if (group.name != "Ground" && group.name != "Roads")
                parent = &out_.landmarks->transform();
            GameObject* holder = Group(group, parent);
            if (group.name == "Roads") out_.roads = holder->AddComponent<RoadNetwork>(MakeRoadGraph(plan_));
        }
        Trees();
        StreetLights();
        SpawnPoints();
        RaceCourse();
        SunSkyAndCamera();
        StreetLightSwitch();
        Traffic();
        out_.night = Night();
        const CityPlan::Area& g = plan_.ground;
        out_.mapBaseOffset = {g.minX, g.minZ};
        out_.mapRealScale = {g.maxX - g.minX, g.maxZ - g.minZ};
        MapPicture();
        return out_;
    }

private:
    void MapPicture() {
        CityMinimap picture = RenderCityMinimap(plan_);
        if (engine_.platform().sprites().SetTexture(kCityMapSprite, picture.width, picture.height,
                                                    std::move(picture.rgba)))
            out_.mapSprite = kCityMapSprite;
    }

    GameObject* Group(const CityPlan::Group& group, Transform* parent) {
        GameObject* holder = engine_.CreateObject(group.name, parent);
        for (const CityPlan::Piece& p : group.pieces) {
            GameObject* o = AddPiece(engine_, p.name, p.shape, p.center, p.size, materials_.Get(p.material),
                                     &holder->transform(), p.yaw);
            if (p.role == CityPlan::Role::Visual) continue;
            AddStaticCollider(*o, p.size);
            if (p.role == CityPlan::Role::Building) o->SetTag("Building");
            if (p.role == CityPlan::Role::Ground) {
                o->SetLayer(kGroundLayer);
                o->GetComponent<Shape>()->castShadows = false;  // nothing lies under the ground
            }
        }
        return holder;
    }

    void Trees() {
        GameObject* trees = engine_.CreateObject("Trees", &out_.root->transform());
        MaterialPtr bark = materials_.Get("Bark"), leaves = materials_.Get("Leaves");
        for (const CityPlan::Tree& t : plan_.trees) {
            float trunk = t.height * 0.45f;
            GameObject* tree = engine_.CreateObject("Tree", &trees->transform());
            tree->transform().SetLocalPosition(t.base);
            auto* shape = tree->AddComponent<Shape>(Shape::Kind::Cylinder, Vector3{0.5f, trunk, 0.5f}, bark);
            shape->offset = {0, trunk / 2, 0};
            AddStaticCollider(*tree, {0.6f, trunk, 0.6f}, {0, trunk / 2, 0});
            AddPiece(engine_, "Crown", Shape::Kind::Sphere, {0, trunk + t.crown * 0.4f, 0},
                     Vector3::One() * t.crown, leaves, &tree->transform());
        }
    }

    bool Night() const {
        int hour = static_cast<int>(plan_.layout.startHour) % 24;
        return hour >= kDuskHour || hour < kDawnHour;
    }

    // A pole on the sidewalk, an arm with the lamp over the road, and a light shining down from it.
    void StreetLights() {
        const CityLayout& l = plan_.layout;
        out_.streetLights = engine_.CreateObject("Street Lights", &out_.root->transform());
        MaterialPtr post = materials_.Get("Lamp Post");
        const bool night = Night();
        if (night) out_.lampMaterial->EnableKeyword("_EMISSION");
        for (const CityPlan::StreetLight& s : plan_.streetLights) {
            GameObject* pole = engine_.CreateObject("Street Light", &out_.streetLights->transform());
            pole->transform().SetLocalPosition(s.base);
            pole->transform().SetLocalRotation(Quaternion::LookRotation(s.reach));
            auto* shape =
                pole->AddComponent<Shape>(Shape::Kind::Cylinder, Vector3{0.22f, l.lightHeight, 0.22f}, post);
            shape->offset = {0, l.lightHeight / 2, 0};
            AddStaticCollider(*pole, {0.3f, l.lightHeight, 0.3f}, {0, l.lightHeight / 2, 0});

            GameObject* lamp = AddPiece(engine_, "Lamp", Shape::Kind::Box, {0, l.lightHeight, 1.1f},
                                        {0.35f, 0.18f, 2.4f}, out_.lampMaterial, &pole->transform());
            GameObject* bulb = engine_.CreateObject("Light", &lamp->transform());
            bulb->transform().SetLocalPosition({0, -0.15f, 0.9f});
            bulb->transform().SetRotation(Quaternion::Euler(90, 0, 0));
            auto* light = bulb->AddComponent<Light>();
            light->kind = Light::Kind::Spot;
            light->color = l.lightColor;
            light->intensity = l.lightIntensity;
            light->range = l.lightRange;
            light->spotAngle = 110;
            bulb->SetActive(night);
            out_.streetLightBulbs.push_back(bulb);
        }
    }

    void SpawnPoints() {
        out_.spawnPoints = engine_.CreateObject("SpawnPoints");
        for (size_t k = 0; k < plan_.spawnPoints.size(); ++k) {
            const auto& p = plan_.spawnPoints[k];
            GameObject* o =
                engine_.CreateObject("SpawnPoint " + std::to_string(k), &out_.spawnPoints->transform());
            o->transform().SetPositionAndRotation(p.position, Quaternion::LookRotation(p.forward));
        }
    }

    // The course points, each a gate across the road: a trigger the race counts laps and the wrong
    // way with, gate 0 the start/finish with its banner. Shown only in race rooms.
    void RaceCourse() {
        out_.raceCourse = engine_.CreateObject("Race Course");
        const float across = plan_.layout.roadWidth + 2;
        for (size_t k = 0; k < plan_.course.size(); ++k) {
            const auto& p = plan_.course[k];
            GameObject* o =
                engine_.CreateObject("Course Point " + std::to_string(k), &out_.raceCourse->transform());
            o->transform().SetPositionAndRotation(p.position, Quaternion::LookRotation(p.forward));
            auto* trigger = o->AddComponent<BoxCollider>(Vector3{across, 4, 1.5f});
            trigger->SetCenter({0, 2, 0});
            trigger->SetTrigger(true);
            auto* gate = o->AddComponent<WrongWayCheck>();
            gate->checkPoint = static_cast<int>(k);
            gate->isFinishLine = k == 0;
            if (k == 0) {
                o->AddComponent<FinishLine>();
                MaterialPtr banner = materials_.Get("Finish Banner");
                for (int side : {-1, 1})
                    AddPiece(engine_, side < 0 ? "Post Left" : "Post Right", Shape::Kind::Box,
                             {side * across / 2, 2.5f, 0}, {0.4f, 5, 0.4f}, banner, &o->transform());
                AddPiece(engine_, "Banner", Shape::Kind::Box, {0, 5.2f, 0}, {across, 0.9f, 0.3f}, banner,
                         &o->transform());
            }
        }
        RaceGrid(across);
        out_.raceCourse->SetActive(false);
    }

    // Starting places for a race, two abreast behind the start/finish gate, laid back along the
    // course so that a long grid follows the road round a corner.
    void RaceGrid(float across) {
        const auto& course = plan_.course;
        if (course.size() < 2) return;
        GameObject* grid = engine_.CreateObject("Race Grid", &out_.raceCourse->transform());
        out_.raceGrid = grid;
        const int places = static_cast<int>(plan_.spawnPoints.size());
        const float firstRow = 8, rowGap = 8, side = across / 5;
        for (int i = 0; i < places; ++i) {
            float back = firstRow + rowGap * static_cast<float>(i / 2);
            // Walk back from gate 0 along the course's legs until `back` metres are used up.
            size_t at = 0;
            Vector3 position = course[0].position, forward = course[0].forward;
            for (size_t step = 0; step < course.size(); ++step) {
                size_t prev = (at + course.size() - 1) % course.size();
                Vector3 leg = course[at].position - course[prev].position;
                float length = leg.Magnitude();
                if (length < 0.01f) break;
                forward = leg / length;
                if (back <= length) {
                    position = course[at].position - forward * back;
                    break;
                }
                back -= length;
                at = prev;
                position = course[at].position;
            }
            Vector3 right = Vector3::Cross(Vector3::Up(), forward).Normalized();
            GameObject* o = engine_.CreateObject("Grid " + std::to_string(i), &grid->transform());
            o->transform().SetPositionAndRotation(position + right * (i % 2 == 0 ? -side : side) +
                                                      Vector3{0, plan_.spawnPoints.front().position.y, 0},
                                                  Quaternion::LookRotation(forward));
        }
    }

    void SunSkyAndCamera() {
        Vector3 start = plan_.spawnPoints.front().position;
        AddMainCamera(engine_, start + Vector3{-12, 5, 0}, start + Vector3{10, 1, 0}, 1500);
        GameObject* sun = AddSun(engine_, {50, -30, 0});
        GameObject* skyObject = engine_.CreateObject("Sky");
        out_.sky = skyObject->AddComponent<SkyController>();
        out_.sky->sun = sun->GetComponent<Light>();
        out_.sky->timeOfDay = plan_.layout.startHour;
        out_.sky->dayLengthMinutes = plan_.layout.dayLengthMinutes;
    }

    // The lamps follow the sky's hours; the switch counts from the hour the sky starts at.
    void StreetLightSwitch() {
        auto* lights = out_.streetLights->AddComponent<StreetLightController>();
        lights->startHour = static_cast<int>(plan_.layout.startHour) % 24;
        lights->mat = out_.lampMaterial;
        for (GameObject* bulb : out_.streetLightBulbs) lights->streetLights.emplace_back(bulb);
        out_.sky->OnHourChanged.Subscribe([switcher = Ref<StreetLightController>(lights)] {
            if (StreetLightController* s = switcher.get()) s->OnHourChanged();
        });
        out_.root->AddComponent<AssetHousekeeping>();
    }

    void Traffic() {
        TrafficCarLook look;
        const Color paints[] = {{0.75f, 0.10f, 0.10f, 1}, {0.90f, 0.90f, 0.88f, 1}, {0.12f, 0.14f, 0.16f, 1},
                                {0.20f, 0.35f, 0.65f, 1}, {0.85f, 0.70f, 0.15f, 1}, {0.45f, 0.48f, 0.50f, 1}};
        for (size_t i = 0; i < std::size(paints); ++i) {
            materials_.Set("Traffic Body " + std::to_string(i), paints[i]);
            look.bodies.push_back(materials_.Get("Traffic Body " + std::to_string(i)));
        }
        look.glass = materials_.Get("Car Glass");
        look.tyre = materials_.Get("Tyre");
        look.maxSpeed = plan_.layout.trafficSpeed;
        RegisterTrafficCarPrefab(look);

        GameObject* system = engine_.CreateObject("Traffic System");
        out_.traffic = system->AddComponent<TrafficSpawner>();
        out_.traffic->network = out_.roads;
        out_.traffic->carCount = plan_.layout.trafficCars;
        out_.traffic->prefabPath = kTrafficCarPrefab;
        for (const auto& p : plan_.spawnPoints) out_.traffic->keepClear.push_back(p.position);
        system->SetActive(false);
    }

    Engine& engine_;
    CityPlan plan_;
    MaterialLibrary materials_;
    CityObjects out_;
};

}  // namespace

CityObjects BuildCity(Engine& engine, const CityLayout& layout) {
    if (std::string problem = layout.Validate(); !problem.empty()) {
        Log::Error("city layout: ", problem, "; building the default city instead");
        return CityBuild(engine, CityLayout{}).Run();
    }
    return CityBuild(engine, layout).Run();
}

CityLayout LoadCityLayout() {
    if (auto layout = Resources::Load<CityLayout>(CityLayout::kResourceName)) return *layout;
    Log::Error("city layout \"", CityLayout::kResourceName,
               "\" could not be used; building the default city");
    return CityLayout{};
}

}  // namespace gx::content
