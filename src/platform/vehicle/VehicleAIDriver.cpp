#include "platform/vehicle/VehicleAIDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWaypoint.h"
#include "platform/vehicle/VehicleWaypointContainer.h"

namespace gx {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kBraking = 6.f;          // m/s² it plans to slow down with before a corner
constexpr float kPlanningReach = 140.f;  // metres of route ahead it plans its speed over
constexpr float kMovingSpeed = 8.f;      // km/h: below this target it means to stand, not to drive

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Brakes while moving and holds with the handbrake once slow, so a stop never turns into reverse.
void Stop(const VehicleController& car, VehicleInput& input) {
    if (car.ForwardSpeed() > 3)
        input.brake = 1;
    else
        input.handbrake = 1;
}

// The angle between two ground directions, radians.
float Bend(Vector3 a, Vector3 b) {
    if (a.SqrMagnitude() < 1e-8f || b.SqrMagnitude() < 1e-8f) return 0;
    return std::acos(Clamp(Vector3::Dot(a.Normalized(), b.Normalized()), -1.f, 1.f));
}

// Whether the turn from a to b and the one from b to c go the same way.
bool SameSide(Vector3 a, Vector3 b, Vector3 c) {
    float first = a.x * b.z - a.z * b.x, second = b.x * c.z - b.z * c.x;
    return first * second > 0;
}

// Where along a-b (0 at a, 1 at b) the ground projection of p falls, unclamped, and how far away.
float Project(Vector3 p, Vector3 a, Vector3 b, float& distance) {
    Vector3 ab = Flat(b - a), ap = Flat(p - a);
    float len2 = ab.SqrMagnitude();
    float t = len2 > 0 ? Vector3::Dot(ap, ab) / len2 : 0.f;
    distance = Vector3::Distance(ap, ab * Clamp01(t));
    return t;
}

}  // namespace

void VehicleAIDriver::OnEnable() {
    car_ = GetComponent<VehicleController>();
    VehicleController* car = car_.get();
    if (!car) return;
    previousSource_ = car->TakeInputSource();
    car->SetInputSource(this);
    progressAnchor_ = transform().position();
    noProgressTime_ = reverseLeft_ = overturnedTime_ = 0;
}

void VehicleAIDriver::OnDisable() {
    VehicleController* car = car_.get();
    if (car && car->inputSource() == this) car->RestoreInputSource(std::move(previousSource_));
    previousSource_ = {};
}

void VehicleAIDriver::Reclaim() {
    VehicleController* car = car_.get();
    if (!car || !isActiveAndEnabled() || car->inputSource() == this) return;
    previousSource_ = car->TakeInputSource();  // what took it over is what the car goes back to
    car->SetInputSource(this);
}

void VehicleAIDriver::SetRoute(std::vector<Vector3> points) {
    setRoute_ = std::move(points);
    useSetRoute_ = true;
    finished_ = false;
    Gather();
    currentWaypointIndex = FirstPointAhead(transform().position());
}

void VehicleAIDriver::SetManoeuvre(std::vector<ManoeuvreLeg> legs) {
    legs_ = std::move(legs);
    leg_ = 0;
    stoppingBetweenLegs_ = false;
}

void VehicleAIDriver::ClearRoute() {
    legs_.clear();
    setRoute_.clear();
    useSetRoute_ = false;
    finished_ = false;
    currentWaypointIndex = 0;
}

int VehicleAIDriver::Next(int i) const {
    int n = static_cast<int>(points_.size());
    return i + 1 < n ? i + 1 : (Looping() ? 0 : -1);
}

int VehicleAIDriver::Previous(int i) const {
    int n = static_cast<int>(points_.size());
    return i > 0 ? i - 1 : (Looping() && n > 1 ? n - 1 : -1);
}

