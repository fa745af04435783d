#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace gx {

enum class DriveType { FrontWheel = 0, RearWheel = 1, AllWheel = 2 };

// One point of the engine's torque curve: engine speed as a fraction of the maximum engine speed,
// torque as a fraction of the maximum engine torque.
struct TorquePoint {
    float rpm = 0;
    float torque = 0;
};

// Everything VehicleFactory needs to build a drivable car. Lengths in metres, masses in kg,
// torques in N·m, springs in N/m and dampers in N·s/m per wheel, speeds in km/h, angles in degrees.
// The car's root sits on the ground under the middle of the wheelbase; +z is forward, +x right.
struct VehicleDesign {
    std::string name = "Patrol Car";
    std::string rootTag = "Untagged";
    std::string bodyTag = "Untagged";  // the body collider's object

    // Body
    float mass = 1650;
    Vector3 bodySize{1.86f, 1.0f, 4.9f};
    Vector3 bodyCenter{0, 0.95f, 0};
    Vector3 cabinSize{1.62f, 0.5f, 2.5f};  // drawn only
    Vector3 cabinCenter{0, 1.7f, -0.25f};
    Vector3 centerOfMass{0, 0.48f, 0.05f};
    Color bodyColor{0.95f, 0.95f, 0.97f, 1};

    // Wheels and suspension
    float wheelBase = 2.85f;
    float frontTrack = 1.58f;
    float rearTrack = 1.58f;
    float wheelRadius = 0.34f;
    float wheelWidth = 0.24f;
    float suspensionDistance = 0.2f;
    float frontSpring = 38000;
    float rearSpring = 36000;
    float frontDamper = 3600;
    float rearDamper = 3400;
    float antiRollFront = 9000;
    float antiRollRear = 6000;
    float forceAppPointDistance = 0.15f;
    float tireGrip = 1.05f;   // friction coefficient of the tyres, across the wheel
    float forwardGrip = 1.f;  // share of it along the wheel: launches and stops

    // Engine and gearbox
    DriveType drive = DriveType::RearWheel;
    float maxEngineTorque = 325;
    float minEngineRPM = 800;
    float maxEngineRPM = 6800;
    std::vector<TorquePoint> torqueCurve{{0, 0.6f}, {0.2f, 0.78f}, {0.45f, 1.f}, {0.75f, 0.95f}, {1, 0.78f}};
    std::vector<float> gearRatios{3.3f, 2.15f, 1.5f, 1.15f, 0.9f, 0.72f};
    float finalDriveRatio = 0;  // 0: chosen so that top gear at maximum engine speed gives maxSpeed
    float reverseGearRatio = 3.2f;
    float gearShiftingDelay = 0.25f;
    float maxSpeed = 220;
    float maxReverseSpeed = 45;

    // Brakes and steering
    float brakeTorque = 1430;  // each wheel; rear wheels get rearBrakeBalance of it
    float rearBrakeBalance = 0.65f;
    float handbrakeTorque = 3000;
    float steerAngle = 38;
    float highSpeedSteerAngle = 9;
    float highSpeedSteerAngleAtSpeed = 140;

    // Driving aids (strengths 0..1)
    float steerHelperLinearVelStrength = 0.15f;
    float steerHelperAngularVelStrength = 0.15f;
    float tractionHelperStrength = 0.2f;

    // Air and rolling resistance
    float dragCoefficient = 0.32f;
    float frontalArea = 2.2f;
    float rollingResistance = 0.012f;
    float downforce = 0.4f;  // N per (m/s)²

    bool useNOS = false;
    float fuelTankCapacity = 62;  // litres
};

}  // namespace gx
