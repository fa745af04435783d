#include "platform/vehicle/VehicleFactory.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/Material.h"
#include "platform/engine/Shape.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

// The layer is copied from the parent at creation, which is why the root gets its layer before the
// first child is made.
GameObject* Child(Engine& engine, const char* name, GameObject& parent, Vector3 localPosition = {}) {
    GameObject* o = engine.CreateObject(name, &parent.transform());
    o->SetLayer(parent.layer());
    o->transform().SetLocalPosition(localPosition);
    return o;
}

void AddLight(Engine& engine, GameObject& group, const char* name, Vector3 at, Light::Kind kind, Color color,
              float range) {
    GameObject* o = Child(engine, name, group, at);
    auto* light = o->AddComponent<Light>();
    light->kind = kind;
    light->color = color;
    light->range = range;
    light->spotAngle = 56;
    light->intensity = kind == Light::Kind::Spot ? 2.2f : 0.8f;
    // Headlights dip a little, so their beams land on the road ahead.
    if (kind == Light::Kind::Spot) o->transform().SetLocalRotation(Quaternion::Euler(6, 0, 0));
    light->SetEnabled(false);
}

}  // namespace

GameObject* VehicleFactory::BuildPatrolCar(Engine& engine, const VehicleDesign& design, Transform* parent) {
    Engine::ConstructionScope scope(engine);  // everything exists before the first OnCreate
    GameObject* root = engine.CreateObject(design.name, parent);
    root->SetLayer(LayerMask::kVehicle);
    root->SetTag(design.rootTag);

    auto* rb = root->AddComponent<Rigidbody>(design.mass);
    rb->SetCenterOfMass(design.centerOfMass);
    // A sleeping body is left out of the simulation until something wakes it, so a parked car is
    // kept awake to go on responding to its wheels.
    rb->SetSleepAllowed(false);
    rb->SetAngularDrag(0.05f);
    rb->SetContinuousCollision(true);

    auto paint = std::make_shared<Material>("Body", design.bodyColor);
    auto glass = std::make_shared<Material>("Glass", Color{0.1f, 0.12f, 0.15f, 1});
    auto rubber = std::make_shared<Material>("Tyre", Color{0.05f, 0.05f, 0.05f, 1});

    GameObject* body = Child(engine, "Body", *root, design.bodyCenter);
    body->SetTag(design.bodyTag);
    body->AddComponent<BoxCollider>(design.bodySize);
    body->AddComponent<Shape>(Shape::Kind::Box, design.bodySize, paint);
    // The design gives both centres from the root, but the cabin hangs under the body, so the
    // body's centre is subtracted. The defaults give (0, 1.7, -0.25) - (0, 0.95, 0) = (0, 0.75,
    // -0.25). The cabin gets a shape but no collider.
    GameObject* cabin = Child(engine, "Cabin", *body, design.cabinCenter - design.bodyCenter);
    cabin->AddComponent<Shape>(Shape::Kind::Box, design.cabinSize, glass);

    auto* controller = root->AddComponent<VehicleController>();
    // At this point the controller's wheel slots are still unfilled; the per-wheel values are
    // written in the corner loop below.
    controller->ApplyDesign(design);

    GameObject* colliders = Child(engine, "Wheel Colliders", *root);
    GameObject* models = Child(engine, "Wheel Models", *root);
    // A fully extended wheel just touches the ground under the root; the car settles by its sag.
    float rest = design.suspensionDistance;
    // With the defaults this is 0.34 + 0.2 = 0.54 m. A wheel hanging 0.2 m lower has its centre at
    // 0.34 m, exactly its radius above the ground.
    float hardPointY = design.wheelRadius + rest;
    struct Corner {
        const char* collider;
        const char* model;
        bool front;
        float side;
    };
    const Corner corners[] = {{"FrontLeftWheel", "FrontLeftWheelModel", true, -1},
                              {"FrontRightWheel", "FrontRightWheelModel", true, 1},
                              {"RearLeftWheel", "RearLeftWheelModel", false, -1},
                              {"RearRightWheel", "RearRightWheelModel", false, 1}};
    for (const Corner& c : corners) {
        float track = c.front ? design.frontTrack : design.rearTrack;
        // The rear right wheel of the default design lands at (0.79, 0.54, -1.425): half the track
        // to the right and half the wheelbase behind the root.
        Vector3 at{c.side * track * 0.5f, hardPointY, (c.front ? 0.5f : -0.5f) * design.wheelBase};
        GameObject* wheelObject = Child(engine, c.collider, *colliders, at);
        auto* wheel = wheelObject->AddComponent<WheelCollider>();
        wheel->radius = design.wheelRadius;
        wheel->suspensionDistance = design.suspensionDistance;
        wheel->suspensionSpring = {c.front ? design.frontSpring : design.rearSpring,
                                   c.front ? design.frontDamper : design.rearDamper};
        wheel->forceAppPointDistance = design.forceAppPointDistance;
        wheel->forwardFrictionStiffness = design.forwardGrip;
        wheel->canSteer = c.front;
        wheel->canHandbrake = !c.front;

        // The collider sits at the top of the suspension travel, while the model starts at the
        // bottom of it, where the extended wheel is.
        GameObject* model = Child(engine, c.model, *models, at - Vector3{0, rest, 0});
        GameObject* tyre = Child(engine, "Tyre", *model);
        tyre->transform().SetLocalRotation(
            Quaternion::Euler(0, 0, 90));  // the cylinder's axis along the axle
        // Sizes are given before the rotation: y is the cylinder's axis and holds the width, x and
        // z hold the diameter. The rotation sits on this child, so scaling the model's y and z
        // resizes the wheel without widening it.
        tyre->AddComponent<Shape>(Shape::Kind::Cylinder,
                                  Vector3{design.wheelRadius * 2, design.wheelWidth, design.wheelRadius * 2},
                                  rubber);
        wheel->wheelModel = model;

        // Each corner fills its own slot. VehicleCustomizer tells front wheels from rear ones by
        // these references, so a swapped slot would send tuning to the wrong axle.
        Ref<WheelCollider>& slot =
            c.front ? (c.side < 0 ? controller->frontLeftWheelCollider : controller->frontRightWheelCollider)
                    : (c.side < 0 ? controller->rearLeftWheelCollider : controller->rearRightWheelCollider);
        slot = wheel;
    }

    GameObject* lights = Child(engine, "Lights", *root);
    // The lamp positions use the body's length and width alone, which matches the body as long as
    // bodyCenter has x and z of 0. For the default body the nose is at 2.45 m, the headlights at
    // 0.651 m to each side and the indicators further out at 0.837 m.
    float nose = design.bodySize.z * 0.5f, tail = -design.bodySize.z * 0.5f;
    float lampY = design.bodyCenter.y, lampX = design.bodySize.x * 0.35f;
    Color white{1, 0.97f, 0.9f, 1}, red{1, 0.05f, 0.05f, 1}, amber{1, 0.58f, 0, 1};
    AddLight(engine, *lights, "HeadlightLeft", {-lampX, lampY, nose}, Light::Kind::Spot, white, 40);
    AddLight(engine, *lights, "HeadlightRight", {lampX, lampY, nose}, Light::Kind::Spot, white, 40);
    AddLight(engine, *lights, "BrakeLightLeft", {-lampX, lampY, tail}, Light::Kind::Point, red, 4);
    AddLight(engine, *lights, "BrakeLightRight", {lampX, lampY, tail}, Light::Kind::Point, red, 4);
    AddLight(engine, *lights, "IndicatorLeft", {-design.bodySize.x * 0.45f, lampY, nose}, Light::Kind::Point,
             amber, 3);
    AddLight(engine, *lights, "IndicatorRight", {design.bodySize.x * 0.45f, lampY, nose}, Light::Kind::Point,
             amber, 3);

    Child(engine, "All Audio Sources", *root);
    return root;
}

}  // namespace gx
