#include "game/missions/SPMissionManager.h"

#include "game/driving/GX_GameplayManager.h"
#include "game/flow/PersistentCarrier.h"
#include "game/flow/SceneIndex.h"
#include "game/missions/ChaseManager.h"
#include "game/missions/CheckpointManager.h"
#include "game/missions/MissionClock.h"
#include "game/missions/MissionData.h"
#include "game/missions/ParkingManager.h"
#include "game/missions/VehicleMissionInteraction.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/widgets/ButtonAudio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/net/RoomClient.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {
namespace {

constexpr int kSuccessSound = 21;
constexpr int kFailSound = 22;
constexpr float kSpawnLift = 1;  // the car is dropped onto its spawn point from this height

void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

// Gives null when the window is missing or has too few children, so callers can use fixed
// positions: 0 for the checkpoint clock, 1 for parking, 2 for chase.
GameObject* ClockChild(const Ref<GameObject>& clock, int index) {
    GameObject* o = clock.get();
    if (!o || o->transform().childCount() <= index) return nullptr;
    return &o->transform().GetChild(index).gameObject();
}

void ShowClockChild(const Ref<GameObject>& clock, int index, bool shown) {
    if (GameObject* child = ClockChild(clock, index)) child->SetActive(shown);
}

// The two stored values of a mode's progress: the highest mission index passed, and how many times
// that mark has been raised.
struct ModeKeys {
    const char* lastPassed;
    const char* passedCounter;
};

// Free drive and unknown modes get null, which makes PassMission leave the store untouched.
const ModeKeys* KeysFor(MissionData::GameMode mode) {
    static const ModeKeys tc{keys::kTimeCheckpointLastPassed, keys::kPassedTCMissionNumber};
    static const ModeKeys parking{keys::kParkingLastPassed, keys::kPassedParkingMissionNumber};
    static const ModeKeys chase{keys::kChaseLastPassed, keys::kPassedChaseMissionNumber};
    switch (mode) {
        case MissionData::GameMode::TimeCheckpoint:
            return &tc;
        case MissionData::GameMode::Parking:
            return &parking;
        case MissionData::GameMode::Chase:
            return &chase;
        default:
            return nullptr;
    }
}

void SetPlayerControl(Engine& engine, bool canControl) {
    if (VehicleController* car = engine.System<VehiclePackage>().ActivePlayerVehicle())
        VehiclePackage::SetControl(car, canControl);
}

}  // namespace

// ---------------------------------------------------------------- events

void SPMissionManager::StartMission() { OnMissionStarted.Raise(); }

void SPMissionManager::InvokeSuccess() {
    // Dropping the failure listeners first makes the result final: a clock that expires after the
    // last checkpoint raises failure to nobody. The events are static, so the next manager's
    // OnCreate clears them and listeners subscribe afresh.
    OnFailMission.Clear();
    OnSuccessMission.Raise();
}

void SPMissionManager::InvokeFail() {
    // The mirror of InvokeSuccess: after a failure, reaching a checkpoint can no longer win the
    // mission.
    OnSuccessMission.Clear();
    OnFailMission.Raise();
}

// ---------------------------------------------------------------- creation and start

void SPMissionManager::OnCreate() {
    // Online room games have no missions.
    const RoomClient& room = engine().platform().room();
    if (room.InRoom() && !room.OfflineMode()) {
        Instance.ClearIf(this);
        engine().Destroy(&gameObject());
        return;
    }
    if (!Instance) Instance = this;
    // Listeners subscribe when enabled, which comes after every creation in the scene.
    OnMissionStarted.Clear();
    OnSuccessMission.Clear();
    OnFailMission.Clear();
    InstallVehicleMissionInteractions(engine());

    if (!missionData) missionData = MissionData::Instance();
    missionGameMode = missionData ? missionData->selectedGameMode : 0;
    missionIndex = missionData ? missionData->selectedMissionIndex : 0;
    if (MissionData::MissionModeData* table =
            missionData ? missionData->ModeData(static_cast<MissionData::GameMode>(missionGameMode))
                        : nullptr) {
        size_t i = static_cast<size_t>(missionIndex);
        if (i < table->missionStartTimes.size()) missionStartTime = table->missionStartTimes[i];
        if (i < table->missionRewards.size()) missionReward = table->missionRewards[i];
    }
}

void SPMissionManager::OnDestroy() {
    // The events are shared statics, so a manager that is not the current instance must leave them
    // alone, or it would cut off the active mission's listeners.
    if (Instance.get() != this) return;
    Instance = nullptr;
    // A scene change discards the manager together with every subscriber.
    OnMissionStarted.Clear();
    OnSuccessMission.Clear();
    OnFailMission.Clear();
}

void SPMissionManager::HideMissionWindows() {
    for (const Ref<GameObject>* w : {&missionSuccessWindow, &missionLoseWindow, &clockWindow,
                                     &screenIndicatorWindow, &timeMissionWindow, &chaseMissionWindow})
        Show(*w, false);
}

