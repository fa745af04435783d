#include "content/world/CityBuilder.h"

#include <cmath>
#include <iterator>
#include <set>
#include <string>

#include "content/scenes/SceneKit.h"
#include "content/vehicles/CarTemplates.h"
#include "content/world/BuildingKit.h"
#include "content/world/CityMesher.h"
#include "content/world/CityMinimap.h"
#include "content/world/CityPlan.h"
#include "content/world/StreetProps.h"
#include "content/world/TrafficCarPrefab.h"
#include "content/world/WindowLights.h"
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

// Night runs from 18 up to but not including 6, so hours 18 to 23 and 0 to 5 count.
constexpr int kDuskHour = 18, kDawnHour = 6;

class CityBuild {
public:
    CityBuild(Engine& engine, const CityLayout& layout)
        : engine_(engine),
          plan_(CityPlan::Generate(layout)),
          // Chunks line up with the blocks; the margins beyond the outer roads join the edge chunks.
          mesher_({plan_.roadX.front(), plan_.roadZ.front()}, layout.chunkBlocks * layout.blockPitch,
                  (std::max(layout.blocksX, layout.blocksZ) + layout.chunkBlocks - 1) / layout.chunkBlocks) {
        for (size_t i = 0; i < layout.buildingColors.size(); ++i)
            materials_.Set("Building " + std::to_string(i), layout.buildingColors[i]);
        for (const CityLayout::District& d : plan_.styles)
            for (size_t i = 0; i < d.colors.size(); ++i)
                materials_.Set("Building " + d.name + " " + std::to_string(i), d.colors[i]);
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
        Facades();
        Markings();
        Signals();
        out_.props = BuildStreetProps(engine_, plan_, materials_, mesher_, &out_.root->transform());
        StreetLights();
        SpawnPoints();
        RaceCourse();
        SunSkyAndCamera();
        StreetLightSwitch();
        Traffic();
        WindowSwitch();
        GameObject* chunks = engine_.CreateObject("Chunks", &out_.root->transform());
        int meshes =
            mesher_.Emit(engine_, &chunks->transform(), materials_, FlatMaterials(),
                         {kWindowDark, kWindowEvening, kWindowNight, "Road Marking", "Road Marking White"});
        Log::Info("city: ", meshes, " chunk meshes, ", mesher_.vertexCount(), " vertices, ",
                  out_.props.size(), " street props");
        out_.night = Night();
        const CityPlan::Area& g = plan_.ground;
        out_.mapBaseOffset = {g.minX, g.minZ};
        out_.mapRealScale = {g.maxX - g.minX, g.maxZ - g.minZ};
        MapPicture();
        return out_;
    }

private:
    // The sprite name is recorded only when the atlas accepts the picture, so an empty mapSprite
    // means there is no map to show.
    void MapPicture() {
        CityMinimap picture = RenderCityMinimap(plan_);
        if (engine_.platform().sprites().SetTexture(kCityMapSprite, picture.width, picture.height,
                                                    std::move(picture.rgba)))
            out_.mapSprite = kCityMapSprite;
    }

    // Solid pieces keep an object for their collider (and tag); what they look like goes into the
    // chunk meshes with everything that is only drawn.
    GameObject* Group(const CityPlan::Group& group, Transform* parent) {
        GameObject* holder = engine_.CreateObject(group.name, parent);
        for (const CityPlan::Piece& p : group.pieces) {
            MeshPiece(p);
            if (p.role == CityPlan::Role::Visual) continue;
            GameObject* o = engine_.CreateObject(p.name, &holder->transform());
            o->transform().SetLocalPosition(p.center);
            if (p.yaw != 0) o->transform().SetLocalRotation(Quaternion::Euler(0, p.yaw, 0));
            AddStaticCollider(*o, p.size);
            if (p.role == CityPlan::Role::Building) o->SetTag("Building");
            if (p.role == CityPlan::Role::Ground) o->SetLayer(kGroundLayer);
        }
        return holder;
    }

    void MeshPiece(const CityPlan::Piece& p) {
        switch (p.shape) {
            case Shape::Kind::Cylinder:
                mesher_.Prism(p.material, p.center, {p.size.x, p.size.y, p.size.x}, p.size.x > 8 ? 16 : 8,
                              p.yaw);
                break;
            case Shape::Kind::Sphere:
                mesher_.Ball(p.material, p.center, p.size);
                break;
            default:
                mesher_.Box(p.material, p.center, p.size, p.yaw);
        }
    }

