#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/Collision.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/Rigidbody.h"

namespace gx {
namespace {

// A new contact counts when the shapes are this close; an existing one lasts while within the
// breaking distance, so resting contacts do not flicker between exit and enter.
constexpr float kEnterDistance = 0.005f;
constexpr float kStayDistance = 0.02f;
// Points are stored deepest first, so a pair with more than four loses its shallowest ones.
constexpr int kMaxEventContacts = 4;

using Tag = PhysicsObjectTag;

Tag* TagOf(const btCollisionObject* o) { return o ? static_cast<Tag*>(o->getUserPointer()) : nullptr; }

Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// With d = 1 - exp(-k), (1 - d)^dt equals exp(-k * dt): drag 1 gives d = 0.632 and leaves about
// 98% of the speed after 0.02 s. The upper limit keeps 1 - d above zero, and negative drag counts
// as none.
float DampingPerStep(float perSecond) {
    // Bullet scales velocity by (1 - d)^dt; this keeps the engine's "per second" meaning.
    return Clamp(1.f - std::exp(-std::max(0.f, perSecond)), 0.f, 0.999f);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bullet's own versions of these visit every body, or every collision object, each step. Sleeping
// bodies have no velocity (Bullet zeroes it as they fall asleep), so there is nothing to predict for
// them, and only kinematic bodies have a state to save; both stay as cheap as the awake bodies.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(dt);
            body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
        }
    }

public:
    // Kinematic bodies are re-added whenever they change kind, so the body list is always right.
    void saveKinematicState(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING)
                body->saveKinematicState(dt);
        }
    }
};

}  // namespace

// ---------------------------------------------------------------- the world's state

