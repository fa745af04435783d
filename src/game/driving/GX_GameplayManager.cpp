#include "game/driving/net/TrafficCarManagerNet.h"
#include "game/driving/GX_GameplayManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/driving/ChaseCameraFeel.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/driving/net/WireContract.h"
#include "game/flow/PersistentCarrier.h"
#include "game/flow/SceneIndex.h"
#include "game/missions/MissionData.h"
#include "game/missions/ParkourManager.h"
#include "game/missions/ParkourRespawnManager.h"
#include "game/missions/SPMissionManager.h"
#include "game/missions/WrongWayCheck.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/profile/GX_Settings.h"
#include "game/widgets/GX_UIInformer.h"
#include "game/widgets/HornAndSiren.h"
#include "game/widgets/UIInfoDisplayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/input/Input.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkSystem.h"
#include "platform/network/NetworkView.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/reactive/WatchSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleCustomizer.h"
#include "platform/vehicle/VehicleNetSync.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {
namespace {

constexpr float kRaceGateLimitSeconds = 30;  // a player whose car never arrives does not hold the race
// How long an announced car may take to appear here before its entry is dropped.
constexpr float kPendingSpawnSeconds = 10;

void Show(GameObject* o, bool shown) {
    // Accepts null, so callers can pass optional scene objects straight from their references.
    if (o) o->SetActive(shown);
}

void Toast(const std::string& text) {
    if (GX_UIInformer* informer = GX_UIInformer::Instance.get()) informer->Info(text);
}

// The first catalogue car named in the saved selection; else the first car the player owns; else the
// first car of the catalogue.
const SelectablePlayerCars* ChooseCar(const GX_PlayerCars& catalogue, const std::string& selected,
                                      const PrefsStore& prefs) {
    // The returned pointer points into the catalogue, so it is valid only while the caller keeps
    // the catalogue alive and unchanged.
    if (const SelectablePlayerCars* named = catalogue.FindNamed(selected)) return named;
    for (const SelectablePlayerCars& entry : catalogue.playerCars)
        if (prefs.GetInt(keys::Owned(entry.car.name), 0) == keys::kFlagSet) return &entry;
    return catalogue.playerCars.empty() ? nullptr : &catalogue.playerCars.front();
}

std::string TimeText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

}  // namespace

GX_GameplayManager* GX_GameplayManager::Instance() {
    // Looks the manager up again whenever the cached reference is empty, inactive objects
    // included, so callers can reach it before OnCreate has run. The result is null when there is
    // no engine or no manager in the scene.
    if (!instance_)
        if (Engine* engine = Engine::Current())
            instance_ = engine->FindObjectOfType<GX_GameplayManager>(true);
    return instance_.get();
}

RoomClient& GX_GameplayManager::room() const { return engine().platform().room(); }

NetworkView* GX_GameplayManager::View() const { return GetComponent<NetworkView>(); }

std::string GX_GameplayManager::RoomGameMode() const {
    // Offline mode counts as having no room, so the mode comes back empty, as it does when the
    // room lacks the property.
    const CurrentRoom* current = room().OfflineMode() ? nullptr : room().Room();
    if (!current) return {};
    return GetProperty<std::string>(current->customProperties, wire::kRoomGameMode, std::string());
}

GX_PlayerManager* GX_GameplayManager::LocalPlayer() const {
    VehicleController* car = currentPlayerCar.get();
    return car ? car->GetComponent<GX_PlayerManager>() : nullptr;
}

int GX_GameplayManager::IndexInOrder(const GX_PlayerManager* player) const {
    // Stays -1 for a null player or one that is not in the list.
    int index = -1;
    for (size_t i = 0; i < allNetworkPlayersInOrder.size(); ++i)
        if (player && allNetworkPlayersInOrder[i].get() == player) index = static_cast<int>(i);
    return index;
}

// ---------------------------------------------------------------- creation and start-up

void GX_GameplayManager::OnCreate() {
    instance_ = this;
    OnPlayerSpawned.Clear();
    OnRaceStarted.Clear();
    OnRaceFinished.Clear();
    OnRacePaused.Clear();
    OnConnectedPlayerCountChanged.Clear();
    OnCheckingGame.Clear();
    OnGameStart.Clear();
    OnPlayerForceQuit.Clear();
    Log::Info("GX_GamaplayManager -> Reset Events!");
    allPlayersConnected = allPlayersReadyToStart = isPlayerSpawned = false;
    spawnPointIndex = 0;
    // A scene entered without a room (started straight into it) is single-player too.
    isGameInSingleMode = room().OfflineMode() || !room().InRoom();
    engine().time.timeScale = 1;
    engine().platform().audio().SetPaused(false);
    engine().System<VehiclePackage>().SetBehaviorPreset(kFreePreset);
    OnPlayerForceQuit.Subscribe(this, &GX_GameplayManager::CheckForNullPlayers);
    if (!missionData) missionData = MissionData::Instance().get();
    RegisterRemoteCalls();
}

