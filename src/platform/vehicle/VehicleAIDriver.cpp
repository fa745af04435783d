#include "platform/vehicle/VehicleAIDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWaypoint.h"
#include "platform/vehicle/VehicleWaypointContainer.h"

namespace gx {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kBraking = 6.f;  // m/s² it plans to slow down with before a corner

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Brakes while moving and holds with the handbrake once slow, so a stop never turns into reverse.
void Stop(const VehicleController& car, VehicleInput& input) {
    if (car.ForwardSpeed() > 3)
        input.brake = 1;
    else
        input.handbrake = 1;
}

}  // namespace

void VehicleAIDriver::OnEnable() {
    car_ = GetComponent<VehicleController>();
    if (VehicleController* car = car_.get()) car->SetInputSource(this);
}

void VehicleAIDriver::OnDisable() {
    if (VehicleController* car = car_.get()) car->ReleaseInputSource(this);
}

float VehicleAIDriver::CornerSpeed(Vector3 position, Vector3 forward) const {
    VehicleWaypointContainer* container = waypointsContainer.get();
    const auto& wps = container->waypoints();
    int n = static_cast<int>(wps.size());
    if (n < 2) return maximumSpeed;
    float allowed = maximumSpeed / 3.6f;
    // The next two corners: the speed that their bend allows, plus what braking until there gives.
    Vector3 from = position, heading = Flat(forward).Normalized();
    float distance = 0;
    for (int k = 0; k < 2; ++k) {
        int i = (currentWaypointIndex + k) % n;
        int next = i + 1 < n ? i + 1 : (loop ? 0 : -1);
        Vector3 corner = wps[i]->transform().position();
        distance += Vector3::Distance(Flat(from), Flat(corner));
        if (next < 0) break;
        Vector3 out = Flat(wps[next]->transform().position() - corner);
        Vector3 in = Flat(corner - from);
        if (in.SqrMagnitude() < 1e-4f) in = heading;
        float bend = std::acos(Clamp(Vector3::Dot(in.Normalized(), out.Normalized()), -1.f, 1.f));
        float radius = std::max(3.f, out.Magnitude() / std::max(bend, 0.01f));
        float cornerSpeed = std::sqrt(cornerGrip * kGravity * radius);
        allowed = std::min(allowed, std::sqrt(cornerSpeed * cornerSpeed + 2 * kBraking * distance));
        heading = out.Normalized();
        from = corner;
    }
    return allowed * 3.6f;
}

void VehicleAIDriver::ReadInput(const VehicleController& car, VehicleInput& input) {
    VehicleWaypointContainer* container = waypointsContainer.get();
    int n = container ? container->count() : 0;
    if (n == 0 || finished_) {
        Stop(car, input);
        targetSpeed_ = 0;
        return;
    }
    const auto& wps = container->waypoints();
    Transform& t = car.transform();
    Vector3 position = t.position();
    currentWaypointIndex = std::clamp(currentWaypointIndex, 0, n - 1);
    for (int guard = 0; guard < n; ++guard) {
        Vector3 wp = wps[currentWaypointIndex]->transform().position();
        if (Vector3::Distance(Flat(position), Flat(wp)) > nextWaypointRadius) break;
        if (++currentWaypointIndex >= n) {
            if (!loop) {
                finished_ = true;
                currentWaypointIndex = n - 1;
                Stop(car, input);
                return;
            }
            currentWaypointIndex = 0;
            ++lap;
        }
    }

    // Aim at a point lookAhead along the segment towards the current waypoint, so it cuts in early.
    VehicleWaypoint& goal = *wps[currentWaypointIndex];
    Vector3 aim = goal.transform().position();
    int next = currentWaypointIndex + 1 < n ? currentWaypointIndex + 1 : (loop ? 0 : -1);
    float toGoal = Vector3::Distance(Flat(position), Flat(aim));
    if (next >= 0 && toGoal < lookAhead) {
        Vector3 beyond = wps[next]->transform().position();
        aim = aim + (beyond - aim).Normalized() * (lookAhead - toGoal);
    }
    Vector3 local = t.InverseTransformDirection(Flat(aim - position));
    float angle = std::atan2(local.x, local.z) * kRad2Deg;
    float maxSteer = std::max(5.f, car.steerAngle);
    input.steer = Clamp(angle / maxSteer * steerGain, -1.f, 1.f);

    targetSpeed_ = std::min({maximumSpeed, goal.targetSpeed, CornerSpeed(position, t.forward())});
    if (std::fabs(angle) > 50) targetSpeed_ = std::min(targetSpeed_, 25.f);  // facing away: turn slowly
    float speed = car.ForwardSpeed();
    float error = targetSpeed_ - speed;
    if (error > 0) {
        input.throttle = Clamp01(error / 8);
    } else if (error < -4) {
        input.brake = Clamp01(-error / 20);
    }
}

}  // namespace gx