void SPMissionManager::OnFirstFrame() {
    // Everything is hidden before the mode is looked at, so each case below only has to show what
    // it needs.
    HideMissionWindows();
    OnMissionStarted.Subscribe(this, &SPMissionManager::ShowIndicator);
    OnSuccessMission.Subscribe(this, &SPMissionManager::Success);
    OnFailMission.Subscribe(this, &SPMissionManager::Fail);

    auto mode = static_cast<MissionData::GameMode>(missionGameMode);
    // The clocks are children of this window, so it has to be on for any of them to be seen. Free
    // drive hides it again.
    Show(clockWindow, true);
    switch (mode) {
        case MissionData::GameMode::Free:
            HideMissionWindows();
            break;
        case MissionData::GameMode::TimeCheckpoint:
            ShowClockChild(clockWindow, 0, true);
            ShowClockChild(clockWindow, 1, false);
            ShowClockChild(clockWindow, 2, false);
            Show(timeMissionWindow, true);
            break;
        case MissionData::GameMode::Parking:
            ShowClockChild(clockWindow, 0, false);
            ShowClockChild(clockWindow, 1, true);
            ShowClockChild(clockWindow, 2, false);
            break;
        case MissionData::GameMode::Chase:
            ShowClockChild(clockWindow, 0, false);
            ShowClockChild(clockWindow, 1, false);
            ShowClockChild(clockWindow, 2, true);
            Show(chaseMissionWindow, true);
            break;
    }

    GameObject* missionObject = nullptr;
    const std::vector<std::string>* templates = missionData ? missionData->Templates(mode) : nullptr;
    if (templates) {
        if (missionIndex >= 0 && static_cast<size_t>(missionIndex) < templates->size())
            missionObject = engine().Instantiate((*templates)[static_cast<size_t>(missionIndex)]);
        // Covers an index outside the list as well as a template that could not be created. The
        // message counts missions from 1, as the result windows do.
        if (!missionObject)
            Log::Error("mission ", GameModeName(missionGameMode), " ", missionIndex + 1,
                       ": no mission template; the car stays at the scene's start");
    }
    // Has to follow the instantiation, because the spawn point is read from the mission object. A
    // null object is accepted and leaves the car where it is.
    PlaceCar(missionObject);
    StartRoutine(SetVehicleMissionInteraction());
    // The mission itself starts when the gameplay manager's count-in ends and the car can drive.
}

