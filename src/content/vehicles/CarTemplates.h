#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/vehicles/CarDesigns.h"

namespace gx {
class Engine;
class GameObject;
}  // namespace gx

namespace gx::content {

// The tag of every player car's body collider; mission rules and traffic tell police cars by it.
inline constexpr const char* kPoliceCarColliderTag = "PoliceCarCollider";
// The tag of every player car's root object; the out-of-bounds trigger puts such cars back.
inline constexpr const char* kPlayerCarTag = "Player";

// The fleet as the asset "CarDesigns" describes it (empty, with a log line, when it does not read).
std::vector<FleetCar> Fleet();
// The fleet car of that name; none for a name the fleet does not know.
std::optional<FleetCar> FindFleetCar(const std::string& name);

// Builds one drivable car: the vehicle package's patrol car from the car's class, painted in its
// livery, with the part objects the garage's managers look for. Named after the car.
GameObject* BuildCarTemplate(Engine& engine, const FleetCar& car);

// Registers the prefab "Player Cars/<name>" for every car of the catalogue ("PlayerCars"). A
// catalogue car the fleet does not know gets the default design under its name, with a log line.
void RegisterCarTemplates();

}  // namespace gx::content