void GX_GameplayManager::RegisterRemoteCalls() {
    NetworkView* view = View();
    if (!view) return;
    // Gives null when the first argument is missing or of another type, so a malformed call is
    // dropped. The pointer refers into the argument list and must not be kept after the call.
    auto viewIdArg = [](const std::vector<NetValue>& args) -> const int32_t* {
        return args.empty() ? nullptr : std::get_if<int32_t>(&args[0]);
    };
    view->RegisterRpc(wire::kNetworkPlayerSpawned.name, [this, viewIdArg](const auto& args, const RpcInfo&) {
        if (const int32_t* id = viewIdArg(args)) NetworkPlayerSpawned(*id);
    });
    view->RegisterRpc(wire::kNetworkPlayerDeSpawned.name,
                      [this, viewIdArg](const auto& args, const RpcInfo&) {
                          if (const int32_t* id = viewIdArg(args)) NetworkPlayerDeSpawned(*id);
                      });
    view->RegisterRpc(wire::kIncreasePlayerOrder.name,
                      [this](const auto&, const RpcInfo&) { IncreasePlayerOrder(); });
    // The finisher is identified by the call's sender and not by an argument, so a client can only
    // announce a time under its own actor number.
    view->RegisterRpc(wire::kRaceFinished.name, [this](const auto& args, const RpcInfo& info) {
        const float* time = args.empty() ? nullptr : std::get_if<float>(&args[0]);
        if (time) RaceFinishAnnounced(info.sender, *time);
    });
    view->RegisterRpc(wire::kRaceCountdown.name, [this](const auto& args, const RpcInfo& info) {
        const std::string* at = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        const CurrentRoom* current = room().Room();
        // Only the room's master sets the start; anyone else's call is ignored.
        if (!at || !current || info.sender != current->masterActor) return;
        // When no number could be read, the end pointer stays at the start of the text. The finite
        // check matters because strtod also accepts "nan" and "inf", and the shared clock would
        // never reach either, leaving StartRace waiting for good.
        char* end = nullptr;
        double start = std::strtod(at->c_str(), &end);
        if (end == at->c_str() || !std::isfinite(start)) return;
        raceCountdownStart_ = start;
    });
}

void GX_GameplayManager::OnEnable() {
    room().AddListener(this);
    listening_ = true;
}

void GX_GameplayManager::OnDisable() {
    // The flag lets OnDestroy call this again after a normal disable without removing the listener
    // twice.
    if (listening_) room().RemoveListener(this);
    listening_ = false;
}

void GX_GameplayManager::OnDestroy() {
    OnDisable();
    // Clears the shared pointer only if it still names this object; a newer manager may already
    // have put itself there.
    instance_.ClearIf(this);
    // A single-player pause stops the engine's time, which would stay stopped after this object is
    // gone.
    if (paused && isGameInSingleMode) engine().time.timeScale = 1;
}

void GX_GameplayManager::OnFirstFrame() {
    // Watching the list's size means the code that adds or removes players does not have to report
    // the change itself.
    playerCountWatch_ = engine().System<WatchSystem>().Watch<size_t>(
        this, [this] { return allNetworkPlayersInOrder.size(); },
        [this](const size_t&) { InvokePlayerCountChange(); });
    StartGame();
    playerReadyToStart = true;
}

// The order matters. LoadMap moves the spawn points before SpawnPlayer uses them, and
// InitializeGameMode subscribes the begin step before OnGameStart is raised; raised earlier, the
// event would start no mode.
void GX_GameplayManager::StartGame() {
    LoadMap();
    PrefsStore& prefs = engine().platform().prefs();
    selectedPlayerCarIndex =
        prefs.GetInt(keys::kSelectedPlayerCarIndex, keys::kSelectedPlayerCarIndexDefault);
    engine().platform().audio().SetVolume(prefs.GetFloat(keys::kMasterVolume, keys::kMasterVolumeDefault));
    SpawnPlayer(isGameInSingleMode);
    StartRoutine(HoldCarAfterAFrame());
    InitializeGameMode(isGameInSingleMode);
    OnGameStart.Raise();
}

Routine GX_GameplayManager::HoldCarAfterAFrame() {
    co_await WaitFrames(1);
    // The car is read from the member after the wait, so one that was never spawned or has gone by
    // then is skipped.
    if (VehicleController* car = currentPlayerCar.get()) VehiclePackage::SetControl(car, false);
}

void GX_GameplayManager::LoadMap() {
    if (isGameInSingleMode || !room().InRoom()) return;
    const CurrentRoom* current = room().Room();
    if (RoomGameMode() == wire::kModeRace) {
        if (GameObject* grid = raceGrid.get()) CopySpawnPoints(grid->transform());
        return;
    }
    if (RoomGameMode() != wire::kModeParkour || !current) return;
    int map = GetProperty<int32_t>(current->customProperties, wire::kMapIndex, -1);
    for (size_t i = 0; i < parkours.size(); ++i) {
        GameObject* course = parkours[i].get();
        if (!course) return;
        course->SetActive(static_cast<int>(i) == map);
    }
    // The shown course brings its own start places.
    if (map < 0 || map >= static_cast<int>(parkours.size())) {
        Log::Warning("parkour room on map ", map, ", which is no course of this scene: every course hidden");
        return;
    }
    auto* course = parkours[static_cast<size_t>(map)]->GetComponent<ParkourManager>();
    if (!course) return;
    for (size_t i = 0; i < spawnPoints.size() && i < course->spawnPoints.size(); ++i)
        if (GameObject* target = spawnPoints[i].get(); target && course->spawnPoints[i])
            target->transform().SetPositionAndRotation(course->spawnPoints[i]->transform().position(),
                                                       course->spawnPoints[i]->transform().rotation());
}

void GX_GameplayManager::CopySpawnPoints(const Transform& points) {
    // Pairs points by index and stops at the shorter list. With 8 spawn points and 6 children, the
    // first 6 move and the last 2 keep their places.
    for (size_t i = 0; i < spawnPoints.size() && static_cast<int>(i) < points.childCount(); ++i)
        if (GameObject* target = spawnPoints[i].get()) {
            Transform& from = points.GetChild(static_cast<int>(i));
            target->transform().SetPositionAndRotation(from.position(), from.rotation());
        }
}