struct PhysicsWorld::Impl {
    // The broadphase asks this when two bounds start to overlap; a refused pair gets no contacts
    // and so no events. The answer holds as long as the pair does, which is why objects are added
    // again when their layer changes.
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const Tag* a = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
            const Tag* b = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
            if (!a || !b) return false;
            return impl->ShouldPair(*a, *b);
        }
    };

    struct PairState {
        uint64_t a = 0, b = 0;
        Ref<Collider> colliderA, colliderB;
        Ref<GameObject> bodyObjectA, bodyObjectB;
        bool trigger = false;
        bool carried = false;      // its manifold was left untouched by this step
        Vector3 relativeVelocity;  // of A relative to B
        int contactCount = 0;
        std::array<ContactPoint, kMaxEventContacts> contacts;  // normals towards A
    };

    // Holds raw record pointers, so it is only good from CollectPoints to BuildPairs of the same
    // step, with no collider removed in between.
    struct PointRecord {
        PhysicsColliderRecord* a;
        PhysicsColliderRecord* b;
        float distance;
        Vector3 point;
        Vector3 normal;  // towards a
    };

    struct PendingEvent {
        // 0 is enter, 1 is stay and 2 is exit, as DiffPairs assigns them.
        int phase = 0;
        PairState pair;
    };

    explicit Impl(PhysicsWorld& owner) : self(owner) {
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        // New pairs of moving objects are found in one tree-against-tree pass per step, rather than
        // by one query for every object as it moves: with a hundred cars that is far cheaper.
        broadphase.m_deferedcollide = true;
        matrix.fill(LayerMask::kEverything);
        gCompoundChildShapePairCallback = &ChildShapesCollide;
        gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    }

    // Components can outlive the world, so each is unhooked here; otherwise its destructor or a
    // later setter would call into a destroyed world. Members go in reverse order of declaration,
    // which destroys the records and their Bullet objects before `world`, so the objects have to
    // leave it first.
    ~Impl() {
        for (auto& b : bodies) {
            if (b->inWorld) world.removeRigidBody(b->body.get());
            b->rigidbody->world_ = nullptr;
            b->rigidbody->record_ = nullptr;
        }
        for (auto& c : colliders) {
            if (c->inWorld) world.removeCollisionObject(c->object.get());
            c->collider->world_ = nullptr;
            c->collider->record_ = nullptr;
        }
    }

    // Compound children are filtered by layer here; the layer sits in each shape's user index.
    static bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
        // Set only around stepSimulation and local to that thread; wherever it is null, the layers
        // are not checked.
        const Impl* impl = stepping;
        int la = a->getUserIndex(), lb = b->getUserIndex();
        // A negative index marks a shape without a layer, such as the compound itself, and lets it
        // pass so that its children can be judged one by one.
        if (!impl || la < 0 || lb < 0) return true;
        return (impl->matrix[la] & LayerMask::Bit(lb)) != 0;
    }

    static PhysicsBodyRecord* BodyOf(const Tag& t) { return t.body; }
    // A body answers with the union of its solids' layers: children on layers 0 and 8 give 0x101.
    // That makes the test for a body a coarse one, which ChildShapesCollide then narrows down for
    // each child.
    static uint32_t BitsOf(const Tag& t) {
        return t.kind == Tag::Kind::Body ? t.body->layerBits : LayerMask::Bit(t.collider->layer);
    }
    uint32_t MaskOf(const Tag& t) const {
        return t.kind == Tag::Kind::Body ? t.body->collidesWith : matrix[t.collider->layer];
    }

    // Decides which pairs Bullet tracks at all. A trigger needs a body on at least one side. Two
    // solids need a body that is not kinematic on at least one side, since otherwise neither could
    // respond. The layers must then accept each other in both directions. The result depends on
    // isKinematic, so a body has to be added again after that changes.
    bool ShouldPair(const Tag& a, const Tag& b) const {
        PhysicsBodyRecord* ba = BodyOf(a);
        PhysicsBodyRecord* bb = BodyOf(b);
        if (ba && ba == bb) return false;  // a body never meets its own colliders
        bool trigger = a.kind == Tag::Kind::Trigger || b.kind == Tag::Kind::Trigger;
        if (trigger) {
            if (!ba && !bb) return false;
        } else {
            bool dynamicA = a.kind == Tag::Kind::Body && !ba->rigidbody->isKinematic();
            bool dynamicB = b.kind == Tag::Kind::Body && !bb->rigidbody->isKinematic();
            if (!dynamicA && !dynamicB) return false;
        }
        return (BitsOf(a) & MaskOf(b)) != 0 && (BitsOf(b) & MaskOf(a)) != 0;
    }

    // Maps a child index from a contact or a ray to a collider; RebuildBody adds the compound's
    // children in the order of solids, so the indices agree. An index outside the list, such as
    // the -1 Bullet gives when there is no child, falls back to the first solid, and a body
    // without solids gives null.
    static PhysicsColliderRecord* ColliderOf(const Tag& t, int childIndex) {
        if (t.kind != Tag::Kind::Body) return t.collider;
        const auto& solids = t.body->solids;
        if (solids.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(solids.size())) return solids.front();
        return solids[childIndex];
    }

    // ---- registration

    PhysicsBodyRecord* FindOwnerBody(Collider& c) {
        // Climbs from the collider's own object to the root, so the nearest body wins over one
        // further up. A Rigidbody without a record is not registered and is passed over.
        for (Transform* t = &c.transform(); t; t = t->parent()) {
            for (auto& comp : t->gameObject().components()) {
                auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                if (rb && rb->record_) return rb->record_;
            }
        }
        return nullptr;
    }

    void Detach(PhysicsColliderRecord& c) {
        if (c.inWorld) {
            world.removeCollisionObject(c.object.get());
            c.inWorld = false;
            placedStale = true;
        }
        if (c.body) {
            auto& list = c.isTrigger ? c.body->triggers : c.body->solids;
            std::erase(list, &c);
            if (!c.isTrigger) c.body->dirty = true;
            c.body = nullptr;
        }
        c.childIndex = -1;
    }

    // Keeps the shape as long as the absolute world scale is the same; ColliderChanged drops it to
    // force a new one. The user index is written on each call, because the layer can change while
    // the shape does not, and c.layer must be up to date beforehand.
    void EnsureShape(PhysicsColliderRecord& c) {
        Vector3 scale = AbsScale(c.collider->transform().lossyScale());
        if (!c.shape || !(scale == c.shapeScale)) {
            c.shape = c.collider->CreateShape(scale);
            c.shapeScale = scale;
        }
        c.shape->setUserPointer(&c);
        c.shape->setUserIndex(c.layer);
    }

    // Where a collider goes: into its body's compound, or a collision object of its own.
    void Place(PhysicsColliderRecord& c) {
        Detach(c);
        Collider& collider = *c.collider;
        c.layer = collider.gameObject().layer();
        c.isTrigger = collider.isTrigger();
        EnsureShape(c);
        c.body = FindOwnerBody(collider);
        if (c.body && !c.isTrigger) {
            c.body->solids.push_back(&c);
            c.body->dirty = true;
            c.object.reset();
            c.dirty = false;
            return;
        }
        if (c.body) c.body->triggers.push_back(&c);
        if (!c.object) c.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.object;
        o.setCollisionShape(c.shape.get());
        c.tag.kind = c.isTrigger ? Tag::Kind::Trigger : Tag::Kind::Static;
        c.tag.body = c.body;
        c.tag.collider = &c;
        o.setUserPointer(&c.tag);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setFriction(collider.friction());
        o.setRestitution(collider.bounciness());
        // Static shapes never need their bounds refreshed by the step; a trigger that follows a body
        // must stay awake to be tested against sleeping statics.
        o.forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        PlaceObject(c);
        world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        c.inWorld = true;
        c.dirty = false;
        placedStale = true;
    }

    void PlaceObject(PhysicsColliderRecord& c) {
        Transform& t = c.collider->transform();
        c.lastPosition = t.position();
        c.lastRotation = t.rotation();
        c.lastVersion = t.worldVersion();
        Vector3 center = t.TransformPoint(c.collider->center());
        c.object->setWorldTransform(ToBt(center, c.lastRotation));
    }

    void RebuildBody(PhysicsBodyRecord& b) {
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        if (b.inWorld) {
            world.removeRigidBody(&body);
            b.inWorld = false;
        }
        Transform& t = rb.transform();
        Vector3 bodyPos = t.position();
        Quaternion bodyRot = t.rotation();
        Quaternion inverse = bodyRot.Inverse();

        // Child centres in the body's rotation frame.
        std::vector<Vector3> centers;
        centers.reserve(b.solids.size());
        Vector3 weighted;
        float totalVolume = 0;
        for (PhysicsColliderRecord* c : b.solids) {
            c->layer = c->collider->gameObject().layer();
            EnsureShape(*c);
            Transform& ct = c->collider->transform();
            Vector3 rel = inverse * (ct.TransformPoint(c->collider->center()) - bodyPos);
            centers.push_back(rel);
            float v = std::max(1e-6f, c->collider->Volume(c->shapeScale));
            weighted += rel * v;
            totalVolume += v;
        }
        Vector3 com;
        if (rb.hasCustomCenter_)
            com = Vector3::Scale(rb.customCenter_, AbsScale(t.lossyScale()));
        else if (totalVolume > 0)
            com = weighted / totalVolume;
        b.centerOfMass = com;

        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        b.layerBits = 0;
        b.collidesWith = 0;
        for (size_t i = 0; i < b.solids.size(); ++i) {
            PhysicsColliderRecord* c = b.solids[i];
            Quaternion localRot = inverse * c->collider->transform().rotation();
            b.compound->addChildShape(ToBt(centers[i] - com, localRot), c->shape.get());
            c->childIndex = static_cast<int>(i);
            b.layerBits |= LayerMask::Bit(c->layer);
            b.collidesWith |= matrix[c->layer];
        }
        b.compound->setUserIndex(-1);
        body.setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(&placeholder)
                                                : b.compound.get());

        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        btVector3 inertia(0, 0, 0);
        float mass = 0;
        if (rb.isKinematic()) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (!b.motion) b.motion = std::make_unique<btDefaultMotionState>();
        } else {
            mass = std::max(rb.mass(), 1e-4f);
            if (b.solids.empty())
                placeholder.calculateLocalInertia(mass, inertia);
            else
                b.compound->calculateLocalInertia(mass, inertia);
            b.motion.reset();
        }
        body.setCollisionFlags(flags);
        body.setMotionState(b.motion.get());
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        if (!b.solids.empty()) {
            body.setFriction(b.solids.front()->collider->friction());
            body.setRestitution(b.solids.front()->collider->bounciness());
        }
        btTransform xf = ToBt(bodyPos + bodyRot * com, bodyRot);
        body.setWorldTransform(xf);
        body.setInterpolationWorldTransform(xf);
        if (b.motion) b.motion->setWorldTransform(xf);
        b.lastPosition = bodyPos;
        b.lastRotation = bodyRot;
        b.lastVersion = t.worldVersion();

        world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.inWorld = true;
        b.dirty = false;
        ApplySettings(b);
    }

    void ApplySettings(PhysicsBodyRecord& b) {
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        int flags = body.getFlags();
        // The flag keeps Bullet from giving the body the world's gravity later, when it is added
        // again or the world's value changes; setGravity below sets the value that applies now.
        if (rb.useGravity())
            flags &= ~BT_DISABLE_WORLD_GRAVITY;
        else
            flags |= BT_DISABLE_WORLD_GRAVITY;
        body.setFlags(flags);
        body.setGravity(rb.useGravity() && !rb.isKinematic() ? world.getGravity() : btVector3(0, 0, 0));
        body.setDamping(DampingPerStep(rb.drag()), DampingPerStep(rb.angularDrag()));
        uint32_t c = rb.constraints();
        using namespace RigidbodyConstraints;
        body.setLinearFactor(btVector3(c & FreezePositionX ? 0.f : 1.f, c & FreezePositionY ? 0.f : 1.f,
                                       c & FreezePositionZ ? 0.f : 1.f));
        body.setAngularFactor(btVector3(c & FreezeRotationX ? 0.f : 1.f, c & FreezeRotationY ? 0.f : 1.f,
                                        c & FreezeRotationZ ? 0.f : 1.f));
        if (rb.continuousCollision() && !b.solids.empty()) {
            btVector3 mn, mx;
            b.compound->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 ext = mx - mn;
            // Half the shortest side of the bounds: 2 x 1 x 4 gives 0.5. The sweep then starts
            // once a step moves the body by more than 0.25, with a sphere of radius 0.2 that fits
            // within the thinnest side.
            float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}) * 0.5f);
            body.setCcdMotionThreshold(smallest * 0.5f);
            body.setCcdSweptSphereRadius(smallest * 0.4f);
        } else {
            // A threshold of zero turns the sweep off in Bullet.
            body.setCcdMotionThreshold(0);
        }
        // The states are forced because setActivationState does not leave DISABLE_DEACTIVATION
        // once it is set. The second branch only touches a body that was pinned awake before, so
        // one that is asleep stays asleep when its settings are applied.
        if (rb.isKinematic() || !rb.sleepAllowed()) {
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
        }
    }

    // Colliders go before bodies: placing one can add it to a body's solids and mark that body
    // dirty, and the second loop then rebuilds the body once with its full list.
    void Flush() {
        if (!structureDirty) return;
        structureDirty = false;
        for (auto& c : colliders)
            if (c->dirty) Place(*c);
        for (auto& b : bodies)
            if (b->dirty) RebuildBody(*b);
    }

    // ---- per-step transform sync

    void SyncIn() {
        // Layers are compared only after some object's layer changed.
        bool layersMoved = self.engine().layerVersion() != layersSeen;
        layersSeen = self.engine().layerVersion();
        for (auto& bp : bodies) {
            PhysicsBodyRecord& b = *bp;
            Rigidbody& rb = *b.rigidbody;
            Transform& t = rb.transform();
            if (layersMoved && LayersChanged(b)) {
                b.dirty = true;
                RebuildBody(b);
                continue;
            }
            btRigidBody& body = *b.body;
            if (b.pendingMove) {
                b.pendingMove = false;
                btTransform xf = ToBt(b.movePosition + b.moveRotation * b.centerOfMass, b.moveRotation);
                if (rb.isKinematic()) {
                    b.motion->setWorldTransform(xf);
                } else {
                    body.setWorldTransform(xf);
                    body.setInterpolationWorldTransform(xf);
                    body.activate(true);
                }
                continue;
            }
            if (t.worldVersion() == b.lastVersion) continue;
            Vector3 p = t.position();
            Quaternion q = t.rotation();
            b.lastVersion = t.worldVersion();
            if (p == b.lastPosition && q == b.lastRotation) continue;
            // Moved by someone else: teleport.
            btTransform xf = ToBt(p + q * b.centerOfMass, q);
            body.setWorldTransform(xf);
            body.setInterpolationWorldTransform(xf);
            if (b.motion) b.motion->setWorldTransform(xf);
            body.activate(true);
            world.updateSingleAabb(&body);
            b.lastPosition = p;
            b.lastRotation = q;
        }
        if (layersMoved) {
            for (auto& cp : colliders) {
                PhysicsColliderRecord& c = *cp;
                // Re-added, so the broadphase pairs it again under the new layer; parts of a body
                // follow it.
                if (c.inWorld && c.collider->gameObject().layer() != c.layer) Place(c);
            }
        }
        if (placedStale) RefreshPlaced();
        for (Placed& p : placed) {
            if (p.transform->worldVersion() == p.version) continue;
            PhysicsColliderRecord& c = *p.record;
            const Transform& t = *p.transform;
            if (!(t.position() == c.lastPosition && t.rotation() == c.lastRotation)) {
                PlaceObject(c);
                world.updateSingleAabb(c.object.get());
            }
            c.lastVersion = t.worldVersion();
            p.version = c.lastVersion;
        }
    }

    void RefreshPlaced() {
        placed.clear();
        for (auto& cp : colliders)
            if (cp->inWorld) placed.push_back({&cp->collider->transform(), cp->lastVersion, cp.get()});
        placedStale = false;
    }

    // Compares with the layers stored at the last rebuild, so a new layer on a game object is
    // noticed without a call to Refresh.
    static bool LayersChanged(const PhysicsBodyRecord& b) {
        for (const PhysicsColliderRecord* c : b.solids)
            if (c->collider->gameObject().layer() != c->layer) return true;
        return false;
    }

    void RecordVelocities() {
        for (auto& b : bodies) {
            if (!b->inWorld) continue;
            b->awakeBefore = b->body->isActive();
            b->preLinear = b->body->getLinearVelocity();
            b->preAngular = b->body->getAngularVelocity();
            b->preCenter = b->body->getCenterOfMassPosition();
        }
    }

    // Carries Bullet's poses back to the game objects, taking the rotated centre of mass off
    // again. A kinematic body is written only when its motion state differs from the last pose,
    // and a sleeping dynamic body is skipped because it has not moved.
    void SyncOut() {
        for (auto& bp : bodies) {
            PhysicsBodyRecord& b = *bp;
            if (!b.inWorld) continue;
            btRigidBody& body = *b.body;
            if (b.rigidbody->isKinematic()) {
                if (!b.motion) continue;
                btTransform xf;
                b.motion->getWorldTransform(xf);
                Quaternion q = FromBt(xf.getRotation());
                Vector3 p = FromBt(xf.getOrigin()) - q * b.centerOfMass;
                if (p == b.lastPosition && q == b.lastRotation) continue;
                WriteTransform(b, p, q);
                continue;
            }
            if (!body.isActive()) continue;
            const btTransform& xf = body.getWorldTransform();
            Quaternion q = FromBt(xf.getRotation());
            WriteTransform(b, FromBt(xf.getOrigin()) - q * b.centerOfMass, q);
        }
    }

    static void WriteTransform(PhysicsBodyRecord& b, Vector3 p, Quaternion q) {
        Transform& t = b.rigidbody->transform();
        t.SetPositionAndRotation(p, q);
        b.lastPosition = t.position();
        b.lastRotation = t.rotation();
        b.lastVersion = t.worldVersion();
    }

    // ---- contacts into events

    Vector3 PreStepVelocityAt(const PhysicsColliderRecord& c, const btVector3& point) const {
        const PhysicsBodyRecord* b = c.body;
        if (!b || !b->inWorld) return {};
        // Linear velocity plus angular velocity crossed with the arm: spinning at 2 about z, a
        // point 3 along x from the centre moves at 6 along y. A collider without a body in the
        // world counts as standing still.
        return FromBt(b->preLinear + b->preAngular.cross(point - b->preCenter));
    }

    PairState* FindPrevious(uint64_t a, uint64_t b) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), std::pair{a, b},
                                   [](const PairState& p, const auto& k) {
                                       return p.a != k.first ? p.a < k.first : p.b < k.second;
                                   });
        return it != pairs.end() && it->a == a && it->b == b ? &*it : nullptr;
    }

    // Whether the step's narrowphase passed this side by: it refreshes no manifold whose sides were
    // both asleep (statics always are), so such a manifold still holds the last step's points.
    static bool RestedThroughStep(const btCollisionObject& o, const Tag& t) {
        return t.kind == Tag::Kind::Body ? !t.body->awakeBefore : !o.isActive();
    }

    // The collider behind every point of a manifold's side, or null when the side has several.
    static PhysicsColliderRecord* SoleCollider(const Tag& t) {
        if (t.kind != Tag::Kind::Body) return t.collider;
        return t.body->solids.size() == 1 ? t.body->solids.front() : nullptr;
    }

    // The pair of an untouched manifold is last step's pair again: same points, same verdict.
    // Only the impact velocity is taken afresh, as BuildPairs would.
    void CarryOver(PhysicsColliderRecord* c0, PhysicsColliderRecord* c1) {
        if (c1->key < c0->key) std::swap(c0, c1);
        PairState* prev = FindPrevious(c0->key, c1->key);
        if (!prev) return;
        prev->carried = true;
        ++carriedCount;
        btVector3 p = ToBt(prev->contacts[0].point);
        prev->relativeVelocity = PreStepVelocityAt(*c0, p) - PreStepVelocityAt(*c1, p);
    }

    void CollectPoints() {
        points.clear();
        carriedCount = 0;
        int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
            int n = mf->getNumContacts();
            if (n == 0) continue;
            const Tag* t0 = TagOf(mf->getBody0());
            const Tag* t1 = TagOf(mf->getBody1());
            if (!t0 || !t1) continue;
            if (RestedThroughStep(*mf->getBody0(), *t0) && RestedThroughStep(*mf->getBody1(), *t1)) {
                PhysicsColliderRecord* c0 = SoleCollider(*t0);
                PhysicsColliderRecord* c1 = SoleCollider(*t1);
                if (c0 && c1 && c0 != c1) {
                    CarryOver(c0, c1);
                    continue;
                }
            }
            for (int i = 0; i < n; ++i) {
                const btManifoldPoint& pt = mf->getContactPoint(i);
                if (pt.getDistance() > kStayDistance) continue;
                PhysicsColliderRecord* c0 = ColliderOf(*t0, pt.m_index0);
                PhysicsColliderRecord* c1 = ColliderOf(*t1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                bool swap = c1->key < c0->key;
                Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
                PointRecord r{swap ? c1 : c0, swap ? c0 : c1, pt.getDistance(),
                              FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                              swap ? -normal : normal};
                points.push_back(r);
            }
        }
        std::sort(points.begin(), points.end(), [](const PointRecord& x, const PointRecord& y) {
            if (x.a->key != y.a->key) return x.a->key < y.a->key;
            if (x.b->key != y.b->key) return x.b->key < y.b->key;
            return x.distance < y.distance;
        });
    }

    void BuildPairs() {
        next.clear();
        for (size_t i = 0; i < points.size();) {
            size_t j = i;
            while (j < points.size() && points[j].a == points[i].a && points[j].b == points[i].b) ++j;
            const PointRecord& deepest = points[i];
            PhysicsColliderRecord& a = *deepest.a;
            PhysicsColliderRecord& b = *deepest.b;
            bool trigger = a.isTrigger || b.isTrigger;
            const PairState* prev = FindPrevious(a.key, b.key);
            bool present =
                trigger ? deepest.distance < 0
                        : deepest.distance <= (prev && !prev->trigger ? kStayDistance : kEnterDistance);
            if (present) {
                PairState s;
                s.a = a.key;
                s.b = b.key;
                s.colliderA = a.collider;
                s.colliderB = b.collider;
                if (a.body) s.bodyObjectA = &a.body->rigidbody->gameObject();
                if (b.body) s.bodyObjectB = &b.body->rigidbody->gameObject();
                s.trigger = trigger;
                btVector3 p = ToBt(deepest.point);
                s.relativeVelocity = PreStepVelocityAt(a, p) - PreStepVelocityAt(b, p);
                for (size_t k = i; k < j && s.contactCount < kMaxEventContacts; ++k)
                    s.contacts[s.contactCount++] = ContactPoint{points[k].point, points[k].normal};
                next.push_back(std::move(s));
            }
            i = j;
        }
        if (carriedCount > 0) MergeCarried();
    }

    // The carried pairs, still in order among the last step's, go in among the fresh ones.
    void MergeCarried() {
        merged.clear();
        auto less = [](const PairState& x, const PairState& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
        size_t j = 0;
        for (PairState& old : pairs) {
            if (!old.carried) continue;
            old.carried = false;
            while (j < next.size() && less(next[j], old)) merged.push_back(std::move(next[j++]));
            if (j < next.size() && !less(old, next[j])) continue;  // found afresh after all
            merged.push_back(old);
        }
        while (j < next.size()) merged.push_back(std::move(next[j++]));
        next.swap(merged);
    }

    // Walks two lists in the same order in one pass: a pair found only in the old list has ended,
    // one found only in the new list has begun, and one in both goes on. Old (1,2), (1,5) against
    // new (1,5), (3,4) gives an exit, a stay and an enter.
    void DiffPairs() {
        size_t i = 0, j = 0;
        auto less = [](const PairState& x, const PairState& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
        while (i < pairs.size() || j < next.size()) {
            if (j >= next.size() || (i < pairs.size() && less(pairs[i], next[j]))) {
                pending.push_back({2, pairs[i++]});
            } else if (i >= pairs.size() || less(next[j], pairs[i])) {
                pending.push_back({0, next[j++]});
            } else {
                // A collider switched between solid and trigger while touching, so listeners get
                // an exit of the old kind and then an enter of the new one.
                if (pairs[i].trigger != next[j].trigger) {
                    pending.push_back({2, pairs[i]});
                    pending.push_back({0, next[j]});
                } else {
                    pending.push_back({1, next[j]});
                }
                ++i;
                ++j;
            }
        }
        // The new list becomes the one the next step compares with. Swapping also keeps both
        // buffers for reuse, as BuildPairs clears next before filling it.
        pairs.swap(next);
    }

    // Ends the pairs of a collider that is being removed. They have to leave the list here, or the
    // next DiffPairs would find them missing and report the same exit again.
    void EndPairsOf(uint64_t key) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->a == key || it->b == key) {
                deferred.push_back({2, std::move(*it)});
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ---- delivery

    void SendTriggerSide(const Ref<Collider>& self, const Ref<Collider>& other,
                         const Ref<GameObject>& bodyObject, int phase) {
        GameObject* targets[2] = {bodyObject.get(), self ? &self->gameObject() : nullptr};
        if (targets[1] == targets[0]) targets[1] = nullptr;
        for (GameObject* target : targets) {
            if (!target || !self || !other) continue;
            if (target->destroying() || !EngineAccess::HearsContact(*target, true, phase)) continue;
            EngineAccess::SendTrigger(*target, *other, phase);
        }
    }

    void SendCollisionSide(const PairState& s, bool sideA, int phase) {
        const Ref<Collider>& self = sideA ? s.colliderA : s.colliderB;
        const Ref<Collider>& other = sideA ? s.colliderB : s.colliderA;
        const Ref<GameObject>& bodyObject = sideA ? s.bodyObjectA : s.bodyObjectB;
        GameObject* targets[2] = {bodyObject.get(), self ? &self->gameObject() : nullptr};
        if (targets[1] == targets[0]) targets[1] = nullptr;
        float sign = sideA ? 1.f : -1.f;
        for (GameObject* target : targets) {
            if (!target || !self || !other) continue;
            if (target->destroying() || !EngineAccess::HearsContact(*target, false, phase)) continue;
            scratch.collider = other;
            scratch.gameObject = &other->gameObject();
            scratch.relativeVelocity = s.relativeVelocity * sign;
            scratch.contacts.clear();
            for (int k = 0; k < s.contactCount; ++k)
                scratch.contacts.push_back({s.contacts[k].point, s.contacts[k].normal * sign});
            EngineAccess::SendCollision(*target, scratch, phase);
        }
    }

    void Deliver(const PendingEvent& e) {
        const PairState& s = e.pair;
        // Events wait in a queue, so either collider may be gone by the time they are sent.
        if (!s.colliderA || !s.colliderB) return;
        if (s.trigger) {
            SendTriggerSide(s.colliderA, s.colliderB, s.bodyObjectA, e.phase);
            SendTriggerSide(s.colliderB, s.colliderA, s.bodyObjectB, e.phase);
        } else {
            SendCollisionSide(s, true, e.phase);
            SendCollisionSide(s, false, e.phase);
        }
    }

    // ---- rays

    // Rays are tested exactly against boxes here: Bullet's general convex cast loses precision on
    // large boxes (a long road or ground slab), which made wheel rays miss at random. Other shapes go
    // through Bullet's own tests.
    struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
        RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers,
                    const btCollisionObject* exclude)
            : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers), exclude(exclude) {}

        // Bullet asks this for objects whose bounds the ray meets. Boxes and compounds are tested
        // right here and answered with false, so that Bullet does not test them again; other
        // single shapes get true and come back through addSingleResult. The method is const in
        // Bullet, which is why the results are mutable.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == exclude) return false;
            const Tag* t = TagOf(o);
            if (!t) return false;
            if (t->kind == Tag::Kind::Trigger && !triggers) return false;
            if ((BitsOf(*t) & mask) == 0) return false;
            const btCollisionShape* shape = o->getCollisionShape();
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                TestBox(static_cast<const btBoxShape&>(*shape), o->getWorldTransform(), o, t->collider);
                return false;
            }
            if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return true;
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                PhysicsColliderRecord* c = ColliderOf(*t, i);
                // The test on the whole object used the union of layers, so each child has to pass
                // the mask by itself.
                if (!c || !(LayerMask::Bit(c->layer) & mask)) continue;
                btTransform xf = o->getWorldTransform() * compound.getChildTransform(i);
                const btCollisionShape* child = compound.getChildShape(i);
                if (child->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                    TestBox(static_cast<const btBoxShape&>(*child), xf, o, c);
                    continue;
                }
                btCollisionWorld::ClosestRayResultCallback sub(m_rayFromWorld, m_rayToWorld);
                // Starting from the nearest hit so far lets Bullet drop farther ones early.
                sub.m_closestHitFraction = bestFraction;
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), m_rayFromWorld),
                                                btTransform(btQuaternion::getIdentity(), m_rayToWorld),
                                                const_cast<btCollisionObject*>(o), child, xf, sub);
                if (sub.hasHit() && sub.m_closestHitFraction < bestFraction)
                    Take(sub.m_closestHitFraction, sub.m_hitNormalWorld, o, c);
            }
            return false;
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            if (r.m_hitFraction >= bestFraction) return bestFraction;
            const Tag* t = TagOf(r.m_collisionObject);
            btVector3 normal = normalInWorldSpace
                                   ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // The tag has a collider here: bodies use compounds, handled above, or the placeholder
            // sphere, which the mask test rejects because its layer bits are 0.
            Take(r.m_hitFraction, normal, r.m_collisionObject, t->collider);
            return bestFraction;
        }

        // Slab test in the box's own space; a ray starting inside does not hit.
        void TestBox(const btBoxShape& box, const btTransform& xf, const btCollisionObject* o,
                     PhysicsColliderRecord* c) const {
            btTransform inv = xf.inverse();
            btVector3 from = inv * m_rayFromWorld;
            btVector3 dir = inv.getBasis() * (m_rayToWorld - m_rayFromWorld);
            // Bullet stores a box shrunk by its collision margin; this gives the full half extents
            // back.
            btVector3 half = box.getHalfExtentsWithMargin();
            float enter = -1e30f, leave = 1e30f;
            int axis = -1;
            float axisSign = 0;
            // On each axis the ray is between the two faces from near to far, and it hits if the
            // latest near comes no later than the earliest far. From x = -3 to x = 5 against a
            // half extent of 1, dir is 8, near is 0.25 and far is 0.5: a hit a quarter of the way
            // along, with normal (-1, 0, 0).
            for (int i = 0; i < 3; ++i) {
                // The ray runs parallel to these faces, and dividing by its direction would be
                // meaningless. Either it starts outside them and misses, or this axis sets no
                // limit.
                if (std::fabs(dir[i]) < 1e-12f) {
                    if (from[i] < -half[i] || from[i] > half[i]) return;
                    continue;
                }
                float t1 = (-half[i] - from[i]) / dir[i];
                float t2 = (half[i] - from[i]) / dir[i];
                float near = std::min(t1, t2), far = std::max(t1, t2);
                if (near > enter) {
                    enter = near;
                    axis = i;
                    axisSign = dir[i] > 0 ? -1.f : 1.f;
                }
                leave = std::min(leave, far);
            }
            // The axis stays -1 for a ray of no length. A negative enter means that the ray starts
            // inside the box or has it behind.
            if (axis < 0 || enter > leave || enter < 0 || enter >= bestFraction) return;
            btVector3 local(0, 0, 0);
            local[axis] = axisSign;
            Take(enter, xf.getBasis() * local, o, c);
        }

        void Take(float fraction, const btVector3& normal, const btCollisionObject* o,
                  PhysicsColliderRecord* c) const {
            bestFraction = fraction;
            bestNormal = normal;
            bestObject = o;
            hit = c;
        }

        bool Found() const { return hit && bestFraction < 1; }
        btVector3 Point() const { return m_rayFromWorld.lerp(m_rayToWorld, bestFraction); }

        uint32_t mask;
        bool triggers;
        const btCollisionObject* exclude;
        // Holds the nearest hit of the box, child and single-shape tests together; the base
        // class's own m_closestHitFraction is not updated.
        mutable float bestFraction = 1;
        mutable btVector3 bestNormal{0, 1, 0};
        mutable const btCollisionObject* bestObject = nullptr;
        mutable PhysicsColliderRecord* hit = nullptr;
    };

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btSphereShape placeholder{0.05f};
    std::array<uint32_t, LayerMask::kLayerCount> matrix{};
    std::vector<std::unique_ptr<PhysicsColliderRecord>> colliders;
    // Colliders in the world on their own (statics and triggers), packed for the per-step look at
    // whether their transforms moved; rebuilt when one comes or goes.
    struct Placed {
        const Transform* transform;
        uint64_t version;
        PhysicsColliderRecord* record;
    };
    std::vector<Placed> placed;
    bool placedStale = true;
    uint64_t layersSeen = 0;  // the engine's layer version at the last sync
    std::vector<std::unique_ptr<PhysicsBodyRecord>> bodies;
    // Lets Flush return at once when nothing has changed. Code that marks a record dirty must set
    // this too, or the record is left waiting.
    bool structureDirty = false;

    std::vector<PointRecord> points;
    std::vector<PairState> pairs;  // present after the last step, sorted by (a, b)
    std::vector<PairState> next;
    std::vector<PairState> merged;
    size_t carriedCount = 0;  // pairs of manifolds the step left untouched, marked among `pairs`
    std::vector<PendingEvent> pending;
    std::vector<PendingEvent> deferred;  // ends of pairs whose collider went away
    std::vector<PendingEvent> delivering;
    Collision scratch;
    btNodeStack nodeStack;  // reused by wheel-ray queries

    static inline thread_local const Impl* stepping = nullptr;
};

