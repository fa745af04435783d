#include "platform/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Collision.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

// Used for the spring minimum, rolling resistance and the yaw limit. UpdateTelemetry takes gravity
// from the body instead, so changing the world's gravity leaves these three as they are.
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.225f;
// Share of the engine's driving torque that reaches the wheels; engine braking is worked out
// without it.
constexpr float kDrivetrainEfficiency = 0.9f;
constexpr float kHoldSpeed = 0.5f;      // m/s below which a braked wheel holds the car still
constexpr float kMaxHelperAccel = 3.f;  // m/s², the most sideways push the steering helper adds

// Zero counts as positive. The braking force signed with this fades to nothing at standstill, so
// the choice does not push a resting wheel.
float Sign(float v) { return v < 0 ? -1.f : 1.f; }

// In radians, -pi to pi. With the axis along +y, turning from +z to +x is positive, the same sense
// as steering right. The vectors need not be unit length, because atan2 depends on the ratio
// alone.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return std::atan2(Vector3::Dot(Vector3::Cross(from, to), axis), Vector3::Dot(from, to));
}

}  // namespace

// What the car remembers about a wheel between steps. GatherWheels resets it, the Raycaster writes
// the ground, UpdateTelemetry the contact speeds, and ApplyWheelForces the load and the locked and
// spinning flags.
struct VehicleController::WheelState {
    Vector3 localPosition;  // the wheel object's position in the car's space, before the offset
    float side = 1;         // -1 left, 1 right
    float vLong = 0;        // m/s at the contact, along and across the wheel
    float vLat = 0;
    bool locked = false;
    bool spinning = false;
    // Cleared at the end of OnPhysicsStep and filled again by castRay, so a wheel whose ray misses
    // has no ground instead of the last one it touched.
    Ref<Collider> ground;
    Vector3 groundNormal;
    float load = -1;  // smoothed suspension force; grip follows it, not every bounce
};

// The wheels' suspension rays go through the physics world so they see layers and skip triggers
// and the car itself; which wheel asks is told by the hard point Bullet has just set. Bullet has
// placed every wheel's ray before it casts the first, so one broadphase query per step around all
// of them finds what they can hit.
class VehicleController::Raycaster : public btVehicleRaycaster {
public:
    Raycaster(VehicleController& car, PhysicsWorld& world) : car_(car), world_(world) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        PhysicsWorld::WheelRay ray;
        Vector3 a = FromBt(from), b = FromBt(to);
        if (near_.step != world_.stepCount() || near_.layerMask != mask || near_.exclude != car_.chassis_)
            GatherNear(from, to);
        bool hit = near_.Holds(a, b) ? world_.CastWheelRay(a, b, near_, ray)
                                     : world_.CastWheelRay(a, b, car_.chassis_, mask, ray);
        if (!hit) return nullptr;
        result.m_hitPointInWorld = ToBt(ray.point);
        result.m_hitNormalInWorld = ToBt(ray.normal);
        result.m_distFraction = ray.fraction;
        if (btRaycastVehicle* v = car_.vehicle_.get()) {
            for (int i = 0; i < v->getNumWheels() && i < static_cast<int>(car_.wheelStates_.size()); ++i) {
                if (v->getWheelInfo(i).m_raycastInfo.m_hardPointWS == from) {
                    car_.wheelStates_[i].ground = ray.collider;
                    car_.wheelStates_[i].groundNormal = ray.normal;
                    break;
                }
            }
        }
        return const_cast<btCollisionObject*>(ray.object);
    }

    // Refreshed from the car's layer before each step, so moving the car to another layer takes
    // effect without a rebuild.
    uint32_t mask = LayerMask::kEverything;

private:
    void GatherNear(const btVector3& from, const btVector3& to) {
        btVector3 lo = from, hi = from;
        auto grow = [&](const btVector3& p) {
            lo.setMin(p);
            hi.setMax(p);
        };
        grow(to);
        if (btRaycastVehicle* v = car_.vehicle_.get()) {
            for (int i = 0; i < v->getNumWheels(); ++i) {
                const btWheelInfo& w = v->getWheelInfo(i);
                const btVector3& start = w.m_raycastInfo.m_hardPointWS;
                grow(start);
                grow(start +
                     w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius));
            }
        }
        btVector3 pad(0.01f, 0.01f, 0.01f);
        world_.GatherWheelRayCandidates(FromBt(lo - pad), FromBt(hi + pad), car_.chassis_, mask, near_);
    }

    VehicleController& car_;
    PhysicsWorld& world_;
    PhysicsWorld::WheelRayCandidates near_;
};

// ---------------------------------------------------------------- set-up

VehicleController::VehicleController() = default;

// Bullet's world holds a plain pointer to the vehicle, so it has to be removed from there before
// its memory goes. After OnDisable or OnDestroy this finds vehicle_ already null.
VehicleController::~VehicleController() { DestroyVehicle(); }

// Overwrites the car's tuning and fills the tank. These values are read again every step, so a
// running car changes at its next step without rebuilding the Bullet vehicle. The current gear is
// kept; UpdateGearbox clamps it if the new design has fewer gears.
void VehicleController::ApplyDesign(const VehicleDesign& s) {
    driveType = s.drive;
    maxEngineTorque = s.maxEngineTorque;
    minEngineRPM = s.minEngineRPM;
    maxEngineRPM = s.maxEngineRPM;
    engineTorqueCurve = s.torqueCurve;
    gearRatios = s.gearRatios;
    finalDriveRatio = s.finalDriveRatio;
    reverseGearRatio = s.reverseGearRatio;
    gearShiftingDelay = s.gearShiftingDelay;
    maxSpeed = s.maxSpeed;
    maxReverseSpeed = s.maxReverseSpeed;
    brakeTorque = s.brakeTorque;
    rearBrakeBalance = s.rearBrakeBalance;
    handbrakeTorque = s.handbrakeTorque;
    steerAngle = s.steerAngle;
    highSpeedSteerAngle = s.highSpeedSteerAngle;
    highSpeedSteerAngleAtSpeed = s.highSpeedSteerAngleAtSpeed;
    steerHelperLinearVelStrength = s.steerHelperLinearVelStrength;
    steerHelperAngularVelStrength = s.steerHelperAngularVelStrength;
    tractionHelperStrength = s.tractionHelperStrength;
    tireGrip = s.tireGrip;
    antiRollFront = s.antiRollFront;
    antiRollRear = s.antiRollRear;
    dragCoefficient = s.dragCoefficient;
    frontalArea = s.frontalArea;
    rollingResistance = s.rollingResistance;
    downforce = s.downforce;
    useNOS = s.useNOS;
    fuelTankCapacity = s.fuelTankCapacity;
    fuelTank = s.fuelTankCapacity;
}

void VehicleController::OnCreate() { rigidbody_ = GetComponent<Rigidbody>(); }

