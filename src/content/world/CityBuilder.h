#pragma once

#include <string>
#include <vector>

#include "content/world/CityLayout.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"

namespace gx {
class Engine;
class GameObject;
class RoadNetwork;
class SkyController;
class TrafficSpawner;
}  // namespace gx

namespace gx::content {

class WindowLights;

// What the city builder made that other parts of the scene are wired to.
struct CityObjects {
    GameObject* root = nullptr;
    GameObject* spawnPoints = nullptr;  // children "SpawnPoint 0", "SpawnPoint 1", ...
    GameObject* raceCourse = nullptr;   // gates "Course Point 0".. in driving order; built inactive
    GameObject* raceGrid = nullptr;     // under the course: race starting places behind gate 0
    GameObject* landmarks = nullptr;
    GameObject* streetLights = nullptr;
    std::vector<GameObject*> streetLightBulbs;  // the objects carrying the lights, switched together
    MaterialPtr lampMaterial;                   // shared by every street lamp; "_EMISSION" lights them
    RoadNetwork* roads = nullptr;
    TrafficSpawner* traffic = nullptr;  // on "Traffic System", built inactive: single-player play turns it on
    SkyController* sky = nullptr;
    WindowLights* windows = nullptr;  // lights the windows at night
    std::vector<GameObject*> props;   // the light street furniture a car knocks over
    bool night = false;               // the layout's start hour is after dusk or before dawn
    // Minimap calibration: world x and z of the map's lower-left corner and the world size it covers.
    Vector2 mapBaseOffset;
    Vector2 mapRealScale;
    std::string mapSprite;  // the picture of the plan, in the platform's sprite atlas
};

// Builds the city of a layout into the engine's current scene: ground, roads, blocks, landmarks,
// street lights, spawn points, race course, road network, traffic system, sun, sky and camera.
CityObjects BuildCity(Engine& engine, const CityLayout& layout);

// The "City" layout asset; its defaults (with a log line) when the asset is missing or malformed.
CityLayout LoadCityLayout();

}  // namespace gx::content
