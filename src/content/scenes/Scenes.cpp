#include "content/scenes/Scenes.h"

#include "content/scenes/MetaUi.h"
#include "platform/engine/Engine.h"

namespace gx::content {
namespace {

// Every scene also carries its advert objects.
SceneBuilder WithAdverts(int index, void (*build)(Engine&)) {
    return [index, build](Engine& engine) {
        build(engine);
        AddSceneAdverts(engine, index);
    };
}

}  // namespace

void RegisterScenes(Engine& engine) {
    engine.RegisterScene(0, "Start", WithAdverts(0, BuildStartScene));
    engine.RegisterScene(1, "Dealer", WithAdverts(1, BuildDealerScene));
    engine.RegisterScene(2, "City", WithAdverts(2, BuildCityScene));
    engine.RegisterScene(3, "Parking", WithAdverts(3, BuildParkingScene));
}

}  // namespace gx::content
