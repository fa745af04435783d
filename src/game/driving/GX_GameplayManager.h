#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"
#include "platform/net/RoomClientListener.h"
#include "platform/reactive/Subscription.h"

namespace gx {

class Button;
class GameObject;
class GX_PlayerManager;
class GX_UICanvasManager;
class NetworkView;
class RoomClient;
class Transform;
class VehicleController;
struct MissionData;

// Runs one match in a driving scene, alone (the room client's offline mode) or in an online room:
// places the course of the room's map, spawns the local car, picks and runs the start path (free,
// mission or race countdown), keeps the match timer and the registry of the match's cars, pays race
// and parkour prizes, and handles pause, quit, restart and leaving the room.
//
//   created -> spawned -> waiting (car held) -> started (raceStarted, car driven) -> finished -> left
//
// A race passes two more gates before it starts: every player's car exists, and every car reports
// that its owner has loaded the match.
class GX_GameplayManager : public Component, public RoomClientListener {
public:
    enum class GameType : int { Race = 0, Drift = 1 };

    static constexpr int kFreePreset = 6;
    static constexpr int kDriftPreset = 2;
    static constexpr float kStartBannerSeconds = 3;
    static constexpr float kCountdownSeconds = 3;
    static constexpr int kParkourPrize = 9090;
    static constexpr int kRacePrizeUnit = 125;  // coins per prize point and player
    static constexpr std::array<float, 8> kRacePlaceTable = {10, 6, 4, 3, 2, 1, 0.5f, 0.25f};
    static constexpr int kFirstRaceGate = 31;  // with 32 gates the first gate accepted is gate 0
    static constexpr int kRaceGateCount = 32;
    static constexpr float kChangeCarModeMaxSpeed = 5;  // km/h

    // The scene's manager, found in the scene on first use.
    static GX_GameplayManager* Instance();

    static inline StaticEvent<GX_PlayerManager*> OnPlayerSpawned;
    static inline StaticEvent<> OnRaceStarted;
    static inline StaticEvent<GX_PlayerManager*> OnRaceFinished;
    static inline StaticEvent<bool> OnRacePaused;
    static inline StaticEvent<> OnConnectedPlayerCountChanged;
    static inline StaticEvent<> OnCheckingGame;
    static inline StaticEvent<> OnGameStart;
    Event<> OnPlayerForceQuit;

    Ref<VehicleController> currentPlayerCar;
    int selectedPlayerCarIndex = 0;
    std::vector<Ref<GameObject>> spawnPoints;  // start positions; 0 is the single-player start
    GameType gameType = GameType::Race;
    bool raceStarted = false;
    bool paused = false;
    float targetTime = 100;
    float currentTimer = 0;
    bool isTimerActive = false;
    bool isNight = false;
    bool isGameInSingleMode = true;
    bool allPlayersConnected = false;
    bool allPlayersReadyToStart = false;
    bool playerReadyToStart = false;
    int spawnPointIndex = 0;
    bool isPlayerSpawned = false;
    Ref<GameObject> trafficSystem;
    MissionData* missionData = nullptr;  // the catalogue asset, which lives for the whole run
    Ref<GameObject> raceFinishLineObj;
    int playersNumber = 0;
    int lastPassedCheckPointIndex = 0;
    int totalCheckpointNumber = 0;
    int playerOrder = 1;
    int raceModePlayerReward = 0;
    int parkourModePlayerReward = 0;
    std::vector<Ref<GameObject>> parkours;
    Ref<GameObject> raceGrid;  // a race room's starting places, behind the start/finish gate
    std::vector<Ref<GX_PlayerManager>> allNetworkPlayersInOrder;
    std::map<int, Ref<GX_PlayerManager>> allNetworkPlayers;

    // The HUD the start paths drive (a scene object; may be missing in tests).
    Ref<GX_UICanvasManager> hud;

    int SelectedPlayerCarIndex() const { return selectedPlayerCarIndex; }
    GX_PlayerManager* LocalPlayer() const;
    // The car's index in `allNetworkPlayersInOrder` (the last entry that is it), -1 when absent.
    int IndexInOrder(const GX_PlayerManager* player) const;