void SPMissionManager::PlaceCar(GameObject* missionObject) {
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    VehicleController* car = manager ? manager->currentPlayerCar.get() : nullptr;
    if (!car) return;
    // In free drive the gameplay manager has already set the car down on its first spawn point.
    if (missionGameMode == static_cast<int>(MissionData::GameMode::Free)) return;
    Transform* spawn = nullptr;
    if (missionObject) {
        GameObject* point = nullptr;
        if (auto* run = missionObject->GetComponentInChildren<CheckpointManager>(true))
            point = run->carSpawnPoint.get();
        else if (auto* parking = missionObject->GetComponentInChildren<ParkingManager>(true))
            point = parking->carSpawnPoint.get();
        else if (auto* chase = missionObject->GetComponentInChildren<ChaseManager>(true))
            point = chase->carSpawnPoint.get();
        if (point) spawn = &point->transform();
    }
    if (!spawn) return;
    Transform& root = car->transform();
    root.SetPositionAndRotation(spawn->position() + Vector3{0, kSpawnLift, 0}, spawn->rotation());
    if (auto* body = car->GetComponent<Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

Routine SPMissionManager::SetVehicleMissionInteraction() {
    co_await WaitFrames(1);
    if (VehicleController* car = engine().System<VehiclePackage>().ActivePlayerVehicle())
        car->SetMissionInteraction(missionGameMode);
}

void SPMissionManager::ShowIndicator() { Show(screenIndicatorWindow, true); }

// ---------------------------------------------------------------- results

void SPMissionManager::Success() {
    if (finished_) return;  // a second success raise pays nothing more
    finished_ = true;
    HideMissionWindows();
    Show(missionSuccessWindow, true);
    SetPlayerControl(engine(), false);
    PassMission();
    if (ButtonAudio* sound = ButtonAudio::Instance.get()) sound->PlaySound(kSuccessSound);
}

void SPMissionManager::PassMission() {
    auto mode = static_cast<MissionData::GameMode>(missionGameMode);
    if (const ModeKeys* k = KeysFor(mode)) {
        PrefsStore& prefs = engine().platform().prefs();
        // Only a mission beyond the stored mark counts as progress. With 3 stored, replaying 2
        // changes nothing, while passing 4 stores 4 and adds one to the counter. The default -1
        // lets mission 0 count on a fresh store.
        if (prefs.GetInt(k->lastPassed, -1) < missionIndex) {
            prefs.SetInt(k->lastPassed, missionIndex);
            // The catalogue outlives the scene, so its copy is kept in step with the store.
            if (MissionData::MissionModeData* table = missionData ? missionData->ModeData(mode) : nullptr)
                table->lastPassedMissionIndex = missionIndex;
            prefs.SetInt(k->passedCounter, prefs.GetInt(k->passedCounter, 0) + 1);
        }
    }
    SetText(levelNumberTxt, std::to_string(missionIndex + 1));
    MissionClock* clock = MissionClock::Instance.get();
    SetText(finishTimeTxt, MissionClock::ConvertFloatTimeToStringFormat(clock ? clock->PassedTime() : 0));
    SetText(rewardTxt, std::to_string(missionReward));
    SetText(gameMode_successWindow, GameModeName(missionGameMode));
    // Outside the progress test, so a replayed mission pays again; the finished flag limits it to
    // one payment per run.
    GX_API::AddCurrency(missionReward);
}

void SPMissionManager::Fail() {
    if (finished_) return;
    finished_ = true;
    HideMissionWindows();
    if (missionGameMode == static_cast<int>(MissionData::GameMode::Free)) Show(levelFailedTitle, false);
    Show(missionLoseWindow, true);
    SetText(gameMode_failWindow, GameModeName(missionGameMode));
    SetText(levelNumberTxt_failedWindow, std::to_string(missionIndex + 1));
    SetPlayerControl(engine(), false);
    if (ButtonAudio* sound = ButtonAudio::Instance.get()) sound->PlaySound(kFailSound);
}

// ---------------------------------------------------------------- HUD operations

void SPMissionManager::SetCheckpointInfo(int index, int total) {
    // The index is zero-based and is that of the last checkpoint reached. Before the first one it
    // is -1, which reads "0/5" for a run of five.
    SetText(checkpointsInfText, "   " + std::to_string(index + 1) + "/" + std::to_string(total));
}

void SPMissionManager::SetHitInfo(float remaining, float maximum) {
    // The bar takes a fraction, so 30 of 120 fills a quarter. A maximum of zero or less gives an
    // empty bar instead of a division by zero.
    if (Image* bar = health.get()) bar->SetFillAmount(maximum > 0 ? remaining / maximum : 0);
}

void SPMissionManager::SetHitInfo() {
    if (Image* bar = health.get()) bar->SetFillAmount(1);
}

void SPMissionManager::ShowModeHud(bool shown) {
    // These cases match what OnFirstFrame shows for each mode, and the two have to change
    // together, or a resumed game would come back with a different HUD.
    switch (static_cast<MissionData::GameMode>(missionGameMode)) {
        case MissionData::GameMode::Chase:
            ShowClockChild(clockWindow, 2, shown);
            Show(chaseMissionWindow, shown);
            break;
        case MissionData::GameMode::Parking:
            ShowClockChild(clockWindow, 1, shown);
            break;
        case MissionData::GameMode::TimeCheckpoint:
            ShowClockChild(clockWindow, 0, shown);
            Show(timeMissionWindow, shown);
            break;
        default:
            break;
    }
}

void SPMissionManager::Button_Pause(bool paused) {
    if (finished_) return;  // the result window stays as it is
    ShowModeHud(!paused);
}

// ---------------------------------------------------------------- buttons

void SPMissionManager::LoadScene(int sceneIndex) {
    if (leaving_) return;  // one press, one load
    // Nothing in this class resets the flag: once a load is requested this manager is done, and
    // the next scene's manager starts with its own.
    leaving_ = true;
    if (PersistentCarrier* carrier = PersistentCarrier::Instance.get()) {
        carrier->NotifyAndLoadScene(sceneIndex, false);
        return;
    }
    engine().LoadSceneAsync(sceneIndex);
}

void SPMissionManager::Button_NextMission() {
    auto mode = static_cast<MissionData::GameMode>(missionGameMode);
    MissionData::MissionModeData* table = missionData ? missionData->ModeData(mode) : nullptr;
    int last = table ? table->lastMissionIndex : 0;
    // With a last index of 9, coming from mission 8 selects 9 and loads its scene, and coming from
    // 9 goes to the start scene. The choice travels in the catalogue, which the next manager reads
    // in OnCreate. Free drive has no table, so last is 0 and a selection of 0 also leads to the
    // start scene.
    if (missionData && missionData->selectedMissionIndex < last) {
        ++missionData->selectedMissionIndex;
        LoadScene(MissionData::SceneIndexFor(mode));
        return;
    }
    LoadScene(scenes::kStart);
}

// The catalogue's selection is left as it is, so the reloaded scene sets up the same mission
// again.
void SPMissionManager::Button_RetryMission() { LoadScene(engine().activeScene().buildIndex); }

void SPMissionManager::Button_ReturnMenu() { StartRoutine(InterstitialAdOpen()); }

Routine SPMissionManager::InterstitialAdOpen() {
    co_await WaitSeconds(0);
    LoadScene(scenes::kStart);
}

}  // namespace gx
