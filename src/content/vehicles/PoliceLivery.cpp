#include "content/vehicles/PoliceLivery.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "content/vehicles/CarKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace gx::content {

namespace {

constexpr float kSkin = 0.012f;  // paint layers stand this far off the body so they never flicker

const Color kWhite{0.95f, 0.95f, 0.97f, 1};
const Color kBlack{0.04f, 0.04f, 0.05f, 1};
const Color kNavy{0.05f, 0.1f, 0.32f, 1};

// Block letters on a 3 x 5 grid: each stroke is a rectangle {x0, y0, x1, y1} in grid units.
struct Stroke {
    float x0, y0, x1, y1;
};
std::vector<Stroke> Glyph(char c) {
    const Stroke left{0, 0, 1, 5}, right{2, 0, 3, 5}, top{0, 4, 3, 5}, bottom{0, 0, 3, 1}, middle{0, 2, 3, 3};
    switch (c) {
        case 'P':
            return {left, top, middle, {2, 2, 3, 5}};
        case 'O':
            return {left, right, top, bottom};
        case 'L':
            return {left, bottom};
        case 'I':
            return {{1, 0, 2, 5}, top, bottom};
        case 'C':
            return {left, top, bottom};
        case 'E':
            return {left, top, middle, bottom};
        default:
            return {};
    }
}

// Writes `text` on one flank of the body as thin boxes, all on one object. `side` is -1 for the left
// flank, 1 for the right; the text reads left to right for someone standing beside that flank.
void Lettering(Engine& engine, GameObject& body, std::string_view text, int side, float centerZ,
               float centerY, float height, float flankX, MaterialPtr paint) {
    GameObject* o = CarNode(engine, side < 0 ? "Lettering Left" : "Lettering Right", body,
                            {side * flankX, centerY, centerZ});
    const float unit = height / 5;
    const float advance = 4 * unit;  // three units of letter, one of space
    const float length = advance * text.size() - unit;
    // Beside the left flank, looking at the car, its nose is on the left hand: text runs nose to tail.
    const float dir = side < 0 ? -1.f : 1.f;
    const float start = -dir * length / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        for (const Stroke& s : Glyph(text[i])) {
            float u = (s.x0 + s.x1) / 2 + advance / unit * i;
            auto* shape = o->AddComponent<Shape>(
                Shape::Kind::Box, Vector3{kSkin, (s.y1 - s.y0) * unit, (s.x1 - s.x0) * unit}, paint);
            shape->offset = {0, ((s.y0 + s.y1) / 2 - 2.5f) * unit, start + dir * u * unit};
            shape->castShadows = false;
        }
    }
}

// Black-and-white: the doors are white on a black car.
void DoorPanels(Engine& engine, GameObject& body, const VehicleDesign& design, MaterialPtr white) {
    const Vector3 b = design.bodySize;
    for (int side : {-1, 1}) {
        GameObject* panel = CarPiece(engine, side < 0 ? "Door Panel Left" : "Door Panel Right", body,
                                     Shape::Kind::Box, {side * (b.x / 2 + kSkin / 2), 0.02f, -0.04f * b.z},
                                     {kSkin, b.y * 0.88f, b.z * 0.44f}, white);
        panel->GetComponent<Shape>()->castShadows = false;
    }
    // The roof over the doors is white too.
    CarPiece(engine, "Roof Panel", body, Shape::Kind::Box,
             design.cabinCenter - design.bodyCenter + Vector3{0, design.cabinSize.y / 2 + kSkin / 2, 0},
             {design.cabinSize.x * 0.96f, kSkin, design.cabinSize.z * 0.9f}, white);
}

void Stripes(Engine& engine, GameObject& body, const VehicleDesign& design, MaterialPtr paint) {
    const Vector3 b = design.bodySize;
    for (int side : {-1, 1}) {
        GameObject* stripe = CarPiece(engine, side < 0 ? "Stripe Left" : "Stripe Right", body,
                                      Shape::Kind::Box, {side * (b.x / 2 + kSkin * 1.5f), -b.y * 0.2f, 0},
                                      {kSkin, b.y * 0.12f, b.z * 0.94f}, paint);
        stripe->GetComponent<Shape>()->castShadows = false;
    }
}