// Just marks the wheels as stale. The vehicle is built by the next OnPhysicsStep, which first
// checks that the body is in a physics world.
void VehicleController::OnEnable() {
    if (!rigidbody_) rigidbody_ = GetComponent<Rigidbody>();
    wheelsGathered_ = false;
}

void VehicleController::OnDisable() { DestroyVehicle(); }

void VehicleController::OnDestroy() {
    DestroyVehicle();  // the package's handle to the player car reads null from now on
}

// The order matters: the world lets go of the vehicle first, then the vehicle goes, then the
// raycaster it points to. Wheels are released last, which clears their links back to this car.
void VehicleController::DestroyVehicle() {
    if (vehicle_) {
        PhysicsWorld* world = rigidbody_ ? rigidbody_->world() : nullptr;
        // The rigidbody may be gone or out of its world by now; the engine's physics world is then
        // asked, so that the action does not stay registered.
        if (!world) world = engine().FindSystem<PhysicsWorld>();
        if (world) world->bulletWorld().removeAction(vehicle_.get());
    }
    vehicle_.reset();
    raycaster_.reset();
    chassis_ = nullptr;
    ReleaseWheels();
    wheelStates_.clear();
    wheelsGathered_ = false;
}

// Gathers on demand, so wheels can be asked for before the first physics step. The returned list
// is the member itself and changes with the next gather or release.
const std::vector<WheelCollider*>& VehicleController::AllWheelColliders() {
    if (!wheelsGathered_ || !WheelsAlive()) {
        if (vehicle_) DestroyVehicle();  // rebuilt at the next step around the wheels now present
        GatherWheels();
    }
    return wheels_;
}

// Goes through the Refs, not the plain pointers in wheels_, because a wheel may have been
// destroyed since it was gathered.
void VehicleController::ReleaseWheels() {
    for (const Ref<WheelCollider>& ref : wheelRefs_) {
        // A wheel that another car has gathered in the meantime keeps its new owner.
        if (WheelCollider* w = ref.get(); w && w->car_ == this) {
            w->car_ = nullptr;
            w->index_ = -1;
        }
    }
    wheelRefs_.clear();
    wheels_.clear();
}

// An empty list counts as alive, so callers also check wheelsGathered_ or vehicle_. Added wheels
// are not noticed here; they join at the next gather.
bool VehicleController::WheelsAlive() const {
    for (const Ref<WheelCollider>& ref : wheelRefs_)
        if (!ref) return false;
    return true;
}

// Rebuilds the wheel list and the state that goes with it. The four named wheels come first, then
// the other child wheels, and the searches keep a wheel from being listed twice. The resulting
// position in the list is also the wheel's index in Bullet.
void VehicleController::GatherWheels() {
    ReleaseWheels();
    for (WheelCollider* named : {frontLeftWheelCollider.get(), frontRightWheelCollider.get(),
                                 rearLeftWheelCollider.get(), rearRightWheelCollider.get()})
        if (named && std::find(wheels_.begin(), wheels_.end(), named) == wheels_.end())
            wheels_.push_back(named);
    for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>())
        if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);

    for (WheelCollider* w : wheels_) wheelRefs_.push_back(w);
    // Fresh states set load back to -1, so load smoothing starts over from the first reading.
    wheelStates_.assign(wheels_.size(), WheelState{});
    float frontZ = 0, rearZ = 0;
    int fronts = 0, rears = 0;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider& w = *wheels_[i];
        WheelState& s = wheelStates_[i];
        // Taken at gathering time; moving the wheel object afterwards changes nothing until the
        // wheels are gathered again.
        s.localPosition = transform().InverseTransformPoint(w.transform().position());
        bool named = &w == frontLeftWheelCollider.get() || &w == frontRightWheelCollider.get() ||
                     &w == rearLeftWheelCollider.get() || &w == rearRightWheelCollider.get();
        // A named wheel belongs to the axle of its slot, wherever it sits. Others go by their
        // place along the car: z of 1.3 is front, z of -1.2 or exactly 0 is rear.
        w.front_ = named ? (&w == frontLeftWheelCollider.get() || &w == frontRightWheelCollider.get())
                         : s.localPosition.z > 0;
        s.side = s.localPosition.x < 0 ? -1.f : 1.f;
        w.car_ = this;
        w.index_ = static_cast<int>(i);
        if (w.front_) {
            frontZ += s.localPosition.z;
            ++fronts;
        } else {
            rearZ += s.localPosition.z;
            ++rears;
        }
        // Templates that only carry wheels get the four names filled in by position.
        if (!named) {
            Ref<WheelCollider>& slot = w.front_
                                           ? (s.side < 0 ? frontLeftWheelCollider : frontRightWheelCollider)
                                           : (s.side < 0 ? rearLeftWheelCollider : rearRightWheelCollider);
            // An occupied slot is kept, so with two rear axles the first wheel found on each side
            // takes the name. The anti-roll bars act on these four slots alone.
            if (!slot) slot = &w;
        }
    }
    // Distance between the average front and average rear positions: fronts at 1.4 and rears at
    // -1.2 and -1.6 give 2.8 m. The minimum matters because ApplyHelpers divides by it. With
    // wheels on one axle only, the former value stays.
    if (fronts && rears) wheelBase_ = std::max(0.5f, frontZ / fronts - rearZ / rears);
    wheelsGathered_ = true;
}

bool VehicleController::EnsureVehicle() {
    Rigidbody* rb = rigidbody_.get();
    if (!rb || !rb->bulletBody() || !rb->world()) {
        if (vehicle_) DestroyVehicle();
        return false;
    }
    if (vehicle_ && chassis_ == rb->bulletBody() && WheelsAlive()) return true;
    DestroyVehicle();

    PhysicsWorld& world = *rb->world();
    if (rb->sleepAllowed()) rb->SetSleepAllowed(false);  // a parked car must still answer its controls
    world.SyncTransforms();                              // the body has its colliders and centre of mass
    GatherWheels();
    if (wheels_.empty()) {
        if (!warnedNoWheels_)
            Log::Error("VehicleController on \"", name(), "\": no WheelCollider below the car");
        warnedNoWheels_ = true;
        return false;
    }
    chassis_ = rb->bulletBody();
    raycaster_ = std::make_unique<Raycaster>(*this, world);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis_, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider& w = *wheels_[i];
        vehicle_->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                           std::max(0.01f, w.suspensionDistance), w.EffectiveRadius(), tuning, w.front_);
    }
    SyncWheels(engine().System<VehicleSettings>().Behavior());
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->updateWheelTransform(i, false);
    world.bulletWorld().addAction(vehicle_.get());
    return true;
}

// ---------------------------------------------------------------- per step

