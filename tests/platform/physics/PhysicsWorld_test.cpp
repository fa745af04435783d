#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Collision.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace gx {
namespace {

// Records every physics callback its object hears.
class Recorder : public Component {
public:
    // Names and tags are copied as strings, so an entry stays readable after the other object has
    // been destroyed. Trigger entries leave velocity, contact count and normal at zero, as those
    // callbacks bring a collider and no contact data.
    struct Entry {
        std::string what;   // "enter", "stay", "exit", "trigger", "triggerStay", "triggerExit"
        std::string other;  // name of the other collider's object
        std::string otherTag;
        Vector3 relativeVelocity;
        size_t contacts = 0;
        Vector3 normal;
    };
    std::vector<Entry> entries;
    bool destroyOtherOnEnter = false;

    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : entries) n += e.what == what;
        return n;
    }
    // Returns null if nothing matches. The pointer leads into the entries vector, so a later
    // callback that appends can invalidate it; read it before running the engine further.
    const Entry* First(const std::string& what) const {
        for (auto& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }

    void OnCollision(const Collision& c) override {
        Add("enter", c);
        // Runs after Add, so the name and tag are taken while the other object still exists. The
        // destruction happens inside the callback, possibly with more contacts of the same step
        // still to be reported.
        if (destroyOtherOnEnter && c.gameObject) engine().Destroy(c.gameObject.get());
    }
    void OnCollisionStay(const Collision& c) override { Add("stay", c); }
    void OnCollisionExit(const Collision& c) override { Add("exit", c); }
    void OnTrigger(Collider& other) override { AddTrigger("trigger", other); }
    void OnTriggerStay(Collider& other) override { AddTrigger("triggerStay", other); }
    void OnTriggerExit(Collider& other) override { AddTrigger("triggerExit", other); }

private:
    // The other object may be null, which is logged as an empty name and tag. Only the first
    // contact's normal is kept, and a zero vector stands for no contacts.
    void Add(const char* what, const Collision& c) {
        Entry e{what,
                c.gameObject ? c.gameObject->name() : "",
                c.gameObject ? c.gameObject->tag() : "",
                c.relativeVelocity,
                c.contacts.size(),
                c.contacts.empty() ? Vector3{} : c.contacts[0].normal};
        entries.push_back(e);
    }
    void AddTrigger(const char* what, Collider& other) {
        entries.push_back({what, other.gameObject().name(), other.gameObject().tag(), {}, 0, {}});
    }
};

class PhysicsWorldTest : public test::EngineFixture {
protected:
    PhysicsWorld& world() { return engine->System<PhysicsWorld>(); }

    // The slab is 1 thick and centred at y = -0.5, so its top lies at y = 0. Resting heights in
    // the tests are then simply half the height of the object.
    GameObject* Ground() {
        GameObject* g = engine->CreateObject("Ground");
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>(Vector3{200, 1, 200});
        return g;
    }

    // Size is the full edge length: a default box resting on the ground has its centre at y = 0.5.
    // The body is dynamic and feels gravity until a test changes that.
    GameObject* Box(const std::string& name, Vector3 at, Vector3 size = Vector3::One(), float mass = 1) {
        GameObject* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>(size);
        o->AddComponent<Rigidbody>(mass);
        return o;
    }

    void Seconds(double s) { engine->RunSeconds(s); }
};

TEST_F(PhysicsWorldTest, FallingBoxFollowsGravityThenRestsOnTheGround) {
    Ground();
    GameObject* box = Box("Box", {0, 10, 0});
    Seconds(0.5);
    // Free fall for 25 fixed steps of 0.02 s (semi-implicit Euler is a little ahead of the closed form).
    float fallen = 10 - box->transform().position().y;
    // The closed form gives 0.5 * 9.81 * 0.5² = 1.226. Stepping velocity first gives 9.81 * 0.02²
    // * (1 + ... + 25) = 1.275, about 0.05 more, which the tolerance of 0.15 covers.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.15f);
    Seconds(3);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(box->GetComponent<Rigidbody>()->velocity().Magnitude(), 0.05f);
}

