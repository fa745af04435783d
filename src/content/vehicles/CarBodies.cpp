#include "content/vehicles/CarBodies.h"

#include <algorithm>
#include <cmath>

#include "content/vehicles/CarKit.h"
#include "content/vehicles/MeshKit.h"
#include "content/vehicles/WheelModels.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Shape.h"

namespace gx::content {

namespace {

// How one style departs from the design's boxes: lengths in metres.
struct StyleLook {
    const char* style;
    float windscreenRun;  // how far the windscreen leans back from its foot to the roof
    float rearRun;        // the same for the rear glass
    float bonnetDrop;     // the bonnet's fall from the belt to the nose
    float bootDrop;       // the boot lid's fall from the belt to the tail
    float beltDrop;       // the belt below the design's body top
    float roofDrop;       // the roof below the design's cabin top
    float tumblehome;     // the roof's width as a share of the body's
    float sillLift;       // the sill above the ground, as a share of the wheel radius
    bool hatch;           // the rear glass falls to the tail: no boot
    bool van, roofRails, bonnetScoop, sideIntakes;
    int wheelModel;
};

const StyleLook kLooks[] = {
    // style      screen rear  bonnet boot  belt  roof  tumble sill  hatch  van    rails  scoop  intakes rims
    {"sedan", 0.70f, 0.55f, 0.14f, 0.06f, 0.10f, 0.02f, 0.80f, 0.85f, false, false, false, false, false, 2},
    {"compact", 0.75f, 0.20f, 0.16f, 0.00f, 0.10f, 0.02f, 0.82f, 0.85f, true, false, false, false, false, 1},
    {"suv", 0.55f, 0.18f, 0.08f, 0.00f, 0.08f, 0.04f, 0.88f, 0.95f, true, false, true, false, false, 5},
    {"van", 0.45f, 0.00f, 0.20f, 0.00f, 0.70f, 0.40f, 0.80f, 0.90f, true, true, false, false, false, 2},
    {"highway", 0.85f, 0.80f, 0.22f, 0.04f, 0.12f, 0.02f, 0.78f, 0.80f, false, false, false, false, false, 1},
    {"muscle", 0.60f, 1.10f, 0.03f, 0.05f, 0.06f, 0.12f, 0.78f, 0.75f, false, false, false, true, false, 4},
    {"supercar", 1.05f, 1.00f, 0.30f, 0.02f, 0.06f, 0.02f, 0.72f, 0.65f, false, false, false, false, true, 3},
};

const StyleLook& LookOf(const std::string& style) {
    for (const StyleLook& look : kLooks)
        if (style == look.style) return look;
    return kLooks[0];
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

constexpr float kEndRound = 0.12f;  // how far the bumpers' corners are drawn in
constexpr int kArchSteps = 8;

}  // namespace

float CarBodyShape::DeckAt(float z) const {
    if (z >= glassFront)
        return Lerp(belt, bonnetFront, (z - glassFront) / std::max(nose - glassFront, 0.01f));
    if (z <= glassRear) return Lerp(belt, bootRear, (glassRear - z) / std::max(glassRear - tail, 0.01f));
    return belt;
}

float CarBodyShape::TopAt(float z) const {
    if (z <= roofFront && z >= roofRear) return roof;
    if (cargoFront > tail && z <= cargoFront) return roof;
    float deck = DeckAt(z);
    // The glass between the deck and the roof.
    if (z > roofFront && z < glassFront) return Lerp(roof, belt, (z - roofFront) / (glassFront - roofFront));
    if (z < roofRear && z > glassRear) return Lerp(roof, belt, (roofRear - z) / (roofRear - glassRear));
    return deck;
}

float CarBodyShape::BottomAt(float z) const {
    float bottom = sill;
    for (float axle : {frontAxle, rearAxle}) {
        float dz = std::fabs(z - axle);
        if (dz < archRadius)
            bottom = std::max(bottom, archCenterY + std::sqrt(archRadius * archRadius - dz * dz));
    }
    return bottom;
}

float CarBodyShape::HalfWidthAt(float z) const {
    float toEnd = std::min(nose - z, z - tail);
    if (toEnd >= 0.3f) return halfWidth;
    float t = std::max(toEnd, 0.f) / 0.3f;
    return halfWidth * (0.9f + 0.1f * std::sqrt(t));
}

float CarBodyShape::FlankBottomAt(float z) const { return BottomAt(z) + 0.1f; }

float CarBodyShape::ShoulderAt(float z) const {
    float deck = DeckAt(z);
    return deck - std::min(0.16f, 0.25f * (deck - sill));
}

CarBodyShape BodyShapeFor(const VehicleDesign& d, const std::string& style) {
    const StyleLook& look = LookOf(style);
    CarBodyShape s;
    s.style = look.style;
    const float bodyTop = d.bodyCenter.y + d.bodySize.y / 2;
    const float cabinTop = d.cabinCenter.y + d.cabinSize.y / 2;
    const float cabinFront = d.cabinCenter.z + d.cabinSize.z / 2,
                cabinRear = d.cabinCenter.z - d.cabinSize.z / 2;
    s.nose = d.bodyCenter.z + d.bodySize.z / 2;
    s.tail = d.bodyCenter.z - d.bodySize.z / 2;
    s.halfWidth = d.bodySize.x / 2;
    s.sill = d.wheelRadius * look.sillLift;
    s.belt = bodyTop - look.beltDrop;
    s.roof = cabinTop - look.roofDrop;
    s.roofHalfWidth = s.halfWidth * look.tumblehome;
    s.frontAxle = d.wheelBase / 2;
    s.rearAxle = -d.wheelBase / 2;
    s.wheelRadius = d.wheelRadius;
    s.wheelWidth = d.wheelWidth;
    s.frontTrack = d.frontTrack;
    s.rearTrack = d.rearTrack;
    // The wheel rides higher in its arch once the car sits on its springs.
    const float load = d.mass * 9.81f / 4;
    s.sag =
        std::clamp(load / std::max(std::min(d.frontSpring, d.rearSpring), 1.f), 0.f, d.suspensionDistance);
    s.archRadius = d.wheelRadius + 0.08f;
    s.archCenterY = d.wheelRadius + s.sag * 0.7f;
    s.roofRails = look.roofRails;
    s.bonnetScoop = look.bonnetScoop;
    s.sideIntakes = look.sideIntakes;
    s.wheelModel = look.wheelModel;
    s.bonnetFront = s.belt - look.bonnetDrop;
    s.bootRear = s.belt - look.bootDrop;

    // The glass leans from the cabin's box: its foot ahead of the box, the roof's edge inside it.
    const float screenRun = look.windscreenRun;
    s.glassFront = std::min(cabinFront + screenRun * 0.55f, s.nose - 0.45f);
    s.roofFront = s.glassFront - screenRun;
    if (look.van) {
        // A cab ahead of the cargo box, both under one roof.
        s.roofRear = s.tail + 0.02f;
        s.glassRear = s.roofRear;
        s.cargoFront = s.roofFront - 0.9f;
    } else if (look.hatch) {
        s.glassRear = s.tail + 0.08f;
        s.roofRear = s.glassRear + look.rearRun;
    } else {
        s.roofRear = cabinRear + look.rearRun * 0.45f;
        s.glassRear = std::max(s.roofRear - look.rearRun, s.tail + 0.4f);
    }
    return s;
}

namespace {

// The lower body's outline at z: flat flanks, a rounded shoulder and the sill.
LoftSection BodySection(const CarBodyShape& s, float z, float bottom) {
    float w = s.HalfWidthAt(z);
    float top = s.DeckAt(z);
    float toEnd = std::min(s.nose - z, z - s.tail);
    if (toEnd < kEndRound) top -= (kEndRound - std::max(toEnd, 0.f)) * 0.6f;  // the bumper's edge
    float shoulder = std::max(top - std::min(0.16f, 0.25f * (top - s.sill)), bottom + 0.02f);
    float low = std::min(std::max(bottom + 0.1f, s.sill + 0.1f), shoulder - 0.01f);
    return {z,
            {{-0.92f * w, bottom},
             {0.92f * w, bottom},
             {w, low},
             {w, shoulder},
             {0.82f * w, top},
             {-0.82f * w, top},
             {-w, shoulder},
             {-w, low}}};
}

void AddLowerBody(MeshData& m, const CarBodyShape& s) {
    std::vector<float> zs = {s.tail, s.tail + kEndRound * 0.5f, s.tail + kEndRound};
    std::vector<LoftSection> sections;
    auto add = [&](float z, float bottom) { sections.push_back(BodySection(s, z, bottom)); };
    for (float z : zs) add(z, s.sill + 0.04f);
    // Each arch: a straight edge up from the sill, the curve over the wheel, and down again.
    for (float axle : {s.rearAxle, s.frontAxle}) {
        float z0 = axle - s.archRadius, z1 = axle + s.archRadius;
        add(z0, s.sill);
        for (int i = 0; i <= kArchSteps; ++i) {
            float z = Lerp(z0, z1, static_cast<float>(i) / kArchSteps);
            float dz = std::fabs(z - axle);
            float over = s.archCenterY + std::sqrt(std::max(s.archRadius * s.archRadius - dz * dz, 0.f));
            add(z, std::max(over, s.sill));
        }
        add(z1, s.sill);
        if (axle == s.rearAxle) {
            // The doors: sections where the deck bends at the glass.
            for (float z : {s.glassRear, s.glassFront})
                if (z > z1 + 0.05f && z < s.frontAxle - s.archRadius - 0.05f) add(z, s.sill);
        } else if (s.glassFront > z1 + 0.05f) {
            add(s.glassFront, s.sill);
        }
    }
    for (float z : {s.nose - kEndRound, s.nose - kEndRound * 0.5f, s.nose}) add(z, s.sill + 0.04f);
    std::stable_sort(sections.begin(), sections.end(),
                     [](const LoftSection& a, const LoftSection& b) { return a.z < b.z; });
    AddLoft(m, sections, true);
}

LoftSection Trapezoid(float z, float bottom, float top, float wBottom, float wTop) {
    return {z, {{-wBottom, bottom}, {wBottom, bottom}, {wTop, top}, {-wTop, top}}};
}

void AddGlass(MeshData& m, const CarBodyShape& s) {
    const float foot = s.belt - 0.03f, wFoot = s.halfWidth * 0.8f, wTop = s.roofHalfWidth;
    float rearFoot = s.cargoFront > s.tail ? s.cargoFront : s.glassRear;
    float rearTop = s.cargoFront > s.tail ? s.cargoFront : s.roofRear;
    AddLoft(m,
            {Trapezoid(rearFoot, foot, foot + 0.02f, wFoot, wFoot),
             Trapezoid(rearTop, foot, s.roof - 0.02f, wFoot, wTop),
             Trapezoid(s.roofFront, foot, s.roof - 0.02f, wFoot, wTop),
             Trapezoid(s.glassFront, foot, foot + 0.02f, wFoot, wFoot)},
            true);
}

void AddRoofAndPillars(MeshData& m, const CarBodyShape& s) {
    const float wFoot = s.halfWidth * 0.8f, wTop = s.roofHalfWidth;
    float rear = s.cargoFront > s.tail ? s.tail + 0.02f : s.roofRear;
    AddBox(m, {-wTop - 0.02f, s.roof - 0.05f, rear - 0.02f}, {wTop + 0.02f, s.roof, s.roofFront + 0.02f});
    if (s.cargoFront > s.tail) {
        // The cargo box: painted from the belt to the roof.
        AddLoft(m,
                {Trapezoid(s.tail + 0.02f, s.belt - 0.03f, s.roof, wFoot + 0.01f, wTop + 0.01f),
                 Trapezoid(s.cargoFront, s.belt - 0.03f, s.roof, wFoot + 0.01f, wTop + 0.01f)},
                true);
    }
    for (int side : {-1, 1}) {
        float x = static_cast<float>(side);
        Vector3 out{x, 0, 0};
        // A pillars along the windscreen's edges, B pillars between the doors, C pillars at the back.
        AddBeam(m, {x * wFoot, s.belt - 0.03f, s.glassFront}, {x * wTop, s.roof, s.roofFront}, out, 0.1f,
                0.09f);
        float b = Lerp(s.roofRear, s.roofFront, 0.45f);
        if (s.cargoFront > s.tail) b = Lerp(s.cargoFront, s.roofFront, 0.5f);
        AddBeam(m, {x * (wFoot + 0.01f), s.belt - 0.03f, b}, {x * (wTop + 0.01f), s.roof, b}, out, 0.1f,
                0.12f);
        if (s.cargoFront <= s.tail)
            AddBeam(m, {x * wFoot, s.belt - 0.03f, s.glassRear}, {x * wTop, s.roof, s.roofRear}, out, 0.12f,
                    0.14f);
    }
    if (s.bonnetScoop) {
        float z0 = Lerp(s.glassFront, s.nose, 0.08f), z1 = Lerp(s.glassFront, s.nose, 0.45f);
        float deck = s.DeckAt(z1);
        AddLoft(m,
                {Trapezoid(z0, s.DeckAt(z0) - 0.05f, s.DeckAt(z0) + 0.01f, 0.3f, 0.26f),
                 Trapezoid(z1, deck - 0.05f, deck + 0.16f, 0.3f, 0.26f)},
                true);
    }
}

void AddTrim(MeshData& m, const CarBodyShape& s) {
    const float w = s.halfWidth;
    // Bumpers across the nose and the tail, standing a little proud.
    AddBox(m, {-w * 0.94f, s.sill + 0.02f, s.nose - 0.16f}, {w * 0.94f, s.sill + 0.26f, s.nose + 0.05f});
    AddBox(m, {-w * 0.94f, s.sill + 0.02f, s.tail - 0.05f}, {w * 0.94f, s.sill + 0.26f, s.tail + 0.16f});
    // The grille between the head lamps.
    float noseTop = s.DeckAt(s.nose) - kEndRound * 0.6f;
    AddBox(m, {-w * 0.42f, s.sill + 0.28f, s.nose - 0.03f},
           {w * 0.42f, std::max(noseTop - 0.06f, s.sill + 0.34f), s.nose + 0.015f});
    // Side skirts between the arches.
    for (int side : {-1, 1}) {
        float x = side * (w + 0.005f);
        AddBox(m, {std::min(x, x - side * 0.04f), s.sill - 0.02f, s.rearAxle + s.archRadius},
               {std::max(x, x - side * 0.04f), s.sill + 0.08f, s.frontAxle - s.archRadius});
        // Mirrors at the foot of the windscreen.
        float mx = side * (w + 0.07f);
        AddBox(m, {std::min(mx, mx - side * 0.16f), s.belt + 0.04f, s.glassFront - 0.25f},
               {std::max(mx, mx - side * 0.16f), s.belt + 0.15f, s.glassFront - 0.12f});
        // Arch lips over the wheels.
        for (float axle : {s.frontAxle, s.rearAxle}) {
            for (int i = 0; i < kArchSteps; ++i) {
                float a0 = kPi * i / kArchSteps, a1 = kPi * (i + 1) / kArchSteps;
                float r = s.archRadius + 0.03f;
                Vector3 p0{side * (w + 0.01f), s.archCenterY + r * std::sin(a0), axle + r * std::cos(a0)};
                Vector3 p1{side * (w + 0.01f), s.archCenterY + r * std::sin(a1), axle + r * std::cos(a1)};
                if (p0.y < s.sill + 0.02f && p1.y < s.sill + 0.02f) continue;
                AddBeam(m, p0, p1, {0, 0, 0}, 0.06f, 0.06f);
            }
        }
        if (s.sideIntakes) {
            float z0 = s.rearAxle + s.archRadius + 0.08f;
            AddBox(m, {std::min(side * (w - 0.03f), side * (w + 0.012f)), s.sill + 0.12f, z0},
                   {std::max(side * (w - 0.03f), side * (w + 0.012f)), s.sill + 0.3f, z0 + 0.6f});
        }
        if (s.roofRails) {
            float x = side * (s.roofHalfWidth - 0.1f);
            AddBox(m, {x - 0.03f, s.roof + 0.08f, s.roofRear + 0.1f},
                   {x + 0.03f, s.roof + 0.12f, s.roofFront - 0.1f});
            for (float z : {s.roofRear + 0.15f, s.roofFront - 0.15f})
                AddBox(m, {x - 0.03f, s.roof + 0.02f, z - 0.04f}, {x + 0.03f, s.roof + 0.09f, z + 0.04f});
        }
    }
    if (s.bonnetScoop) {
        float z1 = Lerp(s.glassFront, s.nose, 0.45f), deck = s.DeckAt(z1);
        AddBox(m, {-0.24f, deck + 0.0f, z1}, {0.24f, deck + 0.14f, z1 + 0.02f});
    }
}

void AddLamps(MeshData& head, MeshData& tail, const CarBodyShape& s) {
    const float w = s.halfWidth;
    float noseTop = s.DeckAt(s.nose) - kEndRound * 0.6f;
    float tailTop = s.DeckAt(s.tail) - kEndRound * 0.6f;
    float headHigh = s.style == "supercar" ? 0.09f : 0.15f;
    for (int side : {-1, 1}) {
        float x0 = side * w * 0.5f, x1 = side * w * 0.86f;
        AddBox(head, {std::min(x0, x1), noseTop - 0.04f - headHigh, s.nose - 0.1f},
               {std::max(x0, x1), noseTop - 0.04f, s.nose + 0.012f});
        float t0 = side * w * 0.55f, t1 = side * w * 0.88f;
        AddBox(tail, {std::min(t0, t1), tailTop - 0.2f, s.tail - 0.012f},
               {std::max(t0, t1), tailTop - 0.05f, s.tail + 0.1f});
    }
}

MaterialPtr SetMesh(GameObject& object, MeshPtr mesh, MaterialPtr material) {
    Shape* shape = object.GetComponent<Shape>();
    if (!shape) shape = object.AddComponent<Shape>();
    shape->kind = Shape::Kind::Mesh;
    shape->size = Vector3::One();
    shape->mesh = std::move(mesh);
    if (material) shape->material = material;
    return shape->material;
}

MeshData Shifted(const MeshData& m, Vector3 by) {
    MeshData out;
    AppendMesh(out, m, by);
    return out;
}

}  // namespace

CarBodyMeshes BuildBodyMeshes(const CarBodyShape& shape) {
    CarBodyMeshes m;
    AddLowerBody(m.paint, shape);
    AddRoofAndPillars(m.paint, shape);
    AddGlass(m.glass, shape);
    AddTrim(m.trim, shape);
    AddLamps(m.headLamps, m.tailLamps, shape);
    for (MeshData* mesh : {&m.paint, &m.glass, &m.trim, &m.headLamps, &m.tailLamps}) mesh->ComputeBounds();
    return m;
}

void DressCarBody(Engine& engine, GameObject& car, const VehicleDesign& design, const CarBodyShape& shape,
                  const std::string& key) {
    Transform* bodyT = car.transform().Find("Body");
    if (!bodyT) return;  // the factory always makes one
    GameObject& body = bodyT->gameObject();
    MeshCache& cache = engine.System<MeshCache>();
    // Built once per key, in the Body's space (the Cabin's for the glass).
    auto meshes = std::make_shared<CarBodyMeshes>();
    bool built = false;
    auto part = [&](const char* name, MeshData CarBodyMeshes::*which, Vector3 origin) {
        return cache.Get(key + "/" + name, [&] {
            if (!built) *meshes = BuildBodyMeshes(shape), built = true;
            return Shifted((*meshes).*which, origin * -1.f);
        });
    };
    // Glossy paint and glass catch the sun; the glass stays opaque so every car batches.
    if (MaterialPtr paint = SetMesh(body, part("Paint", &CarBodyMeshes::paint, design.bodyCenter), nullptr))
        paint->smoothness = 0.6f;
    if (Transform* cabin = bodyT->Find("Cabin"))
        if (MaterialPtr glass =
                SetMesh(cabin->gameObject(), part("Glass", &CarBodyMeshes::glass, design.cabinCenter), nullptr))
            glass->smoothness = 0.92f;
    GameObject* trim = CarNode(engine, "Trim", body);
    SetMesh(*trim, part("Trim", &CarBodyMeshes::trim, design.bodyCenter),
            CarMaterial("Trim", {0.06f, 0.06f, 0.07f, 1}, 0.25f));
    GameObject* head = CarNode(engine, "Head Lamps", body);
    // Bright but not emissive: a glowing shape lights its surroundings and would take a light slot.
    SetMesh(*head, part("Head Lamps", &CarBodyMeshes::headLamps, design.bodyCenter),
            CarMaterial("Head Lamp", {1, 0.98f, 0.9f, 1}, 0.95f));
    head->GetComponent<Shape>()->castShadows = false;
    GameObject* tail = CarNode(engine, "Tail Lamps", body);
    SetMesh(*tail, part("Tail Lamps", &CarBodyMeshes::tailLamps, design.bodyCenter),
            CarMaterial("Tail Lamp", {0.8f, 0.04f, 0.04f, 1}, 0.8f));
    tail->GetComponent<Shape>()->castShadows = false;

    if (Transform* models = car.transform().Find("Wheel Models")) {
        for (Transform* model : models->children()) {
            bool left = model->localPosition().x < 0;
            FitWheelModel(engine, model->gameObject(), shape.wheelModel, design.wheelRadius,
                          design.wheelWidth, left);
        }
    }
}

}  // namespace gx::content