void VehicleController::OnPhysicsStep() {
    if (!EnsureVehicle()) return;
    float dt = engine().time.fixedDeltaTime;
    const VehicleBehavior& preset = engine().System<VehicleSettings>().Behavior();
    raycaster_->mask = rigidbody_->world()->LayerCollisionMask(gameObject().layer());
    SyncWheels(preset);
    ReadInputs();
    UpdateTelemetry();
    UpdateGearbox(dt);
    ApplyWheelForces(dt, preset);
    ApplySteering(dt, preset);
    ApplyBodyForces(preset);
    ApplyHelpers(dt, preset);
    UpdateEngineState(dt);
    UpdateAutoReset(dt);
    UpdateWheelReadouts();
    for (WheelState& s : wheelStates_) s.ground.reset();  // the coming step's rays set it again
}

// The steering helper also works the tyres harder across the wheel: half its strength is added to
// their side grip, so a car tuned for handling corners faster, not only straighter.
float VehicleController::SteeringHelperGrip(const VehicleBehavior& preset) const {
    if (!steeringHelper || !preset.steeringHelper) return 1;
    return 1 + 0.5f * std::max(0.f, steerHelperAngularVelStrength) * preset.steerHelperScale;
}

void VehicleController::SyncWheels(const VehicleBehavior& preset) {
    float mass = chassis_->getInvMass() > 0 ? 1.f / chassis_->getInvMass() : 1.f;
    Vector3 com = rigidbody_->centerOfMass();
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider& w = *wheels_[i];
        WheelState& s = wheelStates_[i];
        btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
        float radius = w.EffectiveRadius();
        float rest = std::max(0.01f, w.suspensionDistance);
        Vector3 hardPoint = s.localPosition + Vector3::Right() * (s.side * w.wheelOffset) - com;
        info.m_chassisConnectionPointCS = ToBt(hardPoint);
        info.m_wheelsRadius = radius;
        info.m_suspensionRestLength1 = rest;
        info.m_maxSuspensionTravelCm = rest * 100;
        // A spring whose whole travel cannot carry its share of the car would leave the car on its
        // floor, and an undamped or overdamped one shakes at this step length: both are bounded.
        float share = mass / static_cast<float>(wheels_.size());
        float spring =
            std::max({WheelCollider::kMinSpring, w.suspensionSpring.spring, 1.3f * share * kGravity / rest});
        float critical = 2 * std::sqrt(spring * share);
        float damper =
            Clamp(w.suspensionSpring.damper, 0.3f * critical, share / engine().time.fixedDeltaTime);
        info.m_suspensionStiffness = spring / mass;
        info.m_wheelsDampingCompression = damper / mass;
        info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
        info.m_maxSuspensionForce = 1e7f;
        // Grip forces act forceAppPointDistance above the contact; Bullet expresses that as the
        // share of the contact's lever arm below the centre of mass.
        float contactDepth = rest + radius - hardPoint.y;
        info.m_rollInfluence = Clamp01(1 - w.forceAppPointDistance / std::max(0.05f, contactDepth));
        info.m_frictionSlip = tireGrip * (w.front_ ? preset.frontGrip : preset.rearGrip) *
                              w.sidewaysFrictionStiffness * SteeringHelperGrip(preset);
        info.m_bIsFrontWheel = w.front_;
    }
}

// Stores the step's input and translates the two pedals into driving and braking. With no source,
// VehicleInput's defaults apply.
void VehicleController::ReadInputs() {
    VehicleInput in;
    if (IVehicleInputSource* source = inputSource()) source->ReadInput(*this, in);
    in.Sanitize();
    // The source has been asked even though its answer is dropped here. VehicleAIDriver relies on
    // such calls to keep its stuck timer at zero while the car may not drive.
    if (!canControl) {
        // Without control the brakes hold the car (count-ins, result screens, showrooms).
        in = VehicleInput{};
        input = in;
        driveInput_ = 0;
        brakeInput_ = 1;
        return;
    }
    input = in;
    float fwd = forwardSpeed_;
    // The pedals swap roles when the direction changes. At 20 km/h the brake slows the car; held
    // until below 1.5 km/h it selects reverse and acts as the throttle, and the throttle then
    // brakes. Requiring the other pedal to be released keeps the direction from flipping while
    // both are pressed.
    if (direction > 0 && in.brake > 0.1f && in.throttle < 0.1f && fwd < 1.5f)
        direction = -1;
    else if (direction < 0 && in.throttle > 0.1f && in.brake < 0.1f && fwd > -1.5f)
        direction = 1;
    driveInput_ = direction > 0 ? in.throttle : in.brake;
    brakeInput_ = direction > 0 ? in.brake : in.throttle;
}

// Reads the body's motion for the later stages. Mind the units: speed and forwardSpeed_ are in
// km/h, vLong and vLat in m/s, yawRate_ and sideslip_ in radians.
void VehicleController::UpdateTelemetry() {
    const btTransform& xf = chassis_->getWorldTransform();
    Quaternion rot = FromBt(xf.getRotation());
    Vector3 fwd = rot * Vector3::Forward(), up = rot * Vector3::Up(), right = rot * Vector3::Right();
    // The suspension's last impulse already holds the car up against the coming step's gravity;
    // adding that gravity gives the velocity the car really moves with (0 when parked).
    Vector3 v = FromBt(chassis_->getLinearVelocity() + chassis_->getGravity() * engine().time.fixedDeltaTime);
    Vector3 w = FromBt(chassis_->getAngularVelocity());
    float vf = Vector3::Dot(v, fwd);
    speed = v.Magnitude() * 3.6f;
    forwardSpeed_ = vf * 3.6f;
    yawRate_ = Vector3::Dot(w, up);
    float lateral = Vector3::Dot(v, right);
    // Sliding 2 m/s sideways at 10 m/s forwards gives about 0.2 rad. The absolute value keeps the
    // angle within a quarter turn when reversing, and near standstill the direction of travel
    // means too little to use.
    sideslip_ = speed > 3 ? std::atan2(lateral, std::fabs(vf)) : 0;

    groundedWheels_ = 0;
    btVector3 com = chassis_->getCenterOfMassPosition();
    for (size_t i = 0; i < wheels_.size(); ++i) {
        const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
        WheelState& s = wheelStates_[i];
        if (!info.m_raycastInfo.m_isInContact) {
            // A wheel in the air takes over the car's own speed, so UpdateGearbox still has a
            // sensible wheel speed during a jump.
            s.vLong = vf;
            s.vLat = lateral;
            continue;
        }
        ++groundedWheels_;
        // The angle set by the last ApplySteering, since this step's steering comes later.
        float steer = wheels_[i]->canSteer ? steerDegrees_ : 0;
        Vector3 wheelFwd = Quaternion::AngleAxis(steer, up) * fwd;
        Vector3 wheelRight = Vector3::Cross(up, wheelFwd);
        // Takes an offset from the centre of mass and includes the car's rotation, so in a turn
        // the outer wheels read faster than the inner ones.
        Vector3 pv = FromBt(chassis_->getVelocityInLocalPoint(info.m_raycastInfo.m_contactPointWS - com));
        s.vLong = Vector3::Dot(pv, wheelFwd);
        s.vLat = Vector3::Dot(pv, wheelRight);
    }
    // 0.17 rad is just under 10 degrees of slide.
    isDrifting = groundedWheels_ >= 3 && speed > 20 && std::fabs(sideslip_) > 0.17f;
}

