/*
 * Turns a parking layout into scene objects centred on the origin, with the bay rows running along
 * x. A layout that fails its check is swapped for the default one, then a single-use build object
 * creates the root, hangs ground, walls, bays and lamps beneath it, and adds the spawn point,
 * camera and sun beside it. Each bay is built in its own frame and only then moved and turned into
 * its row, so the same bay code also serves callers outside the car park.
 */
#include "content/world/ParkingBuilder.h"

#include <string>

#include "content/scenes/SceneKit.h"
#include "content/world/WorldKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace gx::content {

namespace {

constexpr float kLineTop = 0.012f;     // paint just above the asphalt
constexpr float kMarkerHeight = 1.2f;  // marker volumes reach up to a car's body
constexpr float kMarkerThickness = 0.3f;

GameObject* Marker(Engine& engine, const std::string& name, Vector3 at, Vector3 line, MaterialPtr paint,
                   Transform* parent) {
    GameObject* o = AddPiece(engine, name, Shape::Kind::Box, at, line, std::move(paint), parent);
    Vector3 volume{std::max(line.x, kMarkerThickness), kMarkerHeight, std::max(line.z, kMarkerThickness)};
    // The offset is measured from the strip's centre, so its height is taken off again: 0.6 -
    // 0.012 = 0.588 puts the middle at 0.6 and the volume runs from 0 to 1.2.
    AddTrigger(*o, volume, {0, kMarkerHeight / 2 - at.y, 0});
    return o;
}

// Holds the layout by reference, so the layout must outlive it. Run is meant for one call per
// object, as the bays pile up in out_.
class ParkingBuild {
public:
    ParkingBuild(Engine& engine, const ParkingLayout& layout) : engine_(engine), l_(layout) {}

    ParkingObjects Run() {
        NameWorldLayers();
        out_.root = engine_.CreateObject("Car Park");
        GroundAndWalls();
        Bays();
        Lamps();
        out_.spawnPoints = engine_.CreateObject("SpawnPoints");
        GameObject* spawn = engine_.CreateObject("SpawnPoint 0", &out_.spawnPoints->transform());
        spawn->transform().SetPositionAndRotation(l_.spawnPosition, Quaternion::Euler(0, l_.spawnHeading, 0));
        // Twelve back along the heading and six up. With the default spawn at x = -36 facing +x,
        // the camera starts at (-48, 6.25, 0).
        Vector3 behind = Quaternion::Euler(0, l_.spawnHeading, 0) * Vector3{0, 6, -12};
        AddMainCamera(engine_, l_.spawnPosition + behind, l_.spawnPosition + Vector3{0, 1, 0}, 400);
        AddSun(engine_, {55, 20, 0});
        return out_;
    }

private:
    void GroundAndWalls() {
        Transform* root = &out_.root->transform();
        const Vector2 lot = l_.lotSize;
        // The grass top lies at -0.55 + 0.5 = -0.05 and the asphalt top at 0, so the two surfaces
        // never coincide and flicker. The grass reaches 100 past the lot on each side.
        GameObject* ground = AddPiece(engine_, "Ground", Shape::Kind::Box, {0, -0.55f, 0},
                                      {lot.x + 200, 1, lot.y + 200}, materials_.Get("Grass"), root);
        AddStaticCollider(*ground, {lot.x + 200, 1, lot.y + 200});
        ground->SetLayer(kGroundLayer);
        GameObject* asphalt = AddPiece(engine_, "Lot Surface", Shape::Kind::Box, {0, -0.05f, 0},
                                       {lot.x, 0.1f, lot.y}, materials_.Get("Asphalt"), root);
        AddStaticCollider(*asphalt, {lot.x, 0.1f, lot.y});
        asphalt->SetLayer(kGroundLayer);

        // Walls all round but for a gap in the west wall where the spawn point faces in.
        const float h = l_.wallHeight, t = l_.wallThickness, gap = 10;
        // Length of each west wall piece. A lot 64 deep gives (64 - 10) / 2 = 27, centred at z =
        // 18.5 and -18.5, which leaves -5 to 5 open. The smallest valid lot, 20 deep, still gives
        // 5.
        const float side = (lot.y - gap) / 2;
        struct Wall {
            const char* name;
            Vector3 center, size;
        } walls[] = {
            {"Wall North", {0, h / 2, lot.y / 2}, {lot.x, h, t}},
            {"Wall South", {0, h / 2, -lot.y / 2}, {lot.x, h, t}},
            {"Wall East", {lot.x / 2, h / 2, 0}, {t, h, lot.y}},
            {"Wall West", {-lot.x / 2, h / 2, (gap + side) / 2}, {t, h, side}},
            {"Wall West", {-lot.x / 2, h / 2, -(gap + side) / 2}, {t, h, side}},
        };
        for (const Wall& w : walls) {
            GameObject* o =
                AddPiece(engine_, w.name, Shape::Kind::Box, w.center, w.size, materials_.Get("Wall"), root);
            AddStaticCollider(*o, w.size);
            o->SetTag("Building");
        }
        // Stands just inside the west wall, north of the gap: its near side is at z = 8 - 1.5 =
        // 6.5, clear of the opening that ends at 5.
        GameObject* booth =
            AddPiece(engine_, "Attendant Booth", Shape::Kind::Box, {-lot.x / 2 + 4, 1.4f, gap / 2 + 3},
                     {3, 2.8f, 3}, materials_.Get("HQ White"), root);
        AddStaticCollider(*booth, {3, 2.8f, 3});
        booth->SetTag("Building");
    }

