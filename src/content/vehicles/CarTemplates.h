#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/vehicle/VehicleDesign.h"

namespace gx {
class Engine;
class GameObject;
}  // namespace gx

namespace gx::content {

// The tag of every player car's body collider; mission rules and traffic tell police cars by it.
inline constexpr const char* kPoliceCarColliderTag = "PoliceCarCollider";
// The tag of every player car's root object; the out-of-bounds trigger puts such cars back.
inline constexpr const char* kPlayerCarTag = "Player";

// How a car of the fleet is painted.
struct CarLivery {
    enum class Scheme { BlackAndWhite, White, DarkBlue };
    Scheme scheme = Scheme::White;
    Color stripe{0.08f, 0.2f, 0.62f, 1};  // the side stripes
    Color lettering{0.08f, 0.2f, 0.62f, 1};
    bool pushBar = true;  // the slim bar every patrol car of the class carries
};

// One car of the fleet: its catalogue name, its handling, its paint and the body it is drawn with
// ("sedan", "compact", "suv", "van", "highway", "muscle", "supercar").
struct FleetCar {
    std::string name;
    VehicleDesign design;
    CarLivery livery;
    std::string bodyStyle = "sedan";
};

// The fleet, in catalogue order, one handling class each.
const std::vector<FleetCar>& Fleet();
// The fleet car of that name; null for a name the fleet does not know.
const FleetCar* FindFleetCar(const std::string& name);

// Builds one drivable car: the vehicle package's patrol car from the car's class, painted in its
// livery, with the part objects the garage's managers look for. Named after the car.
GameObject* BuildCarTemplate(Engine& engine, const FleetCar& car);

// Registers the prefab "Player Cars/<name>" for every car of the catalogue ("PlayerCars"). A
// catalogue car the fleet does not know is built as a patrol sedan of that name, with a log line.
void RegisterCarTemplates();

}  // namespace gx::content