TEST_F(PhysicsWorldTest, HittingABuildingReportsTagRelativeVelocityAndContactsOnBothSides) {
    // Without gravity or a floor the car flies straight along z, and the building is the one thing
    // it can touch.
    world().SetGravity({});
    GameObject* building = engine->CreateObject("Building A");
    building->SetTag("Building");
    building->transform().SetPosition({0, 0, 10});
    building->AddComponent<BoxCollider>(Vector3{10, 10, 2});
    auto* buildingLog = building->AddComponent<Recorder>();

    GameObject* car = Box("Car", {0, 0, 0}, {2, 1, 4}, 1500);
    auto* carLog = car->AddComponent<Recorder>();
    car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 15});
    // The car's front starts at z = 2 and the wall's near face is at z = 9, so at 15 units per
    // second the 7 units are covered after about 0.47 s, well within the second.
    Seconds(1);

    ASSERT_EQ(carLog->Count("enter"), 1);
    const auto* hit = carLog->First("enter");
    EXPECT_EQ(hit->other, "Building A");
    EXPECT_EQ(hit->otherTag, "Building");
    EXPECT_NEAR(hit->relativeVelocity.z, 15, 0.5f);  // the impact speed, not what is left after it
    EXPECT_GT(hit->contacts, 0u);
    EXPECT_LT(hit->normal.z, -0.9f);  // points from the building towards the car
    ASSERT_EQ(buildingLog->Count("enter"), 1);
    EXPECT_EQ(buildingLog->First("enter")->other, "Car");
    // Relative velocity is the listener's own velocity minus the other's: 15 - 0 for the car and 0
    // - 15 for the building, hence the opposite sign.
    EXPECT_NEAR(buildingLog->First("enter")->relativeVelocity.z, -15, 0.5f);
}

TEST_F(PhysicsWorldTest, CollisionStaysWhileTouchingAndExitsOnceWhenPulledAway) {
    Ground();
    GameObject* box = Box("Box", {0, 0.6f, 0});
    auto* log = box->AddComponent<Recorder>();
    Seconds(1);
    EXPECT_EQ(log->Count("enter"), 1);
    // One second is 50 fixed steps. The short drop from 0.6 to 0.5 uses up a few, so asking for
    // more than 20 stays leaves ample room.
    EXPECT_GT(log->Count("stay"), 20);
    EXPECT_EQ(log->Count("exit"), 0);

    box->transform().SetPosition({0, 5, 0});  // a teleport is picked up by the next step
    // Five steps are enough to notice the separation and too few for the box to fall back from y =
    // 5, so the exit remains the last entry.
    Seconds(0.1);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_EQ(log->entries.back().what, "exit");
}

TEST_F(PhysicsWorldTest, TriggerEnterAndExitFireOnceEachOnBothSides) {
    world().SetGravity({});
    GameObject* zone = engine->CreateObject("Checkpoint");
    zone->transform().SetPosition({0, 0, 10});
    zone->AddComponent<BoxCollider>(Vector3{4, 4, 2})->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();

    GameObject* car = Box("Car", {0, 0, 0});
    auto* carLog = car->AddComponent<Recorder>();
    car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    // The zone spans z = 9 to 11 and the car is 1 deep, so they overlap while its centre is
    // between 8.5 and 11.5, that is from about 0.85 s to 1.15 s.
    Seconds(2.5);  // through the zone and well past it

    EXPECT_EQ(zoneLog->Count("trigger"), 1);
    EXPECT_EQ(zoneLog->Count("triggerExit"), 1);
    EXPECT_GT(zoneLog->Count("triggerStay"), 0);
    EXPECT_EQ(zoneLog->First("trigger")->other, "Car");
    EXPECT_EQ(carLog->Count("trigger"), 1);
    EXPECT_EQ(carLog->Count("triggerExit"), 1);
    EXPECT_EQ(carLog->First("trigger")->other, "Checkpoint");
    // A trigger pushes nothing.
    EXPECT_NEAR(car->GetComponent<Rigidbody>()->velocity().z, 10, 1e-3f);
    // Overlapping a trigger must not also be reported as a collision.
    EXPECT_EQ(carLog->Count("enter"), 0);
}