    void Bays() {
        GameObject* parent = engine_.CreateObject("Parking Bays", &out_.root->transform());
        BayShape shape{l_.bayWidth, l_.bayDepth, l_.lineWidth, l_.conesAtEntry};
        int index = 0;
        for (int row = 0; row < l_.rows; ++row) {
            // Row 0 lies north of the aisle and is entered driving north; row 1 mirrors it.
            float z = (l_.aisleWidth + l_.bayDepth) / 2 * (row == 0 ? 1 : -1);
            // A bay is entered along its own +z, so the half turn makes row 1 open onto the aisle
            // too. With the defaults the row centres are at 10.9 and -10.9, and each bay's entry
            // edge meets the aisle at 8 from the middle.
            float heading = row == 0 ? 0 : 180;
            // The index runs on across rows: with 7 bays per row, row 1 starts at "Bay 7". The
            // order of out_.bays matches these numbers.
            for (int k = 0; k < l_.baysPerRow; ++k, ++index) {
                GameObject* bay = BuildParkingBay(engine_, "Bay " + std::to_string(index), shape, materials_,
                                                  &parent->transform());
                // Centres the row on x = 0. Seven bays of 3.2 run from -9.6 to 9.6; dividing by
                // 2.f keeps the half step that an even count needs.
                float x = (k - (l_.baysPerRow - 1) / 2.f) * l_.bayWidth;
                bay->transform().SetLocalPosition({x, 0, z});
                bay->transform().SetLocalRotation(Quaternion::Euler(0, heading, 0));
                out_.bays.push_back(bay);
            }
        }
    }

    void Lamps() {
        GameObject* parent = engine_.CreateObject("Lamp Posts", &out_.root->transform());
        const float inset = 1.5f;
        for (int i = 0; i < l_.lampPosts; ++i) {
            // Along the north and south walls in turn, spread over the lot's length.
            int perSide = (l_.lampPosts + 1) / 2;
            // The integer i / 2 gives lamps 0 and 1 the same x on opposite walls. Six lamps on a
            // lot 90 long stand at -30, 0 and 30; an odd count leaves the extra one on the north
            // side.
            float x = -l_.lotSize.x / 2 + l_.lotSize.x * (i / 2 + 0.5f) / perSide;
            float z = (l_.lotSize.y / 2 - inset) * (i % 2 == 0 ? 1 : -1);
            GameObject* pole =
                AddPiece(engine_, "Lamp Post", Shape::Kind::Cylinder, {x, l_.lampHeight / 2, z},
                         {0.25f, l_.lampHeight, 0.25f}, materials_.Get("Lamp Post"), &parent->transform());
            AddStaticCollider(*pole, {0.3f, l_.lampHeight, 0.3f});
            // Placed relative to the pole's centre: half the pole's height reaches its top, and
            // 0.1 is half the lamp's own height, so it rests there.
            GameObject* head = AddPiece(engine_, "Lamp", Shape::Kind::Box, {0, l_.lampHeight / 2 + 0.1f, 0},
                                        {0.8f, 0.2f, 0.8f}, materials_.Get("Floodlight"), &pole->transform());
            auto* light = head->AddComponent<Light>();
            light->kind = Light::Kind::Point;
            light->color = l_.lampColor;
            light->range = 20;
            light->intensity = 1.2f;
        }
    }

