#include "platform/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficRegistry.h"

namespace gx {

namespace {

constexpr float kSlowTurnDegrees = 25;  // a change of heading above this is taken at corner speed
constexpr float kCornerZone = 12;       // metres before a turn where the car is already slow
constexpr float kSideReach = 2.2f;      // half a lane: cars farther to the side are not ahead
constexpr float kStuckSeconds = 2;      // two cars waiting on each other this long: one creeps on
// How long the creeping car drives without sensing obstacles.
constexpr float kCreepSeconds = 1.5f;

// Expects unit vectors. The clamp matters because rounding can push the dot product just past 1,
// where acos returns NaN.
float AngleBetween(Vector3 a, Vector3 b) {
    float c = Clamp(Vector3::Dot(a, b), -1.f, 1.f);
    return std::acos(c) * kRad2Deg;
}

}  // namespace

// Both checks come before any assignment, so a failed placement leaves the previous route and pose
// untouched. The Graph() call also fills graph_, which PickNext depends on.
bool TrafficCar::PlaceOnNode(int node) {
    const RoadGraph* graph = Graph();
    if (!graph || !graph->IsValid(node)) return false;
    int to = PickNext(node);
    if (to < 0) return false;
    from_ = node;
    to_ = to;
    next_ = PickNext(to_);
    progress_ = 0;
    speed_ = 0;
    transform().SetPositionAndRotation(graph->node(node).position,
                                       Quaternion::LookRotation(EdgeDirection(from_, to_)));
    return true;
}

void TrafficCar::SetDrivenLocally(bool local) {
    const bool resume = local && !drivenLocally_;
    drivenLocally_ = local;
    if (!local) speed_ = 0;
    if (resume) ResumeFromPose();
}

// Finds the lane edge the car stands on (nearest, heading the same way) and the distance along it.
void TrafficCar::ResumeFromPose() {
    const RoadGraph* graph = Graph();
    if (!graph) return;
    Vector3 p = transform().position(), forward = transform().forward();
    float best = 1e30f;
    for (int i = 0; i < graph->nodeCount(); ++i) {
        const auto& node = graph->node(i);
        if (node.lane < 0) continue;
        for (const auto& e : node.out) {
            Vector3 a = node.position, b = graph->node(e.to).position, ab = b - a;
            float length = ab.Magnitude();
            if (length < 1e-3f || Vector3::Dot(ab / length, forward) < 0.3f) continue;
            float along = Clamp(Vector3::Dot(p - a, ab / length), 0.f, length);
            float d = Vector3::Distance(p, a + ab / length * along);
            if (d >= best) continue;
            best = d;
            from_ = i;
            to_ = e.to;
            progress_ = along;
        }
    }
    if (best > 1e29f) return;
    next_ = PickNext(to_);
    speed_ = std::min(networkVelocity_.Magnitude(), maxSpeed);
}

Vector3 TrafficCar::velocity() const {
    if (!drivenLocally_) return networkVelocity_;
    return transform().forward() * speed_;
}

Rigidbody* TrafficCar::rigidbody() const { return GetComponent<Rigidbody>(); }

void TrafficCar::SetNetworkPose(Vector3 position, Quaternion rotation, Vector3 velocity) {
    transform().SetPositionAndRotation(position, rotation);
    networkVelocity_ = velocity;
}

namespace {
// While the way ahead is clear the ray that looks for the players' cars is cast on one step in
// this many, the cars taking turns; once it has found something it is cast on every step.
constexpr int kClearRayEvery = 3;
}  // namespace

TrafficCar::Ahead TrafficCar::Sense() const {
    Ahead nearest = SenseTraffic();
    SenseByRay(nearest);
    return nearest;
}

TrafficCar::Ahead TrafficCar::SenseTraffic() const {
    Vector3 origin = transform().position();
    Vector3 forward = transform().forward();
    Vector3 right = transform().right();
    Ahead nearest{lookAhead, nullptr};
    for (TrafficCar* other : engine().System<TrafficRegistry>().cars()) {
        if (other == this) continue;
        Vector3 d = other->transform().position() - origin;
        float ahead = Vector3::Dot(d, forward);
        if (ahead <= 0 || ahead >= nearest.distance || std::fabs(Vector3::Dot(d, right)) > kSideReach)
            continue;
        nearest = {ahead, other};
    }
    return nearest;
}

// Everything else that drives (the players' cars) is found by a ray, once physics runs.
bool TrafficCar::SenseByRay(Ahead& nearest) const {
    PhysicsWorld* world = engine().FindSystem<PhysicsWorld>();
    if (!world) return false;
    RaycastHit hit;
    uint32_t mask = LayerMask::Bit(LayerMask::kVehicle);
    Vector3 origin = transform().position() + Vector3::Up() * sensorHeight;
    if (!world->Raycast(origin, transform().forward(), nearest.distance, hit, mask)) return false;
    nearest = {hit.distance, nullptr};
    return true;
}

TrafficCar::Ahead TrafficCar::SenseWhileDriving() {
    Ahead nearest = SenseTraffic();
    if (!rayClear_ || raySkips_ <= 0) {
        rayClear_ = !SenseByRay(nearest);
        raySkips_ = kClearRayEvery - 1;
    } else {
        --raySkips_;
    }
    return nearest;
}

void TrafficCar::OnEnable() {
    engine().System<TrafficRegistry>().Add(this);
    raySkips_ = static_cast<int>(id().index % kClearRayEvery);
    rayClear_ = true;
}

void TrafficCar::OnDisable() {
    if (auto* registry = engine().FindSystem<TrafficRegistry>()) registry->Remove(this);
}

void TrafficCar::OnPhysicsStep() {
    if (!drivenLocally_ || to_ < 0 || !Graph()) return;
    Drive(engine().time.fixedDeltaTime);
}

// Looks the graph up until one is found, then keeps a raw pointer; the graph must therefore
// outlive the car's use of it.
const RoadGraph* TrafficCar::Graph() {
    if (!graph_) {
        if (!network) network = RoadNetwork::Find(engine());
        if (network && network->graph) graph_ = network->graph.get();
    }
    return graph_;
}

// Returns -1 at a dead end. The random result is used directly as an index, so the range's upper
// bound has to be exclusive.
int TrafficCar::PickNext(int node) const {
    if (!graph_ || !graph_->IsValid(node)) return -1;
    const auto& out = graph_->node(node).out;
    if (out.empty()) return -1;
    if (out.size() == 1) return out[0].to;
    return out[Random::Range(0, static_cast<int>(out.size()))].to;
}

float TrafficCar::TargetSpeed(float obstacle) const {
    if (!drivingEnabled_) return 0;
    float target = maxSpeed;
    const auto& edge = graph_->node(from_).out;
    float length = 0;
    for (const auto& e : edge)
        if (e.to == to_) length = e.length;
    Vector3 heading = EdgeDirection(from_, to_);
    // next_ is chosen one edge early so that the car can slow down before it reaches the turn.
    if (next_ >= 0 && length - progress_ < kCornerZone &&
        AngleBetween(heading, EdgeDirection(to_, next_)) > kSlowTurnDegrees)
        target = cornerSpeed;
    // The nose lags behind the route after a turn, so corner speed holds until the car has nearly
    // lined up.
    if (AngleBetween(transform().forward(), heading) > kSlowTurnDegrees) target = cornerSpeed;
    if (obstacle < lookAhead) {
        // Speed falls linearly with the gap: with lookAhead 20 and stopGap 4, an obstacle at 12
        // allows (12 - 4) / 16, half of maxSpeed, and one at 4 or closer stops the car. The 0.1
        // floor prevents division by zero.
        float room = (obstacle - stopGap) / std::max(lookAhead - stopGap, 0.1f);
        target = std::min(target, maxSpeed * Clamp01(room));
    }
    return target;
}

void TrafficCar::Drive(float dt) {
    Ahead ahead = ignoreObstaclesSeconds_ > 0 ? Ahead{lookAhead, nullptr} : SenseWhileDriving();
    blocker_ = ahead.car;
    float target = TargetSpeed(ahead.distance);
    speed_ = target > speed_ ? MoveTowards(speed_, target, acceleration * dt)
                             : MoveTowards(speed_, target, braking * dt);

    // Two traffic cars can each see the other ahead (nosing into a junction side by side). When both
    // wait on each other for a while, one of them creeps on; a car held up by anything else waits.
    ignoreObstaclesSeconds_ = std::max(ignoreObstaclesSeconds_ - dt, 0.f);
    bool deadlocked = ahead.car && ahead.car->blocker_ == this && id().index < ahead.car->id().index;
    stuckSeconds_ = drivingEnabled_ && speed_ < 0.1f && deadlocked ? stuckSeconds_ + dt : 0.f;
    if (stuckSeconds_ > kStuckSeconds) {
        stuckSeconds_ = 0;
        ignoreObstaclesSeconds_ = kCreepSeconds;
    }
    Move(speed_ * dt);

    Vector3 heading = EdgeDirection(from_, to_);
    Quaternion want = Quaternion::LookRotation(heading);
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), want, Clamp01(turnRate * dt)));
}

