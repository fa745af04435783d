#include "game/vehicles/GarageMenuManager.h"

#include <array>

#include "game/driving/GX_PlayerManager.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/vehicles/CarStatistics.h"
#include "game/vehicles/DealerAndGarageUIHandler.h"
#include "game/vehicles/GX_ModApplier.h"
#include "game/vehicles/GX_ShowroomCamera.h"
#include "game/vehicles/GX_UIModificationColorWheel.h"
#include "game/vehicles/GX_VehicleUpgrade_BullbarManager.h"
#include "game/vehicles/GX_VehicleUpgrade_ExhaustManager.h"
#include "game/vehicles/GX_VehicleUpgrade_PaintManager.h"
#include "game/vehicles/GX_VehicleUpgrade_SirenManager.h"
#include "game/vehicles/GX_VehicleUpgrade_SpoilerManager.h"
#include "game/vehicles/GX_VehicleUpgrade_UpgradeManager.h"
#include "game/vehicles/GX_VehicleUpgrade_WheelManager.h"
#include "game/vehicles/ShopPurchase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/ScrollRect.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleCustomizer.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

using Garage = GarageMenuManager;

// What the showroom camera looks at on a panel. A panel showing a part frames the car's first part of
// that kind from close by, still; the others circle the whole car.
enum class Target { Default, FirstBullbar, FirstWheel, FirstSiren, FirstExhaust, FirstSpoiler };
struct CameraFocus {
    bool orbiting = true;
    bool still = false;  // no dragging
    Target target = Target::Default;
    float distance = 0;  // 0: the default distance
    bool turns = false;  // sets yaw and pitch
    float yaw = 0, pitch = 0;
};

constexpr CameraFocus kCircling{};
constexpr CameraFocus kTuning{false, false, Target::Default, 0, true, 450, 10};

CameraFocus FocusOf(int panel) {
    switch (panel) {
        case Garage::kBullbarPanel:
        case Garage::kExternalLightsPanel:
            return {false, true, Target::FirstBullbar, 3, true, 525, 15};
        case Garage::kWheelPanel:
            return {false, true, Target::FirstWheel, 3, true, 450, 10};
        case Garage::kEnginePanel:
        case Garage::kHandlingPanel:
        case Garage::kBrakePanel:
        case Garage::kDecalPanel:
            return kTuning;
        case Garage::kSirenPanel:
            return {false, true, Target::FirstSiren, 4.5f, true, 505, 15};
        case Garage::kExhaustPanel:
            return {false, true, Target::FirstExhaust, 3, true, 385, 5};
        case Garage::kSpoilerPanel:
            return {false, true, Target::FirstSpoiler, 3, true, 395, 10};
        default:
            return kCircling;
    }
}

bool IsTuningPanel(int index) {
    return index == Garage::kEnginePanel || index == Garage::kHandlingPanel || index == Garage::kBrakePanel;
}

void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void GarageMenuManager::OnCreate() {
    handler_ = GetComponentInParent<DealerAndGarageUIHandler>();
    if (!handler_) handler_ = DealerAndGarageUIHandler::Instance.get();
}

void GarageMenuManager::OnEnable() {
    GX_API::OnPlayerCoinsChanged.Subscribe(this, &GarageMenuManager::OnPlayerCoinsChanged);
}

void GarageMenuManager::OnDisable() {
    GX_API::OnPlayerCoinsChanged.Unsubscribe(this, &GarageMenuManager::OnPlayerCoinsChanged);
}

void GarageMenuManager::OnPlayerCoinsChanged() {
    if (DealerAndGarageUIHandler* handler = handler_.get()) handler->ShowCurrency();
}

void GarageMenuManager::OnFirstFrame() {
    if (!camera) camera = engine().FindObjectOfType<GX_ShowroomCamera>();
    if (GX_ShowroomCamera* c = camera.get()) {
        defaultTarget = c->target;
        defaultDistance = c->distance;
        defaultDragSpeed = c->dragSpeed;
    }
    DealerAndGarageUIHandler* handler = handler_.get();
    GameObject* car = handler ? handler->CarAt(handler->garageCarIndex) : nullptr;
    currentCar = car ? car->GetComponent<GX_PlayerManager>() : nullptr;
    if (!car) Log::Error("garage: there is no car to work on");
    // The stored tuning goes onto the car first: every panel but the tuning ones saves the car's
    // tuning, which would otherwise put the factory values over what the player set.
    if (VehicleController* controller = CarController()) VehicleCustomizer::LoadStats(*controller);
    OpenPanel(kHomePanel);
    RefreshStatistics();
}

GameObject* GarageMenuManager::Car() const {
    GX_PlayerManager* car = currentCar.get();
    return car ? &car->gameObject() : nullptr;
}

VehicleController* GarageMenuManager::CarController() const {
    GameObject* car = Car();
    return car ? car->GetComponent<VehicleController>() : nullptr;
}

