#include "content/vehicles/CarTemplates.h"

#include "content/vehicles/CarBodies.h"
#include "content/vehicles/CarParts.h"
#include "content/vehicles/DriveRecorder.h"
#include "content/vehicles/PoliceLivery.h"
#include "content/vehicles/WheelModels.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/driving/GX_TextToCameraRotation.h"
#include "game/driving/net/CarNetSync.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/vehicles/GX_PoliceLightsFlasher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/network/NetworkView.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleDesigns.h"
#include "platform/vehicle/VehicleFactory.h"

namespace gx::content {

namespace {

// A long-legged sedan for motorway patrols: four-wheel drive, tall gearing, more power than the
// city sedan and a calmer steering at speed.
VehicleDesign HighwayPursuit() {
    VehicleDesign s = VehicleDesigns::SedanInterceptor();
    s.mass = 1780;
    s.bodySize = {1.9f, 0.95f, 5.05f};
    s.bodyCenter = {0, 0.9f, 0};
    s.cabinSize = {1.62f, 0.48f, 2.45f};
    s.cabinCenter = {0, 1.62f, -0.3f};
    s.centerOfMass = {0, 0.45f, 0.05f};
    s.wheelBase = 2.95f;
    s.frontTrack = s.rearTrack = 1.62f;
    s.wheelRadius = 0.35f;
    s.frontSpring = 42000;
    s.rearSpring = 40000;
    s.frontDamper = 3900;
    s.rearDamper = 3700;
    s.tireGrip = 1.08f;
    s.drive = DriveType::AllWheel;
    s.maxEngineTorque = 420;
    s.maxEngineRPM = 7000;
    s.gearRatios = {2.7f, 1.95f, 1.48f, 1.17f, 0.95f, 0.78f};
    s.maxSpeed = 245;
    s.brakeTorque = 2900;
    s.highSpeedSteerAngle = 7;
    s.steerHelperLinearVelStrength = 0.2f;
    s.steerHelperAngularVelStrength = 0.2f;
    s.dragCoefficient = 0.3f;
    s.downforce = 0.7f;
    s.fuelTankCapacity = 70;
    return s;
}

CarLivery Livery(CarLivery::Scheme scheme, bool pushBar) {
    CarLivery l;
    l.scheme = scheme;
    l.pushBar = pushBar;
    const Color navy{0.06f, 0.14f, 0.45f, 1}, white{0.95f, 0.95f, 0.97f, 1}, black{0.04f, 0.04f, 0.05f, 1};
    switch (scheme) {
        case CarLivery::Scheme::BlackAndWhite:
            l.stripe = navy, l.lettering = black;
            break;
        case CarLivery::Scheme::White:
            l.stripe = navy, l.lettering = navy;
            break;
        case CarLivery::Scheme::DarkBlue:
            l.stripe = white, l.lettering = white;
            break;
    }
    return l;
}

FleetCar Car(const char* name, VehicleDesign design, CarLivery livery, const char* bodyStyle) {
    design.name = name;
    return {name, std::move(design), livery, bodyStyle};
}

std::vector<FleetCar> MakeFleet() {
    using S = CarLivery::Scheme;
    return {
        Car("PatrolSedan", VehicleDesigns::SedanInterceptor(), Livery(S::BlackAndWhite, true), "sedan"),
        Car("CityCompact", VehicleDesigns::Compact(), Livery(S::White, false), "compact"),
        Car("InterceptorSUV", VehicleDesigns::Suv(), Livery(S::DarkBlue, true), "suv"),
        Car("TacticalVan", VehicleDesigns::PatrolVan(), Livery(S::White, true), "van"),
        Car("HighwayPursuit", HighwayPursuit(), Livery(S::White, false), "highway"),
        Car("MuscleCruiser", VehicleDesigns::MuscleCar(), Livery(S::BlackAndWhite, true), "muscle"),
        Car("SupercarPursuit", VehicleDesigns::SportsPursuit(), Livery(S::DarkBlue, false), "supercar"),
    };
}

// The car's player manager and the owner's name over the roof, which faces the camera.
GX_PlayerManager* AddPlayerManager(Engine& engine, GameObject& root, const VehicleDesign& design) {
    GameObject* canvas = engine.CreateObject(GX_PlayerManager::kNameCanvasName, &root.transform());
    canvas->transform().SetLocalPosition({0, design.cabinCenter.y + design.cabinSize.y / 2 + 0.6f, 0});
    canvas->AddComponent<GX_TextToCameraRotation>();
    GameObject* label = engine.CreateObject("Player Name", &canvas->transform());
    auto* text = label->AddComponent<Text>();
    text->richText = false;
    canvas->SetActive(false);
    auto* player = root.AddComponent<GX_PlayerManager>();
    player->playerName = text;
    player->playerNameCanvas = canvas;
    return player;
}

}  // namespace

const std::vector<FleetCar>& Fleet() {
    static const std::vector<FleetCar> fleet = MakeFleet();
    return fleet;
}

const FleetCar* FindFleetCar(const std::string& name) {
    for (const FleetCar& car : Fleet())
        if (car.name == name) return &car;
    return nullptr;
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
    root->AddComponent<GX_PoliceLightsFlasher>();
    auto* player = AddPlayerManager(engine, *root, design);
    root->AddComponent<DriveRecorder>();
    // Online, the owner streams the car to the other players (an offline car's view has no id): the
    // race state first, then the driving state.
    auto* sync = root->AddComponent<CarNetSync>();
    auto* view = root->AddComponent<NetworkView>();
    view->observed.push_back(player);
    view->observed.push_back(sync);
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
        if (const FleetCar* known = FindFleetCar(name)) {
            car = *known;
        } else {
            Log::Warning("car templates: \"", name, "\" is not a fleet car; it is built as a patrol sedan");
            car = Fleet().front();
            car.name = name;
        }
        Resources::RegisterPrefab(entry.car.ResourcePath(),
                                  [car](Engine& engine) { return BuildCarTemplate(engine, car); });
    }
}

}  // namespace gx::content