void VehicleAIDriver::Gather() {
    points_.clear();
    if (useSetRoute_) {
        for (Vector3 p : setRoute_) points_.push_back({p, maximumSpeed});
    } else if (VehicleWaypointContainer* container = waypointsContainer.get()) {
        for (const VehicleWaypointContainer::RoutePoint& p : container->route())
            points_.push_back({p.position, p.targetSpeed});
    }
}

// The end of the route segment nearest the car: the route may start behind it (the point it last
// passed) or a little ahead of it.
int VehicleAIDriver::FirstPointAhead(Vector3 position) const {
    int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    int best = 0;
    float bestDistance = kNoLimit, bestT = 0;
    for (int i = 0; i + 1 < n; ++i) {
        float d;
        float t = Project(position, points_[i].position, points_[i + 1].position, d);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            bestT = t;
        }
    }
    return best == 0 && bestT <= 0 ? 0 : best + 1;
}

// The fastest speed from which braking still makes every corner within reach, and the route's end.
float VehicleAIDriver::CornerSpeed(Vector3 forward) const {
    int n = static_cast<int>(points_.size());
    float allowed = maximumSpeed / 3.6f;
    if (n == 0) return 0;
    Vector3 from = transform().position();
    float distance = 0;
    for (int k = 0, i = currentWaypointIndex; k < n && i >= 0 && distance < kPlanningReach; ++k) {
        Vector3 corner = points_[i].position;
        distance += Vector3::Distance(Flat(from), Flat(corner));
        int next = Next(i);
        float speed;
        if (next < 0) {
            speed = endSpeed / 3.6f;
        } else {
            // The bend at this point, from the route's own geometry (the car's approach on the first).
            int previous = Previous(i);
            Vector3 in = previous >= 0 ? Flat(corner - points_[previous].position) : Flat(forward);
            Vector3 out = Flat(points_[next].position - corner);
            if (in.SqrMagnitude() < 1e-4f) in = Flat(forward);
            float bend = Bend(in, out);
            float arm = std::min(out.Magnitude(), previous >= 0 ? in.Magnitude() : out.Magnitude());
            float radius = arm / std::max(bend, 0.01f);
            // A turn laid out as two bends with a short link between them (a crossing from lane end
            // to lane start) is taken on that link alone, from its start.
            if (int after = Next(next); after >= 0) {
                Vector3 then = Flat(points_[after].position - points_[next].position);
                if (SameSide(in, out, then))
                    radius = std::min(radius, out.Magnitude() / std::max(bend + Bend(out, then), 0.01f));
            }
            if (int before = previous >= 0 ? Previous(previous) : -1; before >= 0) {
                Vector3 earlier = Flat(points_[previous].position - points_[before].position);
                if (SameSide(earlier, in, out)) {
                    float linkRadius = in.Magnitude() / std::max(Bend(earlier, in) + bend, 0.01f);
                    float linkSpeed = std::sqrt(cornerGrip * kGravity * std::max(3.f, linkRadius));
                    float toLink = std::max(0.f, distance - in.Magnitude());
                    allowed = std::min(allowed, std::sqrt(linkSpeed * linkSpeed + 2 * kBraking * toLink));
                }
            }
            speed = std::sqrt(cornerGrip * kGravity * std::max(3.f, radius));
        }
        allowed = std::min(allowed, std::sqrt(speed * speed + 2 * kBraking * distance));
        from = corner;
        i = next;
    }
    return allowed * 3.6f;
}

// Moves the current point past every point the car has reached; false once a route that does not
// loop is done.
bool VehicleAIDriver::AdvancePassedPoints(Vector3 position) {
    int n = static_cast<int>(points_.size());
    currentWaypointIndex = std::clamp(currentWaypointIndex, 0, n - 1);
    for (int guard = 0; guard < n; ++guard) {
        bool last = Next(currentWaypointIndex) < 0;
        float radius = last ? std::min(arrivalRadius, nextWaypointRadius) : nextWaypointRadius;
        if (Vector3::Distance(Flat(position), Flat(points_[currentWaypointIndex].position)) > radius) break;
        if (last) {
            finished_ = true;
            return false;
        }
        if (++currentWaypointIndex >= n) {
            currentWaypointIndex = 0;
            ++lap;
        }
    }
    return true;
}

