#include "game/vehicles/DealerAndGarageUIHandler.h"

#include "game/flow/PersistentCarrier.h"
#include "game/flow/SceneIndex.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/net/RoomClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {

void DealerAndGarageUIHandler::OnCreate() {
    Instance = this;                // the scene's; a scene loaded over it brings the next one
    GX_API::GetUnlockedVehicles();  // free cars are owned before anything is listed
    engine().platform().room().SetOfflineMode(true);
}

void DealerAndGarageUIHandler::OnDestroy() { Instance.ClearIf(this); }

void DealerAndGarageUIHandler::OnFirstFrame() { StartRoutine(StartUp()); }

Routine DealerAndGarageUIHandler::StartUp() {
    engine().time.timeScale = 1;
    engine().platform().audio().SetPaused(false);
    ShowCurrency();
    instantiatedPlayerCars.clear();
    menuIndex = engine().platform().prefs().GetInt(keys::kMenuIndex, keys::kMenuIndexDefault);
    if (menuIndex == keys::kMenuIndexGarage) CreateGarageCar();
    if (menuIndex == keys::kMenuIndexDealer) CreateDealerCars();
    for (const Ref<GameObject>& car : instantiatedPlayerCars)
        if (car) car->SetActive(false);
    if (GameObject* shown = CarAt(selectedPlayerCarIndex)) shown->SetActive(true);

    co_await WaitFrames(1);

    // The screens start inactive, so that their menus start up only now, with the cars there.
    if (menuIndex != keys::kMenuIndexGarage && menuIndex != keys::kMenuIndexDealer) co_return;
    const bool garage = menuIndex == keys::kMenuIndexGarage;
    if (GameObject* o = garageCanvas.get()) o->SetActive(garage);
    if (GameObject* o = dealerCanvas.get()) o->SetActive(!garage);
}

void DealerAndGarageUIHandler::CreateGarageCar() {
    auto catalogue = GX_PlayerCars::Instance();
    const GameObject* at = garageSpawnPoint.get();
    if (!catalogue || !at) {
        Log::Error("garage: ", catalogue ? "no spawn point" : "no vehicle catalogue", "; no car to show");
        return;
    }
    PrefsStore& prefs = engine().platform().prefs();
    const std::string selected = prefs.GetString(keys::kSelectedVehicle, "");
    const SelectablePlayerCars* shown = nullptr;
    for (const SelectablePlayerCars& entry : catalogue->playerCars)
        if (keys::SpawnedName(entry.car.name) == selected) {
            shown = &entry;
            break;
        }
    if (!shown) {
        // The main menu repairs the selection; until then the garage works on a car the player has.
        for (const SelectablePlayerCars& entry : catalogue->playerCars)
            if (prefs.GetInt(keys::Owned(entry.car.name), 0) == keys::kFlagSet) {
                shown = &entry;
                break;
            }
        Log::Info("garage: \"", selected, "\" is no catalogue car; showing ",
                  shown ? shown->car.name : std::string("nothing"));
    }
    if (shown) Spawn(shown->car.name, *at);
}

void DealerAndGarageUIHandler::CreateDealerCars() {
    auto catalogue = GX_PlayerCars::Instance();
    const GameObject* at = dealerSpawnPoint.get();
    if (!catalogue || !at) {
        Log::Error("dealer: ", catalogue ? "no spawn point" : "no vehicle catalogue", "; no cars to show");
        return;
    }
    for (const SelectablePlayerCars& entry : catalogue->playerCars) Spawn(entry.car.name, *at);
}

void DealerAndGarageUIHandler::Spawn(const std::string& templateName, const GameObject& at) {
    VehicleController* car = engine().System<VehiclePackage>().SpawnPlayerVehicle(
        CarTemplate{templateName}.ResourcePath(), at.transform().position(), at.transform().rotation(), true,
        false, false);
    if (!car) return;  // logged by the package
    car->gameObject().SetActive(false);
    instantiatedPlayerCars.emplace_back(&car->gameObject());
}

GameObject* DealerAndGarageUIHandler::CarAt(int index) const {
    if (index < 0 || index >= static_cast<int>(instantiatedPlayerCars.size())) return nullptr;
    return instantiatedPlayerCars[static_cast<size_t>(index)].get();
}

void DealerAndGarageUIHandler::ShowCurrency() {
    if (Text* label = playerCurrency.get()) label->text = std::to_string(GX_API::GetCurrency());
}

void DealerAndGarageUIHandler::ReturnHome() {
    if (PersistentCarrier* carrier = PersistentCarrier::Instance.get()) {
        carrier->NotifyAndLoadScene(scenes::kStart, false);
        return;
    }
    engine().LoadSceneAsync(scenes::kStart);  // started straight into this scene: no loader to go through
}

}  // namespace gx
