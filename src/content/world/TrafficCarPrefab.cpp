#include "content/world/TrafficCarPrefab.h"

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

GameObject* MakeTrafficCar(Engine& engine, const TrafficCarLook& look) {
    GameObject* car = engine.CreateObject("Traffic Car");
    car->SetLayer(TrafficCar::kTrafficLayer);
    MaterialPtr paint = look.bodies.empty()
                            ? look.glass
                            : look.bodies[Random::Range(0, static_cast<int>(look.bodies.size()))];
    Transform* t = &car->transform();
    AddPiece(engine, "Body", Shape::Kind::Box, {0, 0.75f, 0}, kBody, paint, t);
    AddPiece(engine, "Cabin", Shape::Kind::Box, {0, 1.45f, -0.25f}, {1.7f, 0.62f, 2.3f}, look.glass, t);
    // Each axle is one cylinder across the car: from the side it reads as a pair of wheels.
    for (float z : {1.35f, -1.35f}) {
        GameObject* axle = AddPiece(engine, "Wheels", Shape::Kind::Cylinder, {0, 0.36f, z},
                                    {0.72f, 2.0f, 0.72f}, look.tyre, t);
        axle->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    }
    auto* body = car->AddComponent<Rigidbody>(1200.f);
    body->SetKinematic(true);
    car->AddComponent<BoxCollider>(Vector3{kBody.x, 1.5f, kBody.z}, Vector3{0, 0.85f, 0});
    auto* traffic = car->AddComponent<TrafficCar>();
    traffic->maxSpeed = look.maxSpeed;
    // Online, the room's master drives the car and the others follow its stream.
    car->AddComponent<NetworkView>()->synchronization = NetworkView::Sync::Off;
    car->AddComponent<TrafficCarManagerNet>();
    return car;
}

}  // namespace

void RegisterTrafficCarPrefab(const TrafficCarLook& look) {
    Resources::RegisterPrefab(kTrafficCarPrefab,
                              [look](Engine& engine) { return MakeTrafficCar(engine, look); });
}

}  // namespace gx::content
