#include "game/vehicles/DealerMenuManager.h"

#include "game/driving/GX_PlayerManager.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/vehicles/CarStatistics.h"
#include "game/vehicles/DealerAndGarageUIHandler.h"
#include "game/vehicles/ShopFeedback.h"
#include "game/vehicles/ShopPurchase.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {
namespace {

const SelectablePlayerCars* EntryAt(int index) {
    auto catalogue = GX_PlayerCars::Instance();
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->playerCars.size())) return nullptr;
    return &catalogue->playerCars[static_cast<size_t>(index)];
}

bool Owned(const SelectablePlayerCars& entry) {
    return Platform::Current().prefs().GetInt(keys::Owned(entry.car.name), 0) == keys::kFlagSet;
}

}  // namespace

void DealerMenuManager::OnCreate() { handler_ = GetComponentInParent<DealerAndGarageUIHandler>(); }

void DealerMenuManager::OnEnable() {
    GX_API::OnPlayerCoinsChanged.Subscribe(this, &DealerMenuManager::OnPlayerCoinsChanged);
}

void DealerMenuManager::OnDisable() {
    GX_API::OnPlayerCoinsChanged.Unsubscribe(this, &DealerMenuManager::OnPlayerCoinsChanged);
}

void DealerMenuManager::OnPlayerCoinsChanged() {
    if (DealerAndGarageUIHandler* handler = handler_.get()) handler->ShowCurrency();
}

void DealerMenuManager::OnFirstFrame() {
    engine().time.timeScale = 1;
    engine().platform().audio().SetPaused(false);
    Refresh();  // the first car, unless the arrows were pressed while the screen opened
}

int DealerMenuManager::CarCount() const {
    DealerAndGarageUIHandler* handler = handler_.get();
    return handler ? static_cast<int>(handler->instantiatedPlayerCars.size()) : 0;
}

void DealerMenuManager::SelectPrevious() {
    selectedIndex_ = selectedIndex_ <= 0 ? CarCount() - 1 : selectedIndex_ - 1;
    Refresh();
}

void DealerMenuManager::SelectNext() {
    selectedIndex_ = selectedIndex_ < CarCount() - 1 ? selectedIndex_ + 1 : 0;
    Refresh();
}

void DealerMenuManager::Refresh() {
    ShowCar();
    SetBuyButton();
    SetStatistics();
}

void DealerMenuManager::ShowCar() {
    DealerAndGarageUIHandler* handler = handler_.get();
    currentCar.reset();
    if (!handler) return;
    for (const Ref<GameObject>& car : handler->instantiatedPlayerCars)
        if (car) car->SetActive(false);
    GameObject* shown = handler->CarAt(selectedIndex_);
    if (!shown) return;
    shown->SetActive(true);
    currentCar = shown->GetComponent<GX_PlayerManager>();
    engine().System<VehiclePackage>().SetPlayerVehicle(shown->GetComponent<VehicleController>());
}

void DealerMenuManager::SetBuyButton() {
    const SelectablePlayerCars* entry = EntryAt(selectedIndex_);
    if (!entry) return;
    PrefsStore& prefs = engine().platform().prefs();
    if (entry->price <= 0 && entry->diamond <= 0) prefs.SetInt(keys::Owned(entry->car.name), keys::kFlagSet);
    const bool owned = Owned(*entry);
    if (Button* button = buyButton.get()) {
        Text* label = button->GetComponentInChildren<Text>(true);
        if (label) label->text = owned ? "" : std::to_string(entry->price);
        button->gameObject().SetActive(!owned);
    }
    if (Text* name = carName.get()) name->text = entry->car.name;
    if (Text* diamonds = diamondPrice.get()) {
        diamonds->text = entry->diamond > 0 ? std::to_string(entry->diamond) + " DIAMONDS" : "";
        diamonds->gameObject().SetActive(entry->diamond > 0 && !owned);
    }
    if (GameObject* mark = ownedMark.get()) mark->SetActive(owned);
}

// The bars show the car as it leaves the factory, whatever levels the player bought for it.
void DealerMenuManager::SetStatistics() {
    DealerAndGarageUIHandler* handler = handler_.get();
    if (!handler) return;
    GX_PlayerManager* car = currentCar.get();
    CarStatistics bars = car ? CarStatistics::FactoryOf(car->gameObject()) : CarStatistics{};
    bars.ShowOn(handler->speed.get(), handler->handling.get(), handler->brake.get());
}

void DealerMenuManager::BuyCar() {
    const SelectablePlayerCars* entry = EntryAt(selectedIndex_);
    DealerAndGarageUIHandler* handler = handler_.get();
    GameObject* shown = handler ? handler->CarAt(selectedIndex_) : nullptr;
    if (!entry || !shown || Owned(*entry)) return;  // the hidden button already keeps owned cars unsold
    const int price = entry->price;
    PrefsStore& prefs = engine().platform().prefs();
    const std::string name = shown->name();
    // The bought car is counted and becomes the driven car in the same save as the coins.
    const bool bought = ShopPurchase(price, {{keys::Owned(entry->car.name), keys::kFlagSet}}, [&] {
                            prefs.SetInt(keys::kBoughtCarNumber,
                                         prefs.GetInt(keys::kBoughtCarNumber, keys::kCounterDefault) + 1);
                            prefs.SetString(keys::kSelectedVehicle, name);
                        }).Buy();
    if (bought) {
        ShopFeedback::Play(ShopFeedback::kPurchaseSound);
        Log::Info("dealer: bought ", entry->car.name, " for ", price, " coins");
    }
    ShowCar();
    SetBuyButton();
}

}  // namespace gx