float VehicleController::EffectiveFinalDrive() const {
    // A positive ratio is used as given; zero or less asks for one derived from maxSpeed.
    if (finalDriveRatio > 0) return finalDriveRatio;
    float top = gearRatios.empty() ? 1.f : std::max(0.1f, gearRatios.back());
    float radius = 0.34f;
    for (WheelCollider* w : wheels_)
        if (IsDriven(*w)) {
            radius = w->EffectiveRadius();
            break;
        }
    // Top gear reaches the maximum engine speed a little above maxSpeed, so the speed cap, not the
    // rev limiter, ends the acceleration.
    float topSpeed = std::max(10.f, maxSpeed) / 3.6f * 1.05f;
    // With maxSpeed 180 and a radius of 0.34 m, 52.5 m/s turns the wheel at about 1475 rpm. A top
    // gear of 0.8 and 7000 engine rpm then give a final drive of about 5.93.
    float wheelRpm = topSpeed / (2 * kPi * radius) * 60;
    return maxEngineRPM / (wheelRpm * top);
}

bool VehicleController::IsDriven(const WheelCollider& w) const {
    switch (driveType) {
        case DriveType::FrontWheel:
            return w.front_;
        case DriveType::RearWheel:
            return !w.front_;
        default:
            return true;
    }
}

// Returns a factor for maxEngineTorque, interpolated between curve points. The curve's rpm values
// are shares of maxEngineRPM and must ascend: between (0.4, 0.8) and (0.6, 1.0), 3500 of 7000 rpm
// gives 0.9. Beyond either end the end value holds, and an empty curve means full torque.
float VehicleController::TorqueAt(float rpm) const {
    const auto& c = engineTorqueCurve;
    if (c.empty()) return 1;
    float x = maxEngineRPM > 0 ? rpm / maxEngineRPM : 0;
    if (x <= c.front().rpm) return c.front().torque;
    for (size_t i = 1; i < c.size(); ++i) {
        if (x <= c[i].rpm) {
            float span = c[i].rpm - c[i - 1].rpm;
            float t = span > 0 ? (x - c[i - 1].rpm) / span : 1;
            return c[i - 1].torque + (c[i].torque - c[i - 1].torque) * t;
        }
    }
    return c.back().torque;
}

// Finishes a running gear change, moves the engine speed towards what the wheels and the throttle
// call for, and then decides on the next change.
void VehicleController::UpdateGearbox(float dt) {
    int gears = static_cast<int>(gearRatios.size());
    if (gears == 0) {
        // ApplyWheelForces indexes gearRatios without checking for an empty list and relies on
        // this entry.
        gearRatios = {1.f};
        gears = 1;
    }
    currentGear = std::clamp(currentGear, 0, gears - 1);
    if (changingGear) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0) {
            // Clamped again because ApplyDesign may have shortened the gear list during the
            // change.
            currentGear = std::clamp(pendingGear_, 0, gears - 1);
            changingGear = false;
        }
    }
    // Reverse has a single ratio of its own, so a forward change still under way is dropped.
    if (direction < 0) {
        currentGear = 0;
        changingGear = false;
    }
    neutralGear = !engineRunning || !canControl;

    float finalDrive = EffectiveFinalDrive();
    float radius = 0.34f, driven = 0, drivenSpeed = 0;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        if (!IsDriven(*wheels_[i])) continue;
        radius = wheels_[i]->EffectiveRadius();
        drivenSpeed += std::fabs(wheelStates_[i].vLong);
        ++driven;
    }
    drivenSpeed = driven > 0 ? drivenSpeed / driven : std::fabs(forwardSpeed_ / 3.6f);
    // At 20 m/s a wheel of 0.34 m radius turns at about 562 rpm; a gear of 1.5 and a final drive
    // of 4 make that about 3370 at the engine.
    float wheelRpm = drivenSpeed / (2 * kPi * std::max(0.05f, radius)) * 60;
    float ratio = direction > 0 ? gearRatios[currentGear] : reverseGearRatio;
    float fromWheels = wheelRpm * ratio * finalDrive;

    float target;
    if (!engineRunning) {
        target = 0;
    } else if (neutralGear) {
        target = minEngineRPM + driveInput_ * (maxEngineRPM - minEngineRPM) * 0.7f;
    } else {
        // Idle is the floor, so the engine does not stall at a standstill. With 800 and 7000 rpm
        // as limits, full throttle in first lifts the target to 3850, until the wheels turn the
        // engine faster than that.
        target = std::max(fromWheels, minEngineRPM);
        // The clutch slips in first and reverse, so the engine revs up for a launch.
        if (currentGear == 0 || direction < 0)
            target = std::max(target, minEngineRPM + driveInput_ * (0.55f * maxEngineRPM - minEngineRPM));
    }
    // At a step of 0.02 s this closes 24% of the gap. The clamp keeps a long step from
    // overshooting the target.
    engineRPM += (target - engineRPM) * Clamp01(12 * dt);
    engineRPM = Clamp(engineRPM, 0.f, maxEngineRPM * 1.02f);

    // With fewer than two wheels on the ground the gear is held, so a jump does not cause a shift.
    if (direction < 0 || !engineRunning || changingGear || neutralGear || groundedWheels_ < 2) return;
    // With a delay, the gear engages through the timer above in a later step, and ApplyWheelForces
    // cuts the torque until then. Without one it changes at once.
    auto shift = [&](int gear) {
        if (gearShiftingDelay <= 0) {
            currentGear = gear;
            return;
        }
        changingGear = true;
        pendingGear_ = gear;
        shiftTimer_ = gearShiftingDelay;
    };
    // Decides by the speed the wheels impose, not by engineRPM, which lags and is raised by clutch
    // slip. At 7000 rpm maximum it shifts up above 6440 and down below 3150, the latter only if
    // the lower gear would stay under 5600. That gap keeps it from shifting straight up again.
    if (fromWheels > 0.92f * maxEngineRPM && currentGear + 1 < gears && driveInput_ > 0.05f) {
        shift(currentGear + 1);
    } else if (currentGear > 0 && fromWheels < 0.45f * maxEngineRPM) {
        float lower = wheelRpm * gearRatios[currentGear - 1] * finalDrive;
        if (lower < 0.8f * maxEngineRPM) shift(currentGear - 1);
    }
}