// ---------------------------------------------------------------- spawning

void GX_GameplayManager::SpawnPlayer(bool singlePlayer) {
    auto catalogue = GX_PlayerCars::Instance();
    PrefsStore& prefs = engine().platform().prefs();
    const SelectablePlayerCars* entry =
        catalogue ? ChooseCar(*catalogue, prefs.GetString(keys::kSelectedVehicle, ""), prefs) : nullptr;
    // SpawnOffline, SpawnOnline and ChooseSpawnPoint rely on this check: they use the first spawn
    // point, or the size of the list, without testing again.
    if (!entry || spawnPoints.empty() || !spawnPoints.front()) {
        Log::Error("gameplay: no car or no spawn point; nothing to drive");
        Toast("No car to drive: the car list or the spawn points are missing");
        return;
    }
    GameObject* car =
        singlePlayer ? SpawnOffline(entry->car.ResourcePath()) : SpawnOnline(entry->car.ResourcePath());
    if (!car) return;
    // Set before the event is raised and the camera attached, so handlers that ask for the local
    // player can already find the car.
    currentPlayerCar = car->GetComponent<VehicleController>();
    isPlayerSpawned = true;
    auto* player = car->GetComponent<GX_PlayerManager>();
    OnPlayerSpawned.Raise(player);
    FollowWithCamera(*car);
    StartRoutine(LoadCustomisation(currentPlayerCar));
}

GameObject* GX_GameplayManager::SpawnOffline(const std::string& prefabPath) {
    Transform* point = &spawnPoints.front()->transform();
    VehicleController* car = engine().System<VehiclePackage>().SpawnPlayerVehicle(
        prefabPath, point->position(), point->rotation(), true, false, true);
    if (!car) return nullptr;
    // A single-player car has no network identity.
    if (NetworkView* view = car->GetComponent<NetworkView>()) engine().Destroy(view);
    return &car->gameObject();
}

int GX_GameplayManager::ChooseSpawnPoint() {
    RoomClient& c = room();
    // A point this player already holds is kept; OnLeftRoom clears it, so the next room starts
    // with a new choice.
    int index = GetProperty<int32_t>(c.LocalPlayerProperties(), wire::kSpawnPoint, wire::kNoSpawnPoint);
    if (index == wire::kNoSpawnPoint) {
        std::vector<int> held;
        // Collects the points of the other players only. The choice is then published as a player
        // property, which is where the other clients look when they pick theirs.
        for (const PlayerInfo& player : c.PlayerList())
            if (player.actorNumber != c.LocalActor())
                held.push_back(
                    GetProperty<int32_t>(player.customProperties, wire::kSpawnPoint, wire::kNoSpawnPoint));
        index = wire::PickFreeSpawnPoint(held, static_cast<int>(spawnPoints.size()));
        if (index != wire::kNoSpawnPoint) c.SetLocalPlayerProperties({{wire::kSpawnPoint, int32_t{index}}});
    }
    // When no free point was found, the clamp still yields a usable index. The list must not be
    // empty, or the upper bound would be -1, below the lower one.
    return std::clamp(index, 0, static_cast<int>(spawnPoints.size()) - 1);
}

GameObject* GX_GameplayManager::SpawnOnline(const std::string& prefabPath) {
    spawnPointIndex = ChooseSpawnPoint();
    GameObject* chosen = spawnPoints[static_cast<size_t>(spawnPointIndex)].get();
    Transform* point = &(chosen ? chosen : spawnPoints.front().get())->transform();
    GameObject* car =
        engine().System<NetworkSystem>().Instantiate(prefabPath, point->position(), point->rotation());
    if (!car) {
        Log::Error("gameplay: the car \"", prefabPath, "\" could not be created in the room");
        return nullptr;
    }
    if (auto* player = car->GetComponent<GX_PlayerManager>()) player->SetEnabled(true);
    auto* controller = car->GetComponent<VehicleController>();
    if (controller) engine().System<VehiclePackage>().SetPlayerVehicle(controller, false, true);
    if (NetworkView* carView = car->GetComponent<NetworkView>(); carView && View())
        View()->RPC(wire::kNetworkPlayerSpawned.name, RpcTarget::AllBuffered, {int32_t{carView->viewId}});
    return car;
}

Routine GX_GameplayManager::LoadCustomisation(Ref<VehicleController> car) {
    // The car can disappear during either wait, so its reference is tested again after each one.
    co_await WaitPhysicsStep();
    if (VehicleController* c = car.get()) VehicleCustomizer::LoadStats(*c);
    co_await WaitPhysicsStep();
    if (VehicleController* c = car.get()) c->lowBeamHeadLightsOn = isNight;
}

void GX_GameplayManager::FollowWithCamera(GameObject& car) {
    Camera* camera = Camera::main(engine());
    if (!camera) return;
    GameObject& view = camera->gameObject();
    auto* chase = view.GetComponent<ChaseCamera>();
    if (!chase) chase = view.AddComponent<ChaseCamera>();
    chase->SetTarget(&car);
    chase->Snap();
    if (!view.GetComponent<ChaseCameraFeel>()) view.AddComponent<ChaseCameraFeel>();
    // The cars' horns and sirens are positioned sounds: someone must hear them from behind the car.
    if (!engine().FindObjectOfType<AudioListener>()) view.AddComponent<AudioListener>();
}