// Lying on its side or roof for a while, the car is put back on its wheels where it is.
bool VehicleAIDriver::KeepUpright(float dt) {
    overturnedTime_ = transform().up().y < 0.5f ? overturnedTime_ + dt : 0;
    if (overturnedTime_ < overturnedSeconds) return false;
    overturnedTime_ = 0;
    if (VehicleController* car = car_.get()) car->ResetVehicle();
    ++uprightResets_;
    progressAnchor_ = transform().position();
    noProgressTime_ = 0;
    return true;
}

// True when the car has meant to drive for stuckSeconds without getting anywhere.
bool VehicleAIDriver::TrackProgress(Vector3 position, bool drivable, float dt) {
    if (!drivable || targetSpeed_ < kMovingSpeed ||
        Vector3::Distance(position, progressAnchor_) > stuckDistance) {
        progressAnchor_ = position;
        noProgressTime_ = 0;
        return false;
    }
    noProgressTime_ += dt;
    if (noProgressTime_ < stuckSeconds) return false;
    noProgressTime_ = 0;
    return true;
}

// Brakes with the pedal that brakes in the gear it is in while quick, then holds with the handbrake,
// so stopping never selects the other direction.
static void HoldStill(float forwardSpeed, VehicleInput& input) {
    if (forwardSpeed > 4)
        input.brake = 1;
    else if (forwardSpeed < -4)
        input.throttle = 1;
    else
        input.handbrake = 1;
}

// Where along the path the point's ground projection falls: the segment and how far along the path
// the projection lies from its start.
static float PathProgress(const std::vector<Vector3>& path, Vector3 p, int& segment) {
    float best = VehicleAIDriver::kNoLimit, along = 0, walked = 0;
    segment = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        float d;
        float t = Project(p, path[i], path[i + 1], d);
        float length = Vector3::Distance(Flat(path[i]), Flat(path[i + 1]));
        bool last = i + 2 == path.size();
        float tc = last ? std::max(0.f, t) : Clamp01(t);  // past the end counts on the last segment
        if (d < best) {
            best = d;
            segment = static_cast<int>(i);
            along = walked + tc * length;
        }
        walked += length;
    }
    return along;
}

void VehicleAIDriver::DriveManoeuvre(const VehicleController& car, VehicleInput& input) {
    const float fwd = car.ForwardSpeed();
    if (leg_ >= static_cast<int>(legs_.size())) {
        HoldStill(fwd, input);
        targetSpeed_ = 0;
        return;
    }
    const ManoeuvreLeg& leg = legs_[static_cast<size_t>(leg_)];
    if (stoppingBetweenLegs_) {
        targetSpeed_ = 0;
        HoldStill(fwd, input);
        if (std::fabs(fwd) > 0.5f) return;
        stoppingBetweenLegs_ = false;
        ++leg_;
        return;
    }
    Transform& t = car.transform();
    Vector3 position = t.position();
    float total = 0;
    for (size_t i = 0; i + 1 < leg.path.size(); ++i)
        total += Vector3::Distance(Flat(leg.path[i]), Flat(leg.path[i + 1]));
    int segment = 0;
    float along = leg.path.size() > 1 ? PathProgress(leg.path, position, segment) : total;
    float remaining = total - along;
    if (leg.path.size() < 2 || remaining <= manoeuvreEndTolerance) {
        stoppingBetweenLegs_ = true;
        HoldStill(fwd, input);
        return;
    }
    // The aim: lookAhead further along the path, past its end along the last segment.
    float aimAt = along + manoeuvreLookAhead;
    Vector3 aim = leg.path.back();
    float walked = 0;
    for (size_t i = 0; i + 1 < leg.path.size(); ++i) {
        Vector3 a = leg.path[i], b = leg.path[i + 1];
        float length = Vector3::Distance(Flat(a), Flat(b));
        bool last = i + 2 == leg.path.size();
        if (aimAt <= walked + length || last) {
            float u = length > 0 ? (aimAt - walked) / length : 0;
            aim = a + (b - a) * u;
            break;
        }
        walked += length;
    }
    Vector3 local = t.InverseTransformDirection(Flat(aim - position));
    // Backing up, the tail leads: the wheels turn towards where the tail should go.
    float angle = std::atan2(local.x, leg.reverse ? -local.z : local.z) * kRad2Deg;
    float maxSteer = std::max(5.f, car.steerAngle);
    input.steer = Clamp(angle / maxSteer * steerGain, -1.f, 1.f);

    float speed = std::min(leg.speed, std::sqrt(2 * manoeuvreBraking * remaining) * 3.6f);
    if (std::fabs(angle) > 30) speed = std::min(speed, 8.f);
    speed = std::max(speed, 2.5f);
    targetSpeed_ = speed;
    float moving = leg.reverse ? -fwd : fwd;  // along the leg's way
    float error = speed - moving;
    float& go = leg.reverse ? input.brake : input.throttle;
    float& stop = leg.reverse ? input.throttle : input.brake;
    if (moving < -0.5f) {
        input.handbrake = 1;  // rolling the wrong way: stop first
    } else if (error > 0) {
        go = Clamp01(error / 6);
    } else if (error < -1) {
        stop = Clamp01(-error / 8);
    }
}