GX_ModApplier* GarageMenuManager::Applier() const {
    GameObject* car = Car();
    return car ? car->GetComponent<GX_ModApplier>() : nullptr;
}

GX_VehicleUpgrade_UpgradeManager* GarageMenuManager::UpgradeManager() const {
    GX_ModApplier* applier = Applier();
    return applier ? applier->UpgradeManager() : nullptr;
}

GX_VehicleUpgrade_WheelManager* GarageMenuManager::WheelManager() const {
    GX_ModApplier* applier = Applier();
    return applier ? applier->WheelManager() : nullptr;
}

void GarageMenuManager::OpenPanel(int index) {
    ApplyCameraFocus(index);
    for (const Ref<GameObject>& panel : panels) SetShown(panel.get(), false);
    SetShown(backButton.get(), index != kHomePanel);
    if (DealerAndGarageUIHandler* handler = handler_.get())
        SetShown(handler->carInfoPanel.get(), index == kHomePanel);
    VehicleController* car = CarController();
    if (IsTuningPanel(index)) {
        if (car) VehicleCustomizer::LoadStats(*car);
        for (int tuning : {kEnginePanel, kHandlingPanel, kBrakePanel})
            if (tuning < static_cast<int>(panels.size()))
                SetShown(panels[static_cast<size_t>(tuning)].get(), true);
        return;
    }
    if (index >= 0 && index < static_cast<int>(panels.size()))
        SetShown(panels[static_cast<size_t>(index)].get(), true);
    if (car) VehicleCustomizer::SaveStats(*car);
}

void GarageMenuManager::ApplyCameraFocus(int index) {
    GX_ShowroomCamera* c = camera.get();
    if (!c) return;
    const CameraFocus focus = FocusOf(index);
    c->orbitingNow = focus.orbiting;
    c->dragSpeed = focus.still ? 0 : defaultDragSpeed;
    GameObject* target = FocusTarget(index);
    c->target = target ? Ref<GameObject>(target) : defaultTarget;
    // A car without the part is framed as a whole.
    c->distance = target && focus.distance > 0 ? focus.distance : defaultDistance;
    if (focus.turns) {
        c->orbitX = focus.yaw;
        c->orbitY = focus.pitch;
    }
}

GameObject* GarageMenuManager::FocusTarget(int index) const {
    GameObject* car = Car();
    GX_ModApplier* applier = Applier();
    if (!car || !applier) return nullptr;
    auto first = [](GX_VehicleUpgrade_PartManager* parts) { return parts ? parts->PartObject(0) : nullptr; };
    switch (FocusOf(index).target) {
        case Target::Default:
            return nullptr;
        case Target::FirstWheel: {
            auto wheels = car->GetComponentsInChildren<WheelCollider>(true);
            return wheels.empty() ? nullptr : &wheels.front()->gameObject();
        }
        case Target::FirstBullbar:
            return first(applier->BullbarManager());
        case Target::FirstSiren:
            return first(applier->SirenManager());
        case Target::FirstExhaust:
            return first(applier->ExhaustManager());
        case Target::FirstSpoiler:
            return first(applier->SpoilerManager());
    }
    return nullptr;
}

void GarageMenuManager::RefreshStatistics() {
    DealerAndGarageUIHandler* handler = handler_.get();
    if (!handler) return;
    VehicleController* car = CarController();
    CarStatistics bars = car ? CarStatistics::Of(*car) : CarStatistics{};
    bars.ShowOn(handler->speed.get(), handler->handling.get(), handler->brake.get());
}

void GarageMenuManager::OpenCloseMoreImage() {
    ScrollRect* list = scrollbar.get();
    SetShown(moreImage.get(), list && list->normalizedPosition().y > 0.0001f);
}

void GarageMenuManager::ChangeWheels(int wheelIndex) {
    if (GX_VehicleUpgrade_WheelManager* wheels = WheelManager()) wheels->UpdateWheel(wheelIndex);
}

void GarageMenuManager::PaintCar(Color color) {
    GameObject* car = Car();
    auto* paint = car ? car->GetComponentInChildren<GX_VehicleUpgrade_PaintManager>(true) : nullptr;
    if (paint) paint->Paint(color, true);
    if (GX_ModApplier* applier = Applier())
        if (GX_VehicleUpgrade_SpoilerManager* spoilers = applier->SpoilerManager())
            spoilers->Paint(color, true);
    // The colour wheel compares what it shows with the car's colour: now the same, nothing to buy.
    if (auto* wheel = GetComponentInChildren<GX_UIModificationColorWheel>()) wheel->ShowColor(color);
}

bool GarageMenuManager::BuyProperty(int price, const std::string& prefsKey) {
    return ShopPurchase(price, {{prefsKey, keys::kFlagSet}}).Buy();
}

}  // namespace gx
