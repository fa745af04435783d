#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"

namespace gx {

class Canvas;
class GameObject;
class GX_PlayerManager;
class GX_UI_NetworkPlayerEndScore;
class GX_UI_NetworkPlayerScore;
class Image;
class Slider;
class Text;

// The in-game HUD of the driving scenes: the gameplay panel, the pause panel, the start banner, the
// race countdown, the drift read-outs and the name tags over the other players' cars. It follows the
// gameplay manager's events and forwards its quit and restart buttons to it.
class GX_UICanvasManager : public Component {
public:
    static GX_UICanvasManager* Instance();

    static inline StaticEvent<> OnUpdate;
    static inline StaticEvent<> OnLateUpdate;

    Ref<Canvas> canvas;
    Ref<GX_PlayerManager> player;

    Ref<GameObject> gamePlayPanel;
    Ref<GameObject> gameOverPanel;
    Ref<GameObject> optionsPanel;
    Ref<GameObject> currentPointsPanel;
    Ref<GameObject> totalPointsPanel;
    Ref<GameObject> startingCountdownPanel;
    Ref<GameObject> driftStatsWindow;
    Ref<GameObject> settingsPanelRetryButton;
    Ref<GameObject> pauseButtonObj;
    Ref<GameObject> changeCarMode;
    Ref<GameObject> respawnButton;
    Ref<GameObject> minimapWindow;

    Ref<Text> currentPoints;
    Ref<Text> currentCoins;
    Ref<Text> currentMP;
    std::vector<Ref<Text>> totalPointsText;
    Ref<Slider> comboSlider;
    Ref<Text> startingCountdownText;
    Ref<GameObject> startInfo;

    // Race windows.
    Ref<GameObject> multiplayerModesWindow;
    Ref<GameObject> raceModeWindow;
    Ref<Text> raceMode_LapTxt;
    Ref<Text> raceMode_TimeTxt;
    Ref<GameObject> raceFinishedPanel;
    Ref<GameObject> wrongWayWarning;  // shown while the local car takes the gates out of order
    Ref<Text> finishpanel_playerFinishTime;
    Ref<Text> finishpanel_playerPosition;
    Ref<Text> finishpanel_playerPositionSuffix;
    Ref<Text> finishpanel_playerReward;
    Ref<GameObject> finishPanel_playersStatsParent;
    Ref<GameObject> finishPanel_returnMainMenu;
    std::string raceEndedPlayerStats;  // prefab of one result row

    // Parkour windows: the run's time while driving, the result panel with its retry at the finish.
    Ref<GameObject> parkourModeWindow;
    Ref<Text> parkourMode_timeTxt;
    Ref<Text> parkourMode_finishTimeTxt;
    Ref<Text> parkourMode_finishRewardTxt;
    Ref<GameObject> parkourFinishedPanel;

    // The live score list of the room's players.
    std::string networkPlayerScoreTemplate;
    Ref<GameObject> networkPlayerScoreContent;
    std::vector<Ref<GX_UI_NetworkPlayerScore>> allNetworkPlayerScores;
    std::string networkPlayerEndScoreTemplate;
    Ref<GameObject> networkPlayerEndScoreContent;
    std::vector<Ref<GX_UI_NetworkPlayerEndScore>> allNetworkPlayerEndScores;
    // The summary's read-outs of the local car.
    std::vector<Ref<Text>> totalAwardText;
    std::vector<Ref<Text>> totalDriftDistanceText;

    // Where the name tags over other players' cars go, and the prefab of one.
    Ref<GameObject> nameTagsParent;
    std::string nameTagTemplate;

    void OpenGameplayPanel();
    void StartInfo(float duration);
    static void SwitchPanel(GameObject* panel, bool active);
    void SetStartingCountdown(const std::string& text);
    void PauseButton();
    void SettingsPanelRetryButton();
    void Restart();
    void Quit();
    // The car-mode and police-lights buttons, passed to the gameplay manager.
    void ChangeCarModeButton();
    void SirenLightButton();

    // A race room's windows: lap and time while racing, the result panel and rows at the finish.
    void EnterRaceMode();
    void OnSceneStarted_RaceMode();
    void GameplayManager_OnRaceFinished_RaceMode(GX_PlayerManager* finished);
    // The remote call: one line of the race result list. `fromLocalPlayer` marks the row.
    void AddPlayerStats(const std::string& playerName, float raceDuration, int rank, bool fromLocalPlayer);
    // "01:23:50" for 83.5 s: minutes, seconds and hundredths.
    static std::string ConvertFloatTimeToStringFormat(float seconds);
    // "st", "nd", "rd" or "th" by the last digit of the place.
    static std::string SetPlayerPositionSuffix(int place);

    // A parkour room's windows and the respawn button; the result panel at the finish.
    void EnterParkourMode();
    void OnSceneStarted_ParkourMode();
    void GameplayManager_OnRaceFinished_ParkourMode(GX_PlayerManager* finished);
    // The result panel's RETRY: the run again from the start.
    void OnRetryParkourMode();
    // Hides the result panel and empties it; the driving windows come back.
    void ClearParkourResult();

    void OnUpdate_DriftMode();
    // A score line for every car of the match that has none yet.
    void CheckNetworkPlayers();
    // The end-of-match summary: the local car's points, coins and drift distance, and a line per car.
    void ShowSessionValues();
    void ListNetworkPlayersEndRace();
    void OnLateUpdate_DriftMode();
    void PlayerManager_OnScoreAchieved(GX_PlayerManager* scored);
    static void ResetEvents();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    void SubscribeGameplay();
    void UnsubscribeGameplay();
    void GameplayManager_OnPlayerSpawned(GX_PlayerManager* spawned);
    void GameplayManager_OnRaceStarted();
    void GameplayManager_OnRacePaused(bool paused);
    void RefreshNameTags();
    bool IsSinglePlayer() const;

    void RegisterRemoteCalls();
    Routine ShowRaceRewardNextFrame();
    Routine ShowParkourRewardNextFrame();

    bool subscribed_ = false;
    bool raceMode_ = false;
    bool parkourMode_ = false;
    bool driftReadouts_ = false;
    std::vector<Ref<GX_PlayerManager>> tagged_;
};

}  // namespace gx