TEST_F(PhysicsWorldTest, KinematicBodyMovedByItsTransformEntersAStaticTrigger) {
    GameObject* zone = engine->CreateObject("Zone");
    zone->AddComponent<SphereCollider>(1.f)->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* mover = Box("Mover", {0, 0, -5});
    // Gravity stays on in this test but does not move a kinematic body, so the mover changes place
    // through SetPosition alone.
    mover->GetComponent<Rigidbody>()->SetKinematic(true);
    Seconds(0.1);
    EXPECT_EQ(zoneLog->Count("trigger"), 0);
    mover->transform().SetPosition({0, 0, 0});
    // Pairs are found while stepping, so each jump needs some simulated time before its events can
    // be checked.
    Seconds(0.1);
    EXPECT_EQ(zoneLog->Count("trigger"), 1);
    mover->transform().SetPosition({0, 0, 5});
    Seconds(0.1);
    EXPECT_EQ(zoneLog->Count("triggerExit"), 1);
}

TEST_F(PhysicsWorldTest, DisablingAColliderInsideATriggerEndsThePairWithAnExit) {
    GameObject* zone = engine->CreateObject("Zone");
    zone->AddComponent<BoxCollider>(Vector3{4, 4, 4})->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* car = Box("Car", {0, 0, 0});
    // With no gravity the car stays at the centre of the zone, so the events below come from
    // SetActive and not from movement.
    car->GetComponent<Rigidbody>()->SetUseGravity(false);
    Seconds(0.1);
    ASSERT_EQ(zoneLog->Count("trigger"), 1);
    // Deactivating the object must close the open pair with an exit, though nothing has moved.
    // Reactivating it in the same place counts as a new entry, which raises the total to 2.
    car->SetActive(false);
    Seconds(0.1);
    EXPECT_EQ(zoneLog->Count("triggerExit"), 1);
    car->SetActive(true);
    Seconds(0.1);
    EXPECT_EQ(zoneLog->Count("trigger"), 2);
}

TEST_F(PhysicsWorldTest, IgnoredLayersNeitherCollideNorTrigger) {
    constexpr int kGhost = 12;
    world().IgnoreLayerCollision(kGhost, LayerMask::kDefault);
    // The layers are asked for in the opposite order from the call above, so the setting must hold
    // both ways round.
    EXPECT_TRUE(world().GetIgnoreLayerCollision(LayerMask::kDefault, kGhost));
    Ground();
    GameObject* zone = engine->CreateObject("Zone");
    zone->transform().SetPosition({0, 3, 0});
    zone->AddComponent<BoxCollider>(Vector3{4, 1, 4})->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* ghost = Box("Ghost", {0, 5, 0});
    ghost->SetLayer(kGhost);
    Seconds(2);
    // Two seconds of free fall cover about 19.6 units, which takes the box from y = 5 to about
    // -14.6. On the way it crosses the zone at y = 3 as well as the ground, so both kinds of pair
    // are tested.
    EXPECT_LT(ghost->transform().position().y, -5);  // fell through the ground
    EXPECT_EQ(zoneLog->Count("trigger"), 0);

    // Collisions come back when the layers are allowed again.
    world().IgnoreLayerCollision(kGhost, LayerMask::kDefault, false);
    ghost->transform().SetPosition({0, 1, 0});
    // The fall has left a downward speed of nearly 20. Clearing it lets the box drop the last half
    // unit from rest. The new position is also below the zone, so it does not pass through it.
    ghost->GetComponent<Rigidbody>()->SetVelocity({});
    Seconds(2);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, ChangingAnObjectsLayerAtRunTimeFollowsTheMatrix) {
    constexpr int kGhost = 13;
    world().IgnoreLayerCollision(kGhost, LayerMask::kDefault);
    Ground();
    GameObject* box = Box("Box", {0, 0.6f, 0});
    Seconds(0.5);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    // The box is already resting on the ground here, so the matrix must also apply to a contact
    // that exists, not just to new ones. Unsupported, it falls about 11 units in 1.5 s, far past
    // the -2 checked.
    box->SetLayer(kGhost);
    Seconds(1.5);
    EXPECT_LT(box->transform().position().y, -2);
}

