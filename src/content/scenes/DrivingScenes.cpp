#include "content/scenes/DrivingHud.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/world/CityBuilder.h"
#include "content/world/ParkingBuilder.h"
#include "platform/engine/Engine.h"

namespace gx::content {

// The driving scenes are authored as layout data and built by the world builders.
void BuildCityScene(Engine& engine) {
    BuildCity(engine, LoadCityLayout());
    BuildDrivingHud(engine);
}

void BuildParkingScene(Engine& engine) {
    BuildParking(engine, LoadParkingLayout());
    BuildDrivingHud(engine);
}

void BuildDealerScene(Engine& engine) {
    AddMainCamera(engine, {0, 2, -7}, {0, 0.8f, 0}, 100);
    AddSun(engine, {45, 150, 0});
    AddBox(engine, "Showroom Floor", {0, -0.05f, 0}, {30, 0.1f, 30},
           MakeMaterial("Floor", {0.85f, 0.85f, 0.88f, 1}));
}

}  // namespace gx::content
