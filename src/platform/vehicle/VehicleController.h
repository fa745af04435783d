#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/IVehicleInputSource.h"
#include "platform/vehicle/VehicleDesign.h"
#include "platform/vehicle/VehicleInput.h"

class btRaycastVehicle;
class btRigidBody;

namespace gx {

class AudioSource;
class Light;
class Rigidbody;
class WheelCollider;
struct Collision;
struct VehicleBehavior;

// The drivable car, on Bullet's raycast vehicle: an engine with a torque curve and an automatic
// gearbox, brakes with anti-lock, a handbrake, speed-sensitive steering, steering and traction
// helpers, stability and traction control, nitrous, lights, and the game's own flags. It sits on the
// car's root object next to its Rigidbody; its wheels are WheelCollider components below it.
//
// Each physics step it reads its input source (none: the car coasts), gated by canControl and
// engineRunning, and drives the wheels. Values are public fields: set them at any time.
class VehicleController : public Component {
public:
    enum class Indicator { Off = 0, Right = 1, Left = 2, All = 3 };
    using MissionInteraction = std::function<void(const Collision&)>;

    VehicleController();
    ~VehicleController() override;

    // Takes every tuning value of a VehicleDesign (not its geometry, which VehicleFactory builds).
    void ApplyDesign(const VehicleDesign& design);

    // ---- wheels
    Ref<WheelCollider> frontLeftWheelCollider;
    Ref<WheelCollider> frontRightWheelCollider;
    Ref<WheelCollider> rearLeftWheelCollider;
    Ref<WheelCollider> rearRightWheelCollider;
    // The four named wheels that exist, then any other WheelCollider below the car.
    const std::vector<WheelCollider*>& AllWheelColliders();

    // ---- engine and gearbox
    DriveType driveType = DriveType::RearWheel;
    float maxEngineTorque = 500;  // N·m
    float minEngineRPM = 800;
    float maxEngineRPM = 6800;
    std::vector<TorquePoint> engineTorqueCurve{{0, 0.6f}, {0.45f, 1.f}, {1, 0.78f}};
    std::vector<float> gearRatios{3.3f, 2.15f, 1.5f, 1.15f, 0.9f, 0.72f};
    float finalDriveRatio = 0;  // 0: derived from maxSpeed
    float reverseGearRatio = 3.2f;
    float gearShiftingDelay = 0.25f;
    float maxSpeed = 220;        // km/h
    float maxReverseSpeed = 45;  // km/h

    // ---- brakes and steering
    float brakeTorque = 2400;  // N·m at each wheel
    float rearBrakeBalance = 0.65f;
    float handbrakeTorque = 3000;
    float steerAngle = 38;  // degrees, at rest
    float highSpeedSteerAngle = 9;
    float highSpeedSteerAngleAtSpeed = 140;  // km/h
    float steeringSpeed = 4.5f;              // how fast the wheels follow the input, per second

    // ---- driving aids
    bool steeringHelper = true;
    float steerHelperLinearVelStrength = 0.15f;   // turns the velocity towards the heading
    float steerHelperAngularVelStrength = 0.15f;  // pulls the yaw rate towards the steered one
    bool tractionHelper = true;
    float tractionHelperStrength = 0.2f;  // eases the steering while the car slides
    bool absEnabled = true;
    bool espEnabled = true;
    bool tcsEnabled = true;
    float espStrength = 0.5f;

    // ---- tyres, body and air
    float tireGrip = 1.05f;
    float antiRollFront = 9000;  // N/m
    float antiRollRear = 6000;
    float dragCoefficient = 0.32f;
    float frontalArea = 2.2f;
    float rollingResistance = 0.012f;
    float downforce = 0.4f;

    // ---- nitrous, fuel, heat
    bool useNOS = false;
    float nosAmount = 100;  // 0..100
    float nosTorqueMultiplier = 1.5f;
    float fuelTankCapacity = 62;
    float fuelTank = 62;
    float engineHeat = 20;  // °C

    // ---- control flags
    bool canControl = true;
    bool engineRunning = true;

    // ---- read-outs, updated every physics step
    float speed = 0;  // km/h, always positive
    float engineRPM = 0;
    int currentGear = 0;  // 0-based forward gear
    int direction = 1;    // 1 forward, -1 reverse
    bool changingGear = false;
    bool neutralGear = false;
    bool absActive = false;
    bool espActive = false;
    bool tcsActive = false;
    bool espBroken = false;  // a heavy crash broke the stability control; Repair() fixes it
    bool nosActive = false;
    bool isDrifting = false;
    VehicleInput input;                                   // what was applied this step
    float ForwardSpeed() const { return forwardSpeed_; }  // km/h, negative backwards
    float DriftAngle() const { return sideslip_; }        // radians between heading and travel
    int GroundedWheelCount() const { return groundedWheels_; }
    bool handbrakeOn() const { return input.handbrake > 0.1f; }