    void Trees() {
        GameObject* trees = engine_.CreateObject("Trees", &out_.root->transform());
        for (const CityPlan::Tree& t : plan_.trees) {
            float trunk = t.height * 0.45f;
            GameObject* tree = engine_.CreateObject("Tree", &trees->transform());
            tree->transform().SetLocalPosition(t.base);
            AddStaticCollider(*tree, {0.6f, trunk, 0.6f}, {0, trunk / 2, 0});
            mesher_.Prism("Bark", t.base + Vector3{0, trunk / 2, 0}, {0.5f, trunk, 0.5f}, 6);
            mesher_.Ball("Leaves", t.base + Vector3{0, trunk + t.crown * 0.4f, 0},
                         {t.crown, t.crown * 1.1f, t.crown});
        }
    }

    void Facades() {
        for (const CityPlan::Facade& f : plan_.facades) DressFacade(mesher_, f, plan_.styles[f.style]);
    }

    void Markings() {
        for (const CityPlan::Marking& m : plan_.markings) {
            if (m.arrowHead)
                mesher_.DecalArrowHead(m.material, m.center, m.size.x, m.size.y, m.yaw);
            else
                mesher_.Decal(m.material, m.center, m.size, m.yaw);
        }
    }

    // Drawn only, into the chunk meshes: the chasing and fleeing cars cut the corners the poles stand
    // on, and solid poles decided chases instead of the driving.
    void Signals() {
        GameObject* holder = engine_.CreateObject("Traffic Signals", &out_.root->transform());
        auto* cycle = holder->AddComponent<TrafficSignalCycle>();
        const char* colours[] = {"Red", "Amber", "Green"};
        for (int axis = 0; axis < 2; ++axis)
            for (int lamp = 0; lamp < 3; ++lamp)
                cycle->lamps[axis][lamp] =
                    materials_.Get(std::string("Signal ") + colours[lamp] + (axis == 0 ? " X" : " Z"));
        const float poleHeight = 5.6f;
        for (const CityPlan::Signal& s : plan_.signals) {
            mesher_.Prism("Trim", s.base + Vector3{0, poleHeight / 2, 0}, {0.24f, poleHeight, 0.24f}, 6);
            float armYaw = std::atan2(s.arm.x, s.arm.z) * kRad2Deg;
            mesher_.Box("Trim", s.base + s.arm * 0.5f + Vector3{0, poleHeight - 0.2f, 0},
                        {0.14f, 0.14f, s.arm.Magnitude()}, armYaw);
            Vector3 head = s.base + s.arm + Vector3{0, poleHeight - 1.0f, 0};
            float faceYaw = std::atan2(s.facing.x, s.facing.z) * kRad2Deg;
            mesher_.Box("Trim", head, {0.5f, 1.5f, 0.4f}, faceYaw);
            // Lamps are merged too (a lit lamp in a chunk mesh lights nothing else): the cycle switches
            // each colour's material for every junction at once.
            for (int lamp = 0; lamp < 3; ++lamp)
                mesher_.Ball(cycle->lamps[s.alongX ? 0 : 1][lamp]->name,
                             head + s.facing * 0.2f + Vector3{0, 0.45f - 0.45f * lamp, 0},
                             Vector3::One() * 0.34f);
        }
    }

    // Ground cover and paint throw no shadows worth the cost of drawing them into the shadow map.
    static std::set<std::string> FlatMaterials() {
        return {"Grass",        "Asphalt",        "Road Marking",  "Road Marking White", "Sidewalk",
                "Path",         "Water",          "Pitch",         kWindowDark,          kWindowEvening,
                kWindowNight,   "Roof",           "Signal Red X",  "Signal Amber X",     "Signal Green X",
                "Signal Red Z", "Signal Amber Z", "Signal Green Z"};
    }

    void WindowSwitch() {
        auto* windows = out_.root->AddComponent<WindowLights>();
        windows->sky = out_.sky;
        windows->sets = {{materials_.Get(kWindowEvening), 18, 24}, {materials_.Get(kWindowNight), 19, 6}};
        windows->Apply();  // the first picture already shows the hour the sky starts at
        out_.windows = windows;
    }