TEST_F(PhysicsWorldTest, RaycastFindsTheNearestHitWithinMaskAndSkipsTriggersUnlessAsked) {
    // Along the ray the front faces lie at z = 1.5 for Zone, 4 for Near and 9 for Far, each being
    // the centre less half the depth. Those are the distances expected in the table.
    GameObject* near = engine->CreateObject("Near");
    near->transform().SetPosition({0, 0, 5});
    near->AddComponent<BoxCollider>(Vector3{2, 2, 2});
    near->SetLayer(3);
    GameObject* far = engine->CreateObject("Far");
    far->transform().SetPosition({0, 0, 10});
    far->AddComponent<BoxCollider>(Vector3{2, 2, 2});
    GameObject* zone = engine->CreateObject("Zone");
    zone->transform().SetPosition({0, 0, 2});
    zone->AddComponent<BoxCollider>(Vector3{2, 2, 1})->SetTrigger(true);

    // A null expected name marks a row that must miss; its distance is then unused.
    struct Case {
        uint32_t mask;
        QueryTriggers triggers;
        const char* expected;
        float distance;
    };
    const Case cases[] = {
        {LayerMask::kEverything, QueryTriggers::Ignore, "Near", 4},
        {~LayerMask::Bit(3), QueryTriggers::Ignore, "Far", 9},
        {LayerMask::kEverything, QueryTriggers::Collide, "Zone", 1.5f},
        {LayerMask::Bit(7), QueryTriggers::Ignore, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // No time has been simulated yet, so a query must see newly placed colliders without
        // waiting for a step.
        bool found = world().Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found) << c.expected;
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The normal points back at the ray's origin, against its +z direction.
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    }
    // Zone's face at 1.5 is within reach, so this miss also shows that triggers are ignored by
    // default. Near's face at 4 is just beyond 3.5.
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 3.5f));  // too short
    EXPECT_FALSE(world().Raycast({0, 0, 5}, {0, -1, 0}, 50));   // starts inside Near
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 0}, 50));    // no direction
}

