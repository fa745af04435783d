#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/missions/MissionData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"

namespace gx {

class GX_PlayerManager;

class Button;
class GX_NetLobbyManager;
class GameObject;
class InputField;
class Slider;
class Text;
class VehicleController;

// The "Start" scene's main menu: the player's name and coins, a showroom of the owned cars with one
// on show, the panels of the home screen, single-player mode and mission choice, the way online,
// the dealer and the garage, and the nickname. What it chooses reaches the next scene only through
// the preference store, the mission catalogue and the room client's offline flag.
class MainMenuManager : public Component {
public:
    // The live menu; a menu created while another lives does not replace it.
    static inline StaticInstance<MainMenuManager> instance;

    // Panels with a fixed role; the others are authored and opened by their buttons.
    static constexpr int kHomePanel = 0;
    static constexpr int kNicknamePanel = 1;  // opened by itself on a first launch
    static constexpr int kCarsPanel = 3;
    static constexpr int kSinglePlayerPanel = 4;
    static constexpr int kOnlinePanel = 5;
    static constexpr int kMissionModeCount = 3;  // time checkpoint, parking, chase

    Ref<GX_PlayerManager> currentCar;              // the car on show
    Ref<VehicleController> currentCarController;  // and its controller
    Ref<GameObject> spawnPoint;
    std::vector<Ref<GameObject>> menusAndPanels;
    Ref<GameObject> staticElements;  // shown with the home and car panels only
    Ref<Text> playerName;
    Ref<Text> playerCurrency;
    std::vector<Ref<GameObject>> changeCarButtons;
    Ref<Slider> speed;
    Ref<Slider> handling;
    Ref<Slider> brake;
    Ref<InputField> nicknameInput;
    std::shared_ptr<MissionData> missionData;  // the catalogue's instance unless the scene sets one
    Ref<GameObject> spWindow;
    Ref<GameObject> spModesPanel;
    Ref<GameObject> tcMissionsPanel;
    Ref<GameObject> parkingMissionsPanel;
    std::array<Ref<Button>, kMissionModeCount> missionModeButtons;
    std::array<Ref<Text>, kMissionModeCount> missionModeLevelTMP;
    // The next mission's number, time and prize on the two mission panels.
    Ref<Text> tcMissionInfo;
    Ref<Text> parkingMissionInfo;

    bool singlePlayerMode = false;
    std::vector<Ref<GameObject>> instantiatedPlayerCars;  // catalogue order
    int selectedPlayerCarIndex = 0;                       // into instantiatedPlayerCars

    // ---- operations bound to buttons
    void OpenPanel(int panelIndex);
    void OpenScene(int sceneIndex);
    // 1 dealer, 2 garage: both are scene 1, told apart by "MenuIndex". Any other index loads it.
    void SetNextMenu(int index);
    void SelectPrevious();
    void SelectNext();
    void ApplyNickname();
    void MoreGames(int ignored);
    void SinglePlayerMode();
    void OpenSPModeMenu();
    // The mission panel of a mission mode (time checkpoint or parking) with its next mission.
    void OpenMissionModePanel(int mode);
    void SelectSPmode(int mode);
    void SelectMissionIndex(int missionIndex);
    void StartSinglePlayer();
    void MultiPlayerMode();
    void OnPlayerCurrencyChanged();

    // The nickname panel, its field showing the name kept so far.
    void OpenNicknamePanel();

    // While another screen shows its own cars on the turntable.
    void HideShowroom();
    // The owned cars spawned again (one may have been bought meanwhile), the selected one on show.
    void RebuildShowroom();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CreateShowroom();
    void ShowSelectedCar();
    void SetStatisticSliders();
    void ShowAndStoreSelection();
    void SetUpModeButtons();
    // What the player enters or keeps as a name also shows over the car on show.
    void ShowNicknameOnCar(const std::string& nickname);
    bool MissionContentExists(MissionData::GameMode mode, int missionIndex) const;
    void SayComingSoon(MissionData::GameMode mode) const;
    void Toast(const std::string& text) const;
    Routine GoOffline();
    GX_NetLobbyManager* OnlineLobby() const;

    bool subscribed_ = false;
};

}  // namespace gx