    // ---- lights and police equipment
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    Indicator indicatorsOn = Indicator::Off;
    bool hornOn = false;
    bool sirenSoundOn = false;
    bool sirenLightOn = false;
    // 1 when the police lights switch on, 0 when they switch off; raised by the siren component.
    Event<int> OnPoliceLightsActivated;
    void InvokePoliceLightsActivated(int on) { OnPoliceLightsActivated.Raise(on); }

    // ---- mission collision rule
    // Called first on every collision entry of this car while set; a handler may clear it.
    MissionInteraction missionInteractionAction;
    // Installs the handler the game's factory (VehicleSettings::missionInteractionFactory) makes for
    // `mode`; without a factory it clears it.
    void SetMissionInteraction(int mode);

    // ---- input
    void SetInputSource(std::unique_ptr<IVehicleInputSource> source);  // owned by the car
    // A component that is its own input source (the AI driver, the network copy).
    template <class T>
    void SetInputSource(T* component) {
        SetComponentInputSource(component, component);
    }
    void ClearInputSource();
    // Clears it only if `source` is the current one.
    void ReleaseInputSource(const IVehicleInputSource* source);
    IVehicleInputSource* inputSource() const;
    // The current source taken out of the car (which is left with none), to be put back later by a
    // driver that takes over for a while.
    struct InputSourceSlot {
        std::unique_ptr<IVehicleInputSource> owned;
        Ref<Component> component;
        IVehicleInputSource* source = nullptr;  // the component's interface
    };
    InputSourceSlot TakeInputSource();
    void RestoreInputSource(InputSourceSlot slot);

    // ---- actions
    void StartEngine();
    void KillEngine();
    void Repair() { espBroken = false; }
    // Puts the car back on its wheels where it stands, at rest.
    void ResetVehicle();
    // Plays a random crash clip of the package on a new 3D source on the car; null without clips.
    AudioSource* PlayCrashSound(float volume);

    Rigidbody* rigidbody() const { return rigidbody_.get(); }
    // The car's physics is set up (body registered, wheels found).
    bool IsReady() const { return vehicle_ != nullptr; }
    // Top speed the gearbox is laid out for, km/h; finalDriveRatio in use.
    float EffectiveFinalDrive() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnCollision(const Collision& collision) override;

private:
    struct WheelState;
    class Raycaster;

    bool EnsureVehicle();
    void DestroyVehicle();
    void GatherWheels();
    void ReleaseWheels();
    bool WheelsAlive() const;
    void SyncWheels(const VehicleBehavior& preset);
    void ReadInputs();
    void UpdateTelemetry();
    void UpdateGearbox(float dt);
    void ApplyWheelForces(float dt, const VehicleBehavior& preset);
    void ApplySteering(float dt, const VehicleBehavior& preset);
    void ApplyBodyForces(const VehicleBehavior& preset);
    void ApplyHelpers(float dt, const VehicleBehavior& preset);
    void UpdateEngineState(float dt);
    void UpdateAutoReset(float dt);
    void UpdateWheelReadouts();
    void UpdateWheelModels();
    void UpdateLights();
    void GatherLights();
    float TorqueAt(float rpm) const;
    float SteeringHelperGrip(const VehicleBehavior& preset) const;
    bool IsDriven(const WheelCollider& wheel) const;
    void SetComponentInputSource(Component* component, IVehicleInputSource* source);

    Ref<Rigidbody> rigidbody_;
    btRigidBody* chassis_ = nullptr;
    std::unique_ptr<Raycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<WheelCollider*> wheels_;
    std::vector<Ref<WheelCollider>> wheelRefs_;
    std::vector<WheelState> wheelStates_;
    bool wheelsGathered_ = false;

    std::unique_ptr<IVehicleInputSource> ownedSource_;
    Ref<Component> sourceComponent_;
    IVehicleInputSource* componentSource_ = nullptr;

    // Driving state between steps.
    float steerValue_ = 0;    // smoothed -1..1
    float steerDegrees_ = 0;  // applied to the front wheels
    float driveInput_ = 0;    // throttle towards the current direction
    float brakeInput_ = 0;
    int pendingGear_ = 0;
    float shiftTimer_ = 0;
    float forwardSpeed_ = 0;  // km/h
    float sideslip_ = 0;
    float yawRate_ = 0;
    int groundedWheels_ = 0;
    float wheelBase_ = 2.8f;
    bool warnedNoWheels_ = false;
    float overturnedTime_ = 0;
    double lastCrashSoundTime_ = -1e9;
    float espCut_ = 1;

    std::vector<Ref<Light>> headLights_;
    std::vector<Ref<Light>> brakeLights_;
    std::vector<Ref<Light>> leftIndicators_;
    std::vector<Ref<Light>> rightIndicators_;
    bool lightsGathered_ = false;
};

}  // namespace gx
