#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "platform/engine/Engine.h"

namespace gx::content {

// The driving scenes' ground, roads and blocks; the full city is authored with the world.
void BuildCityScene(Engine& engine) {
    AddMainCamera(engine, {0, 8, -16}, {0, 0, 10}, 200);
    AddSun(engine, {50, -30, 0});
    auto asphalt = MakeMaterial("Asphalt", {0.18f, 0.18f, 0.2f, 1});
    auto grass = MakeMaterial("Grass", {0.3f, 0.5f, 0.28f, 1});
    auto concrete = MakeMaterial("Concrete", {0.7f, 0.68f, 0.64f, 1});
    AddBox(engine, "Ground", {0, -0.5f, 0}, {400, 1, 400}, grass);
    AddBox(engine, "Road", {0, 0.01f, 0}, {12, 0.02f, 400}, asphalt);
    GameObject* block = AddBox(engine, "Building", {20, 10, 30}, {16, 20, 16}, concrete);
    block->SetTag("Building");
}

void BuildParkingScene(Engine& engine) {
    AddMainCamera(engine, {0, 10, -14}, {0, 0, 6}, 200);
    AddSun(engine, {55, 20, 0});
    AddBox(engine, "Ground", {0, -0.5f, 0}, {120, 1, 120}, MakeMaterial("Asphalt", {0.22f, 0.22f, 0.24f, 1}));
}

void BuildDealerScene(Engine& engine) {
    AddMainCamera(engine, {0, 2, -7}, {0, 0.8f, 0}, 100);
    AddSun(engine, {45, 150, 0});
    AddBox(engine, "Showroom Floor", {0, -0.05f, 0}, {30, 0.1f, 30}, MakeMaterial("Floor", {0.85f, 0.85f, 0.88f, 1}));
}

}  // namespace gx::content