// Works out one force along each wheel, limited by that wheel's grip. Sideways forces are left to
// Bullet, which gets its limit through m_frictionSlip.
void VehicleController::ApplyWheelForces(float dt, const VehicleBehavior& preset) {
    int gears = static_cast<int>(gearRatios.size());
    float ratio = direction > 0 ? gearRatios[std::clamp(currentGear, 0, gears - 1)] : reverseGearRatio;
    float finalDrive = EffectiveFinalDrive();
    bool inGear = engineRunning && canControl && !changingGear;
    float torque = inGear ? maxEngineTorque * TorqueAt(engineRPM) * driveInput_ : 0;
    // The boost needs torque flowing forwards, so it pauses during gear changes and in reverse,
    // and it ends when the reserve is down to 1.
    nosActive = useNOS && input.boost && nosAmount > 1 && inGear && driveInput_ > 0.1f && direction > 0;
    if (nosActive) torque *= nosTorqueMultiplier;
    if (engineRPM >= maxEngineRPM) torque = 0;  // rev limiter
    // In km/h. Nitro lifts the cap by a tenth, from 180 to 198.
    float limit = direction > 0 ? maxSpeed * (nosActive ? 1.1f : 1.f) : maxReverseSpeed;
    // The product is positive when the car moves the way it is geared, so one test serves both
    // directions: -30 km/h in reverse counts as 30.
    if (forwardSpeed_ * direction >= limit) torque = 0;
    // Set by ApplyHelpers in the previous step: 0.6 while stability control was acting, otherwise
    // 1.
    torque *= espCut_;

    int driven = 0;
    for (WheelCollider* w : wheels_) driven += IsDriven(*w);
    bool absOn = absEnabled && preset.abs;
    bool tcsOn = tcsEnabled && preset.tcs;
    bool tractionAid = tractionHelper && preset.tractionHelper && std::fabs(sideslip_) > 0.1f;
    absActive = tcsActive = false;

    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider& w = *wheels_[i];
        WheelState& s = wheelStates_[i];
        int wi = static_cast<int>(i);
        btWheelInfo& info = vehicle_->getWheelInfo(wi);
        float radius = std::max(0.05f, w.EffectiveRadius());
        float raw = info.m_raycastInfo.m_isInContact ? info.m_wheelsSuspensionForce : 0;
        // Follows a quarter of the change per step: from 4000 N, a reading of 4400 gives 4100. The
        // first reading is taken whole.
        s.load = s.load < 0 ? raw : s.load + (raw - s.load) * 0.25f;
        float load = info.m_raycastInfo.m_isInContact ? s.load : 0;
        float mu = tireGrip * (w.front_ ? preset.frontGrip : preset.rearGrip);
        // The most force in newtons this tyre may pass on along its rolling direction; zero in the
        // air.
        float gripLimit = mu * w.forwardFrictionStiffness * load;
        float vLong = s.vLong;
        bool moving = std::fabs(vLong) > 1;

        float drive = 0;
        if (IsDriven(w) && driven > 0) {
            // The torque is split evenly over the driven wheels. 300 Nm through a gear of 3, a
            // final drive of 4 and 0.9 efficiency, shared by two wheels of 0.34 m, gives about
            // 4765 N each.
            drive = torque * ratio * finalDrive * kDrivetrainEfficiency / driven / radius * direction;
            // Replaces the small remaining drive force. The speed condition keeps engine braking
            // from pushing a nearly stationary wheel backwards.
            if (inGear && driveInput_ < 0.05f && moving)  // engine braking off the throttle
                drive = -Sign(vLong) * 0.06f * maxEngineTorque * ratio * finalDrive / driven / radius;
        }
        float brakeT = w.canBrake ? brakeInput_ * brakeTorque * (w.front_ ? 1.f : rearBrakeBalance) : 0;
        bool handbrake = w.canHandbrake && input.handbrake > 0.1f;
        // The stronger of the two brakes counts; they are not added together.
        if (handbrake) brakeT = std::max(brakeT, input.handbrake * handbrakeTorque);
        float brakeF = brakeT / radius;

        float lateral = 1;
        s.locked = s.spinning = false;
        // The handbrake goes first and skips ABS on purpose of its effect: braking stays below the
        // grip limit while sideways grip drops to the preset's share, which lets the tail swing
        // out.
        if (handbrake && moving) {
            brakeF = std::min(brakeF, gripLimit * 0.8f);
            lateral = preset.handbrakeGrip;
            s.locked = true;
        } else if (brakeF > gripLimit && moving) {
            // With a grip limit of 4000 N, a demand of 6000 N becomes 3880 N under ABS, with side
            // grip untouched. Without it the wheel locks, brakes with 3000 N and keeps 0.35 of its
            // side grip.
            if (absOn) {
                brakeF = gripLimit * 0.97f;
                absActive = true;
            } else {
                brakeF = gripLimit * 0.75f;  // a locked tyre slides
                lateral = 0.35f;
                s.locked = true;
            }
        }
        if (std::fabs(drive) > gripLimit) {
            // Traction control trims the drive force to the grip limit. Without it a limit of 4000
            // N leaves 3400 N, and sideways grip falls to at most 0.6.
            if (tcsOn) {
                drive = Sign(drive) * gripLimit;
                // Needs some throttle, so trimming engine braking on a slippery surface is not
                // reported as traction control.
                tcsActive = tcsActive || (inGear && driveInput_ > 0.05f);
            } else {
                drive = Sign(drive) * gripLimit * 0.85f;  // wheelspin loses side grip
                lateral = std::min(lateral, 0.6f);
                s.spinning = true;
            }
        }
        if (tractionAid && !w.front_)
            lateral *= 1 + 0.5f * tractionHelperStrength * preset.tractionHelperScale;
        // Builds on the value SyncWheels set in this step.
        info.m_frictionSlip *= lateral;

        // Close to standstill a force against the motion could overshoot and rock the car, so
        // Bullet's brake takes over, which can do no more than stop the contact. Bullet looks at
        // the brake only while the engine force is zero, hence the explicit 0. A drive force that
        // beats the brake skips this, so the car can pull away.
        if (brakeF > 0 && std::fabs(vLong) < kHoldSpeed && std::fabs(drive) < brakeF) {
            vehicle_->applyEngineForce(0, wi);
            vehicle_->setBrake(brakeF * dt, wi);  // an impulse cap: enough to hold the car still
        } else {
            // Fades the brake force out below kHoldSpeed, to half at 0.25 m/s, so its sign change
            // at zero makes no jolt.
            float braking = brakeF * std::min(1.f, std::fabs(vLong) / kHoldSpeed);
            float force = drive - Sign(vLong) * braking;
            vehicle_->applyEngineForce(Clamp(force, -gripLimit, gripLimit), wi);
            vehicle_->setBrake(0, wi);
        }
        float demand = std::max(std::fabs(drive), brakeF);
        // Reports slip just for locked or spinning wheels: a handbraked wheel at 0.8 of its grip
        // gives 0.1, a spinning one at 0.85 gives 0.15.
        w.forwardSlip_ = gripLimit > 0 && (s.locked || s.spinning) ? Clamp01(demand / gripLimit - 0.7f) : 0;

        // Wheels standing on another body push it down.
        if (Collider* ground = s.ground.get(); ground && load > 0) {
            // Bullet's raycast vehicle treats what it stands on as fixed, so the load has to be
            // passed to the other body here.
            Rigidbody* other = ground->attachedRigidbody();
            if (other && other != rigidbody_.get() && !other->isKinematic())
                other->AddForceAtPosition(-s.groundNormal * load,
                                          FromBt(info.m_raycastInfo.m_contactPointWS));
        }
    }
}

