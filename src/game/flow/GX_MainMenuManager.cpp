#include "game/flow/GX_MainMenuManager.h"

#include <algorithm>
#include <cctype>

#include "game/driving/GX_PlayerManager.h"
#include "game/driving/net/GX_NetLobbyManager.h"
#include "game/flow/MainMenuManager.h"
#include "game/flow/PersistentCarrier.h"
#include "game/missions/MissionData.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/vehicles/ShopPurchase.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/GX_UIInformer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/net/RoomClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleCustomizer.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

using GameMode = MissionData::GameMode;

constexpr int kPurchaseSound = 19;
constexpr int kMissionButtonSound = 4;
constexpr float kTuningLoadDelay = 0.1f;  // the copy's wheels settle before the stored tuning applies
constexpr int kRegionCount = static_cast<int>(std::size(GX_MainMenuManager::kRegions));

float StatisticBar(float x) { return x < 0 ? 0.1f : 0.1f + 0.9f * std::min(x, 1.f); }

void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetShown(Button* b, bool shown) {
    if (b) b->gameObject().SetActive(shown);
}

void SetLabel(Button* b, const std::string& text) {
    if (!b) return;
    if (Text* label = b->GetComponentInChildren<Text>(true)) label->text = text;
}

PrefsStore& Prefs() { return Platform::Current().prefs(); }

const SelectablePlayerCars* Entry(int index) {
    auto catalogue = GX_PlayerCars::Instance();
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->playerCars.size())) return nullptr;
    return &catalogue->playerCars[static_cast<size_t>(index)];
}

bool Owned(const SelectablePlayerCars& entry) {
    return Prefs().GetInt(keys::Owned(entry.car.name), 0) == keys::kFlagSet;
}

void Toast(const std::string& text) {
    if (GX_UIInformer* informer = GX_UIInformer::Instance.get()) {
        informer->Info(text);
        return;
    }
    Log::Warning("car select: no toast for \"", text, "\"");
}