void GX_GameplayManager::DeSpawnPlayer() {
    GX_PlayerManager* player = LocalPlayer();
    if (!player || !View()) return;
    // This only announces the departure so that the lists drop the car; it does not destroy the
    // object.
    View()->RPC(wire::kNetworkPlayerDeSpawned.name, RpcTarget::AllBuffered, {int32_t{player->ViewId()}});
}

// ---------------------------------------------------------------- start paths

void GX_GameplayManager::ResetMatch() {
    currentTimer = 0;
    // Takes off any per-frame check left from before. The modes that need a timer subscribe it
    // again themselves.
    OnCheckingGame.Clear();
    Show(raceFinishLineObj.get(), false);
}

void GX_GameplayManager::InitializeGameMode(bool singlePlayer) {
    if (singlePlayer) {
        ResetMatch();
        bool free = !missionData || missionData->mode() == MissionData::GameMode::Free;
        OnGameStart.Subscribe(this,
                              free ? &GX_GameplayManager::BeginFree : &GX_GameplayManager::BeginMission);
        Show(trafficSystem.get(), true);
        return;
    }
    TrafficCarManagerNet::PrepareRoomTraffic(trafficSystem.get(), RoomGameMode());
    InitializeRoomMode(RoomGameMode());
}

void GX_GameplayManager::InitializeRoomMode(const std::string& mode) {
    Log::Info("Current room game mode is: ", mode);
    if (mode == wire::kModeFree) {
        ResetMatch();
        PrefsStore& prefs = engine().platform().prefs();
        if (prefs.GetString(keys::kLoginMPFreeMode, keys::kLoginMPFreeModeNotYet) != keys::kQuestDone)
            prefs.SetString(keys::kLoginMPFreeMode, keys::kLoginMPFreeModeReached);
        OnGameStart.Subscribe(this, &GX_GameplayManager::BeginFree);
    } else if (mode == wire::kModeRace) {
        currentTimer = 0;
        const CurrentRoom* current = room().Room();
        playersNumber = current ? static_cast<int>(current->players.size()) : 1;
        Show(raceFinishLineObj.get(), true);
        playerOrder = 1;
        lastPassedCheckPointIndex = kFirstRaceGate;
        totalCheckpointNumber = kRaceGateCount;
        OnGameStart.Subscribe(this, &GX_GameplayManager::BeginRaceGate);
        OnCheckingGame.Subscribe(this, &GX_GameplayManager::RaceTimer);
        OnRaceFinished.Subscribe(this, &GX_GameplayManager::OnRaceFinished_RaceMode);
        if (GX_UICanvasManager* h = hud.get()) h->EnterRaceMode();
    } else if (mode == wire::kModeParkour) {
        currentTimer = 0;
        OnGameStart.Subscribe(this, &GX_GameplayManager::BeginFree);
        OnCheckingGame.Subscribe(this, &GX_GameplayManager::RaceTimer);
        OnRaceFinished.Subscribe(this, &GX_GameplayManager::OnRaceFinished_ParkourMode);
        if (GX_UICanvasManager* h = hud.get()) h->EnterParkourMode();
    } else {
        Toast("This room's mode cannot be played yet");
    }
}

// These small wrappers exist because the events call plain methods, while the start sequences are
// coroutines that must be handed to StartRoutine.
void GX_GameplayManager::BeginFree() { StartRoutine(StartFree()); }
void GX_GameplayManager::BeginMission() { StartRoutine(StartMission()); }
void GX_GameplayManager::BeginRaceGate() { StartRoutine(CheckPlayersAreReady()); }

// Registers the local car with the vehicle package; while paused it stays held until the pause ends.
void GX_GameplayManager::SetLocalCar(bool canControl, bool engineRunning) {
    VehicleController* car = currentPlayerCar.get();
    if (!car) return;
    engine().System<VehiclePackage>().SetPlayerVehicle(car, canControl && !paused, engineRunning);
}

Routine GX_GameplayManager::StartFree() {
    if (GX_UICanvasManager* h = hud.get()) {
        h->OpenGameplayPanel();
        GX_UICanvasManager::SwitchPanel(h->startingCountdownPanel.get(), false);
    }
    co_await WaitPhysicsStep();
    SetLocalCar(false, true);
    co_await WaitFrames(1);
    // Listeners and the mission are started while the car is still held; control and the started
    // flag come last.
    OnRaceStarted.Raise();
    if (SPMissionManager* missions = SPMissionManager::Instance.get()) missions->StartMission();
    SetLocalCar(true, true);
    raceStarted = true;
}

Routine GX_GameplayManager::StartMission() {
    if (GX_UICanvasManager* h = hud.get()) {
        h->OpenGameplayPanel();
        GX_UICanvasManager::SwitchPanel(h->startingCountdownPanel.get(), false);
        GX_UICanvasManager::SwitchPanel(h->driftStatsWindow.get(), false);
    }
    co_await WaitPhysicsStep();
    SetLocalCar(false, true);
    if (GX_UICanvasManager* h = hud.get()) h->StartInfo(kStartBannerSeconds);
    co_await WaitSeconds(kStartBannerSeconds);
    OnRaceStarted.Raise();
    if (SPMissionManager* missions = SPMissionManager::Instance.get()) missions->StartMission();
    if (missionData && missionData->mode() == MissionData::GameMode::Chase) {
        if (VehicleController* active = engine().System<VehiclePackage>().ActivePlayerVehicle())
            active->sirenSoundOn = true;
        if (auto* button = engine().FindObjectOfType<SirenSoundButton>()) button->soundON = true;
        SirenLightButton();
    }
    SetLocalCar(true, true);
    raceStarted = true;
}