    void StartGame();
    void LoadMap();
    void SpawnPlayer(bool singlePlayer);
    void InitializeGameMode(bool singlePlayer);
    // The preparation, start path, per-frame check and finish of a room's mode text.
    void InitializeRoomMode(const std::string& mode);
    void NetworkPlayerSpawned(int viewID);
    void NetworkPlayerDeSpawned(int viewID);
    void IncreasePlayerOrder() { ++playerOrder; }
    void DeSpawnPlayer();
    void FinishRace_RaceMode();
    // The local car crossed the finish after its last lap: its place is settled among the finish times
    // every client announces, then the race finishes for it.
    void LocalPlayerFinished(GX_PlayerManager* player);
    // Another finisher's announcement (the remote call).
    void RaceFinishAnnounced(int32_t actor, float raceTime);
    static int PlaceAmong(const std::map<int32_t, float>& finishTimes, int32_t actor, float time);
    static constexpr float kFinishSettleSeconds = 0.5f;
    void FinishRace_ParkourMode();
    static int CalculatePlayerRaceModePrize(const GX_PlayerManager& player, int playersNumber);
    int CalculatePlayerRaceModePrize(const GX_PlayerManager& player) const {
        return CalculatePlayerRaceModePrize(player, playersNumber);
    }
    void Retry_ParkourMode();
    void Pause();
    void Quit();
    void Restart();
    void ChangeCarModeButton(Button* button);
    void SirenLightButton();
    void MoreGames();
    void InvokePlayerCountChange() { OnConnectedPlayerCountChanged.Raise(); }
    void InvokeOnPlayerForceQuit() { OnPlayerForceQuit.Raise(); }
    static int SortByTotalPoints(const GX_PlayerManager& a, const GX_PlayerManager& b);
    void CheckGameIn_DriftMode();
    void DriftModeTimer();
    void FinishRace();
    void FinishRace_DriftMode();

    // The room's mode text ("" offline or outside a room).
    std::string RoomGameMode() const;

    // ---- room client callbacks
    void OnLeftRoom(LeaveReason reason) override;
    void OnDisconnected(DisconnectReason reason, const std::string& message) override;
    void OnPlayerLeftRoom(const PlayerInfo& player) override;
    void OnMasterClientSwitched(const PlayerInfo& newMaster) override;
    void OnPlayerAway(const PlayerInfo& player) override;
    void OnPlayerReturned(const PlayerInfo& player) override;
    void OnReconnecting() override;
    void OnRejoinedRoom() override;

protected:
    int ExecutionOrder() const override { return -100; }  // spawns the car before anyone's first frame
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    RoomClient& room() const;
    NetworkView* View() const;
    void RegisterRemoteCalls();
    void ResetMatch();
    void CopySpawnPoints(const Transform& points);
    void SetLocalCar(bool canControl, bool engineRunning);
    void FollowWithCamera(GameObject& car);
    GameObject* SpawnOffline(const std::string& prefabPath);
    GameObject* SpawnOnline(const std::string& prefabPath);
    int ChooseSpawnPoint();
    void CheckForNullPlayers();
    void RemoveMissingPlayers();
    void RaceTimer();
    void OnRaceFinished_RaceMode(GX_PlayerManager* player);
    void OnRaceFinished_ParkourMode(GX_PlayerManager* player);
    void BackToMenu(const std::string& reason);
    void BeginFree();
    void BeginMission();
    void BeginRaceGate();
    void AnnounceRaceStart();
    void RetryPendingSpawns();

    Routine HoldCarAfterAFrame();
    Routine LoadCustomisation(Ref<VehicleController> car);
    Routine StartFree();
    Routine StartMission();
    Routine CheckPlayersAreReady();
    Routine StartRace();
    Routine ChangeCarMode(Ref<Button> button);
    Routine TakeFinishingPlace(Ref<GX_PlayerManager> player, int32_t actor, float time);

    bool listening_ = false;
    bool leaving_ = false;
    Subscription playerCountWatch_;
    std::map<int, double>
        pendingSpawns_;  // announced cars whose objects have not arrived yet: view id -> since
    std::optional<double> raceCountdownStart_;  // on the shared clock, as the master announced it
    std::optional<double> raceStartedAt_;       // the moment the cars were let go, on the shared clock
    std::map<int32_t, float> raceFinishTimes_;  // race time of every finisher, by actor
    bool finishing_ = false;

    static inline StaticInstance<GX_GameplayManager> instance_;
};

}  // namespace gx
