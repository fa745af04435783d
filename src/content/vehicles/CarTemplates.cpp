#include "content/vehicles/CarTemplates.h"

#include "content/audio/SoundEffectIds.h"
#include "content/vehicles/CarBodies.h"
#include "content/vehicles/CarPartFittings.h"
#include "content/vehicles/CarParts.h"
#include "content/vehicles/DriveRecorder.h"
#include "content/vehicles/PoliceLivery.h"
#include "content/vehicles/WheelModels.h"
#include "game/driving/CrashEffects.h"
#include "game/driving/EngineAudio.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/driving/GX_TextToCameraRotation.h"
#include "game/driving/TyreEffects.h"
#include "game/driving/net/CarNetSync.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/vehicles/GX_ModApplier.h"
#include "game/vehicles/GX_SirenLightWash.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/network/NetworkView.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleFactory.h"

namespace gx::content {

namespace {

// The car's player manager and the owner's name over the roof, which faces the camera.
GX_PlayerManager* AddPlayerManager(Engine& engine, GameObject& root, const VehicleDesign& design) {
    GameObject* canvas = engine.CreateObject(GX_PlayerManager::kNameCanvasName, &root.transform());
    // 0.6 above the roof: a cabin centred at 1.62 and 0.48 high puts the name at 1.62 + 0.24 + 0.6
    // = 2.46.
    canvas->transform().SetLocalPosition({0, design.cabinCenter.y + design.cabinSize.y / 2 + 0.6f, 0});
    canvas->AddComponent<GX_TextToCameraRotation>();
    GameObject* label = engine.CreateObject("Player Name", &canvas->transform());
    auto* text = label->AddComponent<Text>();
    // A player's name is shown as typed; markup inside it is not interpreted.
    text->richText = false;
    canvas->SetActive(false);
    auto* player = root.AddComponent<GX_PlayerManager>();
    player->playerName = text;
    player->playerNameCanvas = canvas;
    return player;
}

// Smoke, marks and squeal of the tyres, sparks of a crash, the engine's hum, the roof light's wash.
void AddDrivingFeel(GameObject& root, const VehicleDesign& design) {
    root.AddComponent<TyreEffects>()->squealClip = Resources::Load<AudioClip>(kTyreSquealClip);
    root.AddComponent<CrashEffects>();
    root.AddComponent<EngineAudio>()->engineClip = Resources::Load<AudioClip>(kEngineClip);
    root.AddComponent<GX_SirenLightWash>()->localPosition = {
        0, design.cabinCenter.y + design.cabinSize.y / 2 + 0.45f, design.cabinCenter.z};
}

}  // namespace

std::vector<FleetCar> Fleet() {
    auto designs = Resources::Load<CarDesigns>(CarDesigns::kResourceName);
    return designs ? designs->cars : std::vector<FleetCar>{};
}

std::optional<FleetCar> FindFleetCar(const std::string& name) {
    for (FleetCar& car : Fleet())
        if (car.name == name) return std::move(car);
    return std::nullopt;
}

GameObject* BuildCarTemplate(Engine& engine, const FleetCar& car) {
    VehicleDesign design = car.design;
    design.name = car.name;
    design.bodyTag = kPoliceCarColliderTag;
    design.rootTag = kPlayerCarTag;
    design.bodyColor = BodyColor(car.livery);
    Engine::ConstructionScope scope(engine);  // the parts exist before any of the car's OnCreate
    GameObject* root = VehicleFactory::BuildPatrolCar(engine, design);
    const CarBodyShape shape = BodyShapeFor(design, car.bodyStyle);
    DressCarBody(engine, *root, design, shape, "Car/" + car.name + "/" + shape.style);
    AddPoliceLivery(engine, *root, design, car.livery, shape);
    AddCarParts(engine, *root, design, shape);
    FitPartComponents(*root);
    auto* player = AddPlayerManager(engine, *root, design);
    AddDrivingFeel(*root, design);
    auto* mods = root->AddComponent<GX_ModApplier>();
    root->AddComponent<DriveRecorder>();
    // Online, the owner streams the car to the other players (an offline car's view has no id): the
    // race state first, then its parts and tuning, then the driving state.
    auto* sync = root->AddComponent<CarNetSync>();
    auto* view = root->AddComponent<NetworkView>();
    view->observed.push_back(player);
    view->observed.push_back(mods);
    view->observed.push_back(sync);
    view->keepAliveRate = VehicleNetSync::kKeepAliveRate;
    return root;
}

void RegisterCarTemplates() {
    RegisterWheelModels();
    auto catalogue = GX_PlayerCars::Instance();
    if (!catalogue) {
        Log::Error("car templates: no vehicle catalogue; no player car can be spawned");
        return;
    }
    for (const SelectablePlayerCars& entry : catalogue->playerCars) {
        const std::string& name = entry.car.name;
        FleetCar car;
        if (auto known = FindFleetCar(name)) {
            car = std::move(*known);
        } else {
            Log::Warning("car templates: \"", name, "\" has no design; it gets the default one");
            car.name = name;
        }
        Resources::RegisterPrefab(entry.car.ResourcePath(),
                                  [car](Engine& engine) { return BuildCarTemplate(engine, car); });
    }
}

}  // namespace gx::content