Routine GX_GameplayManager::CheckPlayersAreReady() {
    // One deadline covers both stages below: if the cars take 20 s to appear, 10 s remain for them
    // to become ready. Unscaled time keeps it running whatever the time scale is.
    double limit = engine().time.unscaledTime + kRaceGateLimitSeconds;
    co_await WaitUntil([this, limit] {
        const CurrentRoom* current = room().Room();
        // The expected number is read again on each check, so a player who leaves while the others
        // wait lowers it.
        size_t expected = current ? current->players.size() : 1;
        if (engine().time.unscaledTime > limit) return true;
        return engine().FindObjectsOfType<GX_PlayerManager>().size() >= expected;
    });
    allPlayersConnected = true;
    for (;;) {
        if (allPlayersReadyToStart) {
            StartRoutine(StartRace());
            co_return;
        }
        // Empty references do not count as unready, and an empty list counts as ready, so a
        // vanished car cannot hold up the start.
        bool all = true;
        for (auto& ref : allNetworkPlayersInOrder)
            if (GX_PlayerManager* car = ref.get(); car && !car->readyToStart) all = false;
        // The flag is acted on at the top of the loop in the next frame. OnMasterClientSwitched
        // reads it too, to tell whether a start is due.
        if (all || engine().time.unscaledTime > limit) allPlayersReadyToStart = true;
        co_await WaitFrames(1);
    }
}

void GX_GameplayManager::AnnounceRaceStart() {
    // The start is announced once, and only by the master. Other clients return here and wait for
    // the remote call to fill in the value.
    if (raceCountdownStart_ || !room().IsMasterClient() || !View()) return;
    // The start lies one banner length ahead on the shared clock, which leaves time for the call
    // to reach the others.
    double start = room().ServerTime() + kStartBannerSeconds;
    View()->RPC(wire::kRaceCountdown.name, RpcTarget::AllBuffered, {TimeText(start)});
    raceCountdownStart_ = start;
}

// Every client counts the same digits at the same moment: the master sets when the countdown
// begins on the shared clock, and every client shows the banner until then.
Routine GX_GameplayManager::StartRace() {
    co_await WaitUntil([this] { return allPlayersReadyToStart; });
    AnnounceRaceStart();
    co_await WaitUntil([this] { return raceCountdownStart_.has_value(); });
    // Copied once, so a later announcement cannot shift the countdown while it is running.
    double start = *raceCountdownStart_;
    if (GX_UICanvasManager* h = hud.get()) {
        h->OpenGameplayPanel();
        // The banner fills only the time that is left: with a start at 105.0 and a clock at 102.5
        // it lasts 2.5 s. A client that gets here after the start shows none.
        double banner = start - room().ServerTime();
        if (banner > 0) h->StartInfo(static_cast<float>(banner));
    }
    co_await WaitUntil([this, start] { return room().ServerTime() >= start; });
    if (GX_UICanvasManager* h = hud.get())
        GX_UICanvasManager::SwitchPanel(h->startingCountdownPanel.get(), true);
    int shown = 0;
    for (;;) {
        double t = room().ServerTime() - start;
        if (t > kCountdownSeconds) break;
        // Each digit lasts one second from the start: t = 0.4 gives 3, t = 1.4 gives 2 and t = 2.9
        // gives 1. From 3 on the value is 0, which shows nothing new. Since t comes from the clock
        // and not from counted frames, a slow client skips digits instead of falling behind.
        int digit = t < 1 ? 3 : t < 2 ? 2 : t < 3 ? 1 : 0;
        if (digit > 0 && digit != shown) {
            shown = digit;
            // The wall clock goes only into the log, where the digits of different machines can be
            // compared; the countdown itself follows the shared clock.
            auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            Log::Info("race countdown ", digit, " at shared time ", TimeText(room().ServerTime()), " (wall ",
                      wall.count(), " ms)");
            if (GX_UICanvasManager* h = hud.get()) h->SetStartingCountdown(std::to_string(digit));
        }
        co_await WaitFrames(1);
    }
    if (GX_UICanvasManager* h = hud.get())
        GX_UICanvasManager::SwitchPanel(h->startingCountdownPanel.get(), false);
    // Derived from the announced start and not from the moment this line runs, so a client that
    // leaves the loop late still times the race from the same instant.
    raceStartedAt_ = start + kCountdownSeconds;
    OnRaceStarted.Raise();
    WrongWayCheck::NavigateTo(engine(),
                              WrongWayCheck::ExpectedGate(lastPassedCheckPointIndex, totalCheckpointNumber));
    SetLocalCar(true, true);
    raceStarted = true;
}

// ---------------------------------------------------------------- per frame

void GX_GameplayManager::OnFrame() {
    // Raised only between the start and the finish, so clearing raceStarted also stops the timers.
    if (raceStarted) OnCheckingGame.Raise();
    RetryPendingSpawns();
    if (engine().platform().input().GetActionDown(Action::PoliceLights) && currentPlayerCar &&
        currentPlayerCar->canControl)
        SirenLightButton();
}

// A race's time is read off the shared clock, so every client times it alike.
void GX_GameplayManager::RaceTimer() {
    // Outside a shared-clock race, as in parkour, the time is the sum of the frame times.
    if (raceStartedAt_ && room().InRoom())
        currentTimer = static_cast<float>(room().ServerTime() - *raceStartedAt_);
    else
        currentTimer += engine().time.deltaTime;
}

// ---------------------------------------------------------------- the player registry

