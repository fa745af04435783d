/*
 * Ties build index and name to the function that fills the scene, so loads by index or by name
 * find it.
 */
#include "content/scenes/Scenes.h"

#include "platform/engine/Engine.h"

namespace gx::content {

void RegisterScenes(Engine& engine) {
    engine.RegisterScene(0, "Start", BuildStartScene);
    engine.RegisterScene(1, "Dealer", BuildDealerScene);
    engine.RegisterScene(2, "City", BuildCityScene);
    engine.RegisterScene(3, "Parking", BuildParkingScene);
}

}  // namespace gx::content
