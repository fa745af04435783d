#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"

namespace gx {

class Button;
class Dropdown;
class GX_NetLobbyManager;
class GX_PlayerManager;
class GameObject;
class MissionData;
class Slider;
class Text;
class VehicleController;

// The car-select screen of the "Start" scene: every catalogue car (owned or not) on the showroom
// turntable, bought here with coins or diamonds and selected for driving, the tuning it carries,
// the room region and nation, and single-player missions started from numbered buttons. The home
// menu (MainMenuManager) opens it and gets its own showroom back when it closes.
class GX_MainMenuManager : public Component {
public:
    static inline StaticInstance<GX_MainMenuManager> Instance;
    static inline int playCount = 0;  // car-select screens started in this process

    // Region dropdown entries by index; entry 0 is "no fixed region".
    static constexpr const char* kRegions[] = {"AUTO", "EU", "TR", "SA", "CAE", "KR"};
    static constexpr const char* kNoNickname = "First you need to enter nickname";

    // ---- menus
    Ref<GameObject> carSelectMenu;
    Ref<GameObject> gameTypeMenu;  // the buttons of the screen itself, hidden in the mission window
    Ref<GameObject> loadingIndicator;

    // ---- showroom
    Ref<GameObject> spawnPoint;
    std::vector<Ref<GameObject>> instantiatedPlayerCars;  // run time, one per catalogue entry, in order
    int selectedPlayerCarIndex = 0;                       // run time, a catalogue index
    Ref<GX_PlayerManager> currentCar;                     // run time
    int playerCoins = 0;                                  // run time, the mirrored balance

    // ---- buttons and labels
    Ref<Text> currencyText;
    Ref<Text> diamondText;
    Ref<Text> carNameText;
    Ref<Button> buyCarButton;
    Ref<Button> buyCarButtonDiamond;
    Ref<Button> selectCarButton;
    Ref<GameObject> modCarPanel;  // the tuning read-out, for owned cars

    // ---- sliders: statistics, then the tuning of the car on show
    Ref<Slider> speed;
    Ref<Slider> handling;
    Ref<Slider> brake;
    Ref<Slider> frontCamber;
    Ref<Slider> rearCamber;
    Ref<Slider> rimSize;
    Ref<Slider> wheelOffset;
    Ref<Slider> frontHeight;
    Ref<Slider> rearHeight;
    Ref<Slider> frontSpringForce;
    Ref<Slider> rearSpringForce;
    Ref<Slider> frontSpringDamp;
    Ref<Slider> rearSpringDamp;

    // ---- missions
    std::shared_ptr<MissionData> missionData;  // the catalogue's instance unless the scene sets one
    Ref<GameObject> SPWindow;
    Ref<GameObject> SPModesPanel;
    Ref<GameObject> TCMissionsPanel;
    Ref<GameObject> ParkingMissionsPanel;
    std::vector<Ref<Button>> TCMissionButtons;       // mission order
    std::vector<Ref<Button>> ParkingMissionButtons;  // mission order

    // ---- network
    Ref<GX_NetLobbyManager> serverSettings;  // its fixedRegion is the connection's fixed region
    Ref<Dropdown> dropdownRegionSelection;
    Ref<Dropdown> dropdownRegionSelectionInsideGarage;  // optional: a garage screen's copy
    Ref<Dropdown> dropdownNationSelection;
    bool singlePlayerMode = false;
    // The region chosen in this process, kept for the next visit as the connection settings would be.
    static inline std::string chosenRegion;
    static inline bool regionChosen = false;

    // ---- operations bound to buttons
    void OpenCarSelect();   // from the home menu
    void CloseCarSelect();  // back to the home menu
    void OpenMenu(GameObject* menu);
    void SelectPrevious();
    void SelectNext();
    void SelectCar();
    void BuyCar();
    void BuyCarWithDiamond();
    void SinglePlayerMode();
    void MultiPlayerMode();
    void OpenSPModeMenu();
    void CloseSPWindow();
    void SelectSPmode(int mode);
    void SelectMissionIndex(int missionIndex);
    void SinglePlayerButton();
    void OnChangedRegionDropdownValue(int index);
    void OnChangedRegionDropdownValueFromGarage(int index);
    void OnChangedNationDropdownValue(int index);
    void SetNationForStart();
    void OnPlayerCoinsChanged();

    // The catalogue index of the car on show; -1 when the showroom is empty.
    int ShownCarIndex() const { return shown_; }
    // A slider value inside the slider's range, else the middle of the range.
    static float InRangeOrMiddle(const Slider& slider, float value);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    struct Tuning {
        float frontCamber = 0, rearCamber = 0, rimSize = 1, wheelOffset = 0;
        float frontHeight = 0, rearHeight = 0, frontSpring = 0, rearSpring = 0;
        float frontDamper = 0, rearDamper = 0;
    };

    void SpawnShowroom();
    void DestroyShowroom();
    void ShowSelectedCar();
    void SetTuningSliders(const Tuning& tuning);
    void SetRegionDropdowns();
    void SetUpMissionButtons();
    void OnMissionButton(int missionIndex);
    bool NicknameIsValid() const;
    // Refused without a valid name: the toast, and the home menu's name panel.
    bool PassNicknameGate();
    VehicleController* ShownController() const;
    void StoreRegion(int index);
    Routine GoOffline();
    Routine LoadStoredTuning(VehicleController* car);

    std::vector<Tuning> templateTuning_;  // per copy, read before any stored tuning is applied
    int shown_ = -1;
    bool subscribed_ = false;
    bool started_ = false;
};

}  // namespace gx
