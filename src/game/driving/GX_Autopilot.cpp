#include "game/driving/GX_Autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/driving/GX_GameplayManager.h"
#include "game/missions/ChaseAIManager.h"
#include "game/missions/ParkingManager.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficRegistry.h"
#include "platform/vehicle/VehicleAIDriver.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {
namespace {

constexpr float kTrafficBraking = 4;       // m/s² it plans to slow down with behind a car
constexpr float kTrafficHalfWidth = 2.4f;  // metres either side of its heading that count as its lane
constexpr float kCrawl = 10;               // km/h: held below this behind a car, it is waiting
constexpr float kTrailSpacing = 3;         // metres between the points kept of a fleeing car's trail
constexpr size_t kTrailPoints = 60;
constexpr float kTrailReach = 8;  // metres from its trail that count as on it
constexpr float kLaneWidth = 5;
constexpr float kOvertakeHold = 2;    // seconds it stays over after the last car in its lane
constexpr float kOvertakeReach = 50;  // metres of route ahead moved over

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

GX_Autopilot* GX_Autopilot::Find(Engine& engine) { return engine.FindObjectOfType<GX_Autopilot>(true); }

void GX_Autopilot::SetEngaged(bool on) {
    if (engaged_ == on) return;
    engaged_ = on;
    waitedBehindTraffic_ = 0;
    if (!on) Release();
}

VehicleAIDriver* GX_Autopilot::driver() const { return engaged_ ? driver_.get() : nullptr; }

VehicleController* GX_Autopilot::DrivenCar() const {
    if (car) return car.get();
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    return manager ? manager->currentPlayerCar.get() : nullptr;
}

MapTargetHandler* GX_Autopilot::Handler() {
    if (!targetHandler) targetHandler = GetComponent<MapTargetHandler>();
    if (!targetHandler) targetHandler = MapTargetHandler::Find(engine());
    return targetHandler.get();
}

void GX_Autopilot::OnFrame() {
    if (!engaged_) return;
    VehicleController* target = DrivenCar();
    if (!target) return;  // the car is not spawned yet
    VehicleAIDriver* ai = TakeOver(*target);
    // The gameplay manager hands the player's controls back after a count-in or a pause.
    ai->Reclaim();
    if (ParkArea* bay = ShownBay()) {
        Park(*ai, *target, *bay);
        return;
    }
    if (ai->manoeuvring()) ai->ClearRoute();
    plannedBay_.reset();
    if (ChaseAIManager* quarry = Quarry(); quarry && quarry->car()) {
        Chase(*ai, *target, *quarry);
        return;
    }
    ai->maximumSpeed = cruiseSpeed;
    ai->endSpeed = arrivalSpeed;
    std::vector<Vector3> route = RouteToTarget();
    if (!ai->followsSetRoute() || route != ai->setRoute()) ai->SetRoute(std::move(route));
    ai->speedLimit = TrafficSpeedLimit(*target);
}

void GX_Autopilot::OnDisable() { Release(); }

VehicleAIDriver* GX_Autopilot::TakeOver(VehicleController& target) {
    VehicleAIDriver* ai = driver_.get();
    if (ai && &ai->gameObject() != &target.gameObject()) {
        ai->SetEnabled(false);  // the local car changed
        ai = nullptr;
    }
    if (!ai) ai = target.GetComponent<VehicleAIDriver>();
    if (!ai) ai = target.gameObject().AddComponent<VehicleAIDriver>();
    driver_ = ai;
    ai->cornerGrip = cornerGrip;
    ai->loop = false;
    if (!ai->enabled()) ai->SetEnabled(true);
    return ai;
}

// Traffic in its lane ahead is passed in the lane beside it: the route's next stretch moves over one
// lane to the left until the car has gone by.
void GX_Autopilot::Overtake(const VehicleController& me, std::vector<Vector3>& route) {
    auto* registry = engine().FindSystem<TrafficRegistry>();
    if (!registry) return;
    Transform& t = me.transform();
    bool blocked = false;
    for (TrafficCar* other : registry->cars()) {
        Vector3 local = t.InverseTransformPoint(other->transform().position());
        if (local.z > 0 && local.z < trafficLookAhead && std::fabs(local.x) < kTrafficHalfWidth)
            blocked = true;
    }
    overtakeLeft_ =
        blocked ? kOvertakeHold : std::max(0.f, overtakeLeft_ - static_cast<float>(engine().time.deltaTime));
    if (overtakeLeft_ <= 0) return;
    Vector3 left = Flat(t.right()).Normalized() * -kLaneWidth;
    for (Vector3& p : route) {
        float ahead = t.InverseTransformPoint(p).z;
        if (ahead > -5 && ahead < kOvertakeReach) p = p + left;
    }
}

ParkArea* GX_Autopilot::ShownBay() {
    auto* parking = engine().FindObjectOfType<ParkingManager>();
    ParkArea* bay = parking ? parking->ActiveBay() : nullptr;
    return bay && bay->isActiveAndEnabled() ? bay : nullptr;
}

ChaseAIManager* GX_Autopilot::Quarry() { return engine().FindObjectOfType<ChaseAIManager>(); }

// Plans the manoeuvre once per bay. The bay's +z points from its mouth to its back.
void GX_Autopilot::Park(VehicleAIDriver& ai, const VehicleController& me, ParkArea& bay) {
    if (plannedBay_.get() == &bay && ai.manoeuvring()) return;
    plannedBay_ = &bay;
    Transform& t = bay.transform();
    Vector3 middle = Flat(t.position());
    Vector3 in = Flat(t.forward()).Normalized(), side = Flat(t.right()).Normalized();
    float mouth = bay.insideSize.y / 2;
    Vector3 from = Flat(me.transform().position());
    auto out = [&](float metres) { return middle - in * (mouth + metres); };
    std::vector<VehicleAIDriver::ManoeuvreLeg> legs;
    if (!bay.reverseIn) {
        legs.push_back({{from, out(16), out(5), middle}, false, parkingSpeed});
    } else {
        // Cross the mouth on the side it comes from, pull away along the axis, then back in.
        float offset = Vector3::Dot(from - middle, side);
        float across = offset < 0 ? -1.f : 1.f;
        Vector3 cross = out(6) + side * (9 * across);
        legs.push_back({{from, cross, out(10), out(24)}, false, parkingSpeed});
        legs.push_back({{out(24), middle}, true, reversingSpeed});
    }
    ai.SetManoeuvre(std::move(legs));
}

// Along the road to it while far or out of sight; straight at it when close ahead; held back while
// its last hit still protects it.
void GX_Autopilot::Chase(VehicleAIDriver& ai, const VehicleController& me, ChaseAIManager& quarry) {
    VehicleController* prey = quarry.car();
    Vector3 at = prey->transform().position();
    Vector3 velocity;
    if (auto* body = prey->GetComponent<Rigidbody>()) velocity = Flat(body->velocity());
    float preySpeed = velocity.Magnitude() * 3.6f;
    Vector3 here = me.transform().position();
    float distance = Vector3::Distance(Flat(at), Flat(here));
    // Its trail: where it has driven, on the road, so that close behind it the car turns where it did.
    if (trailOf_.get() != &quarry) {
        trailOf_ = &quarry;
        trail_.clear();
    }
    if (trail_.empty() || Vector3::Distance(trail_.back(), at) > kTrailSpacing) trail_.push_back(at);
    if (trail_.size() > kTrailPoints) trail_.erase(trail_.begin());
    size_t nearest = trail_.size();
    float nearestDistance = kTrailReach;
    for (size_t i = 0; i < trail_.size(); ++i)
        if (float d = Vector3::Distance(Flat(trail_[i]), Flat(here)); d < nearestDistance)
            nearestDistance = d, nearest = i;
    ai.maximumSpeed = chaseSpeed;
    ai.speedLimit = VehicleAIDriver::kNoLimit;
    std::vector<Vector3> route;
    if (distance < ramDistance && nearest < trail_.size()) {
        route.assign(trail_.begin() + static_cast<std::ptrdiff_t>(nearest), trail_.end());
        float lead = Clamp(distance / 20, 0.f, 1.f);  // seconds: aim where it will be
        route.push_back(at + velocity * lead);
    } else {
        route = RouteToTarget();
        Overtake(me, route);  // close behind it, it goes where the fleeing car goes
    }
    if (quarry.damageable) {
        ai.endSpeed = preySpeed + ramCloseSpeed;
    } else {
        ai.endSpeed = std::max(0.f, preySpeed - 10);
        if (distance < 25) ai.speedLimit = std::max(10.f, preySpeed - 10);
    }
    if (!ai.followsSetRoute() || route != ai.setRoute()) ai.SetRoute(std::move(route));
}

void GX_Autopilot::Release() {
    if (VehicleAIDriver* ai = driver_.get()) ai->SetEnabled(false);
    driver_.reset();
}

// The navigator's route, ending at the target itself when the target lies near the road; nothing
// (so the car holds still) without a destination or while no route is known.
std::vector<Vector3> GX_Autopilot::RouteToTarget() {
    MapTargetHandler* handler = Handler();
    if (!handler || !handler->hasDestination()) return {};
    RoadRouteNavigator* nav = handler->navigator.get();
    if (!nav) return {};
    if (!nav->source)
        if (VehicleController* c = DrivenCar()) nav->source = &c->gameObject();
    std::vector<Vector3> points = nav->RoutePoints();
    if (points.empty()) return points;
    Vector3 target = nav->targetPoint();
    if (Vector3::Distance(Flat(points.back()), Flat(target)) <= targetReach) points.push_back(target);
    return points;
}

// The speed that keeps a gap to the nearest traffic car ahead in its lane; no limit when the way is
// clear, or once it has waited trafficPatience behind a car that does not move on.
float GX_Autopilot::TrafficSpeedLimit(const VehicleController& me) {
    auto* registry = engine().FindSystem<TrafficRegistry>();
    float limit = VehicleAIDriver::kNoLimit;
    if (registry) {
        Transform& t = me.transform();
        Vector3 heading = Flat(t.forward()).Normalized();
        for (TrafficCar* other : registry->cars()) {
            Vector3 local = t.InverseTransformPoint(other->transform().position());
            if (local.z <= 0 || local.z > trafficLookAhead || std::fabs(local.x) > kTrafficHalfWidth)
                continue;
            float theirs = std::max(0.f, Vector3::Dot(Flat(other->velocity()), heading));
            float room = std::max(0.f, local.z - trafficGap);
            limit = std::min(limit, (theirs + std::sqrt(2 * kTrafficBraking * room)) * 3.6f);
        }
    }
    if (limit >= kCrawl) {
        waitedBehindTraffic_ = 0;
        return limit;
    }
    waitedBehindTraffic_ += static_cast<float>(engine().time.deltaTime);
    return waitedBehindTraffic_ > trafficPatience ? VehicleAIDriver::kNoLimit : limit;
}

}  // namespace gx