    bool Night() const {
        // The fraction is cut off before the test, so 17.9 is still day and 5.9 still night.
        int hour = static_cast<int>(plan_.layout.startHour) % 24;
        return hour >= kDuskHour || hour < kDawnHour;
    }

    // A pole on the sidewalk, an arm with the lamp over the road, and a light shining down from it.
    void StreetLights() {
        const CityLayout& l = plan_.layout;
        out_.streetLights = engine_.CreateObject("Street Lights", &out_.root->transform());
        MaterialPtr post = materials_.Get("Lamp Post");
        const bool night = Night();
        // Enabled once on the shared material, before the loop, and so it covers every lamp the
        // loop makes.
        if (night) out_.lampMaterial->EnableKeyword("_EMISSION");
        for (const CityPlan::StreetLight& s : plan_.streetLights) {
            GameObject* pole = engine_.CreateObject("Street Light", &out_.streetLights->transform());
            pole->transform().SetLocalPosition(s.base);
            // Turns the pole's local z towards the road, so the lamp and light offsets below can
            // be given along z whichever side the pole stands on.
            pole->transform().SetLocalRotation(Quaternion::LookRotation(s.reach));
            auto* shape =
                pole->AddComponent<Shape>(Shape::Kind::Cylinder, Vector3{0.22f, l.lightHeight, 0.22f}, post);
            shape->offset = {0, l.lightHeight / 2, 0};
            AddStaticCollider(*pole, {0.3f, l.lightHeight, 0.3f}, {0, l.lightHeight / 2, 0});

            // The arm is 2.4 m long and centred 1.1 m out, so it runs from 0.1 m behind the pole's
            // axis to 2.3 m over the road. The light hangs 0.9 m further along, 2 m from the pole.
            GameObject* lamp = AddPiece(engine_, "Lamp", Shape::Kind::Box, {0, l.lightHeight, 1.1f},
                                        {0.35f, 0.18f, 2.4f}, out_.lampMaterial, &pole->transform());
            GameObject* bulb = engine_.CreateObject("Light", &lamp->transform());
            bulb->transform().SetLocalPosition({0, -0.15f, 0.9f});
            // Set as a world rotation rather than a local one, so the light points straight down
            // however the pole is turned.
            bulb->transform().SetRotation(Quaternion::Euler(90, 0, 0));
            auto* light = bulb->AddComponent<Light>();
            light->kind = Light::Kind::Spot;
            light->color = l.lightColor;
            light->intensity = l.lightIntensity;
            light->range = l.lightRange;
            light->spotAngle = 110;
            // Bulbs are created and listed by day too, only inactive, so that they can all be
            // switched on later.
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
        // One metre wider than the road on each side: a 12 m road gets a 14 m gate.
        const float across = plan_.layout.roadWidth + 2;
        for (size_t k = 0; k < plan_.course.size(); ++k) {
            const auto& p = plan_.course[k];
            GameObject* o =
                engine_.CreateObject("Course Point " + std::to_string(k), &out_.raceCourse->transform());
            o->transform().SetPositionAndRotation(p.position, Quaternion::LookRotation(p.forward));
            auto* trigger = o->AddComponent<BoxCollider>(Vector3{across, 4, 1.5f});
            // Raises the 4 m high box by half its height so that it stands on the course point
            // instead of being half buried.
            trigger->SetCenter({0, 2, 0});
            trigger->SetTrigger(true);
            auto* gate = o->AddComponent<WrongWayCheck>();
            // Gates are numbered in course order from 0, the same number as in the object's name.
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
        // The grid becomes a child of the course, so switching the course off below hides both,
        // and switching it on brings both back.
        RaceGrid(across);
        out_.raceCourse->SetActive(false);
    }

    // Starting places for a race, two abreast behind the start/finish gate, laid back along the
    // course so that a long grid follows the road round a corner.
    void RaceGrid(float across) {
        const auto& course = plan_.course;
        // A single point has no leg to walk back along; the grid is then not made and raceGrid
        // stays null.
        if (course.size() < 2) return;
        GameObject* grid = engine_.CreateObject("Race Grid", &out_.raceCourse->transform());
        out_.raceGrid = grid;
        const int places = static_cast<int>(plan_.spawnPoints.size());
        // Cars stand a fifth of the gate width either side of the centre line: a 14 m gate puts
        // them 2.8 m out, 5.6 m apart.
        const float firstRow = 8, rowGap = 8, side = across / 5;
        for (int i = 0; i < places; ++i) {
            float back = firstRow + rowGap * static_cast<float>(i / 2);
            // Walk back from gate 0 along the course's legs until `back` metres are used up.
            size_t at = 0;
            Vector3 position = course[0].position, forward = course[0].forward;
            // With 20 m legs, place 4 needs 24 m: the first leg uses 20, and the place lands 4 m
            // behind the previous point, facing along that earlier leg. The step limit ends the
            // walk after one full lap, however long the grid is.
            for (size_t step = 0; step < course.size(); ++step) {
                // Adding the size before subtracting keeps the unsigned index from wrapping below
                // zero, so gate 0 is preceded by the last point.
                size_t prev = (at + course.size() - 1) % course.size();
                Vector3 leg = course[at].position - course[prev].position;
                float length = leg.Magnitude();
                // Two points in practically the same spot give no direction, and dividing by their
                // distance would spoil the rotation; the last good forward is kept.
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
            // Up crossed with forward points to the right of travel, so even places stand left of
            // the centre line and odd ones right. The first spawn point's height is added to lift
            // the places.
            Vector3 right = Vector3::Cross(Vector3::Up(), forward).Normalized();
            GameObject* o = engine_.CreateObject("Grid " + std::to_string(i), &grid->transform());
            o->transform().SetPositionAndRotation(position + right * (i % 2 == 0 ? -side : side) +
                                                      Vector3{0, plan_.spawnPoints.front().position.y, 0},
                                                  Quaternion::LookRotation(forward));
        }
    }

    void SunSkyAndCamera() {
        // Taking the front relies on the plan having a spawn point; Validate refuses a count below
        // 1.
        Vector3 start = plan_.spawnPoints.front().position;
        AddMainCamera(engine_, start + Vector3{-12, 5, 0}, start + Vector3{10, 1, 0}, 1500);
        GameObject* sun = AddSun(engine_, {50, -30, 0});
        GameObject* skyObject = engine_.CreateObject("Sky");
        out_.sky = skyObject->AddComponent<SkyController>();
        // The controller is given the same light AddSun made, so the sun has to be created first.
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
                                {0.20f, 0.35f, 0.65f, 1}, {0.85f, 0.70f, 0.15f, 1}, {0.45f, 0.48f, 0.50f, 1},
                                {0.18f, 0.45f, 0.30f, 1}, {0.55f, 0.12f, 0.35f, 1}, {0.95f, 0.50f, 0.12f, 1},
                                {0.62f, 0.80f, 0.90f, 1}, {0.35f, 0.22f, 0.14f, 1}, {0.70f, 0.72f, 0.75f, 1}};
        for (size_t i = 0; i < std::size(paints); ++i) {
            materials_.Set("Traffic Body " + std::to_string(i), paints[i]);
            look.bodies.push_back(materials_.Get("Traffic Body " + std::to_string(i)));
        }
        // Townspeople drive the dealer's body shapes, not its liveries.
        for (const FleetCar& car : Fleet()) {
            if (car.bodyStyle == "highway" || car.bodyStyle == "supercar") continue;
            CarBodyShape shape = BodyShapeFor(car.design, car.bodyStyle);
            look.shapes.push_back({"Traffic/" + car.name, car.design, shape});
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
    CityMesher mesher_;
    MaterialLibrary materials_;
    CityObjects out_;
};

}  // namespace

// Validates even a layout that came through FromJson, because callers may also fill one in by
// hand. A bad layout costs a log line, not the city: the defaults are built instead.
CityObjects BuildCity(Engine& engine, const CityLayout& layout) {
    if (std::string problem = layout.Validate(); !problem.empty()) {
        Log::Error("city layout: ", problem, "; building the default city instead");
        return CityBuild(engine, CityLayout{}).Run();
    }
    return CityBuild(engine, layout).Run();
}

CityLayout LoadCityLayout() {
    // Returns a copy, so changes the caller makes do not reach the loaded resource.
    if (auto layout = Resources::Load<CityLayout>(CityLayout::kResourceName)) return *layout;
    Log::Error("city layout \"", CityLayout::kResourceName,
               "\" could not be used; building the default city");
    return CityLayout{};
}

}  // namespace gx::content