// ---------------------------------------------------------------- public side

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->world.setGravity(ToBt(g));
    // Bullet passes a new gravity on to active bodies only; this brings it to sleeping ones as
    // well and leaves bodies without gravity at zero.
    for (auto& b : impl_->bodies)
        if (b->inWorld) impl_->ApplySettings(*b);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!LayerMask::IsValid(a) || !LayerMask::IsValid(b)) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31 (got ", a, ", ", b, ")");
        return;
    }
    auto& m = impl_->matrix;
    uint32_t before = m[a];
    if (ignore) {
        m[a] &= ~LayerMask::Bit(b);
        m[b] &= ~LayerMask::Bit(a);
    } else {
        m[a] |= LayerMask::Bit(b);
        m[b] |= LayerMask::Bit(a);
    }
    // Both rows change together, so comparing one of them is enough to skip the rebuild when the
    // setting was already in place.
    if (m[a] == before) return;
    // Existing pairs were admitted under the old matrix: re-register everything.
    for (auto& c : impl_->colliders) c->dirty = true;
    for (auto& body : impl_->bodies) body->dirty = true;
    impl_->structureDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!LayerMask::IsValid(a) || !LayerMask::IsValid(b)) return true;
    return (impl_->matrix[a] & LayerMask::Bit(b)) == 0;
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return LayerMask::IsValid(layer) ? impl_->matrix[layer] : 0;
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