void PlaySound(int id) {
    if (ButtonAudio* audio = ButtonAudio::Instance.get()) audio->PlaySound(id);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void GX_MainMenuManager::OnCreate() {
    if (!Instance) Instance = this;
    if (!missionData) missionData = MissionData::Instance();
}

void GX_MainMenuManager::OnEnable() {
    if (subscribed_) return;
    GX_API::OnPlayerCoinsChanged.Subscribe(this, &GX_MainMenuManager::OnPlayerCoinsChanged);
    subscribed_ = true;
    OnPlayerCoinsChanged();
}

void GX_MainMenuManager::OnDisable() {
    if (!subscribed_) return;
    GX_API::OnPlayerCoinsChanged.Unsubscribe(this, &GX_MainMenuManager::OnPlayerCoinsChanged);
    subscribed_ = false;
}

void GX_MainMenuManager::OnDestroy() { Instance.ClearIf(this); }

void GX_MainMenuManager::OnPlayerCoinsChanged() {
    playerCoins = GX_API::GetCurrency();
    if (Text* label = currencyText.get()) label->text = std::to_string(playerCoins);
    if (Text* label = diamondText.get()) label->text = std::to_string(GX_API::GetDiamond());
}

void GX_MainMenuManager::OnFrame() {
    if (Text* label = currencyText.get()) label->text = std::to_string(playerCoins);
    VehicleController* car = ShownController();
    auto set = [](Slider* slider, float value) {
        if (slider) slider->SetValueWithoutNotify(value);
    };
    set(speed.get(), car ? StatisticBar(car->maxEngineTorque / 1000) : 0);
    set(handling.get(), car ? StatisticBar(car->tractionHelperStrength / 0.6f) : 0);
    set(brake.get(), car ? StatisticBar(car->brakeTorque / 5000) : 0);
}

// ---------------------------------------------------------------- opening and closing

void GX_MainMenuManager::OpenCarSelect() {
    if (MainMenuManager* home = MainMenuManager::instance.get()) {
        home->OpenPanel(-1);  // every home panel closed
        home->HideShowroom();
    }
    OpenMenu(carSelectMenu.get());
    SetShown(gameTypeMenu.get(), true);
    SetShown(SPWindow.get(), false);
    SetShown(loadingIndicator.get(), false);
    if (!started_) {
        started_ = true;
        ++playCount;
        if (regionChosen && serverSettings) serverSettings->fixedRegion = chosenRegion;
    }
    OnPlayerCoinsChanged();
    GX_API::GetUnlockedVehicles();  // free cars are owned before they are shown
    SpawnShowroom();
    // The car the rest of the game drives comes first; the stored index only when that is unknown.
    auto catalogue = GX_PlayerCars::Instance();
    int count = catalogue ? static_cast<int>(catalogue->playerCars.size()) : 0;
    selectedPlayerCarIndex =
        Prefs().GetInt(keys::kSelectedPlayerCarIndex, keys::kSelectedPlayerCarIndexDefault);
    if (catalogue)
        if (const SelectablePlayerCars* named =
                catalogue->FindNamed(Prefs().GetString(keys::kSelectedVehicle, "")))
            selectedPlayerCarIndex = static_cast<int>(named - catalogue->playerCars.data());
    if (selectedPlayerCarIndex < 0 || selectedPlayerCarIndex >= count) selectedPlayerCarIndex = 0;
    ShowSelectedCar();
    SetRegionDropdowns();
    SetNationForStart();
    SetUpMissionButtons();
}

void GX_MainMenuManager::CloseCarSelect() {
    StopAllRoutines();
    OpenMenu(nullptr);
    DestroyShowroom();
    if (MainMenuManager* home = MainMenuManager::instance.get()) {
        home->RebuildShowroom();  // a car bought here joins the home showroom
        home->OpenPanel(MainMenuManager::kHomePanel);
    }
}

void GX_MainMenuManager::OpenMenu(GameObject* menu) {
    SetShown(carSelectMenu.get(), false);
    SetShown(menu, true);
}

// ---------------------------------------------------------------- showroom

void GX_MainMenuManager::SpawnShowroom() {
    DestroyShowroom();
    auto catalogue = GX_PlayerCars::Instance();
    GameObject* point = spawnPoint.get();
    if (!catalogue || !point) {
        Log::Error("car select: ", catalogue ? "no spawn point" : "no vehicle catalogue",
                   "; the showroom is empty");
        return;
    }
    VehiclePackage& package = engine().System<VehiclePackage>();
    for (const SelectablePlayerCars& entry : catalogue->playerCars) {
        VehicleController* car =
            package.SpawnPlayerVehicle(entry.car.ResourcePath(), point->transform().position(),
                                       point->transform().rotation(), true, false, false);
        Tuning tuning;
        if (car) {
            car->gameObject().SetActive(false);
            // A fresh copy still carries its design's own values.
            if (WheelCollider* w = car->frontLeftWheelCollider.get()) {
                tuning.frontCamber = w->camber;
                tuning.wheelOffset = w->wheelOffset;
                tuning.frontHeight = w->suspensionDistance;
                tuning.frontSpring = w->suspensionSpring.spring;
                tuning.frontDamper = w->suspensionSpring.damper;
            }
            if (WheelCollider* w = car->rearLeftWheelCollider.get()) {
                tuning.rearCamber = w->camber;
                tuning.rearHeight = w->suspensionDistance;
                tuning.rearSpring = w->suspensionSpring.spring;
                tuning.rearDamper = w->suspensionSpring.damper;
            }
            if (WheelCollider* w = car->frontRightWheelCollider.get())
                tuning.rimSize = w->transform().localScale().y;
        }
        // A missing template keeps its place, so indices stay the catalogue's.
        instantiatedPlayerCars.emplace_back(car ? &car->gameObject() : nullptr);
        templateTuning_.push_back(tuning);
    }
}

void GX_MainMenuManager::DestroyShowroom() {
    for (const Ref<GameObject>& car : instantiatedPlayerCars)
        if (GameObject* o = car.get()) engine().Destroy(o);
    instantiatedPlayerCars.clear();
    templateTuning_.clear();
    currentCar.reset();
    shown_ = -1;
}

VehicleController* GX_MainMenuManager::ShownController() const {
    if (shown_ < 0 || shown_ >= static_cast<int>(instantiatedPlayerCars.size())) return nullptr;
    GameObject* o = instantiatedPlayerCars[static_cast<size_t>(shown_)].get();
    return o ? o->GetComponent<VehicleController>() : nullptr;
}

void GX_MainMenuManager::ShowSelectedCar() {
    const int k = selectedPlayerCarIndex;
    const SelectablePlayerCars* entry = Entry(k);
    if (!entry || k >= static_cast<int>(instantiatedPlayerCars.size())) return;
    if (entry->price <= 0 && entry->diamond <= 0)
        Prefs().SetInt(keys::Owned(entry->car.name), keys::kFlagSet);

    const bool owned = Owned(*entry);
    const bool selected = Prefs().GetString(keys::kSelectedVehicle, "") == keys::SpawnedName(entry->car.name);
    if (owned) {
        SetLabel(buyCarButton.get(), "");
        SetShown(buyCarButton.get(), false);
        SetShown(buyCarButtonDiamond.get(), false);
        SetShown(selectCarButton.get(), true);
        SetShown(modCarPanel.get(), true);
        SetLabel(selectCarButton.get(), selected ? "SELECTED" : "SELECT");
        if (Button* b = selectCarButton.get()) b->interactable = !selected;
    } else {
        SetShown(selectCarButton.get(), false);
        SetShown(modCarPanel.get(), false);
        const bool diamonds = entry->diamond > 0;  // a diamond price hides the coin one
        SetShown(buyCarButtonDiamond.get(), diamonds);
        SetShown(buyCarButton.get(), !diamonds);
        SetLabel(buyCarButton.get(), "BUY FOR\n" + std::to_string(entry->price));
        SetLabel(buyCarButtonDiamond.get(), "BUY FOR\n" + std::to_string(entry->diamond));
    }
    if (Text* label = carNameText.get()) label->text = entry->car.name;

    for (const Ref<GameObject>& car : instantiatedPlayerCars) SetShown(car.get(), false);
    shown_ = k;
    GameObject* copy = instantiatedPlayerCars[static_cast<size_t>(k)].get();
    SetShown(copy, true);
    currentCar = copy ? copy->GetComponent<GX_PlayerManager>() : nullptr;
    VehicleController* car = ShownController();
    if (car) engine().System<VehiclePackage>().SetPlayerVehicle(car, false, false);
    SetTuningSliders(templateTuning_[static_cast<size_t>(k)]);
    if (car) StartRoutine(LoadStoredTuning(car));
}

Routine GX_MainMenuManager::LoadStoredTuning(VehicleController* car) {
    Ref<VehicleController> target(car);
    co_await WaitSeconds(kTuningLoadDelay);
    if (VehicleController* c = target.get()) VehicleCustomizer::LoadStats(*c);
}

float GX_MainMenuManager::InRangeOrMiddle(const Slider& slider, float value) {
    float low = std::min(slider.minValue, slider.maxValue);
    float high = std::max(slider.minValue, slider.maxValue);
    if (value >= low && value <= high) return value;  // false for NaN too
    return (low + high) / 2;
}

void GX_MainMenuManager::SetTuningSliders(const Tuning& t) {
    auto set = [](Slider* slider, float value) {
        if (slider) slider->SetValueWithoutNotify(InRangeOrMiddle(*slider, value));
    };
    set(frontCamber.get(), t.frontCamber);
    set(rearCamber.get(), t.rearCamber);
    set(rimSize.get(), t.rimSize);
    set(wheelOffset.get(), t.wheelOffset);
    set(frontHeight.get(), t.frontHeight);
    set(rearHeight.get(), t.rearHeight);
    set(frontSpringDamp.get(), t.frontDamper);
    set(rearSpringDamp.get(), t.rearDamper);
    set(frontSpringForce.get(), t.frontSpring);
    set(rearSpringForce.get(), t.rearSpring);
}

void GX_MainMenuManager::SelectPrevious() {
    int count = static_cast<int>(instantiatedPlayerCars.size());
    if (count == 0) return;
    selectedPlayerCarIndex = selectedPlayerCarIndex <= 0 ? count - 1 : selectedPlayerCarIndex - 1;
    ShowSelectedCar();
}

void GX_MainMenuManager::SelectNext() {
    int count = static_cast<int>(instantiatedPlayerCars.size());
    if (count == 0) return;
    selectedPlayerCarIndex = selectedPlayerCarIndex >= count - 1 ? 0 : selectedPlayerCarIndex + 1;
    ShowSelectedCar();
}

void GX_MainMenuManager::SelectCar() {
    const SelectablePlayerCars* entry = Entry(shown_);
    if (!entry || !Owned(*entry)) return;  // the button shows for owned cars only
    // The home menu and the driving scenes go by the car's name; the index is this screen's own.
    Prefs().Atomically([&] {
        Prefs().SetInt(keys::kSelectedPlayerCarIndex, shown_);
        Prefs().SetString(keys::kSelectedVehicle, keys::SpawnedName(entry->car.name));
    });
    Log::Info("selected car: ", keys::SpawnedName(entry->car.name));
    ShowSelectedCar();
}

// ---------------------------------------------------------------- buying

void GX_MainMenuManager::BuyCar() {
    const SelectablePlayerCars* entry = Entry(shown_);
    if (!entry || Owned(*entry) || entry->diamond > 0) return;
    int bought = Prefs().GetInt(keys::kBoughtCarNumber, keys::kCounterDefault);
    if (!ShopPurchase(entry->price,
                      {{keys::Owned(entry->car.name), keys::kFlagSet}, {keys::kBoughtCarNumber, bought + 1}})
             .Buy())
        return;
    PlaySound(kPurchaseSound);
    ShowSelectedCar();
}

void GX_MainMenuManager::BuyCarWithDiamond() {
    const SelectablePlayerCars* entry = Entry(shown_);
    if (!entry || Owned(*entry) || entry->diamond <= 0) return;
    if (GX_API::GetDiamond() < entry->diamond) return;
    Prefs().Atomically([&] {
        GX_API::ConsumeDiamond(entry->diamond);
        Prefs().SetInt(keys::Owned(entry->car.name), keys::kFlagSet);
    });
    PlaySound(kPurchaseSound);
    ShowSelectedCar();
}

// ---------------------------------------------------------------- nickname gate and modes

bool GX_MainMenuManager::NicknameIsValid() const {
    std::string name = Prefs().GetString(keys::kNickname, "");
    return !name.empty() && !std::isspace(static_cast<unsigned char>(name.front()));
}

bool GX_MainMenuManager::PassNicknameGate() {
    if (NicknameIsValid()) return true;
    Toast(kNoNickname);
    CloseCarSelect();
    if (MainMenuManager* home = MainMenuManager::instance.get()) home->OpenNicknamePanel();
    return false;
}

void GX_MainMenuManager::SinglePlayerMode() {
    if (!PassNicknameGate()) return;
    StartRoutine(GoOffline());
}

Routine GX_MainMenuManager::GoOffline() {
    RoomClient& room = engine().platform().room();
    room.Disconnect();
    while (room.IsConnected() && !room.OfflineMode()) co_await WaitFrames(1);
    room.SetOfflineMode(true);
    Log::Info("car select: offline, client state ", ToString(room.State()));
    if (GX_PlayerManager* car = currentCar.get())
        car->ChangeNicknameText(Prefs().GetString(keys::kNickname, ""));
    singlePlayerMode = true;
    SetShown(gameTypeMenu.get(), false);
    OpenSPModeMenu();
}

void GX_MainMenuManager::MultiPlayerMode() {
    if (!PassNicknameGate()) return;
    singlePlayerMode = false;
    // The home menu's online panel is the lobby; it logs in under the stored name.
    CloseCarSelect();
    if (MainMenuManager* home = MainMenuManager::instance.get()) home->MultiPlayerMode();
}

void GX_MainMenuManager::OpenSPModeMenu() {
    SetUpMissionButtons();
    SetShown(SPWindow.get(), true);
    SetShown(SPModesPanel.get(), true);
    SetShown(TCMissionsPanel.get(), false);
    SetShown(ParkingMissionsPanel.get(), false);
}

void GX_MainMenuManager::CloseSPWindow() {
    SetShown(SPWindow.get(), false);
    SetShown(gameTypeMenu.get(), true);
}

void GX_MainMenuManager::SelectSPmode(int mode) {
    if (!missionData || mode < 0 || mode > static_cast<int>(GameMode::Chase)) return;
    missionData->selectedGameMode = mode;
    switch (static_cast<GameMode>(mode)) {
        case GameMode::Free:
            missionData->selectedMissionIndex = 0;
            SinglePlayerButton();
            break;
        case GameMode::TimeCheckpoint:
            SetShown(SPModesPanel.get(), false);
            SetShown(TCMissionsPanel.get(), true);
            break;
        case GameMode::Parking:
            SetShown(SPModesPanel.get(), false);
            SetShown(ParkingMissionsPanel.get(), true);
            break;
        case GameMode::Chase: {
            // Chases have no list: the next one starts.
            MissionData::MissionModeData* data = missionData->ModeData(GameMode::Chase);
            int last = Prefs().GetInt(keys::kChaseLastPassed, keys::kMissionProgressDefault);
            int lastIndex = data ? data->lastMissionIndex : 0;
            missionData->selectedMissionIndex = std::clamp(last + 1, 0, std::max(lastIndex, 0));
            SetShown(SPModesPanel.get(), false);
            SinglePlayerButton();
            break;
        }
    }
}

void GX_MainMenuManager::SelectMissionIndex(int missionIndex) {
    if (missionData) missionData->selectedMissionIndex = missionIndex;
}

void GX_MainMenuManager::SetUpMissionButtons() {
    struct List {
        std::vector<Ref<Button>>* buttons;
        const char* lastPassedKey;
    };
    for (List list : {List{&TCMissionButtons, keys::kTimeCheckpointLastPassed},
                      List{&ParkingMissionButtons, keys::kParkingLastPassed}}) {
        int lastPassed = Prefs().GetInt(list.lastPassedKey, keys::kMissionProgressDefault);
        for (size_t i = 0; i < list.buttons->size(); ++i) {
            Button* button = (*list.buttons)[i].get();
            if (!button) continue;
            int index = static_cast<int>(i);
            button->onClick.Clear();
            button->onClick.Subscribe([this, index] { OnMissionButton(index); });
            bool unlocked = index <= lastPassed + 1;
            // A locked mission cannot be started, only seen.
            button->interactable = unlocked;
            Transform& t = button->transform();
            if (t.childCount() > 0) t.GetChild(0).gameObject().SetActive(unlocked);
            if (t.childCount() > 1) t.GetChild(1).gameObject().SetActive(!unlocked);
        }
    }
    Log::Info("Sp Missions Buttons initialized!");
}

void GX_MainMenuManager::OnMissionButton(int missionIndex) {
    SelectMissionIndex(missionIndex);
    SinglePlayerButton();
    PlaySound(kMissionButtonSound);
}

void GX_MainMenuManager::SinglePlayerButton() {
    if (!missionData) return;
    GameMode mode = missionData->mode();
    int mission = missionData->selectedMissionIndex;
    if (mode != GameMode::Free) {
        const std::vector<std::string>* templates = missionData->Templates(mode);
        if (!templates || mission < 0 || mission >= static_cast<int>(templates->size()) ||
            !Resources::FindPrefab((*templates)[static_cast<size_t>(mission)])) {
            Toast("THIS MISSION IS COMING SOON");
            return;
        }
    }
    PersistentCarrier* carrier = PersistentCarrier::Instance.get();
    if (!carrier) {
        Log::Error("car select: no scene loader; nothing is loaded");
        return;
    }
    SetShown(loadingIndicator.get(), true);
    carrier->NotifyAndLoadScene(MissionData::SceneIndexFor(mode), false);
}

// ---------------------------------------------------------------- region and nation

void GX_MainMenuManager::SetRegionDropdowns() {
    std::string fixed = serverSettings ? serverSettings->fixedRegion : std::string();
    for (int i = 1; i < kRegionCount; ++i) {
        if (fixed != kRegions[i]) continue;
        if (Dropdown* d = dropdownRegionSelection.get()) d->SetValueWithoutNotify(i);
        if (Dropdown* d = dropdownRegionSelectionInsideGarage.get()) d->SetValueWithoutNotify(i);
        return;
    }
    // "N/A" or an unknown region: the dropdowns stay as they are.
}

void GX_MainMenuManager::StoreRegion(int index) {
    if (index < 0 || index >= kRegionCount) return;
    chosenRegion = index == 0 ? std::string() : std::string(kRegions[index]);
    regionChosen = true;
    if (serverSettings) serverSettings->fixedRegion = chosenRegion;
    Log::Info("Initialized region to ", chosenRegion.empty() ? "AUTO" : chosenRegion);
}

void GX_MainMenuManager::OnChangedRegionDropdownValue(int index) {
    StoreRegion(index);
    if (Dropdown* d = dropdownRegionSelectionInsideGarage.get()) d->SetValueWithoutNotify(index);
}

void GX_MainMenuManager::OnChangedRegionDropdownValueFromGarage(int index) {
    // A new region needs a new connection.
    engine().platform().room().Disconnect();
    StoreRegion(index);
    if (Dropdown* d = dropdownRegionSelection.get()) d->SetValueWithoutNotify(index);
}

void GX_MainMenuManager::SetNationForStart() {
    if (Dropdown* d = dropdownNationSelection.get())
        d->SetValueWithoutNotify(Prefs().GetInt(keys::kNation, keys::kNationDefault));
}

void GX_MainMenuManager::OnChangedNationDropdownValue(int index) { Prefs().SetInt(keys::kNation, index); }

}  // namespace gx