// A car's wheel rays are tested against what one query around all of them gathered: every ray must
// find what a ray through the whole world finds, skipping the car itself, triggers and masked layers.
TEST_F(PhysicsWorldTest, WheelRaysAgainstGatheredCandidatesHitWhatWholeWorldRaysHit) {
    Ground();
    GameObject* car = Box("Car", {0, 1.5f, 0}, {2, 1, 4}, 1000);
    car->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* crate = Box("Crate", {2, 0.25f, 0}, {1, 0.5f, 1}, 10);
    crate->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* ball = engine->CreateObject("Ball");
    ball->transform().SetPosition({-2, 0, 1});
    ball->AddComponent<SphereCollider>(0.5f);
    GameObject* zone = engine->CreateObject("Zone");
    zone->transform().SetPosition({0, 0.5f, -1.5f});
    zone->AddComponent<BoxCollider>(Vector3{4, 0.2f, 0.5f})->SetTrigger(true);
    GameObject* masked = engine->CreateObject("Masked");
    masked->transform().SetPosition({-2, 0.3f, -1});
    masked->AddComponent<BoxCollider>(Vector3{1, 0.2f, 1});
    masked->SetLayer(3);
    for (int i = 0; i < 5; ++i) world().PhysicsStep(0.02f);  // still statics settle in the broadphase

    const btCollisionObject* self = car->GetComponent<Rigidbody>()->bulletBody();
    const uint32_t mask = ~LayerMask::Bit(3);
    PhysicsWorld::WheelRayCandidates near;
    world().GatherWheelRayCandidates({-3, -1, -3}, {3, 3, 3}, self, mask, near);
    struct Case {
        Vector3 from;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 2.5f, 0}, "Ground"},      // through the car itself
        {{2, 2.5f, 0}, "Crate"},       // another body
        {{-2, 2.5f, 1}, "Ball"},       // a shape Bullet tests itself
        {{0, 2.5f, -1.5f}, "Ground"},  // through the trigger
        {{-2, 2.5f, -1}, "Ground"},    // through the masked layer
    };
    for (const Case& c : cases) {
        Vector3 to = c.from + Vector3{0, -3, 0};
        ASSERT_TRUE(near.Holds(c.from, to));
        PhysicsWorld::WheelRay gathered, whole;
        ASSERT_TRUE(world().CastWheelRay(c.from, to, near, gathered)) << c.expected;
        ASSERT_TRUE(world().CastWheelRay(c.from, to, self, mask, whole)) << c.expected;
        EXPECT_EQ(gathered.collider->gameObject().name(), c.expected);
        EXPECT_EQ(gathered.collider, whole.collider);
        EXPECT_FLOAT_EQ(gathered.fraction, whole.fraction);
    }
    EXPECT_FALSE(near.Holds({0, 2.5f, 0}, {0, -2, 0}));  // reaches below what was gathered
}

