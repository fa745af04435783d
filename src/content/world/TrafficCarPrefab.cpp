#include "content/world/TrafficCarPrefab.h"

#include <memory>

#include "content/world/WorldKit.h"
#include "game/driving/net/TrafficCarManagerNet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/network/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficCar.h"

namespace gx::content {

namespace {

constexpr Vector3 kBody{1.9f, 0.8f, 4.4f};

void Finish(GameObject& car, const TrafficCarLook& look);

// The body, cabin and wheel models a dealer's car has, dressed with that car's body shape.
void ShapedBody(Engine& engine, GameObject& car, const TrafficCarLook::Body& b, MaterialPtr paint,
                const TrafficCarLook& look) {
    const VehicleDesign& d = b.design;
    GameObject* body =
        AddPiece(engine, "Body", Shape::Kind::Box, d.bodyCenter, d.bodySize, paint, &car.transform());
    AddPiece(engine, "Cabin", Shape::Kind::Box, d.cabinCenter - d.bodyCenter, d.cabinSize, look.glass,
             &body->transform());
    GameObject* models = engine.CreateObject("Wheel Models", &car.transform());
    for (float side : {-1.f, 1.f})
        for (bool front : {true, false}) {
            float track = front ? d.frontTrack : d.rearTrack;
            GameObject* model = engine.CreateObject("Wheel Model", &models->transform());
            model->transform().SetLocalPosition(
                {side * track * 0.5f, d.wheelRadius, (front ? 0.5f : -0.5f) * d.wheelBase});
        }
    DressCarBody(engine, car, d, b.shape, b.key);
}

GameObject* MakeTrafficCar(Engine& engine, const TrafficCarLook& look, int serial) {
    GameObject* car = engine.CreateObject("Traffic Car");
    car->SetLayer(TrafficCar::kTrafficLayer);
    MaterialPtr paint = look.bodies.empty()
                            ? look.glass
                            : look.bodies[Random::Range(0, static_cast<int>(look.bodies.size()))];
    if (!look.shapes.empty()) {
        // Shapes take turns rather than drawing from the game's random source, whose sequence the
        // traffic's driving depends on.
        ShapedBody(engine, *car, look.shapes[serial % look.shapes.size()], paint, look);
        Finish(*car, look);
        return car;
    }
    Transform* t = &car->transform();
    AddPiece(engine, "Body", Shape::Kind::Box, {0, 0.75f, 0}, kBody, paint, t);
    AddPiece(engine, "Cabin", Shape::Kind::Box, {0, 1.45f, -0.25f}, {1.7f, 0.62f, 2.3f}, look.glass, t);
    // Each axle is one cylinder across the car: from the side it reads as a pair of wheels.
    for (float z : {1.35f, -1.35f}) {
        GameObject* axle = AddPiece(engine, "Wheels", Shape::Kind::Cylinder, {0, 0.36f, z},
                                    {0.72f, 2.0f, 0.72f}, look.tyre, t);
        axle->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    }
    Finish(*car, look);
    return car;
}

// The same collider and driver for every look, so traffic keeps its spacing whatever it looks like.
void Finish(GameObject& object, const TrafficCarLook& look) {
    GameObject* car = &object;
    auto* body = car->AddComponent<Rigidbody>(1200.f);
    body->SetKinematic(true);
    car->AddComponent<BoxCollider>(Vector3{kBody.x, 1.5f, kBody.z}, Vector3{0, 0.85f, 0});
    auto* traffic = car->AddComponent<TrafficCar>();
    traffic->maxSpeed = look.maxSpeed;
    // Online, the room's master drives the car and the others follow its stream.
    car->AddComponent<NetworkView>()->synchronization = NetworkView::Sync::Off;
    car->AddComponent<TrafficCarManagerNet>();
}

}  // namespace

void RegisterTrafficCarPrefab(const TrafficCarLook& look) {
    auto made = std::make_shared<int>(0);
    Resources::RegisterPrefab(
        kTrafficCarPrefab, [look, made](Engine& engine) { return MakeTrafficCar(engine, look, (*made)++); });
}

}  // namespace gx::content