void PhysicsWorld::SyncTransforms() {
    impl_->Flush();
    impl_->SyncIn();
}

void PhysicsWorld::PhysicsStep(float dt) {
    if (dt <= 0) return;
    Impl& s = *impl_;
    // The order matters: SyncIn needs placed records, the velocities have to be saved after
    // teleports and before the solver, and the contacts can be collected only once the step has
    // produced them.
    s.Flush();
    s.SyncIn();
    s.RecordVelocities();
    Impl::stepping = &s;
    // With no substeps allowed, Bullet advances by dt in a single step and carries no leftover
    // time over to the next call.
    s.world.stepSimulation(dt, 0, dt);
    Impl::stepping = nullptr;
    s.SyncOut();
    s.CollectPoints();
    s.BuildPairs();
    s.DiffPairs();
    ++steps_;
}

void PhysicsWorld::DispatchPhysicsEvents() {
    Impl& s = *impl_;
    // Callbacks may disable colliders, which queues more ends; those wait for the next dispatch.
    s.delivering.clear();
    s.delivering.swap(s.deferred);
    if (s.delivering.empty())
        s.delivering.swap(s.pending);
    else
        s.delivering.insert(s.delivering.end(), s.pending.begin(), s.pending.end());
    s.pending.clear();
    for (size_t i = 0; i < s.delivering.size(); ++i) s.Deliver(s.delivering[i]);
    s.delivering.clear();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggers triggers) {
    Vector3 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is refused as well.
    if (dir == Vector3{} || !(maxDistance > 0) || !Finite(origin)) return false;
    // An infinite distance is cut to a finite one, since it would otherwise give an end point that
    // is not a number or not finite.
    maxDistance = std::min(maxDistance, 1e6f);
    // Colliders added or changed since the last step are placed first, so that the ray can hit
    // them. Objects that have merely moved are found where the last sync left them.
    impl_->Flush();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    Impl::RayCallback cb(from, to, layerMask, triggers == QueryTriggers::Collide, nullptr);
    impl_->world.rayTest(from, to, cb);
    if (!cb.Found()) return false;
    hit.point = FromBt(cb.Point());
    hit.normal = FromBt(cb.bestNormal).Normalized();
    // The ray has length maxDistance, so a fraction of 0.25 on a ray of 8 is a distance of 2.
    hit.distance = cb.bestFraction * maxDistance;
    hit.collider = cb.hit->collider;
    hit.rigidbody = cb.hit->body ? cb.hit->body->rigidbody : nullptr;
    return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

// Takes both end points, ignores triggers and can leave one object out. Unlike Raycast it does not
// flush pending changes, so they must have been flushed before the call.
bool PhysicsWorld::CastWheelRay(Vector3 from, Vector3 to, const btCollisionObject* exclude,
                                uint32_t layerMask, WheelRay& out) {
    btVector3 f = ToBt(from), t = ToBt(to);
    Impl::RayCallback cb(f, t, layerMask, false, exclude);
    impl_->world.rayTest(f, t, cb);
    if (!cb.Found()) return false;
    out.point = FromBt(cb.Point());
    out.normal = FromBt(cb.bestNormal).Normalized();
    out.fraction = cb.bestFraction;
    out.object = cb.bestObject;
    out.collider = cb.hit->collider;
    return true;
}

namespace {
struct GatherLeaves : btDbvt::ICollide {
    std::vector<const btCollisionObject*>* out = nullptr;
    const btCollisionObject* exclude = nullptr;
    uint32_t mask = 0;
    void Process(const btDbvtNode* leaf) override {
        const auto* o = static_cast<const btCollisionObject*>(
            static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
        if (o == exclude) return;
        const PhysicsObjectTag* t = TagOf(o);
        if (!t || t->kind == PhysicsObjectTag::Kind::Trigger) return;
        if ((PhysicsWorld::Impl::BitsOf(*t) & mask) == 0) return;
        out->push_back(o);
    }
};
}  // namespace

bool PhysicsWorld::WheelRayCandidates::Holds(Vector3 from, Vector3 to) const {
    auto inside = [this](Vector3 p) {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    };
    return inside(from) && inside(to);
}

void PhysicsWorld::GatherWheelRayCandidates(Vector3 min, Vector3 max, const btCollisionObject* exclude,
                                            uint32_t layerMask, WheelRayCandidates& out) {
    Impl& s = *impl_;
    out.min = min;
    out.max = max;
    out.step = steps_;
    out.layerMask = layerMask;
    out.exclude = exclude;
    out.objects.clear();
    GatherLeaves gather;
    gather.out = &out.objects;
    gather.exclude = exclude;
    gather.mask = layerMask;
    // The sets in the order, and each tree in the order, that the broadphase's own ray test walks.
    btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(min), ToBt(max));
    for (btDbvt& set : s.broadphase.m_sets)
        set.collideTVNoStackAlloc(set.m_root, volume, s.nodeStack, gather);
}

bool PhysicsWorld::CastWheelRay(Vector3 from, Vector3 to, const WheelRayCandidates& near, WheelRay& out) {
    btVector3 f = ToBt(from), t = ToBt(to);
    Impl::RayCallback cb(f, t, near.layerMask, false, near.exclude);
    btTransform fromXf(btQuaternion::getIdentity(), f), toXf(btQuaternion::getIdentity(), t);
    for (const btCollisionObject* o : near.objects) {
        if (!cb.needsCollision(const_cast<btCollisionObject*>(o)->getBroadphaseHandle())) continue;
        btCollisionWorld::rayTestSingle(fromXf, toXf, const_cast<btCollisionObject*>(o),
                                        o->getCollisionShape(), o->getWorldTransform(), cb);
    }
    if (!cb.Found()) return false;
    out.point = FromBt(cb.Point());
    out.normal = FromBt(cb.bestNormal).Normalized();
    out.fraction = cb.bestFraction;
    out.object = cb.bestObject;
    out.collider = cb.hit->collider;
    return true;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.record_) return;
    auto rec = std::make_unique<PhysicsColliderRecord>();
    rec->collider = &collider;
    // The key stands for the collider in pair lists, which are compared by key and outlast the
    // record.
    rec->key = PhysicsKey(collider.id());
    rec->index = impl_->colliders.size();
    collider.record_ = rec.get();
    collider.world_ = this;
    impl_->colliders.push_back(std::move(rec));
    // The shape, the owning body and the Bullet object follow at the next Flush, so many additions
    // are placed in one pass.
    impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    PhysicsColliderRecord* rec = collider.record_;
    if (!rec) return;
    Impl& s = *impl_;
    s.Detach(*rec);
    s.placedStale = true;
    s.structureDirty = true;  // a body it belonged to rebuilds without it
    s.EndPairsOf(rec->key);
    size_t index = rec->index;
    collider.record_ = nullptr;
    collider.world_ = nullptr;
    std::swap(s.colliders[index], s.colliders.back());
    s.colliders[index]->index = index;
    s.colliders.pop_back();
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (!collider.record_) return;
    collider.record_->dirty = true;
    // EnsureShape compares only the scale, so a new size or radius would go unnoticed if the old
    // shape were kept.
    collider.record_->shape.reset();
    impl_->structureDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.record_) return;
    Impl& s = *impl_;
    auto rec = std::make_unique<PhysicsBodyRecord>();
    rec->rigidbody = &rb;
    rec->key = PhysicsKey(rb.id());
    rec->index = s.bodies.size();
    // The floor matters because Bullet treats a mass of zero as a static body. RebuildBody below
    // replaces the mass, inertia and pose given here.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass(), 1e-4f), nullptr, &s.placeholder);
    rec->body = std::make_unique<btRigidBody>(info);
    rec->tag.kind = Tag::Kind::Body;
    rec->tag.body = rec.get();
    rec->body->setUserPointer(&rec->tag);
    // Brings back the motion that RemoveBody saved, so a body that is taken out and added again
    // keeps its speed.
    rec->body->setLinearVelocity(ToBt(rb.velocity_));
    rec->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    rb.record_ = rec.get();
    rb.world_ = this;
    PhysicsBodyRecord* raw = rec.get();
    s.bodies.push_back(std::move(rec));
    // Colliders below it (down to the next body) now move with it.
    rb.gameObject().Visit(true, [&](GameObject& o) {
        // Marking them is enough: at the next Flush FindOwnerBody picks the nearest body for each,
        // so a collider below a nested body stays with that one.
        for (auto& comp : o.components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->record_) c->record_->dirty = true;
        return true;
    });
    // Still without solids at this point, but the body is in Bullet's world from here on. Flush
    // rebuilds it once its colliders have been placed.
    s.RebuildBody(*raw);
    s.structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    PhysicsBodyRecord* rec = rb.record_;
    if (!rec) return;
    Impl& s = *impl_;
    if (rec->inWorld) s.world.removeRigidBody(rec->body.get());
    // Saved in the component, because the Bullet body is destroyed together with the record.
    rb.velocity_ = FromBt(rec->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(rec->body->getAngularVelocity());
    // The colliders stay registered, and the next Flush places them under a body further up or on
    // their own. Their body pointer is cleared here so that Detach does not reach into the
    // destroyed record.
    for (PhysicsColliderRecord* c : rec->solids) {
        c->body = nullptr;
        c->childIndex = -1;
        c->dirty = true;
    }
    for (PhysicsColliderRecord* c : rec->triggers) {
        c->body = nullptr;
        c->dirty = true;
    }
    s.structureDirty = true;
    size_t index = rec->index;
    rb.record_ = nullptr;
    rb.world_ = nullptr;
    std::swap(s.bodies[index], s.bodies.back());
    s.bodies[index]->index = index;
    s.bodies.pop_back();
}

// Flushes at once, unlike ColliderChanged, so the Bullet body already has its new settings when
// this returns.
void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (!rb.record_) return;
    rb.record_->dirty = true;
    impl_->structureDirty = true;
    impl_->Flush();
}

// ---------------------------------------------------------------- small pieces

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

}  // namespace gx