TEST_F(PhysicsWorldTest, CollidersBelowABodyMoveWithItAndKeepTheirOwnLayersForRays) {
    GameObject* car = engine->CreateObject("Car");
    // The body sits on the parent and the colliders on its children, which together act as one
    // compound body.
    car->AddComponent<Rigidbody>(100.f)->SetUseGravity(false);
    GameObject* body = engine->CreateObject("Body", &car->transform());
    body->AddComponent<BoxCollider>(Vector3{2, 1, 4});
    GameObject* sensor = engine->CreateObject("Sensor", &car->transform());
    // The sensor covers z = 2.5 to 3.5 and the car body z = -2 to 2. A downward ray at z = 3 can
    // therefore meet just the sensor, and one at z = 0 just the body.
    sensor->transform().SetLocalPosition({0, 0, 3});
    sensor->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    sensor->SetLayer(LayerMask::kDriftAssister);
    car->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    Seconds(1);

    EXPECT_NEAR(car->transform().position().x, 5, 0.05f);
    EXPECT_EQ(body->GetComponent<BoxCollider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
    RaycastHit hit;
    // After one second at 5 units per second the car is at x = 5, so a ray there hits only if the
    // child colliders moved along.
    ASSERT_TRUE(world().Raycast({5, 10, 3}, {0, -1, 0}, 20, hit, LayerMask::kEverything));
    EXPECT_EQ(hit.gameObject(), sensor);
    // A hit names the child object that owns the collider, but the Rigidbody of the parent.
    EXPECT_EQ(hit.rigidbody.get(), car->GetComponent<Rigidbody>());
    // Filtering goes by the child's own layer. The parent stays on another layer, and that must
    // not let the sensor through the mask.
    EXPECT_FALSE(
        world().Raycast({5, 10, 3}, {0, -1, 0}, 20, hit, ~LayerMask::Bit(LayerMask::kDriftAssister)));
    ASSERT_TRUE(world().Raycast({5, 10, 0}, {0, -1, 0}, 20, hit, ~LayerMask::Bit(LayerMask::kDriftAssister)));
    EXPECT_EQ(hit.gameObject(), body);
}

TEST_F(PhysicsWorldTest, CentreOfMassDefaultsToTheCollidersAndCanBeSet) {
    GameObject* o = engine->CreateObject("Dumbbell");
    o->AddComponent<Rigidbody>(2.f);
    GameObject* left = engine->CreateObject("L", &o->transform());
    left->transform().SetLocalPosition({-1, 0, 0});
    left->AddComponent<SphereCollider>(0.5f);
    GameObject* right = engine->CreateObject("R", &o->transform());
    right->transform().SetLocalPosition({3, 0, 0});
    right->AddComponent<SphereCollider>(0.5f);
    // No step is run in this test, so the child colliders have to be brought into the world
    // explicitly before the centre of mass is read.
    world().SyncTransforms();
    auto* rb = o->GetComponent<Rigidbody>();
    // The two spheres are the same size and weigh equally, so the centre is (-1 + 3) / 2 = 1.
    EXPECT_NEAR(rb->centerOfMass().x, 1, 1e-4f);
    rb->SetCenterOfMass({0, -0.5f, 0});
    EXPECT_NEAR(rb->worldCenterOfMass().y, -0.5f, 1e-4f);
    EXPECT_NEAR(rb->position().x, 0, 1e-4f);  // the object itself did not move
}

TEST_F(PhysicsWorldTest, ConstraintsFreezeAxesAndForcesMoveBodies) {
    world().SetGravity({});
    GameObject* a = Box("A", {0, 0, 0});
    auto* rb = a->GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    // VelocityChange adds to the velocity directly, whatever the mass. The z part therefore
    // carries the box 10 units in one second, while the frozen x axis and rotation must cancel the
    // rest.
    rb->AddForce({10, 0, 10}, ForceMode::VelocityChange);
    rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Seconds(1);
    EXPECT_NEAR(a->transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(a->transform().position().z, 10, 0.1f);
    EXPECT_NEAR(Quaternion::Angle(a->transform().rotation(), Quaternion::Identity()), 0, 0.01f);
}

TEST_F(PhysicsWorldTest, DestroyingTheOtherObjectInACallbackIsSafe) {
    Ground();
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 5; ++i) boxes.push_back(Box("Box" + std::to_string(i), {float(i) * 2, 0.55f, 0}));
    GameObject* sweeper = Box("Sweeper", {0, 2, 0}, {12, 1, 2}, 5);
    // The boxes stand at x = 0 to 8 with their tops at 1.05. From here the sweeper covers x = -2
    // to 10 with its underside at 0.8, so it overlaps all five from the first step.
    sweeper->transform().SetPosition({4, 1.3f, 0});
    auto* log = sweeper->AddComponent<Recorder>();
    log->destroyOtherOnEnter = true;
    Seconds(0.1);
    // Exactly one enter per box: destroying one during the callbacks must neither lose nor repeat
    // the others.
    EXPECT_EQ(log->Count("enter"), 5);
    for (GameObject* b : boxes) EXPECT_EQ(engine->Find(b->name()), nullptr);
    Seconds(1);  // with the boxes gone the sweeper lands on the ground
    // The sixth enter is the ground. destroyOtherOnEnter is still set, so the ground is destroyed
    // in turn, after its name has been logged.
    EXPECT_EQ(log->Count("enter"), 6);
    EXPECT_EQ(log->entries.back().other, "Ground");
}

TEST_F(PhysicsWorldTest, SleepingBodyStaysUntilTouchedAndCapsulesStandOnTheGround) {
    Ground();
    GameObject* prop = Box("Prop", {0, 0.5f, 0});
    auto* rb = prop->GetComponent<Rigidbody>();
    Seconds(0.1);
    // Sleep is forced after a short settling time. Gravity and resting contact during the next
    // half second must not wake the body.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Seconds(0.5);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    // AddForce has to wake the body at once, with no step in between.
    EXPECT_FALSE(rb->IsSleeping());

    GameObject* pill = engine->CreateObject("Pill");
    pill->transform().SetPosition({5, 3, 0});
    // The height of 2 includes the round ends, so the standing centre is at y = 1. Rotation is
    // frozen below, or the capsule could tip over and come to rest lower.
    pill->AddComponent<CapsuleCollider>(0.5f, 2.f);
    pill->AddComponent<Rigidbody>(70.f)->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Seconds(3);
    EXPECT_NEAR(pill->transform().position().y, 1, 0.03f);
}


// The step leaves the contacts of sleeping bodies as they were; their events must not change.
TEST_F(PhysicsWorldTest, ASleepingBodyKeepsItsContactsAndTriggerUntilItsSupportGoes) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    GameObject* zone = engine->CreateObject("Zone");
    zone->AddComponent<BoxCollider>(Vector3{3, 3, 3})->SetTrigger(true);
    GameObject* prop = Box("Prop", {0, 0.5f, 0});
    auto* log = prop->AddComponent<Recorder>();
    auto* rb = prop->GetComponent<Rigidbody>();
    Seconds(3);
    ASSERT_TRUE(rb->IsSleeping()) << "a body at rest falls asleep by itself";

    log->entries.clear();
    groundLog->entries.clear();
    Seconds(0.5);  // 25 steps
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(log->Count("stay"), 25);
    EXPECT_EQ(log->Count("triggerStay"), 25);
    EXPECT_EQ(log->Count("enter") + log->Count("exit") + log->Count("trigger") + log->Count("triggerExit"), 0);
    EXPECT_EQ(groundLog->Count("stay"), 25);
    const auto* stay = log->First("stay");
    EXPECT_EQ(stay->other, "Ground");
    EXPECT_EQ(stay->contacts, 4u);
    EXPECT_GT(stay->normal.y, 0.99f);
    EXPECT_LT(stay->relativeVelocity.Magnitude(), 1e-3f);

    // The ground is taken away under it: the pair ends once, though the body never woke.
    ground->transform().SetPosition({0, -50, 0});
    Seconds(0.5);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_EQ(groundLog->Count("exit"), 1);
    EXPECT_EQ(log->entries.back().what, "triggerStay");
}

