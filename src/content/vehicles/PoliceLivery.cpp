#include "content/vehicles/PoliceLivery.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "content/vehicles/CarKit.h"
#include "content/vehicles/MeshKit.h"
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

// Writes `text` on one flank as thin blocks, one mesh per flank shared by every car of the template
// (`key`). `side` is -1 for the left flank, 1 for the right; the text reads left to right for someone
// standing beside that flank.
void Lettering(Engine& engine, GameObject& body, const std::string& key, std::string_view text, int side,
               float centerZ, float centerY, float height, float flankX, MaterialPtr paint) {
    GameObject* o = CarNode(engine, side < 0 ? "Lettering Left" : "Lettering Right", body,
                            {side * flankX, centerY, centerZ});
    MeshPtr mesh =
        engine.System<MeshCache>().Get(key + (side < 0 ? "/Lettering Left" : "/Lettering Right"), [&] {
            MeshData m;
            const float unit = height / 5;
            const float advance = 4 * unit;  // three units of letter, one of space
            const float length = advance * text.size() - unit;
            // Beside the left flank, looking at the car, its nose is on the left hand: text runs nose to
            // tail.
            const float dir = side < 0 ? -1.f : 1.f;
            const float start = -dir * length / 2;
            for (size_t i = 0; i < text.size(); ++i) {
                for (const Stroke& s : Glyph(text[i])) {
                    float u = (s.x0 + s.x1) / 2 + advance / unit * i;
                    Vector3 c{0, ((s.y0 + s.y1) / 2 - 2.5f) * unit, start + dir * u * unit};
                    Vector3 half{kSkin / 2, (s.y1 - s.y0) * unit / 2, (s.x1 - s.x0) * unit / 2};
                    AddBox(m, c - half, c + half);
                }
            }
            return m;
        });
    auto* shape = o->AddComponent<Shape>(mesh, std::move(paint));
    shape->castShadows = false;
}

// The doors: between the wheel arches, from the sill to the shoulder. In the Body's space.
struct DoorArea {
    DoorArea(const CarBodyShape& s, Vector3 origin)
        : z0(s.rearAxle + s.archRadius + 0.06f),
          z1(s.frontAxle - s.archRadius - 0.06f),
          y0(s.sill + 0.12f),
          y1(s.ShoulderAt((z0 + z1) / 2)),
          flank(s.halfWidth),
          origin(origin) {}
    float z0, z1, y0, y1, flank;
    Vector3 origin;
    Vector3 Center(int side, float out) const {
        return Vector3{side * (flank + out), (y0 + y1) / 2, (z0 + z1) / 2} - origin;
    }
};

// Black-and-white: the doors and the roof are white on a black car.
void DoorPanels(Engine& engine, GameObject& body, const CarBodyShape& shape, const DoorArea& doors,
                MaterialPtr white) {
    for (int side : {-1, 1}) {
        GameObject* panel =
            CarPiece(engine, side < 0 ? "Door Panel Left" : "Door Panel Right", body, Shape::Kind::Box,
                     doors.Center(side, kSkin / 2), {kSkin, doors.y1 - doors.y0, doors.z1 - doors.z0}, white);
        panel->GetComponent<Shape>()->castShadows = false;
    }
    float rear = shape.cargoFront > shape.tail ? shape.tail + 0.05f : shape.roofRear;
    CarPiece(engine, "Roof Panel", body, Shape::Kind::Box,
             Vector3{0, shape.roof + kSkin / 2, (rear + shape.roofFront) / 2} - doors.origin,
             {shape.roofHalfWidth * 1.96f, kSkin, (shape.roofFront - rear) * 0.96f}, white);
}

// A band along each flank above the arches, from bumper to bumper.
void Stripes(Engine& engine, GameObject& body, const CarBodyShape& shape, const DoorArea& doors,
             MaterialPtr paint) {
    const float y = (shape.ArchTop() + doors.y1) / 2, z0 = shape.tail + 0.3f, z1 = shape.nose - 0.3f;
    for (int side : {-1, 1}) {
        GameObject* stripe =
            CarPiece(engine, side < 0 ? "Stripe Left" : "Stripe Right", body, Shape::Kind::Box,
                     Vector3{side * (shape.halfWidth + kSkin * 1.5f), y, (z0 + z1) / 2} - doors.origin,
                     {kSkin, 0.1f, z1 - z0}, paint);
        stripe->GetComponent<Shape>()->castShadows = false;
    }
}

// The slim bar on the nose that patrol cars push stalled cars with, ahead of the bumper.
void PushBar(Engine& engine, GameObject& body, const CarBodyShape& shape, Vector3 origin) {
    const float w = shape.halfWidth * 2, h = (shape.DeckAt(shape.nose) - shape.sill) * 0.7f;
    MaterialPtr steel = CarMaterial("Push Bar", {0.07f, 0.07f, 0.08f, 1}, 0.5f);
    GameObject* bar =
        CarNode(engine, "Push Bar", body, Vector3{0, shape.sill + 0.02f + h / 2, shape.nose + 0.1f} - origin);
    for (int side : {-1, 1})
        CarPiece(engine, side < 0 ? "Upright Left" : "Upright Right", *bar, Shape::Kind::Box,
                 {side * w * 0.16f, 0, 0}, {0.07f, h, 0.07f}, steel);
    CarPiece(engine, "Rail", *bar, Shape::Kind::Box, {0, h * 0.3f, 0.02f}, {w * 0.42f, 0.07f, 0.07f}, steel);
    CarPiece(engine, "Pad", *bar, Shape::Kind::Box, {0, -h * 0.2f, 0.03f}, {w * 0.42f, 0.12f, 0.05f},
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

void AddPoliceLivery(Engine& engine, GameObject& car, const VehicleDesign& design, const CarLivery& livery,
                     const CarBodyShape& shape) {
    Transform* bodyTransform = car.transform().Find("Body");
    if (!bodyTransform) return;  // the factory always makes one
    GameObject& body = bodyTransform->gameObject();
    const DoorArea doors(shape, design.bodyCenter);
    if (livery.scheme == CarLivery::Scheme::BlackAndWhite)
        DoorPanels(engine, body, shape, doors, CarMaterial("Door", kWhite));
    else
        Stripes(engine, body, shape, doors, CarMaterial("Stripe", livery.stripe));
    MaterialPtr letters = CarMaterial("Lettering", livery.lettering);
    const float height = std::min(0.3f, (doors.y1 - doors.y0) * 0.4f);
    const Vector3 at = doors.Center(1, 0);
    for (int side : {-1, 1})
        Lettering(engine, body, "Livery/" + design.name, "POLICE", side, at.z, at.y, height,
                  shape.halfWidth + kSkin * 2.5f, letters);
    if (livery.pushBar) PushBar(engine, body, shape, design.bodyCenter);
}

}  // namespace gx::content