void Lamps(Engine& engine, GameObject& body, const VehicleDesign& design) {
    const Vector3 b = design.bodySize;
    const float nose = b.z / 2 + kSkin, tail = -b.z / 2 - kSkin, y = b.y * 0.22f;
    MaterialPtr head = CarMaterial("Headlamp", {1, 0.98f, 0.9f, 1}, 0.9f);
    MaterialPtr tailLamp = CarMaterial("Tail Lamp", {0.75f, 0.05f, 0.05f, 1}, 0.8f);
    MaterialPtr grille = CarMaterial("Grille", kBlack, 0.2f);
    for (int side : {-1, 1}) {
        CarPiece(engine, side < 0 ? "Headlamp Left" : "Headlamp Right", body, Shape::Kind::Box,
                 {side * b.x * 0.33f, y, nose}, {b.x * 0.22f, 0.13f, 2 * kSkin}, head);
        CarPiece(engine, side < 0 ? "Tail Lamp Left" : "Tail Lamp Right", body, Shape::Kind::Box,
                 {side * b.x * 0.36f, y, tail}, {b.x * 0.2f, 0.14f, 2 * kSkin}, tailLamp);
    }
    CarPiece(engine, "Grille", body, Shape::Kind::Box, {0, y - 0.08f, nose}, {b.x * 0.36f, 0.2f, 2 * kSkin},
             grille);
}

// The slim bar on the nose that patrol cars push stalled cars with.
void PushBar(Engine& engine, GameObject& body, const VehicleDesign& design) {
    const Vector3 b = design.bodySize;
    MaterialPtr steel = CarMaterial("Push Bar", {0.07f, 0.07f, 0.08f, 1}, 0.5f);
    GameObject* bar = CarNode(engine, "Push Bar", body, {0, -b.y * 0.1f, b.z / 2 + 0.1f});
    for (int side : {-1, 1})
        CarPiece(engine, side < 0 ? "Upright Left" : "Upright Right", *bar, Shape::Kind::Box,
                 {side * b.x * 0.16f, 0, 0}, {0.07f, b.y * 0.7f, 0.07f}, steel);
    CarPiece(engine, "Rail", *bar, Shape::Kind::Box, {0, b.y * 0.12f, 0.02f}, {b.x * 0.42f, 0.07f, 0.07f},
             steel);
    CarPiece(engine, "Pad", *bar, Shape::Kind::Box, {0, -b.y * 0.12f, 0.03f}, {b.x * 0.42f, 0.12f, 0.05f},
             CarMaterial("Push Bar Pad", kBlack, 0.1f));
}

}  // namespace

Color BodyColor(const CarLivery& livery) {
    switch (livery.scheme) {
        case CarLivery::Scheme::BlackAndWhite:
            return kBlack;
        case CarLivery::Scheme::DarkBlue:
            return kNavy;
        case CarLivery::Scheme::White:
            break;
    }
    return kWhite;
}

void AddPoliceLivery(Engine& engine, GameObject& car, const VehicleDesign& design, const CarLivery& livery) {
    Transform* bodyTransform = car.transform().Find("Body");
    if (!bodyTransform) return;  // the factory always makes one
    GameObject& body = bodyTransform->gameObject();
    const Vector3 b = design.bodySize;
    if (livery.scheme == CarLivery::Scheme::BlackAndWhite)
        DoorPanels(engine, body, design, CarMaterial("Door", kWhite));
    else
        Stripes(engine, body, design, CarMaterial("Stripe", livery.stripe));
    MaterialPtr letters = CarMaterial("Lettering", livery.lettering);
    const float height = std::min(0.3f, b.y * 0.28f);
    const float flank = b.x / 2 + kSkin * 2.5f;
    for (int side : {-1, 1})
        Lettering(engine, body, "POLICE", side, -0.04f * b.z, b.y * 0.08f, height, flank, letters);
    Lamps(engine, body, design);
    if (livery.pushBar) PushBar(engine, body, design);
}

}  // namespace gx::content