// Moves the steering towards the input, narrows it with speed, then adds the preset's aids.
void VehicleController::ApplySteering(float dt, const VehicleBehavior& preset) {
    float target = input.steer;
    // Going back towards the centre, or across it, runs 1.6 times as fast as turning in.
    bool returning = std::fabs(target) < std::fabs(steerValue_) || target * steerValue_ < 0;
    steerValue_ = MoveTowards(steerValue_, target, steeringSpeed * (returning ? 1.6f : 1.f) * dt);
    float lowAngle = steerAngle * preset.steerAngleScale;
    float highAngle = highSpeedSteerAngle * preset.highSpeedSteerScale;
    float t = Clamp01(std::fabs(forwardSpeed_) / std::max(1.f, highSpeedSteerAngleAtSpeed));
    // With 40 degrees at rest and 10 at 160 km/h, 80 km/h allows 25. The minimum keeps a preset's
    // scale from widening the lock with speed.
    float maxAngle = lowAngle + (std::min(highAngle, lowAngle) - lowAngle) * t;
    float angle = steerValue_ * maxAngle;
    if (groundedWheels_ >= 2 && forwardSpeed_ > 10) {
        // Positive sideslip means sliding to the right, and a positive angle steers right, into
        // the slide. A slide of 0.2 rad at 0.6 adds about 7 degrees.
        if (preset.counterSteering > 0)
            angle += Clamp(sideslip_ * kRad2Deg * preset.counterSteering, -maxAngle, maxAngle);
        if (tractionHelper && preset.tractionHelper && std::fabs(sideslip_) > 0.08f)
            angle *=
                1 - Clamp01(tractionHelperStrength * preset.tractionHelperScale * std::fabs(sideslip_) * 3);
    }
    // Counter-steering may go beyond the limit for the current speed, but not beyond the full
    // low-speed lock.
    float cap = std::max(1.f, lowAngle);
    steerDegrees_ = Clamp(angle, -cap, cap);
    for (size_t i = 0; i < wheels_.size(); ++i)
        vehicle_->setSteeringValue(wheels_[i]->canSteer ? steerDegrees_ * kDeg2Rad : 0, static_cast<int>(i));
}

void VehicleController::ApplyBodyForces(const VehicleBehavior& preset) {
    btRigidBody& body = *chassis_;
    Quaternion rot = FromBt(body.getWorldTransform().getRotation());
    btVector3 fwd = ToBt(rot * Vector3::Forward()), up = ToBt(rot * Vector3::Up());
    btVector3 v = body.getLinearVelocity();
    float vm = v.length();
    // Air drag grows with the square of the speed: a coefficient of 0.3 over 2.2 square metres at
    // 30 m/s gives about 364 N. The threshold also prevents dividing by zero.
    if (vm > 0.1f)
        body.applyCentralForce(-v / vm * (0.5f * kAirDensity * dragCoefficient * frontalArea * vm * vm));
    if (groundedWheels_ >= 2) {
        float mass = body.getInvMass() > 0 ? 1.f / body.getInvMass() : 0;
        float vf = forwardSpeed_ / 3.6f;
        // Rolling resistance has a constant size, so near standstill it is left out; otherwise it
        // would push the resting car.
        if (std::fabs(vf) > 0.3f)
            body.applyCentralForce(-fwd * Sign(vf) * rollingResistance * mass * kGravity);
        // Presses along the car's own down direction, so on a banked road it still acts into the
        // surface.
        body.applyCentralForce(-up * downforce * vf * vf);
    }
    // Anti-roll bars: the more compressed side of an axle is pushed up, the other pulled down.
    auto bar = [&](WheelCollider* left, WheelCollider* right, float stiffness) {
        // index_ refers to this car's Bullet wheels only while car_ is this car.
        if (!left || !right || left->car_ != this || right->car_ != this) return;
        const btWheelInfo& l = vehicle_->getWheelInfo(left->index_);
        const btWheelInfo& r = vehicle_->getWheelInfo(right->index_);
        if (!l.m_raycastInfo.m_isInContact || !r.m_raycastInfo.m_isInContact) return;
        float travel = (l.getSuspensionRestLength() - l.m_raycastInfo.m_suspensionLength) -
                       (r.getSuspensionRestLength() - r.m_raycastInfo.m_suspensionLength);
        // A left wheel compressed by 0.08 m and a right one by 0.03 m differ by 0.05 m, which at
        // 10000 N/m makes 500 N. The two forces are equal and opposite, so they resist roll
        // without lifting the car.
        btVector3 force = up * (stiffness * preset.antiRollScale * travel);
        btVector3 com = body.getCenterOfMassPosition();
        body.applyForce(force, l.m_raycastInfo.m_hardPointWS - com);
        body.applyForce(-force, r.m_raycastInfo.m_hardPointWS - com);
    };
    bar(frontLeftWheelCollider.get(), frontRightWheelCollider.get(), antiRollFront);
    bar(rearLeftWheelCollider.get(), rearRightWheelCollider.get(), antiRollRear);
}