void GX_GameplayManager::NetworkPlayerSpawned(int viewID) {
    // A known id is ignored only while its car still exists; an id whose reference has emptied may
    // register again.
    if (allNetworkPlayers.contains(viewID) && allNetworkPlayers[viewID]) return;
    NetworkView* view = engine().System<NetworkSystem>().FindView(viewID);
    auto* player = view ? view->GetComponent<GX_PlayerManager>() : nullptr;
    // The entry keeps the time of the first announcement, so repeated ones do not extend the wait.
    if (!player) {
        // The announcement can come before the car's object is built; it is tried again.
        pendingSpawns_.try_emplace(viewID, engine().time.unscaledTime);
        return;
    }
    allNetworkPlayers[viewID] = player;
    allNetworkPlayersInOrder.push_back(player);
}

void GX_GameplayManager::RetryPendingSpawns() {
    for (auto it = pendingSpawns_.begin(); it != pendingSpawns_.end();) {
        // Copied out of the map because the entry may be erased before the id is used.
        auto [id, since] = *it;
        NetworkView* view = engine().System<NetworkSystem>().FindView(id);
        bool arrived = view && view->GetComponent<GX_PlayerManager>();
        // A car first missed at 100 s is looked for up to and including 110 s and given up after
        // that.
        if (!arrived && engine().time.unscaledTime - since <= kPendingSpawnSeconds) {
            ++it;
            continue;
        }
        // Erased before registering, because NetworkPlayerSpawned can itself add to this map. The
        // iterator returned by erase carries the loop on.
        it = pendingSpawns_.erase(it);
        if (arrived) NetworkPlayerSpawned(id);
    }
}

void GX_GameplayManager::NetworkPlayerDeSpawned(int viewID) {
    auto it = allNetworkPlayers.find(viewID);
    if (it == allNetworkPlayers.end()) return;
    // The pointer is read before the erase invalidates the iterator. It may be null if the car has
    // already gone, in which case the sweep below removes the empty references.
    GX_PlayerManager* player = it->second.get();
    allNetworkPlayers.erase(it);
    std::erase_if(allNetworkPlayersInOrder,
                  [&](const Ref<GX_PlayerManager>& r) { return !r || r.get() == player; });
}

void GX_GameplayManager::CheckForNullPlayers() {
    // Waits two frame lengths, about 0.04 s at 0.02 s a frame. Only entries whose reference is
    // empty by then are removed.
    InvokeAfter(2 * engine().time.deltaTime, [this] { RemoveMissingPlayers(); });
}

void GX_GameplayManager::RemoveMissingPlayers() {
    std::erase_if(allNetworkPlayersInOrder, [](const Ref<GX_PlayerManager>& r) { return !r; });
    std::erase_if(allNetworkPlayers, [](const auto& entry) { return !entry.second; });
}

int GX_GameplayManager::SortByTotalPoints(const GX_PlayerManager& a, const GX_PlayerManager& b) {
    // Ordered for a descending sort: a negative result puts the first player ahead because it has
    // more points.
    float pa = a.SubTotalPoints(), pb = b.SubTotalPoints();
    return pa > pb ? -1 : pa < pb ? 1 : 0;
}

// ---------------------------------------------------------------- finishing

int GX_GameplayManager::CalculatePlayerRaceModePrize(const GX_PlayerManager& player, int players) {
    int place = player.playerOrder;
    // The table has eight places; later places win nothing.
    if (place < 1 || place > static_cast<int>(kRacePlaceTable.size())) return 0;
    // Places count from 1 and the table from 0, so third place reads entry 2. The prize grows with
    // the number of players, and the cast drops any fraction.
    double prize =
        static_cast<double>(kRacePlaceTable[static_cast<size_t>(place - 1)]) * players * kRacePrizeUnit;
    return static_cast<int>(prize);
}

void GX_GameplayManager::FinishRace_RaceMode() { OnRaceFinished.Raise(LocalPlayer()); }

// Two cars that cross within a message's travel time would both take the next place by the count
// alone. Every finisher announces its race time; a finisher waits a moment for the announcements of
// anyone who crossed just before it, then takes its place among all the times it knows, as every
// client does from the same announcements.
void GX_GameplayManager::LocalPlayerFinished(GX_PlayerManager* player) {
    // Crossing the line again after finishing is ignored, so a player announces one time and is
    // paid once.
    if (!player || finishing_) return;
    finishing_ = true;
    // Taken at the crossing; the timer keeps running while the place is being settled.
    float time = currentTimer;
    int32_t actor = room().InRoom() ? room().LocalActor() : 0;
    // Stored directly, so the result does not depend on the player's own announcement coming back.
    // If it does, it writes the same time under the same actor. Outside a room the actor is 0.
    raceFinishTimes_[actor] = time;
    if (NetworkView* view = View()) {
        view->RPC(wire::kRaceFinished.name, RpcTarget::AllBuffered, {time});
        view->RPC(wire::kIncreasePlayerOrder.name, RpcTarget::AllBuffered);
    }
    StartRoutine(TakeFinishingPlace(Ref<GX_PlayerManager>(player), actor, time));
}

void GX_GameplayManager::RaceFinishAnnounced(int32_t actor, float raceTime) {
    // Rejects NaN, infinite and negative times, which would spoil the comparison of places. A
    // second announcement by the same actor replaces the first.
    if (std::isfinite(raceTime) && raceTime >= 0) raceFinishTimes_[actor] = raceTime;
}

