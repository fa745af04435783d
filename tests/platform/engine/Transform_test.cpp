#include "platform/engine/Transform.h"

#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// The world pose worked out from the local values alone, with no cache involved.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
};
Pose Reference(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    Pose p = Reference(*t.parent());
    return {p.position + p.rotation * Vector3::Scale(p.scale, t.localPosition()),
            (p.rotation * t.localRotation()).Normalized(), Vector3::Scale(p.scale, t.localScale())};
}

void ExpectFresh(const Transform& t, const std::string& what) {
    Pose want = Reference(t);
    EXPECT_LT(Vector3::Distance(t.position(), want.position), 1e-4f) << what << ": position";
    EXPECT_LT(Quaternion::Angle(t.rotation(), want.rotation), 0.1f) << what << ": rotation";
    EXPECT_LT(Vector3::Distance(t.lossyScale(), want.scale), 1e-4f) << what << ": scale";
    Vector3 local{1, 2, 3};
    Vector3 point = want.position + want.rotation * Vector3::Scale(want.scale, local);
    EXPECT_LT(Vector3::Distance(t.TransformPoint(local), point), 1e-3f) << what << ": TransformPoint";
    EXPECT_LT(Vector3::Distance(t.InverseTransformPoint(point), local), 1e-3f)
        << what << ": InverseTransformPoint";
}

// Root "A" > child "B" > grandchild "C", and a second root "D" with a child "E".
class TransformCacheTest : public EngineFixture {
public:
    void SetUp() override {
        EngineFixture::SetUp();
        a = engine->CreateObject("A");
        b = engine->CreateObject("B", &a->transform());
        c = engine->CreateObject("C", &b->transform());
        d = engine->CreateObject("D");
        e = engine->CreateObject("E", &d->transform());
        a->transform().SetLocalPosition({10, 0, 0});
        a->transform().SetLocalEulerAngles({0, 30, 0});
        b->transform().SetLocalPosition({0, 1, 2});
        b->transform().SetLocalScale({2, 2, 2});
        c->transform().SetLocalPosition({1, 0, 0});
        c->transform().SetLocalEulerAngles({10, 0, 0});
        d->transform().SetLocalPosition({-5, 0, 5});
        e->transform().SetLocalPosition({0, 0, 1});
    }
    void DestroyNow(GameObject* o) {
        engine->Destroy(o);
        Frame();
    }
    GameObject *a, *b, *c, *d, *e;
};

TEST_F(TransformCacheTest, WorldValuesFollowEveryChangeAboveThem) {
    struct Case {
        const char* what;
        std::function<void(TransformCacheTest&)> change;
    };
    const Case cases[] = {
        {"move the root",
         [](auto& t) {
             t.a->transform().SetLocalPosition({3, 4, 5});
         }},
        {"set the root's world position",
         [](auto& t) {
             t.a->transform().SetPosition({-1, 2, -3});
         }},
        {"rotate the root",
         [](auto& t) {
             t.a->transform().Rotate({0, 90, 0});
         }},
        {"scale the root",
         [](auto& t) {
             t.a->transform().SetLocalScale({1, 3, 0.5f});
         }},
        {"move the middle",
         [](auto& t) {
             t.b->transform().Translate({0, 0, 7});
         }},
        {"turn the middle",
         [](auto& t) {
             t.b->transform().SetRotation(Quaternion::Euler({0, 0, 45}));
         }},
        {"scale the middle",
         [](auto& t) {
             t.b->transform().SetLocalScale({1, 1, 1});
         }},
        {"reparent the middle keeping its pose",
         [](auto& t) { t.b->transform().SetParent(&t.e->transform()); }},
        {"reparent the middle keeping its locals",
         [](auto& t) { t.b->transform().SetParent(&t.e->transform(), false); }},
        {"unparent the middle", [](auto& t) { t.b->transform().SetParent(nullptr, false); }},
        {"move the new parent after reparenting",
         [](auto& t) {
             t.b->transform().SetParent(&t.d->transform(), false);
             t.d->transform().SetLocalPosition({0, 50, 0});
         }},
        {"destroy the old parent after reparenting",
         [](auto& t) {
             t.c->transform().SetParent(&t.e->transform(), false);
             t.DestroyNow(t.a);
             t.e->transform().SetLocalEulerAngles({0, 0, 90});
         }},
    };
    for (const Case& test : cases) {
        TearDown();
        SetUp();
        for (GameObject* o : {a, b, c, d, e}) o->transform().position();  // warm every cache
        test.change(*this);
        for (GameObject* o : {b, c, e})
            if (!o->destroying()) ExpectFresh(o->transform(), std::string(test.what) + ", " + o->name());
    }
}

TEST_F(TransformCacheTest, WorldVersionChangesOnlyWhenSomethingAboveChanged) {
    c->transform().position();
    e->transform().position();
    uint64_t cVersion = c->transform().worldVersion(), eVersion = e->transform().worldVersion();
    // Reading and changing an unrelated branch leave it alone.
    c->transform().rotation();
    d->transform().SetLocalPosition({1, 1, 1});
    EXPECT_EQ(c->transform().worldVersion(), cVersion);
    EXPECT_NE(e->transform().worldVersion(), eVersion);

    // Two changes above before any read: still seen as changed after the second.
    a->transform().SetLocalPosition({0, 0, 0});
    c->transform().position();
    cVersion = c->transform().worldVersion();
    a->transform().SetLocalPosition({1, 0, 0});
    b->transform().SetLocalPosition({2, 0, 0});
    EXPECT_NE(c->transform().worldVersion(), cVersion);
}

// A collider on a child of a plain object follows that object when it moves, with no body of its own.
TEST_F(TransformCacheTest, StaticColliderFollowsAMovedAncestor) {
    c->AddComponent<BoxCollider>();
    PhysicsWorld& world = engine->System<PhysicsWorld>();
    Frame();
    Vector3 before = c->transform().position();
    a->transform().SetPosition({100, 0, 0});
    world.PhysicsStep(0.02f);
    Vector3 after = c->transform().position();
    RaycastHit hit;
    EXPECT_TRUE(world.Raycast(after + Vector3{0, 20, 0}, Vector3{0, -1, 0}, 40, hit));
    EXPECT_FALSE(world.Raycast(before + Vector3{0, 20, 0}, Vector3{0, -1, 0}, 40, hit));
}

}  // namespace
}  // namespace gx::test