void TrafficCar::Move(float distance) {
    while (true) {
        float length = Vector3::Distance(graph_->node(from_).position, graph_->node(to_).position);
        if (progress_ + distance < length) {
            progress_ += distance;
            break;
        }
        if (next_ < 0) {  // a dead end: wait at its last waypoint
            progress_ = length;
            speed_ = 0;
            break;
        }
        // Distance left over carries on to the next edge: a step of 3 with 1 remaining puts the
        // car 2 along the new edge, if that is longer than 2.
        distance -= length - progress_;
        progress_ = 0;
        from_ = to_;
        to_ = next_;
        next_ = PickNext(to_);
    }
    Vector3 a = graph_->node(from_).position, b = graph_->node(to_).position;
    float length = Vector3::Distance(a, b);
    // Coinciding waypoints would make the fraction divide by zero, so the end point is used.
    transform().SetPosition(length > 0 ? Vector3::Lerp(a, b, progress_ / length) : b);
}

// Flattened so that slopes don't pitch the car. Without a horizontal direction the present heading
// is kept.
Vector3 TrafficCar::EdgeDirection(int from, int to) const {
    Vector3 d = graph_->node(to).position - graph_->node(from).position;
    d.y = 0;
    Vector3 n = d.Normalized();
    return n.SqrMagnitude() > 0 ? n : transform().forward();
}

}  // namespace gx
