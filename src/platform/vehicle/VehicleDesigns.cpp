/*
 * Builds handling presets as plain values. Each function starts from the VehicleDesign defaults
 * and overrides only what differs, so editing a default in that struct also changes every preset
 * that leaves the field alone. The results go to VehicleFactory, which turns a design into a car.
 */
#include "platform/vehicle/VehicleDesigns.h"

namespace gx {

// Overrides nothing but the name, so tuning this car means changing the defaults that the other
// presets inherit as well.
VehicleDesign VehicleDesigns::SedanInterceptor() {
    VehicleDesign s;
    s.name = "Sedan Interceptor";
    return s;  // the defaults are this class
}

VehicleDesign VehicleDesigns::Suv() {
    VehicleDesign s;
    s.name = "Pursuit SUV";
    s.mass = 2150;
    s.bodySize = {1.98f, 1.25f, 5.0f};
    s.bodyCenter = {0, 1.15f, 0};
    s.cabinSize = {1.86f, 0.6f, 3.0f};
    // Cabin centres are measured from the car's root, not from the body. The body's top is at 1.15
    // + 0.625 = 1.775 m and the cabin's underside at 2.05 - 0.3 = 1.75 m, so they overlap slightly
    // and show no gap. Raising or resizing the body means moving the cabin too.
    s.cabinCenter = {0, 2.05f, -0.3f};
    s.centerOfMass = {0, 0.68f, 0.05f};
    s.bodyColor = {0.12f, 0.13f, 0.15f, 1};
    s.wheelBase = 3.0f;
    s.frontTrack = s.rearTrack = 1.7f;
    s.wheelRadius = 0.39f;
    s.suspensionDistance = 0.26f;
    s.frontSpring = 52000;
    s.rearSpring = 50000;
    s.frontDamper = 4800;
    s.rearDamper = 4600;
    s.antiRollFront = 14000;
    s.antiRollRear = 10000;
    s.tireGrip = 1.0f;
    s.drive = DriveType::AllWheel;
    s.maxEngineTorque = 540;
    s.maxEngineRPM = 6200;
    // A nonzero ratio replaces the one chosen from maxSpeed, so later edits to maxSpeed do not
    // alter this car's gearing.
    s.finalDriveRatio = 3.0f;  // long gearing keeps the heavy four-wheel-drive launch civil
    s.maxSpeed = 195;
    s.brakeTorque = 3100;
    s.steerAngle = 36;
    s.dragCoefficient = 0.38f;
    s.frontalArea = 2.8f;
    s.fuelTankCapacity = 80;
    return s;
}

VehicleDesign VehicleDesigns::MuscleCar() {
    VehicleDesign s;
    s.name = "Muscle Interceptor";
    s.mass = 1750;
    s.bodySize = {1.9f, 0.95f, 5.0f};
    s.bodyCenter = {0, 0.9f, 0};
    s.cabinSize = {1.6f, 0.45f, 2.2f};
    s.cabinCenter = {0, 1.6f, -0.35f};
    // The wheels sit half a wheelbase either side of the root, so the static front share is 0.5 +
    // z / wheelBase: 0.5 + 0.15 / 2.95 is about 55%, which leaves the driven rear axle the lighter
    // one.
    s.centerOfMass = {0, 0.46f, 0.15f};
    s.bodyColor = {0.08f, 0.08f, 0.1f, 1};
    s.wheelBase = 2.95f;
    s.wheelRadius = 0.35f;
    s.rearSpring = 33000;
    s.tireGrip = 1.0f;
    s.forwardGrip = 0.95f;  // drag radials: it launches harder than it corners
    s.maxEngineTorque = 560;
    s.maxEngineRPM = 6400;
    // Both columns are fractions, so the peak is 560 N·m at 0.4 * 6400 = 2560 rpm, and changing
    // either maximum rescales the curve without editing its points.
    s.torqueCurve = {{0, 0.72f}, {0.2f, 0.9f}, {0.4f, 1.f}, {0.75f, 0.9f}, {1, 0.7f}};
    s.gearRatios = {2.97f, 2.07f, 1.43f, 1.0f, 0.84f, 0.56f};
    s.maxSpeed = 240;
    s.brakeTorque = 2600;
    s.steerHelperLinearVelStrength = 0.1f;
    s.steerHelperAngularVelStrength = 0.1f;
    s.tractionHelperStrength = 0.12f;
    s.useNOS = true;
    return s;
}

VehicleDesign VehicleDesigns::Compact() {
    VehicleDesign s;
    s.name = "Compact Patrol";
    s.mass = 1180;
    s.bodySize = {1.74f, 0.95f, 4.1f};
    s.bodyCenter = {0, 0.9f, 0};
    s.cabinSize = {1.56f, 0.55f, 2.1f};
    s.cabinCenter = {0, 1.62f, -0.1f};
    // With the 2.55 m wheelbase this puts about 60% of the weight on the front wheels, which are
    // also the driven ones.
    s.centerOfMass = {0, 0.47f, 0.25f};
    s.bodyColor = {0.2f, 0.35f, 0.8f, 1};
    s.wheelBase = 2.55f;
    s.frontTrack = s.rearTrack = 1.5f;
    s.wheelRadius = 0.31f;
    s.frontSpring = 30000;
    s.rearSpring = 27000;
    s.frontDamper = 2800;
    s.rearDamper = 2600;
    s.antiRollFront = 7000;
    s.antiRollRear = 5000;
    s.drive = DriveType::FrontWheel;
    s.maxEngineTorque = 260;
    s.maxEngineRPM = 6600;
    s.gearRatios = {3.4f, 2.1f, 1.45f, 1.1f, 0.89f, 0.74f};
    s.maxSpeed = 185;
    s.brakeTorque = 1800;
    s.steerAngle = 40;
    s.frontalArea = 2.0f;
    s.fuelTankCapacity = 45;
    return s;
}

VehicleDesign VehicleDesigns::SportsPursuit() {
    VehicleDesign s;
    s.name = "Sports Pursuit";
    s.mass = 1520;
    s.bodySize = {1.94f, 0.85f, 4.6f};
    s.bodyCenter = {0, 0.78f, 0};
    s.cabinSize = {1.6f, 0.4f, 1.9f};
    s.cabinCenter = {0, 1.4f, -0.2f};
    s.centerOfMass = {0, 0.4f, -0.05f};
    s.bodyColor = {0.9f, 0.9f, 0.92f, 1};
    s.wheelBase = 2.7f;
    s.frontTrack = 1.62f;
    s.rearTrack = 1.64f;
    s.wheelRadius = 0.34f;
    // Short travel needs stiff springs. At rest each front spring carries roughly 3600 N, which at
    // 48000 N/m compresses it about 0.075 m, half of this travel. Softer springs or more mass use
    // up the remainder.
    s.suspensionDistance = 0.15f;
    s.frontSpring = 48000;
    s.rearSpring = 46000;
    s.frontDamper = 4400;
    s.rearDamper = 4200;
    s.antiRollFront = 12000;
    s.antiRollRear = 9000;
    s.tireGrip = 1.15f;
    s.drive = DriveType::AllWheel;
    s.maxEngineTorque = 460;
    s.maxEngineRPM = 7600;
    s.gearRatios = {2.9f, 2.0f, 1.5f, 1.2f, 1.0f, 0.85f};
    s.finalDriveRatio = 2.6f;
    s.maxSpeed = 250;
    s.brakeTorque = 3200;
    s.highSpeedSteerAngle = 8;
    s.dragCoefficient = 0.3f;
    s.frontalArea = 2.0f;
    s.downforce = 1.0f;
    s.useNOS = true;
    return s;
}

VehicleDesign VehicleDesigns::PatrolVan() {
    VehicleDesign s;
    s.name = "Patrol Van";
    s.mass = 2600;
    s.bodySize = {2.0f, 1.6f, 5.4f};
    s.bodyCenter = {0, 1.35f, 0};
    s.cabinSize = {1.9f, 0.6f, 1.4f};
    s.cabinCenter = {0, 2.45f, 1.5f};
    s.centerOfMass = {0, 0.8f, 0.2f};
    s.bodyColor = {0.92f, 0.92f, 0.9f, 1};
    s.wheelBase = 3.3f;
    s.frontTrack = s.rearTrack = 1.72f;
    s.wheelRadius = 0.37f;
    s.suspensionDistance = 0.24f;
    s.frontSpring = 62000;
    // The one preset with stiffer springs at the rear than at the front; the rear dampers are
    // raised along with them.
    s.rearSpring = 70000;
    s.frontDamper = 5600;
    s.rearDamper = 6000;
    s.antiRollFront = 16000;
    s.antiRollRear = 14000;
    s.tireGrip = 0.98f;
    s.maxEngineTorque = 520;
    s.maxEngineRPM = 5800;
    s.torqueCurve = {{0, 0.7f}, {0.2f, 0.92f}, {0.4f, 1.f}, {0.7f, 0.92f}, {1, 0.72f}};
    s.maxSpeed = 180;
    s.brakeTorque = 3600;
    s.steerAngle = 36;
    s.highSpeedSteerAngle = 10;
    s.dragCoefficient = 0.4f;
    s.frontalArea = 3.4f;
    s.fuelTankCapacity = 90;
    return s;
}

// Builds fresh copies on each call, so a caller may adjust its list without affecting others. A
// new preset has to be added here by hand to appear in it.
std::vector<VehicleDesign> VehicleDesigns::All() {
    return {SedanInterceptor(), Suv(), MuscleCar(), Compact(), SportsPursuit(), PatrolVan()};
}

}  // namespace gx