    Engine& engine_;
    const ParkingLayout& l_;
    MaterialLibrary materials_;
    ParkingObjects out_;
};

}  // namespace

// The origin is the middle of the bay at ground level. The sizes are not checked here; width and
// depth must exceed 0.8, or the inner trigger has no volume.
GameObject* BuildParkingBay(Engine& engine, const std::string& name, const BayShape& s,
                            MaterialLibrary& materials, Transform* parent) {
    GameObject* bay = engine.CreateObject(name, parent);
    Transform* t = &bay->transform();
    MaterialPtr paint = materials.Get("Line Paint");
    const float hw = s.width / 2, hd = s.depth / 2, lw = s.lineWidth;

    // The highlight stays clear of the paint. Width loses two lines but depth only one, as the
    // entry side has none: 3.2 by 5.8 becomes 2.7 by 5.45.
    GameObject* area =
        AddPiece(engine, "Park Area", Shape::Kind::Box, {0, kLineTop, 0},
                 {s.width - 2 * lw - 0.2f, 0.01f, s.depth - lw - 0.2f}, materials.Get("Bay Highlight"), t);
    AddTrigger(*area, {s.width - 0.8f, 1.5f, s.depth - 0.8f}, {0, 0.75f - kLineTop, 0});

    GameObject* markers = engine.CreateObject("Markers", t);
    Transform* m = &markers->transform();
    Marker(engine, "Marker Left", {-hw, kLineTop, 0}, {lw, 0.01f, s.depth}, paint, m);
    Marker(engine, "Marker Right", {hw, kLineTop, 0}, {lw, 0.01f, s.depth}, paint, m);
    // Longer by one line width because the side lines are centred on the bay's edges and stick out
    // half a line each; this closes both back corners.
    Marker(engine, "Marker Back", {0, kLineTop, hd}, {s.width + lw, 0.01f, lw}, paint, m);
    if (s.conesAtEntry)
        for (float x : {-hw, hw}) {
            GameObject* cone = AddPiece(engine, x < 0 ? "Cone Left" : "Cone Right", Shape::Kind::Cylinder,
                                        {x, 0.35f, -hd}, {0.35f, 0.7f, 0.35f}, materials.Get("Cone"), m);
            AddTrigger(*cone, {0.45f, 0.8f, 0.45f});
        }
    return bay;
}

ParkingObjects BuildParking(Engine& engine, const ParkingLayout& layout) {
    // Checked here as well as on loading, since a caller may pass a layout it filled in by hand.
    if (std::string problem = layout.Validate(); !problem.empty()) {
        Log::Error("parking layout: ", problem, "; building the default car park instead");
        ParkingLayout fallback;
        return ParkingBuild(engine, fallback).Run();
    }
    return ParkingBuild(engine, layout).Run();
}

ParkingLayout LoadParkingLayout() {
    // Returns a copy, so the caller may change it without touching the loaded asset.
    if (auto layout = Resources::Load<ParkingLayout>(ParkingLayout::kResourceName)) return *layout;
    Log::Error("parking layout \"", ParkingLayout::kResourceName,
               "\" could not be used; building the default car park");
    return ParkingLayout{};
}

}  // namespace gx::content
