#pragma once

#include <vector>

#include "content/world/ParkingLayout.h"

namespace gx {
class Engine;
class GameObject;
class Transform;
}  // namespace gx

namespace gx::content {

class MaterialLibrary;

// One marked bay, laid out in its own frame: the car drives in along +z, the entry at -z.
struct BayShape {
    float width = 3.2f;
    float depth = 5.8f;
    float lineWidth = 0.15f;
    bool conesAtEntry = true;
};

// A bay object: painted lines that are also marker trigger volumes ("Markers/Marker Left", "Marker
// Right", "Marker Back", and cones at the entry when asked), and a "Park Area" trigger over the inside
// with a faint highlight on the ground. Mission templates use it for their own bays.
GameObject* BuildParkingBay(Engine& engine, const std::string& name, const BayShape& shape,
                            MaterialLibrary& materials, Transform* parent);

struct ParkingObjects {
    GameObject* root = nullptr;
    std::vector<GameObject*> bays;
    GameObject* spawnPoints = nullptr;  // child "SpawnPoint 0"
};

// Builds the car park into the engine's current scene: ground, walls, bays, lamps, sun and camera.
ParkingObjects BuildParking(Engine& engine, const ParkingLayout& layout);

// The "Parking" layout asset; its defaults (with a log line) when the asset is missing or malformed.
ParkingLayout LoadParkingLayout();

}  // namespace gx::content