void VehicleController::ApplyHelpers(float dt, const VehicleBehavior& preset) {
    btRigidBody& body = *chassis_;
    Quaternion rot = FromBt(body.getWorldTransform().getRotation());
    Vector3 fwd = rot * Vector3::Forward(), up = rot * Vector3::Up();
    Vector3 v = FromBt(body.getLinearVelocity());
    Vector3 w = FromBt(body.getAngularVelocity());
    espActive = false;
    espCut_ = 1;

    if (groundedWheels_ == 0) {
        // In the air: level the car and calm its spin, as much as the preset allows.
        if (preset.airControl > 0) {
            Vector3 axis = Vector3::Cross(up, Vector3::Up());
            w += axis * (preset.airControl * 3 * dt);
            w *= 1 - Clamp01(preset.airControl * dt);
            body.setAngularVelocity(ToBt(w));
        }
        return;
    }
    if (groundedWheels_ < 3 || speed < 5) return;

    float vf = forwardSpeed_ / 3.6f;
    // The yaw rate the steering asks for, but no more than the tyres can carry at this speed.
    float maxYaw = tireGrip * SteeringHelperGrip(preset) * kGravity / std::max(std::fabs(vf), 1.f);
    float desiredYaw = Clamp(vf * std::tan(steerDegrees_ * kDeg2Rad) / wheelBase_, -maxYaw, maxYaw);
    float yaw = Vector3::Dot(w, up);
    float newYaw = yaw;
    if (steeringHelper && preset.steeringHelper) {
        float lin = Clamp01(steerHelperLinearVelStrength * preset.steerHelperScale * 10 * dt);
        Vector3 vertical = up * Vector3::Dot(v, up);
        Vector3 horizontal = v - vertical;
        Vector3 heading = (fwd - up * Vector3::Dot(fwd, up)).Normalized();
        if (vf < 0) heading = -heading;
        if (horizontal.Magnitude() > 1) {
            float slip = SignedAngle(heading, horizontal, up);
            if (std::fabs(slip) < 1.4f) {
                // Bounded, so the helper straightens slides without out-cornering the tyres.
                float maxTurn = kMaxHelperAccel * preset.steerHelperScale * dt / horizontal.Magnitude();
                float turn = Clamp(slip * lin, -maxTurn, maxTurn);
                horizontal = Quaternion::AngleAxis(-turn * kRad2Deg, up) * horizontal;
                v = horizontal + vertical;
            }
        }
        float ang = Clamp01(steerHelperAngularVelStrength * preset.steerHelperScale * 10 * dt);
        newYaw += (desiredYaw - newYaw) * ang;
    }
    if (espEnabled && preset.esp && !espBroken && speed > 25) {
        float error = newYaw - desiredYaw;
        if (std::fabs(error) > 0.3f) {
            espActive = true;
            newYaw -= error * Clamp01(espStrength * 8 * dt);
            espCut_ = 0.6f;
        }
    }
    if (preset.angularDamping > 0) newYaw -= (newYaw - desiredYaw) * Clamp01(preset.angularDamping * dt);
    w += up * (newYaw - yaw);
    body.setLinearVelocity(ToBt(v));
    body.setAngularVelocity(ToBt(w));
}

// Updates heat, fuel and nitro. The nitro reserve drains by 25 per second in use and refills by 8
// otherwise, so a full 100 lasts about 4 seconds and an empty one needs 12.5 to recover.
void VehicleController::UpdateEngineState(float dt) {
    float load = engineRunning ? engineRPM / std::max(1.f, maxEngineRPM) : 0;
    // From about 80 at low load to 115 at full revs and throttle; a stopped engine cools towards
    // 20. The heat closes roughly 3% of the gap per second.
    float heatTarget = engineRunning ? 80 + 35 * load * std::max(driveInput_, 0.2f) : 20;
    engineHeat += (heatTarget - engineHeat) * Clamp01(0.03f * dt);
    if (engineRunning) fuelTank = std::max(0.f, fuelTank - (0.0002f + 0.0025f * load * driveInput_) * dt);
    if (nosActive)
        nosAmount = std::max(0.f, nosAmount - 25 * dt);
    else
        nosAmount = std::min(100.f, nosAmount + 8 * dt);
}

void VehicleController::UpdateAutoReset(float dt) {
    if (!engine().System<VehicleSettings>().autoReset) {
        overturnedTime_ = 0;
        return;
    }
    Vector3 up = FromBt(chassis_->getWorldTransform().getRotation()) * Vector3::Up();
    if (up.y < 0.3f && speed < 8)
        overturnedTime_ += dt;
    else
        overturnedTime_ = 0;
    if (overturnedTime_ > 3) {
        overturnedTime_ = 0;
        ResetVehicle();
    }
}

// Publishes the step's results on the wheel objects. It has to run before OnPhysicsStep clears the
// ground references.
void VehicleController::UpdateWheelReadouts() {
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider& w = *wheels_[i];
        const WheelState& s = wheelStates_[i];
        const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
        w.grounded_ = info.m_raycastInfo.m_isInContact;
        float rest = std::max(0.01f, info.getSuspensionRestLength());
        // 0 when fully extended, 1 when bottomed out: a length of 0.05 m out of 0.2 m gives 0.75.
        w.compression_ = w.grounded_ ? Clamp01(1 - info.m_raycastInfo.m_suspensionLength / rest) : 0;
        w.load_ = w.grounded_ ? info.m_wheelsSuspensionForce : 0;
        // Derived from the speed over the ground, so a locked or spinning wheel still reads as if
        // it were rolling freely.
        w.rpm_ = s.vLong / (2 * kPi * std::max(0.05f, w.EffectiveRadius())) * 60;
        w.sidewaysSlip_ = w.grounded_ && std::fabs(s.vLong) + std::fabs(s.vLat) > 0.5f
                              ? std::atan2(s.vLat, std::fabs(s.vLong))
                              : 0;
        w.contactPoint_ = FromBt(info.m_raycastInfo.m_contactPointWS);
        if (!w.grounded_) w.forwardSlip_ = 0;
        w.ground_ = s.ground;
    }
}

// ---------------------------------------------------------------- per frame

void VehicleController::OnFrame() {
    if (!vehicle_) return;
    // The player car is the one reading the player's controls.
    if (canControl && dynamic_cast<PlayerVehicleInput*>(inputSource())) {
        if (Platform* p = Platform::TryCurrent(); p && p->input().GetActionDown(Action::Lights))
            lowBeamHeadLightsOn = !lowBeamHeadLightsOn;
    }
    UpdateWheelModels();
    UpdateLights();
}

// Starts from the car's transform rather than the Bullet body, so the wheels stay attached to the
// car as it is drawn.
void VehicleController::UpdateWheelModels() {
    Quaternion rot = transform().rotation();
    Vector3 up = rot * Vector3::Up();
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider& w = *wheels_[i];
        const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
        // The wheel hangs below its hard point by the current suspension length.
        Vector3 hard =
            transform().TransformPoint(FromBt(info.m_chassisConnectionPointCS) + rigidbody_->centerOfMass());
        // In the air the wheel hangs at its full rest length.
        float length = info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength
                                                        : info.getSuspensionRestLength();
        w.posePosition_ = hard - up * length;
        float steer = w.canSteer ? steerDegrees_ : 0;
        float camberSign = wheelStates_[i].side > 0 ? -1.f : 1.f;
        w.poseRotation_ = rot * Quaternion::AngleAxis(steer, Vector3::Up()) *
                          Quaternion::AngleAxis(info.m_rotation * kRad2Deg, Vector3::Right()) *
                          Quaternion::AngleAxis(w.camber * camberSign, Vector3::Forward());
        if (GameObject* model = w.wheelModel.get())
            model->transform().SetPositionAndRotation(w.posePosition_, w.poseRotation_);
    }
}

// Runs once, at the first light update; lights added later are not picked up. They are sorted by
// how the object's name begins, so HeadlightLeft is a headlight while LeftHeadlight is ignored.
void VehicleController::GatherLights() {
    lightsGathered_ = true;
    for (Light* l : gameObject().GetComponentsInChildren<Light>(true)) {
        const std::string& n = l->gameObject().name();
        auto starts = [&](const char* prefix) { return n.rfind(prefix, 0) == 0; };
        if (starts("Headlight"))
            headLights_.push_back(l);
        else if (starts("BrakeLight"))
            brakeLights_.push_back(l);
        else if (starts("IndicatorLeft"))
            leftIndicators_.push_back(l);
        else if (starts("IndicatorRight"))
            rightIndicators_.push_back(l);
    }
}

