#include "game/flow/MainMenuManager.h"

#include <algorithm>
#include <cctype>

#include "game/driving/GX_PlayerManager.h"
#include "game/driving/net/GX_NetLobbyManager.h"
#include "game/flow/PersistentCarrier.h"
#include "game/flow/SceneIndex.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/profile/GX_Settings.h"
#include "game/widgets/GX_UIInformer.h"
#include "game/widgets/UIInfoDisplayer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/net/RoomClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {
namespace {

using GameMode = MissionData::GameMode;

constexpr int kGeneratedNicknameEnd = 9999;  // "Player_0" to "Player_9998"

// The three mission modes in the order of their buttons, with their saved progress and how the
// player calls them.
struct MissionMode {
    GameMode mode;
    const char* lastPassedKey;
    const char* shownName;
};
// Row i belongs to missionModeButtons[i] and missionModeLevelTMP[i], so reordering the rows means
// reordering those slots in the scene too.
constexpr std::array<MissionMode, MainMenuManager::kMissionModeCount> kMissionModes = {{
    {GameMode::TimeCheckpoint, keys::kTimeCheckpointLastPassed, "CHECKPOINT RUNS"},
    {GameMode::Parking, keys::kParkingLastPassed, "PARKING MISSIONS"},
    {GameMode::Chase, keys::kChaseLastPassed, "CHASE MISSIONS"},
}};

// Gives null for a mode without a row, such as Free; callers need their own wording for that case.
const MissionMode* FindMissionMode(GameMode mode) {
    for (const MissionMode& m : kMissionModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

const Color kLevelTextOpen{0, 0, 0, 1};
const Color kLevelTextDone{1, 1, 1, 1};
constexpr const char* kLevelPrefix = "LEVEL ";
constexpr const char* kAllLevelsCompleted = "ALL LEVELS COMPLETED";

// The online message box's place, shared with the lobby's own messages.
constexpr int kInfoAnchor = 1;
constexpr float kInfoX = -150, kInfoY = 150, kInfoWidth = 650, kInfoHeight = 150;

// A statistic of 0..1 shown with a tenth at least, so no bar reads empty.
float StatisticBar(float x) { return x < 0 ? 0.1f : 0.1f + 0.9f * std::min(x, 1.f); }

// Accepts null, so a slot left empty in the scene is skipped and the rest of the menu still works.
void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The next mission of a mode, or kNoMissionLeft once its last one is passed.
int NextMission(const MissionData::MissionModeData& data) {
    // Indices count from 0. With mission 2 passed and 9 the last, the next is 3; with 9 passed
    // none is left. Callers recognise the "none left" value by its being below zero, so it must
    // stay negative.
    return data.lastPassedMissionIndex < data.lastMissionIndex ? data.lastPassedMissionIndex + 1
                                                               : MissionData::kNoMissionLeft;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void MainMenuManager::OnCreate() {
    if (!instance) instance = this;
    if (!missionData) missionData = MissionData::Instance();
    GX_API::GetUnlockedVehicles();  // free cars are owned before the showroom lists them
}

void MainMenuManager::OnEnable() {
    // The flag keeps a repeated enable from subscribing twice, which would run the handler twice
    // for one change of coins.
    if (subscribed_) return;
    GX_API::OnPlayerCoinsChanged.Subscribe(this, &MainMenuManager::OnPlayerCurrencyChanged);
    subscribed_ = true;
}

void MainMenuManager::OnDisable() {
    if (!subscribed_) return;
    GX_API::OnPlayerCoinsChanged.Unsubscribe(this, &MainMenuManager::OnPlayerCurrencyChanged);
    subscribed_ = false;
}

void MainMenuManager::OnDestroy() { instance.ClearIf(this); }

void MainMenuManager::OnFirstFrame() {
    // A game paused in a driving scene may have brought the player here.
    engine().time.timeScale = 1;
    engine().platform().audio().SetPaused(false);

    PrefsStore& prefs = engine().platform().prefs();
    // Clears the dealer or garage choice that SetNextMenu stored on the way out, so it does not
    // outlive that visit.
    prefs.SetInt(keys::kMenuIndex, keys::kMenuIndexElsewhere);
    // An empty name (left by older builds) is as good as none: the lobby would log in without one.
    bool firstLaunch = prefs.GetString(keys::kNickname, "").empty();
    // The generated name is stored before anything reads it, so the label, the car and the online
    // login all find the same one. firstLaunch has to be taken beforehand, as the stored name is
    // no longer empty afterwards.
    if (firstLaunch)
        prefs.SetString(keys::kNickname, keys::kGeneratedNicknamePrefix +
                                             std::to_string(Random::Range(0, kGeneratedNicknameEnd)));
    std::string nickname = prefs.GetString(keys::kNickname, "");
    if (Text* label = playerName.get()) {
        // With rich text off, markup typed into a name is shown as plain characters and cannot
        // restyle the label.
        label->richText = false;
        label->text = nickname;
    }
    // The subscription reports changes only, so the first amount has to be fetched here.
    OnPlayerCurrencyChanged();

    // This order matters: ShowSelectedCar needs the list and index from CreateShowroom, and the
    // sliders and the nickname need the car it finds. OpenPanel comes last because it counts the
    // cars to decide on the arrows.
    CreateShowroom();
    ShowSelectedCar();
    SetUpModeButtons();
    SetStatisticSliders();
    ShowNicknameOnCar(nickname);
    if (firstLaunch) {
        OpenNicknamePanel();  // a new player is asked; keeping the generated name is one press
    } else {
        OpenPanel(kHomePanel);
    }
}

// ---------------------------------------------------------------- showroom

void MainMenuManager::CreateShowroom() {
    instantiatedPlayerCars.clear();
    auto catalogue = GX_PlayerCars::Instance();
    GameObject* point = spawnPoint.get();
    if (!catalogue || !point) {
        Log::Error("main menu: ", catalogue ? "no spawn point" : "no vehicle catalogue",
                   "; the showroom is empty");
        return;
    }
    PrefsStore& prefs = engine().platform().prefs();
    for (const SelectablePlayerCars& entry : catalogue->playerCars) {
        if (prefs.GetInt(keys::Owned(entry.car.name), 0) != keys::kFlagSet) continue;
        VehicleController* car = engine().System<VehiclePackage>().SpawnPlayerVehicle(
            entry.car.ResourcePath(), point->transform().position(), point->transform().rotation(), true,
            false, false);
        if (!car) continue;  // logged by the package
        car->gameObject().SetActive(false);
        instantiatedPlayerCars.emplace_back(&car->gameObject());
    }
    if (instantiatedPlayerCars.empty()) {
        Log::Error("main menu: the player owns no car");
        return;
    }

    const std::string firstName = instantiatedPlayerCars.front()->name();
    if (!prefs.HasKey(keys::kSelectedVehicle)) prefs.SetString(keys::kSelectedVehicle, firstName);
    std::string selected = prefs.GetString(keys::kSelectedVehicle, "");
    auto match = std::find_if(instantiatedPlayerCars.begin(), instantiatedPlayerCars.end(),
                              [&](const Ref<GameObject>& car) { return car && car->name() == selected; });
    if (match == instantiatedPlayerCars.end()) {
        // A car no longer owned, or a name from elsewhere: the player drives what is on show.
        Log::Info("main menu: \"", selected, "\" is not an owned car; ", firstName, " is selected");
        prefs.SetString(keys::kSelectedVehicle, firstName);
        match = instantiatedPlayerCars.begin();
    }
    selectedPlayerCarIndex = static_cast<int>(match - instantiatedPlayerCars.begin());
    (*match)->SetActive(true);
}

void MainMenuManager::ShowSelectedCar() {
    for (const Ref<GameObject>& car : instantiatedPlayerCars) SetShown(car.get(), false);
    currentCarController.reset();
    currentCar.reset();
    if (selectedPlayerCarIndex < 0 ||
        selectedPlayerCarIndex >= static_cast<int>(instantiatedPlayerCars.size()))
        return;
    GameObject* shown = instantiatedPlayerCars[static_cast<size_t>(selectedPlayerCarIndex)].get();
    if (!shown) return;
    shown->SetActive(true);
    currentCarController = shown->GetComponent<VehicleController>();
    currentCar = shown->GetComponent<GX_PlayerManager>();
    engine().System<VehiclePackage>().SetPlayerVehicle(currentCarController.get());
}

void MainMenuManager::HideShowroom() {
    for (const Ref<GameObject>& car : instantiatedPlayerCars) SetShown(car.get(), false);
}

void MainMenuManager::RebuildShowroom() {
    for (const Ref<GameObject>& car : instantiatedPlayerCars)
        if (GameObject* o = car.get()) engine().Destroy(o);
    CreateShowroom();
    ShowSelectedCar();
    SetStatisticSliders();
    ShowNicknameOnCar(engine().platform().prefs().GetString(keys::kNickname, ""));
}

// Each value is divided by what counts as a full bar. An engine torque of 500 gives 0.5 and so a
// bar of 0.55; 1000 or more fills it. Without a car the bars go to 0, below the tenth a real car
// gets at least.
void MainMenuManager::SetStatisticSliders() {
    VehicleController* car = currentCarController.get();
    auto set = [](Slider* slider, float value) {
        if (slider) slider->SetValueWithoutNotify(value);
    };
    set(speed.get(), car ? StatisticBar(car->maxEngineTorque / 1000) : 0);
    set(handling.get(), car ? StatisticBar(car->tractionHelperStrength / 0.6f) : 0);
    set(brake.get(), car ? StatisticBar(car->brakeTorque / 5000) : 0);
}

void MainMenuManager::SelectPrevious() {
    int count = static_cast<int>(instantiatedPlayerCars.size());
    if (count == 0) return;
    // Wraps round: with three cars, going back from 0 leads to 2.
    selectedPlayerCarIndex = selectedPlayerCarIndex <= 0 ? count - 1 : selectedPlayerCarIndex - 1;
    ShowAndStoreSelection();
}

void MainMenuManager::SelectNext() {
    int count = static_cast<int>(instantiatedPlayerCars.size());
    if (count == 0) return;
    // Wraps the other way: with three cars, 2 is followed by 0.
    selectedPlayerCarIndex = selectedPlayerCarIndex >= count - 1 ? 0 : selectedPlayerCarIndex + 1;
    ShowAndStoreSelection();
}

void MainMenuManager::ShowAndStoreSelection() {
    ShowSelectedCar();
    SetStatisticSliders();
    VehicleController* car = currentCarController.get();
    if (!car) return;
    // The name is stored and not the index, because a newly owned car that stands earlier in the
    // catalogue shifts the indices of those after it.
    engine().platform().prefs().SetString(keys::kSelectedVehicle, car->gameObject().name());
    Log::Info("selected car: ", car->gameObject().name());
}

void MainMenuManager::ShowNicknameOnCar(const std::string& nickname) {
    if (GX_PlayerManager* car = currentCar.get()) car->ChangeNicknameText(nickname);
}

// ---------------------------------------------------------------- panels and scenes

void MainMenuManager::OpenPanel(int panelIndex) {
    // With a single car there is nothing to switch to, so the arrows stay hidden even on the car
    // panel.
    bool arrows = panelIndex == kCarsPanel && instantiatedPlayerCars.size() > 1;
    for (const Ref<GameObject>& arrow : changeCarButtons) SetShown(arrow.get(), arrows);
    SetShown(staticElements.get(), panelIndex == kHomePanel || panelIndex == kCarsPanel);
    std::string opened = "none";
    // Walks through all panels, so opening one closes the others. An index outside the list closes
    // every panel and logs "none".
    for (size_t i = 0; i < menusAndPanels.size(); ++i) {
        GameObject* panel = menusAndPanels[i].get();
        bool open = static_cast<int>(i) == panelIndex;
        if (open && panel) opened = panel->name();
        SetShown(panel, open);
    }
    Log::Info("Panel Opened is no ", panelIndex, ": ", opened);
}

void MainMenuManager::OpenNicknamePanel() {
    // The text is set without notice, so filling in the field does not count as input by the
    // player.
    if (InputField* field = nicknameInput.get())
        field->SetTextWithoutNotify(engine().platform().prefs().GetString(keys::kNickname, ""));
    OpenPanel(kNicknamePanel);
}

void MainMenuManager::OpenScene(int sceneIndex) {
    PersistentCarrier* carrier = PersistentCarrier::Instance;
    if (!carrier) {
        Log::Error("main menu: no scene loader; scene ", sceneIndex, " is not loaded");
        return;
    }
    carrier->NotifyAndLoadScene(sceneIndex, false);
}

void MainMenuManager::SetNextMenu(int index) {
    if (index == keys::kMenuIndexDealer || index == keys::kMenuIndexGarage) {
        // Stored before the load, because the dealer scene has only this value to tell which of
        // its two menus is wanted.
        engine().platform().prefs().SetInt(keys::kMenuIndex, index);
        OpenScene(scenes::kDealer);
        return;
    }
    // The values for dealer and garage are caught above, so the scenes with those same numbers
    // cannot be reached this way; OpenScene takes a scene index as it is.
    OpenScene(index);
}

// ---------------------------------------------------------------- nickname and links

void MainMenuManager::ApplyNickname() {
    InputField* field = nicknameInput.get();
    std::string name = field ? field->text() : std::string();
    // A missing field counts as an empty name and is refused. Only the first character is tested
    // for space: "A B" passes, " AB" does not. The cast to unsigned char is needed because isspace
    // is undefined for negative values, which bytes of non-English letters can have.
    const char* refusal = nullptr;
    if (name.empty())
        refusal = "Name cannot be empty !";
    else if (std::isspace(static_cast<unsigned char>(name.front())))
        refusal = "First character of the name cannot be space !";
    if (refusal) {
        // The stored name stays: wiping it would leave the player nameless online.
        Toast(refusal);
        if (field) field->SetTextWithoutNotify("");
        return;
    }
    PrefsStore& prefs = engine().platform().prefs();
    prefs.SetString(keys::kNickname, name);
    if (Text* label = playerName.get()) {
        label->richText = false;
        label->text = name;
    }
    ShowNicknameOnCar(name);
    OpenPanel(kHomePanel);
    // A finished quest keeps its state; otherwise a later change of name would set it back to
    // merely reached.
    if (prefs.GetString(keys::kChangeName, keys::kChangeNameNotYet) != keys::kQuestDone)
        prefs.SetString(keys::kChangeName, keys::kChangeNameReached);
}

void MainMenuManager::MoreGames(int) {
    auto settings = GX_Settings::Instance();
    if (!settings || settings->developerPageUrl.empty()) {
        Toast("The games page is not available");
        return;
    }
    // The quest below advances only after the page was asked for; without an address the method
    // has already returned.
    engine().platform().urls().Open(settings->developerPageUrl);
    PrefsStore& prefs = engine().platform().prefs();
    if (prefs.GetString(keys::kMoreGames, keys::kMoreGamesNotYet) != keys::kQuestDone)
        prefs.SetString(keys::kMoreGames, keys::kMoreGamesReached);
}

void MainMenuManager::OnPlayerCurrencyChanged() {
    if (Text* label = playerCurrency.get()) label->text = std::to_string(GX_API::GetCurrency());
}

void MainMenuManager::Toast(const std::string& text) const {
    // Without an informer in the scene the message goes to the log, so a refusal still leaves a
    // trace.
    if (GX_UIInformer* informer = GX_UIInformer::Instance.get()) {
        informer->Info(text);
        return;
    }
    Log::Warning("main menu: no toast for \"", text, "\"");
}

// ---------------------------------------------------------------- single player

void MainMenuManager::SinglePlayerMode() { StartRoutine(GoOffline()); }

// Runs over several frames, since the connection may take time to close. Offline mode is set only
// after that, and the panel opens last, so no mission can be chosen from it while the client is
// still online.
Routine MainMenuManager::GoOffline() {
    RoomClient& room = engine().platform().room();
    room.Disconnect();
    // An offline client reports itself connected; it has nothing to wait for.
    while (room.IsConnected() && !room.OfflineMode()) co_await WaitFrames(1);
    room.SetOfflineMode(true);
    Log::Info("main menu: offline, client state ", ToString(room.State()));
    singlePlayerMode = true;
    OpenPanel(kSinglePlayerPanel);
    OpenSPModeMenu();
}

// Returns the window to the choice of mode, whichever mission panel was left open last time.
void MainMenuManager::OpenSPModeMenu() {
    SetShown(spWindow.get(), true);
    SetShown(spModesPanel.get(), true);
    SetShown(tcMissionsPanel.get(), false);
    SetShown(parkingMissionsPanel.get(), false);
}

void MainMenuManager::SetUpModeButtons() {
    PrefsStore& prefs = engine().platform().prefs();
    for (size_t i = 0; i < kMissionModes.size(); ++i) {
        MissionData::MissionModeData* data =
            missionData ? missionData->ModeData(kMissionModes[i].mode) : nullptr;
        if (!data) continue;
        // Copies the saved progress into the shared catalogue. NextMission reads it from there, so
        // the mission panels and SelectSPmode depend on this having run.
        data->lastPassedMissionIndex =
            prefs.GetInt(kMissionModes[i].lastPassedKey, keys::kMissionProgressDefault);
        bool left = data->lastPassedMissionIndex < data->lastMissionIndex;
        if (Button* button = missionModeButtons[i].get()) button->interactable = left;
        if (Text* label = missionModeLevelTMP[i].get()) {
            label->color = left ? kLevelTextOpen : kLevelTextDone;
            // The next index is one above the last passed, and the shown number one above that:
            // with mission 2 passed, the label says "LEVEL 4". OpenMissionModePanel reaches the
            // same number as next + 1.
            label->text =
                left ? kLevelPrefix + std::to_string(data->lastPassedMissionIndex + 2) : kAllLevelsCompleted;
        }
    }
}

void MainMenuManager::OpenMissionModePanel(int mode) {
    GameMode m = static_cast<GameMode>(mode);
    GameObject* panel = m == GameMode::TimeCheckpoint ? tcMissionsPanel.get()
                        : m == GameMode::Parking      ? parkingMissionsPanel.get()
                                                      : nullptr;
    Text* info = m == GameMode::TimeCheckpoint ? tcMissionInfo.get()
                 : m == GameMode::Parking      ? parkingMissionInfo.get()
                                               : nullptr;
    // Chase takes this way, as it has a button but no panel here.
    if (!panel) {
        SelectSPmode(mode);  // a mode without a panel of its own starts at once
        return;
    }
    MissionData::MissionModeData* data = missionData ? missionData->ModeData(m) : nullptr;
    int next = data ? NextMission(*data) : MissionData::kNoMissionLeft;
    // The time and prize lists may be shorter than the list of missions, so each part is added
    // only if it has an entry. Index 3 with 90.7 seconds and a prize of 500 reads "LEVEL 4   TIME
    // 90 s   PRIZE 500"; the cast drops the fraction.
    if (info && data && next >= 0) {
        size_t n = static_cast<size_t>(next);
        std::string line = kLevelPrefix + std::to_string(next + 1);
        if (n < data->missionStartTimes.size())
            line += "   TIME " + std::to_string(static_cast<int>(data->missionStartTimes[n])) + " s";
        if (n < data->missionRewards.size()) line += "   PRIZE " + std::to_string(data->missionRewards[n]);
        info->text = line;
    } else if (info) {
        info->text = kAllLevelsCompleted;
    }
    SetShown(spModesPanel.get(), false);
    SetShown(tcMissionsPanel.get(), panel == tcMissionsPanel.get());
    SetShown(parkingMissionsPanel.get(), panel == parkingMissionsPanel.get());
}

void MainMenuManager::SelectSPmode(int mode) {
    if (!missionData) {
        Log::Error("main menu: no mission catalogue; nothing to play");
        return;
    }
    GameMode m = static_cast<GameMode>(mode);
    MissionData::MissionModeData* data = missionData->ModeData(m);
    // Free needs no mission data and goes on with mission 0. Any other mode without data marks the
    // choice as none left, so a later StartSinglePlayer does nothing.
    if (m != GameMode::Free && !data) {
        missionData->selectedMissionIndex = MissionData::kNoMissionLeft;
        return;
    }
    // For a mode played to its end this is negative. It then skips the content check and is
    // recorded, and StartSinglePlayer returns without loading a scene.
    int mission = data ? NextMission(*data) : 0;
    // A refused choice leaves the hand-off as it was, so the next scene is not told of a mode it cannot run.
    if (mission >= 0 && !MissionContentExists(m, mission)) {
        SayComingSoon(m);
        return;
    }
    // Both values must be in place before StartSinglePlayer, which takes no arguments and reads
    // the choice back from the catalogue.
    missionData->selectedGameMode = mode;
    missionData->selectedMissionIndex = mission;
    StartSinglePlayer();
}

void MainMenuManager::SelectMissionIndex(int missionIndex) {
    // Changes the mission only and keeps the mode chosen before. The index is not checked until
    // StartSinglePlayer, and a later SelectSPmode replaces it with the next mission.
    if (missionData) missionData->selectedMissionIndex = missionIndex;
}

bool MainMenuManager::MissionContentExists(GameMode mode, int missionIndex) const {
    if (mode == GameMode::Free) return true;
    const std::vector<std::string>* templates = missionData ? missionData->Templates(mode) : nullptr;
    // The range is tested before the template is looked up, so an index from a button cannot read
    // past the list.
    if (!templates || missionIndex < 0 || missionIndex >= static_cast<int>(templates->size())) return false;
    return Resources::FindPrefab((*templates)[static_cast<size_t>(missionIndex)]) != nullptr;
}

// A mode whose missions have not been built yet would load an empty scene.
void MainMenuManager::SayComingSoon(GameMode mode) const {
    // A mode without a row in the table is announced as "THESE MISSIONS ARE COMING SOON".
    const MissionMode* m = FindMissionMode(mode);
    Toast(std::string(m ? m->shownName : "THESE MISSIONS") + " ARE COMING SOON");
}

void MainMenuManager::StartSinglePlayer() {
    if (!missionData || missionData->selectedMissionIndex < 0) return;
    GameMode mode = missionData->mode();
    // Checked again although SelectSPmode has done so, because a button can call this directly
    // after SelectMissionIndex has set some other index.
    if (!MissionContentExists(mode, missionData->selectedMissionIndex)) {
        SayComingSoon(mode);
        return;
    }
    OpenScene(MissionData::SceneIndexFor(mode));
}

// ---------------------------------------------------------------- online

GX_NetLobbyManager* MainMenuManager::OnlineLobby() const {
    // The lobby that is this menu's online panel, else the scene's.
    if (menusAndPanels.size() > static_cast<size_t>(kOnlinePanel))
        if (GameObject* panel = menusAndPanels[static_cast<size_t>(kOnlinePanel)].get())
            if (auto* lobby = panel->GetComponent<GX_NetLobbyManager>()) return lobby;
    // Reached when fewer than six panels are listed, when the online slot is empty, or when its
    // panel carries no lobby.
    return GX_NetLobbyManager::Instance();
}

void MainMenuManager::MultiPlayerMode() {
    RoomClient& room = engine().platform().room();
    // Must come before the connection test: a client still in offline mode reports itself
    // connected and would be taken for an online one.
    room.SetOfflineMode(false);
    singlePlayerMode = false;
    GX_NetLobbyManager* lobby = OnlineLobby();
    if (!lobby) {
        Log::Error("main menu: the scene has no lobby");
        Toast("Online play is not available");
        return;
    }
    if (room.IsConnected()) {
        // The name may have changed since the login, so a client that stayed connected is given
        // the stored one again.
        room.SetNickname(engine().platform().prefs().GetString(keys::kNickname, ""));
        if (!room.InLobby()) room.JoinLobby();
        OpenPanel(kOnlinePanel);
        Log::Info("main menu: is connected now!");
        return;
    }
    Log::Info("main menu: is NOT connected now!");
    // The panel opens before the login starts, so a login that fails and returns to the home panel
    // is not covered up by a later OpenPanel.
    OpenPanel(kOnlinePanel);
    if (UIInfoDisplayer* box = UIInfoDisplayer::Instance())
        box->Info("CONNECTING ...", kInfoAnchor, kInfoX, kInfoY, kInfoWidth, kInfoHeight);
    lobby->Login();  // closes the message once connected, or hands back to the home panel
}

}  // namespace gx
