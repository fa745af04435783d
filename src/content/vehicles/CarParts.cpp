#include "content/vehicles/CarParts.h"

#include <cmath>
#include <string>

#include "content/vehicles/CarKit.h"
#include "game/vehicles/GX_VehicleUpgrade_Brake.h"
#include "game/vehicles/GX_VehicleUpgrade_Engine.h"
#include "game/vehicles/GX_VehicleUpgrade_Handling.h"
#include "game/vehicles/GX_VehicleUpgrade_Paint.h"
#include "game/vehicles/GX_VehicleUpgrade_PaintManager.h"
#include "game/vehicles/GX_VehicleUpgrade_UpgradeManager.h"
#include "game/vehicles/GX_VehicleUpgrade_WheelManager.h"
#include "game/widgets/HornAndSiren.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/Transform.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx::content {

namespace {

const Color kBlue{0.1f, 0.3f, 1, 1};
const Color kRed{1, 0.08f, 0.05f, 1};
const Color kDark{0.06f, 0.06f, 0.07f, 1};
const Color kChrome{0.75f, 0.76f, 0.78f, 1};

// Where things sit on the drawn body, in the root's space.
struct CarFrame {
    explicit CarFrame(const CarBodyShape& s)
        : shape(s),
          body{2 * s.halfWidth, s.belt - s.sill, s.nose - s.tail},
          bodyBottom(s.sill),
          nose(s.nose),
          tail(s.tail),
          roof(s.roof),
          cabinZ(s.LightBarZ()),
          cabin{2 * s.roofHalfWidth, s.roof - s.belt, s.roofFront - s.roofRear} {}
    const CarBodyShape& shape;
    Vector3 body;
    float bodyBottom, nose, tail, roof, cabinZ;
    Vector3 cabin;
};

// A lens and the flare above it, numbered within its colour: "Blue Lens 1" and "Blue Flare 1".
void Lamp(Engine& engine, GameObject& part, bool blue, int number, Shape::Kind kind, Vector3 at,
          Vector3 size) {
    // Colour and number make up the names, so a number may be used once per colour within one
    // part; different parts can repeat it.
    const std::string colour = blue ? "Blue" : "Red";
    const std::string n = std::to_string(number);
    // Each lens gets a material of its own, because lenses sharing one would light up together.
    CarPiece(engine, colour + " Lens " + n, part, kind, at, size,
             LensMaterial(colour + " Lens", blue ? kBlue : kRed));
    // The flare sits 0.05 above the lens's top. For a lens centred at y = 0.145 and 0.13 high that
    // is 0.145 + 0.065 + 0.05 = 0.26.
    AddFlare(engine, colour + " Flare " + n, part, at + Vector3{0, size.y * 0.5f + 0.05f, 0},
             blue ? kBlue : kRed);
}

// Read by the performance upgrade manager (engine, brake and handling components on the children).
void Upgrades(Engine& engine, GameObject& car) {
    GameObject* upgrades = CarNode(engine, "Upgrades", car);
    CarNode(engine, "Engine", *upgrades)->AddComponent<GX_VehicleUpgrade_Engine>();
    CarNode(engine, "Brake", *upgrades)->AddComponent<GX_VehicleUpgrade_Brake>();
    CarNode(engine, "Handling", *upgrades)->AddComponent<GX_VehicleUpgrade_Handling>();
    // The manager sits on the group node, the direct parent of the three components, not on the
    // car's root.
    upgrades->AddComponent<GX_VehicleUpgrade_UpgradeManager>();
}

// The paint manager's one paint slot, which paints the Body; the wheel manager, which reads the car's
// wheel colliders.
void PaintAndWheels(Engine& engine, GameObject& car) {
    GameObject* paints = CarNode(engine, "Paints", car);
    auto* bodyPaint = CarNode(engine, "Paint_1", *paints)->AddComponent<GX_VehicleUpgrade_Paint>();
    if (Transform* body = car.transform().Find("Body"))
        bodyPaint->bodyRenderer = body->gameObject().GetComponent<Shape>();
    paints->AddComponent<GX_VehicleUpgrade_PaintManager>();
    CarNode(engine, "Wheels", car)->AddComponent<GX_VehicleUpgrade_WheelManager>();
}

void Spoilers(Engine& engine, GameObject& car, const CarFrame& f, Color paint) {
    GameObject* spoilers = CarNode(engine, "Spoilers", car);
    MaterialPtr m = CarMaterial("Spoiler", paint, 0.5f);
    const float w = f.body.x;
    // On the boot lid's back edge, or on the roof's back edge of a hatch or a van.
    const CarBodyShape& b = f.shape;
    const bool boot = b.HasBoot();
    const float lipZ = boot ? f.tail + 0.14f : b.roofRear + 0.02f;
    const float lipY = boot ? b.DeckAt(lipZ) : f.roof;
    const float wingZ = boot ? f.tail + 0.24f : b.roofRear + 0.12f;
    const float wingY = boot ? b.DeckAt(wingZ) : f.roof;
    GameObject* lip = CarPiece(engine, "Spoiler_1", *spoilers, Shape::Kind::Box, {0, lipY + 0.025f, lipZ},
                               {w * 0.9f, 0.05f, 0.22f}, m);
    struct Wing {
        const char* name;
        float height, width, chord;
    };
    GameObject* wings[2];
    const Wing kinds[] = {{"Spoiler_2", 0.2f, 0.92f, 0.34f}, {"Spoiler_3", 0.36f, 1.0f, 0.42f}};
    for (int k = 0; k < 2; ++k) {
        const Wing& s = kinds[k];
        GameObject* part = CarNode(engine, s.name, *spoilers, {0, wingY, wingZ});
        for (int side : {-1, 1})
            CarPiece(engine, side < 0 ? "Post Left" : "Post Right", *part, Shape::Kind::Box,
                     {side * w * 0.3f, s.height / 2, 0}, {0.05f, s.height, 0.08f}, m);
        CarPiece(engine, "Wing", *part, Shape::Kind::Box, {0, s.height + 0.02f, -0.02f},
                 {w * s.width, 0.04f, s.chord}, m);
        wings[k] = part;
    }
    for (int side : {-1, 1})  // end plates make the tall one a racing wing
        CarPiece(engine, side < 0 ? "End Plate Left" : "End Plate Right", *wings[1], Shape::Kind::Box,
                 {side * w * 0.5f, 0.34f, -0.02f}, {0.02f, 0.16f, 0.44f}, m);
    for (GameObject* part : {lip, wings[0], wings[1]}) part->SetActive(false);
}

void Neon(Engine& engine, GameObject& car, const CarFrame& f) {
    GameObject* neon = CarNode(engine, "Neon", car);
    struct Tint {
        const char* name;
        Color color;
    };
    // In the neon manager's colour order.
    const Tint tints[] = {{"Neon_Red", {1, 0.05f, 0.05f, 1}},    {"Neon_Green", {0.1f, 1, 0.2f, 1}},
                          {"Neon_Blue", {0.1f, 0.3f, 1, 1}},     {"Neon_Yellow", {1, 0.9f, 0.1f, 1}},
                          {"Neon_Orange", {1, 0.45f, 0.05f, 1}}, {"Neon_White", {1, 1, 1, 1}}};
    for (const Tint& t : tints) {
        MaterialPtr glow = CarMaterial(t.name, t.color, 0.6f);
        glow->EnableKeyword("_EMISSION");
        // Unlike a lamp lens, the strip glows from the start; hiding the whole part is what turns
        // it off.
        glow->emissionColor = t.color;
        // The plate is 0.02 thick and centred 0.015 below the body, which leaves a gap of 0.005 so
        // that the two faces don't coincide.
        GameObject* part = CarPiece(engine, t.name, *neon, Shape::Kind::Box, {0, f.bodyBottom - 0.015f, 0},
                                    {f.body.x * 0.9f, 0.02f, f.body.z * 0.88f}, glow);
        part->GetComponent<Shape>()->castShadows = false;
        // A flare with a shorter range than the default 9, hung below the plate to light the
        // ground; the next line also dims it from AddFlare's 2.5.
        Light* light = AddFlare(engine, "Glow", *part, {0, -0.2f, 0}, t.color, 5);
        light->intensity = 1.6f;
        light->gameObject().SetActive(true);  // lit whenever its neon is shown
        part->SetActive(false);
    }
}

void Exhausts(Engine& engine, GameObject& car, const CarFrame& f) {
    MaterialPtr chrome = CarMaterial("Exhaust", kChrome, 0.85f);
    const float y = f.bodyBottom + 0.06f, z = f.tail - 0.04f, w = f.body.x;
    // The factory pipe is not a part: the exhaust manager hides it while a bought exhaust is fitted.
    CarPipe(engine, "Stock Exhaust", car, {-w * 0.3f, y, z}, 0.07f, 0.2f, chrome);
    GameObject* exhausts = CarNode(engine, "Exhausts", car);
    GameObject* twin = CarNode(engine, "Exhaust_1", *exhausts);
    for (int side : {-1, 1})
        CarPipe(engine, side < 0 ? "Pipe Left" : "Pipe Right", *twin, {side * w * 0.3f, y, z}, 0.1f, 0.24f,
                chrome);
    GameObject* quad = CarNode(engine, "Exhaust_2", *exhausts);
    int n = 0;
    for (float x : {-0.38f, -0.27f, 0.27f, 0.38f})
        CarPipe(engine, "Pipe " + std::to_string(++n), *quad, {x * w, y, z}, 0.085f, 0.24f, chrome);
    twin->SetActive(false);
    quad->SetActive(false);
}

// Surfaces a bought decal is drawn on; clear until one is set.
void Decals(Engine& engine, GameObject& car, const CarFrame& f) {
    GameObject* decals = CarNode(engine, "Decals", car);
    MaterialPtr none = CarMaterial("Decal None", {1, 1, 1, 0});
    const float skin = 0.012f;
    struct Surface {
        const char* name;
        Vector3 at, size;
    };
    const CarBodyShape& b = f.shape;
    // The hood decal lies on the bonnet's front half, tilted with it.
    const float bonnetEnd = f.nose - 0.14f;  // where the bonnet rounds down into the nose
    // Ahead of a bonnet scoop.
    const float hoodFrom =
        b.bonnetScoop ? (b.glassFront + f.nose) / 2 : b.glassFront + (bonnetEnd - b.glassFront) * 0.3f;
    const float hoodZ = (hoodFrom + bonnetEnd) / 2, hoodLength = (bonnetEnd - hoodFrom) * 0.9f;
    const float slope = std::atan2(b.DeckAt(hoodZ - 0.1f) - b.DeckAt(hoodZ + 0.1f), 0.2f);
    // The flank decals on the rear quarters, over the back wheels.
    const float quarterLow = b.ArchTop(), quarterHigh = b.ShoulderAt(b.rearAxle);
    const float quarterY = (quarterLow + quarterHigh) / 2, quarterH = (quarterHigh - quarterLow) * 0.8f;
    const float flank = b.HalfWidthAt(b.rearAxle) + skin;
    const Surface surfaces[] = {
        {"Decal_Hood", {0, b.DeckAt(hoodZ) + skin, hoodZ}, {f.body.x * 0.6f, 0.01f, hoodLength}},
        {"Decal_Left", {-flank, quarterY, b.rearAxle}, {0.01f, quarterH, b.archRadius * 2.2f}},
        {"Decal_Right", {flank, quarterY, b.rearAxle}, {0.01f, quarterH, b.archRadius * 2.2f}},
    };
    int index = 0;
    for (const Surface& s : surfaces) {
        GameObject* decal = CarPiece(engine, s.name, *decals, Shape::Kind::Box, s.at, s.size, none);
        decal->GetComponent<Shape>()->castShadows = false;
        if (index++ == 0) decal->transform().SetLocalRotation(Quaternion::Euler(slope * kRad2Deg, 0, 0));
    }
}

void Sirens(Engine& engine, GameObject& car, const CarFrame& f) {
    GameObject* sirens = CarNode(engine, "Sirens", car);
    MaterialPtr base = CarMaterial("Light Bar", kDark, 0.4f);
    // Widths and side offsets below are shares of this, which is itself 82% of the cabin's width,
    // so the sirens stay within the roof.
    const float w = f.cabin.x * 0.82f;
    // Origin of all three sirens: y = 0 in their pieces is the roof's surface.
    const Vector3 roof{0, f.roof, f.cabinZ};

    // A full-width bar, one long lens of each colour.
    GameObject* bar = CarNode(engine, "Siren_1", *sirens, roof);
    CarPiece(engine, "Base", *bar, Shape::Kind::Box, {0, 0.04f, 0}, {w, 0.08f, 0.34f}, base);
    CarPiece(engine, "Divider", *bar, Shape::Kind::Box, {0, 0.145f, 0}, {w * 0.12f, 0.12f, 0.3f}, base);
    // Lens and divider meet without a gap: the lens is centred at 0.27w and 0.42w wide, so it
    // starts at 0.06w, where the 0.12w wide divider ends. Its underside, 0.145 - 0.065 = 0.08,
    // rests on the base.
    Lamp(engine, *bar, true, 1, Shape::Kind::Box, {-w * 0.27f, 0.145f, 0}, {w * 0.42f, 0.13f, 0.3f});
    Lamp(engine, *bar, false, 1, Shape::Kind::Box, {w * 0.27f, 0.145f, 0}, {w * 0.42f, 0.13f, 0.3f});

    // A low LED bar, two lenses of each colour.
    GameObject* led = CarNode(engine, "Siren_2", *sirens, roof);
    CarPiece(engine, "Base", *led, Shape::Kind::Box, {0, 0.03f, 0}, {w * 1.05f, 0.06f, 0.26f}, base);
    // Lenses are numbered from left to right within each colour, so blue 1 is an outer lens but
    // red 1 an inner one.
    Lamp(engine, *led, true, 1, Shape::Kind::Box, {-w * 0.4f, 0.1f, 0}, {w * 0.22f, 0.08f, 0.24f});
    Lamp(engine, *led, true, 2, Shape::Kind::Box, {-w * 0.15f, 0.1f, 0}, {w * 0.22f, 0.08f, 0.24f});
    Lamp(engine, *led, false, 1, Shape::Kind::Box, {w * 0.15f, 0.1f, 0}, {w * 0.22f, 0.08f, 0.24f});
    Lamp(engine, *led, false, 2, Shape::Kind::Box, {w * 0.4f, 0.1f, 0}, {w * 0.22f, 0.08f, 0.24f});

    // Two rotating beacons on short plinths.
    GameObject* beacons = CarNode(engine, "Siren_3", *sirens, roof);
    for (int side : {-1, 1}) {
        CarPiece(engine, side < 0 ? "Plinth Left" : "Plinth Right", *beacons, Shape::Kind::Cylinder,
                 {side * w * 0.3f, 0.04f, 0}, {0.3f, 0.08f, 0.3f}, base);
        // Left is blue and right is red, and both are number 1 since each colour counts by itself.
        // The sphere's lowest point is at 0.06, sunk 0.02 into the plinth.
        Lamp(engine, *beacons, side < 0, 1, Shape::Kind::Sphere, {side * w * 0.3f, 0.2f, 0},
             {0.28f, 0.28f, 0.28f});
    }
    // Siren_1 is left active as the siren a car starts with; the other two wait to be chosen.
    led->SetActive(false);
    beacons->SetActive(false);
}

void ExternalLights(Engine& engine, GameObject& car, const CarFrame& f) {
    GameObject* lights = CarNode(engine, "ExternalLights", car);
    // Grille lights in the nose.
    const CarBodyShape& b = f.shape;
    GameObject* grille = CarNode(engine, "ExternalLight_1", *lights,
                                 {0, (b.sill + 0.28f + b.DeckAt(f.nose) - 0.13f) / 2, f.nose + 0.03f});
    Lamp(engine, *grille, true, 1, Shape::Kind::Box, {-f.body.x * 0.12f, 0, 0}, {0.16f, 0.07f, 0.03f});
    Lamp(engine, *grille, false, 1, Shape::Kind::Box, {f.body.x * 0.12f, 0, 0}, {0.16f, 0.07f, 0.03f});
    // A pair of lights on the roof's rear edge.
    GameObject* rear = CarNode(engine, "ExternalLight_2", *lights, {0, f.roof + 0.03f, b.roofRear + 0.06f});
    Lamp(engine, *rear, true, 1, Shape::Kind::Box, {-f.cabin.x * 0.25f, 0, 0},
         {f.cabin.x * 0.3f, 0.06f, 0.04f});
    Lamp(engine, *rear, false, 1, Shape::Kind::Box, {f.cabin.x * 0.25f, 0, 0},
         {f.cabin.x * 0.3f, 0.06f, 0.04f});
    grille->SetActive(false);
    rear->SetActive(false);
}

// A tubular frame over the front bumper, `height` tall.
GameObject* BullbarFrame(Engine& engine, GameObject& parent, const char* name, const CarFrame& f,
                         float height, MaterialPtr steel) {
    // In front of the bumper (and of the patrol push bar).
    GameObject* bar = CarNode(engine, name, parent, {0, f.bodyBottom - 0.04f + height / 2, f.nose + 0.3f});
    const float w = f.body.x;
    for (int side : {-1, 1})
        CarPiece(engine, side < 0 ? "Upright Left" : "Upright Right", *bar, Shape::Kind::Box,
                 {side * w * 0.3f, 0, 0}, {0.08f, height, 0.08f}, steel);
    CarPiece(engine, "Top Rail", *bar, Shape::Kind::Box, {0, height / 2 - 0.04f, 0},
             {w * 0.68f, 0.08f, 0.08f}, steel);
    CarPiece(engine, "Bottom Rail", *bar, Shape::Kind::Box, {0, -height / 2 + 0.08f, 0.02f},
             {w * 0.86f, 0.08f, 0.08f}, steel);
    CarPiece(engine, "Guard", *bar, Shape::Kind::Box, {0, 0, 0.03f}, {w * 0.3f, height * 0.6f, 0.04f}, steel);
    return bar;
}

void Bullbars(Engine& engine, GameObject& car, const CarFrame& f) {
    GameObject* bullbars = CarNode(engine, "Bullbars", car);
    MaterialPtr steel = CarMaterial("Bull Bar", {0.1f, 0.1f, 0.11f, 1}, 0.55f);
    const float bonnet = f.shape.DeckAt(f.nose) - f.bodyBottom;
    GameObject* plain = BullbarFrame(engine, *bullbars, "Bullbar_1", f, bonnet * 0.75f, steel);
    const float tall = bonnet * 0.92f;
    GameObject* lit = BullbarFrame(engine, *bullbars, "Bullbar_2", f, tall, steel);
    Lamp(engine, *lit, true, 1, Shape::Kind::Box, {-f.body.x * 0.2f, tall / 2 + 0.04f, 0},
         {0.22f, 0.07f, 0.06f});
    Lamp(engine, *lit, false, 1, Shape::Kind::Box, {f.body.x * 0.2f, tall / 2 + 0.04f, 0},
         {0.22f, 0.07f, 0.06f});
    plain->SetActive(false);
    lit->SetActive(false);
}

// The looping horn and siren under "All Audio Sources", and the components that play them from the
// car's horn and siren flags (the siren one also announces the police lights to the light parts).
void Sounds(Engine& engine, GameObject& car) {
    const VehicleSettings& settings = engine.System<VehicleSettings>();
    for (auto [name, clip] : {std::pair{"Horn Sound AudioSource", settings.hornClip},
                              std::pair{"Siren Sound AudioSource", settings.sirenClip}}) {
        AudioSource* source =
            VehiclePackage::NewAudioSource(car, name, 20, 60, 0.72f, clip, true, false, false);
        source->spread = 116;
    }
    CarNode(engine, "Horn_Edit", car)->AddComponent<Horn_Edit>();
    CarNode(engine, "Siren_Edit", car)->AddComponent<Siren_Edit>();
}

}  // namespace

void AddCarParts(Engine& engine, GameObject& car, const VehicleDesign& design, const CarBodyShape& body) {
    const CarFrame frame(body);
    Upgrades(engine, car);
    PaintAndWheels(engine, car);
    Spoilers(engine, car, frame, design.bodyColor);
    Neon(engine, car, frame);
    Exhausts(engine, car, frame);
    Decals(engine, car, frame);
    Sirens(engine, car, frame);
    ExternalLights(engine, car, frame);
    Bullbars(engine, car, frame);
    Sounds(engine, car);
}

}  // namespace gx::content