void VehicleController::UpdateLights() {
    if (!lightsGathered_) GatherLights();
    // Touches a light only when its state differs. Brake lights follow brakeInput_, so in reverse
    // the throttle lights them, and the speed condition keeps them dark on a parked car whose
    // brakes are held on.
    auto set = [](const std::vector<Ref<Light>>& lights, bool on) {
        for (const Ref<Light>& l : lights)
            if (Light* light = l.get(); light && light->enabled() != on) light->SetEnabled(on);
    };
    set(headLights_, lowBeamHeadLightsOn || highBeamHeadLightsOn);
    set(brakeLights_, brakeInput_ > 0.05f && speed > 0.5f);
    // On for half of every 0.7 s. The shared engine clock makes the indicators of different cars
    // blink together.
    bool blink = std::fmod(engine().time.time, 0.7) < 0.35;
    bool left = indicatorsOn == Indicator::Left || indicatorsOn == Indicator::All;
    bool right = indicatorsOn == Indicator::Right || indicatorsOn == Indicator::All;
    set(leftIndicators_, left && blink);
    set(rightIndicators_, right && blink);
}

// ---------------------------------------------------------------- collisions and sounds

void VehicleController::OnCollision(const Collision& collision) {
    if (missionInteractionAction) {
        MissionInteraction handler = missionInteractionAction;  // it may clear itself
        handler(collision);
    }
    const VehicleSettings& settings = engine().System<VehicleSettings>();
    Vector3 normal =
        collision.contacts.empty() ? collision.relativeVelocity.Normalized() : collision.contacts[0].normal;
    float impact = std::fabs(Vector3::Dot(collision.relativeVelocity, normal));
    if (impact >= settings.espBreakImpact) espBroken = true;
    if (impact < settings.crashSoundMinImpact) return;
    double now = engine().time.time;
    if (now - lastCrashSoundTime_ < settings.crashSoundInterval) return;
    float span = std::max(0.01f, settings.crashSoundFullImpact - settings.crashSoundMinImpact);
    PlayCrashSound(settings.maxCrashSoundVolume * Clamp01((impact - settings.crashSoundMinImpact) / span));
}

AudioSource* VehicleController::PlayCrashSound(float volume) {
    const auto& clips = engine().System<VehicleSettings>().crashClips;
    if (clips.empty()) return nullptr;
    const AudioClipPtr& clip = clips[Random::Range(0, static_cast<int>(clips.size()))];
    if (!clip) return nullptr;
    lastCrashSoundTime_ = engine().time.time;
    return NewVehicleAudioSource(gameObject(), "Crash Sound AudioSource", 5, 20, volume, clip, false, true,
                                 true);
}

void VehicleController::SetMissionInteraction(int mode) {
    const auto& missionFactory = engine().System<VehicleSettings>().missionInteractionFactory;
    if (!missionFactory) {
        Log::Warning("SetMissionInteraction(", mode, ") on \"", name(), "\": no handler factory installed");
        missionInteractionAction = nullptr;
        return;
    }
    missionInteractionAction = missionFactory(*this, mode);
}

// ---------------------------------------------------------------- input and actions

void VehicleController::SetInputSource(std::unique_ptr<IVehicleInputSource> source) {
    // A car has an owned source or a component source, not both, so setting either one clears the
    // other.
    sourceComponent_.reset();
    componentSource_ = nullptr;
    ownedSource_ = std::move(source);
}

void VehicleController::SetComponentInputSource(Component* component, IVehicleInputSource* source) {
    ownedSource_.reset();
    // The component is kept next to its interface pointer because the Ref notices when the
    // component is destroyed, which the plain pointer cannot.
    sourceComponent_ = component;
    componentSource_ = component ? source : nullptr;
}

void VehicleController::ClearInputSource() {
    ownedSource_.reset();
    sourceComponent_.reset();
    componentSource_ = nullptr;
}

void VehicleController::ReleaseInputSource(const IVehicleInputSource* source) {
    // Does nothing if another source has taken over since, so a late release does not cut off the
    // new one.
    if (source && inputSource() == source) ClearInputSource();
}

// Hands the current source to the caller and leaves the car without one. VehicleAIDriver keeps the
// slot while it drives and gives it back through RestoreInputSource.
VehicleController::InputSourceSlot VehicleController::TakeInputSource() {
    InputSourceSlot slot{std::move(ownedSource_), sourceComponent_, componentSource_};
    ClearInputSource();
    return slot;
}

// If the component has been destroyed while its slot was held, the car ends up with no source.
void VehicleController::RestoreInputSource(InputSourceSlot slot) {
    if (slot.owned)
        SetInputSource(std::move(slot.owned));
    else if (Component* c = slot.component.get())
        SetComponentInputSource(c, slot.source);
    else
        ClearInputSource();
}

IVehicleInputSource* VehicleController::inputSource() const {
    // A destroyed component yields null here, so its stale interface pointer is not returned.
    if (componentSource_) return sourceComponent_ ? componentSource_ : nullptr;
    return ownedSource_.get();
}

void VehicleController::StartEngine() { engineRunning = true; }

void VehicleController::KillEngine() {
    engineRunning = false;
    // Drops the revs at once instead of letting UpdateGearbox run them down.
    engineRPM = 0;
}

// Sets the car upright 1.5 m above where it is, at rest and with its heading kept. A nose pointing
// along +x gives a yaw of 90 degrees; one pointing straight up or down has no heading, and yaw
// becomes 0.
void VehicleController::ResetVehicle() {
    Transform& t = transform();
    Vector3 fwd = t.forward();
    fwd.y = 0;
    float yaw = fwd.SqrMagnitude() > 1e-6f ? std::atan2(fwd.x, fwd.z) * kRad2Deg : 0;
    t.SetPositionAndRotation(t.position() + Vector3{0, 1.5f, 0}, Quaternion::Euler(0, yaw, 0));
    if (Rigidbody* rb = rigidbody_.get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
}

// ---------------------------------------------------------------- wheels

float WheelCollider::EffectiveRadius() const {
    // Follows the vertical scale of the wheel object. The floor and the absolute value keep the
    // radius positive for zero or mirrored scales.
    return std::max(0.01f, radius * std::fabs(transform().localScale().y));
}

Collider* WheelCollider::groundCollider() const { return ground_.get(); }

// Before a car has gathered the wheel this is the object's own transform. Afterwards it is the
// pose from the car's last OnFrame, so it changes per frame, not per physics step.
void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    if (!car_) {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    position = posePosition_;
    rotation = poseRotation_;
}

}  // namespace gx