TEST_F(PhysicsWorldTest, AHitWakesASleepingBodyAndIsReportedWhileItsRestingContactStays) {
    Ground();
    GameObject* prop = Box("Prop", {0, 0.5f, 0});
    auto* log = prop->AddComponent<Recorder>();
    Seconds(3);
    ASSERT_TRUE(prop->GetComponent<Rigidbody>()->IsSleeping());
    log->entries.clear();

    GameObject* ball = engine->CreateObject("Ball");
    ball->transform().SetPosition({-3, 0.5f, 0});
    ball->AddComponent<SphereCollider>(0.4f);
    ball->AddComponent<Rigidbody>(5.f)->SetVelocity({12, 0, 0});
    Seconds(0.5);
    EXPECT_FALSE(prop->GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(log->First("enter")->other, "Ball");
    EXPECT_GT(log->First("enter")->relativeVelocity.x, -13);
    EXPECT_LT(log->First("enter")->relativeVelocity.x, -8);
    EXPECT_GT(prop->transform().position().x, 0.2f) << "pushed";
    for (const auto& e : log->entries) {
        if (e.other == "Ground") {
            EXPECT_EQ(e.what, "stay") << "the resting contact neither ended nor began";
        }
    }
}


TEST_F(PhysicsWorldTest, AListenerAddedToAQuietObjectHearsItsContactsAtOnce) {
    Ground();
    GameObject* box = Box("Box", {0, 0.5f, 0});
    Seconds(3);  // asleep, and its components have shown they do nothing with contacts
    auto* log = box->AddComponent<Recorder>();
    Seconds(0.1);
    EXPECT_GE(log->Count("stay"), 4);
    EXPECT_EQ(log->First("stay")->other, "Ground");
}

}  // namespace
}  // namespace gx