int GX_GameplayManager::PlaceAmong(const std::map<int32_t, float>& finishTimes, int32_t actor, float time) {
    // One more than the number of better finishers, with equal times going to the lower actor
    // number. With times 41.9 for actor 1 and 42.1 for both 2 and 3, actor 2 is second and actor 3
    // third. This rule gives clients with the same times the same order.
    int place = 1;
    for (const auto& [other, t] : finishTimes)
        if (other != actor && (t < time || (t == time && other < actor))) ++place;
    return place;
}

Routine GX_GameplayManager::TakeFinishingPlace(Ref<GX_PlayerManager> player, int32_t actor, float time) {
    // Announcements that arrive during this wait are counted; later ones no longer change the
    // place. The wait uses real seconds, not game time.
    co_await WaitRealSeconds(kFinishSettleSeconds);
    GX_PlayerManager* p = player.get();
    if (!p) co_return;
    // Set before the finish event is raised, because the prize is calculated from it.
    p->playerOrder = PlaceAmong(raceFinishTimes_, actor, time);
    FinishRace_RaceMode();
}

void GX_GameplayManager::OnRaceFinished_RaceMode(GX_PlayerManager* player) {
    SetLocalCar(false, true);
    raceStarted = false;
    // With no local player the reward is 0, and the rest of the finish still runs.
    raceModePlayerReward = player ? CalculatePlayerRaceModePrize(*player) : 0;
    GX_API::AddCurrency(raceModePlayerReward);
    Log::Info("race finished in place ", player ? player->playerOrder : 0, " of ", playersNumber, ": prize ",
              raceModePlayerReward);
}

void GX_GameplayManager::FinishRace_ParkourMode() { OnRaceFinished.Raise(LocalPlayer()); }

void GX_GameplayManager::OnRaceFinished_ParkourMode(GX_PlayerManager*) {
    SetLocalCar(false, true);
    raceStarted = false;
    parkourModePlayerReward = kParkourPrize;
    GX_API::AddCurrency(kParkourPrize);
    Log::Info("parkour finished in ", TimeText(currentTimer), " s: prize ", parkourModePlayerReward);
}

void GX_GameplayManager::Retry_ParkourMode() {
    ParkourRespawnManager* respawn = ParkourRespawnManager::Find(engine());
    if (respawn) respawn->selectedAreaIndex = -1;
    if (auto* course = engine().FindObjectOfType<ParkourManager>()) course->completed = false;
    SetLocalCar(true, true);
    raceStarted = true;
    currentTimer = 0;
    if (respawn) respawn->RespawnPlayer();
    if (GX_UICanvasManager* h = hud.get()) h->ClearParkourResult();
}

void GX_GameplayManager::CheckGameIn_DriftMode() {
    VehicleController* car = currentPlayerCar.get();
    if (currentTimer <= 0 || (car && car->espBroken)) FinishRace_DriftMode();
    if (allNetworkPlayers.size() > 1)
        std::stable_sort(allNetworkPlayersInOrder.begin(), allNetworkPlayersInOrder.end(),
                         [](const Ref<GX_PlayerManager>& a, const Ref<GX_PlayerManager>& b) {
                             // A missing player sorts after a present one, and two missing ones
                             // compare as equal, which keeps the ordering valid for the sort.
                             if (!a || !b) return static_cast<bool>(a);
                             return SortByTotalPoints(*a, *b) < 0;
                         });
}

// Counts down, unlike RaceTimer; CheckGameIn_DriftMode ends the run when the value reaches zero.
void GX_GameplayManager::DriftModeTimer() { currentTimer -= engine().time.deltaTime; }

void GX_GameplayManager::FinishRace_DriftMode() {
    SetLocalCar(false, true);
    raceStarted = false;
    OnRaceFinished.Raise(LocalPlayer());
}

void GX_GameplayManager::FinishRace() {
    SetLocalCar(false, true);
    GX_PlayerManager* player = LocalPlayer();
    if (player) {
        // Scoring is switched off before the coins are read and paid out; the cast drops any
        // fraction of a coin.
        player->canScore = false;
        GX_API::AddCurrency(static_cast<int>(player->SubTotalCoins()));
    }
    OnRaceFinished.Raise(player);
}

// ---------------------------------------------------------------- buttons

void GX_GameplayManager::Pause() {
    paused = !paused;
    // Alone, the world stops with the pause; a room goes on, only this car is held.
    if (isGameInSingleMode) {
        engine().time.timeScale = paused ? 0.f : 1.f;
        engine().platform().audio().SetPaused(paused);
    }
    // Ending a pause before the start leaves the car held, because raceStarted is still false; the
    // start sequence releases it later.
    if (VehicleController* car = currentPlayerCar.get())
        VehiclePackage::SetControl(car, !paused && raceStarted);
    OnRacePaused.Raise(paused);
}

void GX_GameplayManager::Quit() {
    if (leaving_) return;
    if (room().Reconnecting()) room().Disconnect();  // the held place is given up, not waited for
    if (isGameInSingleMode || !room().InRoom()) {
        BackToMenu("");
        return;
    }
    DeSpawnPlayer();
    room().LeaveRoom();
}

void GX_GameplayManager::BackToMenu(const std::string& reason) {
    // Leaving a room and losing the connection can both lead here; only the first call loads the
    // menu.
    if (leaving_) return;
    leaving_ = true;
    engine().time.timeScale = 1;
    engine().platform().audio().SetPaused(false);
    // Escaped because the reason can contain text from outside, such as a disconnect message,
    // which must be shown literally and not read as formatting.
    if (!reason.empty()) Toast(Text::EscapeMarkup(reason));
    if (PersistentCarrier* carrier = PersistentCarrier::Instance.get()) {
        carrier->NotifyAndLoadScene(scenes::kStart, false);
        return;
    }
    engine().LoadSceneAsync(scenes::kStart);  // started straight into this scene: no loader to go through
}