void VehicleAIDriver::ReadInput(const VehicleController& car, VehicleInput& input) {
    const float dt = static_cast<float>(engine().time.fixedDeltaTime);
    if (manoeuvring()) {
        if (KeepUpright(dt)) return;
        DriveManoeuvre(car, input);
        return;
    }
    Transform& t = car.transform();
    Vector3 position = t.position();
    Gather();
    if (KeepUpright(dt) || points_.empty() || finished_ || !AdvancePassedPoints(position)) {
        Stop(car, input);
        targetSpeed_ = 0;
        reverseLeft_ = 0;
        progressAnchor_ = position;
        return;
    }

    // Aim at a point lookAhead along the segment towards the current waypoint, so it cuts in early.
    Vector3 aim = points_[currentWaypointIndex].position;
    int next = Next(currentWaypointIndex);
    float toGoal = Vector3::Distance(Flat(position), Flat(aim));
    if (next >= 0 && toGoal < lookAhead) {
        Vector3 beyond = points_[next].position;
        aim = aim + (beyond - aim).Normalized() * (lookAhead - toGoal);
    }
    Vector3 local = t.InverseTransformDirection(Flat(aim - position));
    float angle = std::atan2(local.x, local.z) * kRad2Deg;

    if (reverseLeft_ > 0) {
        // Backing out: opposite lock swings the nose towards the aim.
        reverseLeft_ -= dt;
        input.brake = 0.6f;
        input.steer = reverseSteer_;
        progressAnchor_ = position;
        return;
    }

    float maxSteer = std::max(5.f, car.steerAngle);
    input.steer = Clamp(angle / maxSteer * steerGain, -1.f, 1.f);
    targetSpeed_ =
        std::min({maximumSpeed, speedLimit, points_[currentWaypointIndex].speed, CornerSpeed(t.forward())});
    if (std::fabs(angle) > 50) targetSpeed_ = std::min(targetSpeed_, 25.f);  // facing away: turn slowly
    if (TrackProgress(position, car.canControl && car.engineRunning, dt)) {
        ++recoveries_;
        reverseLeft_ = reverseSeconds;
        reverseSteer_ = angle >= 0 ? -1.f : 1.f;
        return;
    }
    float error = targetSpeed_ - car.ForwardSpeed();
    if (targetSpeed_ < 1) {
        Stop(car, input);
    } else if (error > 0) {
        input.throttle = Clamp01(error / 8);
    } else if (error < -2) {
        input.brake = Clamp01(-error / 10);
    }
}

}  // namespace gx