void GX_GameplayManager::OnLeftRoom(LeaveReason reason) {
    room().SetLocalPlayerProperties({{wire::kSpawnPoint, int32_t{wire::kNoSpawnPoint}}});
    BackToMenu(reason == LeaveReason::Kicked       ? wire::kKickedMessage
               : reason == LeaveReason::ServerLost ? wire::kServerLostMessage
                                                   : "");
}

void GX_GameplayManager::OnDisconnected(DisconnectReason reason, const std::string& message) {
    if (UIInfoDisplayer* box = UIInfoDisplayer::Instance()) box->CloseInfo();
    if (isGameInSingleMode || reason == DisconnectReason::ClientRequest) return;
    BackToMenu("Lost the connection to the server: " + message);
}

void GX_GameplayManager::OnPlayerLeftRoom(const PlayerInfo&) { InvokeOnPlayerForceQuit(); }

// An away player's car stays in the race where it was, still, until its owner is back.
void GX_GameplayManager::OnPlayerAway(const PlayerInfo& player) {
    for (const auto& [viewId, manager] : allNetworkPlayers) {
        NetworkView* view = manager ? manager->View() : nullptr;
        if (!view || view->ownerActor != player.actorNumber) continue;
        if (auto* sync = manager->GetComponent<VehicleNetSync>()) sync->Hold();
        Log::Info("player ", player.nickname, " is away: car ", viewId, " held where it was");
    }
}

void GX_GameplayManager::OnPlayerReturned(const PlayerInfo& player) {
    Log::Info("player ", player.nickname, " is back");
}

void GX_GameplayManager::OnReconnecting() {
    Log::Info("connection lost mid-match at gate ", lastPassedCheckPointIndex, "/", totalCheckpointNumber,
              ": reconnecting");
    if (UIInfoDisplayer* box = UIInfoDisplayer::Instance())
        box->Info(wire::kReconnectingMessage, 1, -150, 150, 650, 150);
}

// The car never left this scene: it is still the local one, driven by the local controls, with its
// laps and score; only the room's news of the time away is new.
void GX_GameplayManager::OnRejoinedRoom() {
    if (UIInfoDisplayer* box = UIInfoDisplayer::Instance()) box->CloseInfo();
    GX_PlayerManager* local = LocalPlayer();
    Log::Info("back in the room as actor ", room().LocalActor(), ": car ", local ? local->ViewId() : 0,
              " re-attached at gate ", lastPassedCheckPointIndex, "/", totalCheckpointNumber);
    RemoveMissingPlayers();
}

void GX_GameplayManager::OnMasterClientSwitched(const PlayerInfo&) {
    // A master who left during the race's start hands the announcement to the next one.
    if (allPlayersReadyToStart && !raceStarted) AnnounceRaceStart();
}

void GX_GameplayManager::Restart() {
    if (PersistentCarrier* carrier = PersistentCarrier::Instance.get()) {
        carrier->NotifyAndLoadScene(engine().activeScene().buildIndex, false);
        return;
    }
    // Without the carrier the active scene is loaded again directly by its build index.
    engine().LoadSceneAsync(engine().activeScene().buildIndex);
}

void GX_GameplayManager::ChangeCarModeButton(Button* button) {
    VehicleController* car = currentPlayerCar.get();
    if (!car || !button) return;
    // The handling preset changes only at low speed; above the limit the player gets a message and
    // nothing else happens.
    if (car->speed > kChangeCarModeMaxSpeed) {
        Toast("You should slow down fırst.");
        return;
    }
    StartRoutine(ChangeCarMode(Ref<Button>(button)));
}

Routine GX_GameplayManager::ChangeCarMode(Ref<Button> button) {
    button->interactable = false;
    SetLocalCar(false, true);
    Transform& marks = button->transform();
    GameObject* mark0 = marks.childCount() > 0 ? &marks.GetChild(0).gameObject() : nullptr;
    GameObject* mark1 = marks.childCount() > 1 ? &marks.GetChild(1).gameObject() : nullptr;
    if (mark1 && mark1->activeSelf()) {
        Show(mark0, true);
        Show(mark1, false);
        engine().System<VehiclePackage>().SetBehaviorPreset(kDriftPreset);
    } else if (mark0 && mark0->activeSelf()) {
        Show(mark0, false);
        Show(mark1, true);
        engine().System<VehiclePackage>().SetBehaviorPreset(kFreePreset);
    }
    co_await WaitSeconds(1);
    SetLocalCar(true, true);
    co_await WaitSeconds(1);
    if (Button* b = button.get()) b->interactable = true;
}

void GX_GameplayManager::SirenLightButton() {
    if (VehicleController* car = currentPlayerCar.get()) car->sirenLightOn = !car->sirenLightOn;
}

void GX_GameplayManager::MoreGames() {
    if (auto settings = GX_Settings::Instance(); settings && !settings->storePageUrl.empty())
        engine().platform().urls().Open(settings->storePageUrl);
    PrefsStore& prefs = engine().platform().prefs();
    // Recorded whether or not a page was opened, and a finished quest is not set back to
    // "reached".
    if (prefs.GetString(keys::kMoreGames, keys::kMoreGamesNotYet) != keys::kQuestDone)
        prefs.SetString(keys::kMoreGames, keys::kMoreGamesReached);
}

}  // namespace gx
