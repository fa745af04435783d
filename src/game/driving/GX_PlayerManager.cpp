#include "game/driving/GX_PlayerManager.h"

#include <algorithm>
#include <cmath>

#include "game/driving/GX_GameplayManager.h"
#include "game/driving/net/WireContract.h"
#include "game/flow/SceneIndex.h"
#include "game/missions/MissionData.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_Settings.h"
#include "game/vehicles/GX_ModApplier.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Collision.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/nav/NavigatorPlayer.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkView.h"
#include "platform/network/Stream.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/reactive/WatchSystem.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

constexpr float kWheelForcePoint = 0.15f;
constexpr float kGroundRay = 10;
constexpr float kCrashVolume = 0.75f;

// The cached settings asset, read in place every frame: the drift step must not copy or allocate.
const GX_Settings& DriftSettings() {
    // Stands in when the settings asset is missing, so callers get a valid reference and need no
    // null test.
    static const GX_Settings kDefaults;
    auto settings = GX_Settings::Instance();  // the resource cache keeps the asset alive for the run
    return settings ? *settings : kDefaults;
}

// One row of a sparse table: a combo whose whole thousands equal the first number gets the second
// as its multiplier. Thousands without a row keep the multiplier already in force.
struct MultiplierStep {
    int thousands;
    int multiplier;
};
// 1,500 points give 2; 2,500 have no row and stay at 2; 3,000 give 3. From 20,000 to 20,999 the
// result is 10, and it then stays there because no later row matches.
constexpr MultiplierStep kMultipliers[] = {{0, 1}, {1, 2}, {3, 3}, {5, 4}, {10, 5}, {20, 10}};

}  // namespace

// The lookup is repeated until it succeeds and is cached afterwards. It can still return null, so
// callers test the result.
VehicleController* GX_PlayerManager::CarController() {
    if (!carController_) carController_ = GetComponent<VehicleController>();
    return carController_.get();
}

GX_ModApplier* GX_PlayerManager::ModApplier() {
    if (!_modApplier) _modApplier = GetComponent<GX_ModApplier>();
    return _modApplier.get();
}

NetworkView* GX_PlayerManager::View() const { return GetComponent<NetworkView>(); }

// 0 means there is no view or it has no network id yet; ownership and nickname code treat both
// cases as a local car.
int GX_PlayerManager::ViewId() const {
    NetworkView* view = View();
    return view ? view->viewId : 0;
}

// A car without a networked view counts as the local player's, so offline cars pass this test too.
// Code that needs the one driven car must check further, as InitializeGameMode does.
bool GX_PlayerManager::IsMine() const {
    NetworkView* view = View();
    return !view || view->viewId == 0 || view->isMine();
}

std::string GX_PlayerManager::OwnerNickname() const {
    RoomClient& room = engine().platform().room();
    NetworkView* view = View();
    // Outside a room, or without a network id, the name comes from the saved preferences. In a
    // room it comes from the room client, and an owner who is no longer listed yields an empty
    // name.
    if (!view || view->viewId == 0 || !room.InRoom())
        return engine().platform().prefs().GetString(keys::kNickname, "");
    if (view->isMine()) return room.Nickname();
    const PlayerInfo* owner = room.FindPlayer(view->ownerActor);
    return owner ? owner->nickname : std::string();
}

// ---------------------------------------------------------------- lifecycle

void GX_PlayerManager::OnCreate() {
    // The minimap follows the car carrying the marker; the map sorts out whose car is whose.
    if (engine().activeScene().buildIndex != scenes::kStart && !GetComponent<NavigatorPlayer>())
        gameObject().AddComponent<NavigatorPlayer>();
    for (WheelCollider* wheel : gameObject().GetComponentsInChildren<WheelCollider>(true))
        wheel->forceAppPointDistance = kWheelForcePoint;
    AddDriftAssister();
}

void GX_PlayerManager::AddDriftAssister() {
    // The child's name serves as the marker that the sensor exists, so a prefab that already has
    // one, or a second call, does not get another.
    if (transform().Find(kDriftAssisterName)) return;
    GameObject* assister = engine().CreateObject(kDriftAssisterName, &transform());
    // CheckGroundGap masks this layer out of its ray, so the sensor box is not taken for ground.
    assister->SetLayer(LayerMask::kDriftAssister);
    assister->transform().SetLocalPosition({0, 0.5f, 3});
    assister->transform().SetLocalRotation(Quaternion::Identity());
    // It senses what is just ahead of the bumper; it must never push the car or the world.
    assister->AddComponent<BoxCollider>(Vector3{2, 0.5f, 0.5f})->SetTrigger(true);
}

void GX_PlayerManager::OnEnable() {
    // The first scoring step measures its distance from here; a stale position would add a false
    // jump to the drift distance.
    lastPosition = transform().position();
    CheckGroundGap();
    InitializeNicknameCanvas();
    WatchSpeed();
}

void GX_PlayerManager::WatchSpeed() {
    // Enabling the car again while the watch is live must not start a second one.
    if (!digitalSpeedText || !_digitalSpeedUpdate.disposed()) return;
    Ref<Text> label = digitalSpeedText;
    Ref<GX_PlayerManager> self(this);
    _digitalSpeedUpdate = engine().System<WatchSystem>().Watch<int>(
        this,
        [self]() -> int {
            GX_PlayerManager* me = self.get();
            VehicleController* car = me ? me->CarController() : nullptr;
            // The cast drops the fraction, so 57.9 shows as 57. The car and the label are both
            // looked up again on each call because either may be gone by then.
            return car ? static_cast<int>(car->speed) : 0;
        },
        [label](const int& value) {
            if (Text* text = label.get()) text->text = std::to_string(value);
        },
        true);
}

// Sets the car's height from its first wheel so that it starts resting on the ground. Without
// wheels, or with no ground within the ray's length, the position stays as it was.
void GX_PlayerManager::CheckGroundGap() {
    auto wheels = gameObject().GetComponentsInChildren<WheelCollider>(true);
    if (wheels.empty()) return;
    WheelCollider& wheel = *wheels.front();
    Vector3 wheelPosition = wheel.transform().position();
    float gap = transform().position().y - wheelPosition.y;
    RaycastHit hit;
    // The car's own colliders must not stop the ray: it starts at the wheel, below the body.
    if (!engine().System<PhysicsWorld>().Raycast(wheelPosition, Vector3{0, -1, 0}, kGroundRay, hit,
                                                 LayerMask::kDefaultRaycastLayers &
                                                     ~LayerMask::Bit(LayerMask::kVehicle) &
                                                     ~LayerMask::Bit(LayerMask::kDriftAssister)))
        return;
    // The gap keeps its sign: these cars' wheels hang above the car's origin, and an absolute gap would
    // lift the car by twice that and drop it.
    Vector3 p = transform().position();
    // Puts the wheel centre one radius plus half the suspension travel above the ground. With the
    // car at 0, the wheel at 0.4, ground at 0, radius 0.35 and travel 0.2, the gap is -0.4 and the
    // car goes to 0.05, which leaves the wheel at 0.45.
    p.y = hit.point.y + gap + wheel.radius + 0.5f * wheel.suspensionDistance;
    transform().SetPosition(p);
}

void GX_PlayerManager::InitializeNicknameCanvas() {
    GameObject* canvas = playerNameCanvas.get();
    if (!canvas) return;
    int scene = engine().activeScene().buildIndex;
    if (scene == scenes::kStart || scene == scenes::kDealer) {
        canvas->SetActive(false);
        return;
    }
    RoomClient& room = engine().platform().room();
    // The room client's offline mode also reports being in a room, so it is excluded explicitly.
    // Only another player's car in an online room shows its name.
    bool remote = room.InRoom() && !room.OfflineMode() && !IsMine();
    canvas->SetActive(remote);
    if (remote) ChangeNicknameText(OwnerNickname());
}

void GX_PlayerManager::ChangeNicknameText(const std::string& nickname) {
    if (Text* label = playerName.get()) {
        label->richText = false;  // a name is shown as typed
        label->text = nickname;
    }
}

void GX_PlayerManager::OnFirstFrame() {
    InitializeGameMode();
    // Only the owner waits for its own match to load; copies on other clients receive the flag
    // through OnSerialize.
    if (IsMine() && View() && View()->viewId != 0) StartRoutine(WaitUntilMatchLoaded());
}

Routine GX_PlayerManager::WaitUntilMatchLoaded() {
    readyToStart = false;
    // The manager is looked up at each check, so the wait also covers the time before it exists.
    co_await WaitUntil([] {
        GX_GameplayManager* manager = GX_GameplayManager::Instance();
        return manager && manager->playerReadyToStart;
    });
    readyToStart = true;
}

void GX_PlayerManager::ResetEvents() {
    OnDriftScoreAchieved.Clear();
    OnUpdate.Clear();
    OnFixedUpdate.Clear();
}

// Which behaviour and drift scoring the car gets. Other players' cars leave the shared events alone:
// emptying them would take the local car's drift steps away.
void GX_PlayerManager::InitializeGameMode() {
    if (!IsMine()) return;
    RoomClient& room = engine().platform().room();
    bool online = room.InRoom() && !room.OfflineMode();
    // Offline every car is "mine"; only the one the player drives scores.
    if (!online &&
        (!CarController() || engine().System<VehiclePackage>().ActivePlayerVehicle() != CarController()))
        return;
    bool scoring = false;
    if (!online) {
        auto missions = MissionData::Instance();
        int scene = engine().activeScene().buildIndex;
        // Free drive scores drifts; missions have their own prize.
        scoring = scene > scenes::kDealer && (!missions || missions->mode() == MissionData::GameMode::Free);
        payCoinsOnBanking = scoring;
    } else {
        std::string mode =
            GX_GameplayManager::Instance() ? GX_GameplayManager::Instance()->RoomGameMode() : "";
        if (mode == wire::kModeFree || mode == wire::kModeRace) {
            engine().System<VehiclePackage>().SetBehaviorPreset(GX_GameplayManager::kFreePreset);
            scoring = mode == wire::kModeFree;
            payCoinsOnBanking = scoring;
        } else if (mode == wire::kModeDrift) {
            engine().System<VehiclePackage>().SetBehaviorPreset(GX_GameplayManager::kDriftPreset);
            scoring = true;
            payCoinsOnBanking = false;  // a drift match pays its total when it finishes
        } else {
            return;
        }
    }
    OnUpdate.Clear();
    OnFixedUpdate.Clear();
    if (!scoring) return;
    OnUpdate.Subscribe(this, &GX_PlayerManager::OnUpdate_DriftMode);
    OnFixedUpdate.Subscribe(this, &GX_PlayerManager::OnFixedUpdate_DriftMode);
}

void GX_PlayerManager::OnFrame() { OnUpdate.Raise(); }

void GX_PlayerManager::OnPhysicsStep() { OnFixedUpdate.Raise(); }

void GX_PlayerManager::OnDestroy() {
    // The events can outlive this car, so its handlers must come off before it is gone.
    OnUpdate.Unsubscribe(this, &GX_PlayerManager::OnUpdate_DriftMode);
    OnFixedUpdate.Unsubscribe(this, &GX_PlayerManager::OnFixedUpdate_DriftMode);
}

// ---------------------------------------------------------------- drift scoring

bool GX_PlayerManager::DriftStepRuns() {
    if (!CarController()) return false;
    // Every car raises the shared event; the combo must advance once per frame, not once per car.
    int64_t frame = engine().time.frameCount;
    if (lastDriftFrame_ == frame) return false;
    // The frame is marked before the online test, so later raises in the same frame stop at the
    // comparison above even when this one is refused.
    lastDriftFrame_ = frame;
    RoomClient& room = engine().platform().room();
    if (room.InRoom() && !room.OfflineMode() && (!IsMine() || !readyToStart)) return false;
    return true;
}

void GX_PlayerManager::OnUpdate_DriftMode() {
    if (!DriftStepRuns()) return;
    VehicleController* car = CarController();
    DriftStep(engine().time.deltaTime, car->isDrifting, car->speed, transform().position());
}

// Advances the combo by one frame. Drift time fills while drifting and drains at the same rate
// otherwise; points start once it reaches the settings' drift time, and the combo is banked when
// it falls below that again. The multiplier is chosen last, so a new one takes effect on the
// following step.
void GX_PlayerManager::DriftStep(float dt, bool drifting, float carSpeed, Vector3 position) {
    const GX_Settings& settings = DriftSettings();
    if (canScore && carSpeed >= kMinimumDriftSpeed && drifting) {
        totalDriftTime += dt;
        if (totalDriftTime >= settings.driftTime) {
            // With driftPointsMP at 100 and a multiplier of 2, a frame of 0.02 s adds 4 points.
            currentDriftPoints += dt * static_cast<float>(settings.driftPointsMP * currentMP);
            // The running total is added again every scoring frame; scaled so that a faster frame
            // rate does not pay more than the reference one.
            currentDriftCoins += currentDriftPoints / 1000 * dt * kReferenceFrameRate;
        }
        // Distance counts from the first drifting frame, before the drift has lasted long enough
        // to earn points.
        totalDriftDistance += (position - lastPosition).Magnitude();
    } else {
        totalDriftTime -= dt;
    }
    // The upper limit sets how long a combo survives without drifting: a full timer takes
    // kDriftCoast seconds to drain back to the threshold, so short breaks between drifts do not
    // end it.
    totalDriftTime = std::clamp(totalDriftTime, 0.f, settings.driftTime + kDriftCoast);
    // While a drift is still building up its points are 0, so the low timer does not bank an empty
    // combo.
    if (currentDriftPoints > 0 && totalDriftTime < settings.driftTime) BankCombo();
    currentMP = MultiplierFor(currentDriftPoints, currentMP);
    lastPosition = position;
}

void GX_PlayerManager::BankCombo() {
    totalDriftPoints += currentDriftPoints;
    currentDriftPoints = 0;
    // 12.4 coins bank as 12 and the remaining 0.4 is dropped, since the running amount is reset
    // below.
    float banked = std::nearbyint(currentDriftCoins);  // halves go to the even neighbour
    totalDriftCoins += banked;
    currentDriftCoins = 0;
    if (payCoinsOnBanking && banked >= 1) GX_API::AddCurrency(static_cast<int>(banked));
    // Raised after the totals are updated and the combo is cleared, so listeners read the new
    // totals.
    OnDriftScoreAchieved.Raise(this);
}

int GX_PlayerManager::MultiplierFor(float points, int current) {
    int k = static_cast<int>(std::floor(points / 1000));
    for (const MultiplierStep& step : kMultipliers)
        if (step.thousands == k) return step.multiplier;
    return current;
}

void GX_PlayerManager::OnFixedUpdate_DriftMode() {
    VehicleController* car = CarController();
    Rigidbody* body = car ? car->rigidbody() : nullptr;
    if (!body) return;
    Vector3 local = transform().InverseTransformDirection(body->velocity());
    // Forward speed in km/h from metres per second: 10 m/s gives 36. It is negative in reverse,
    // and sideways sliding does not count.
    speed = local.z * 3.6f;
}

// ---------------------------------------------------------------- impacts

float GX_PlayerManager::ImpactStrength(Vector3 relativeVelocity, Vector3 normal, Vector3 up) {
    // Scales the velocity down as the surface turns to face along the car's up axis. Hitting a
    // wall head-on at 10 gives 10, and at 60 degrees from its normal gives 5; landing flat on the
    // ground gives 0 at any speed.
    Vector3 w = relativeVelocity * (1 - std::fabs(Vector3::Dot(up, normal)));
    float length = w.Magnitude();
    // Guards the division below when the scaled velocity is practically zero.
    if (length <= 0.00001f) return 0;
    return length * std::fabs(Vector3::Dot(normal, w / length));
}

void GX_PlayerManager::OnCollision(const Collision& collision) {
    if (collision.contacts.empty()) return;
    GameObject* other = collision.gameObject.get();
    // The first contact's normal stands for the whole collision, and a missing other object is
    // treated as layer 0.
    OnImpact(collision.relativeVelocity, collision.contacts.front().normal, other ? other->layer() : 0);
}

void GX_PlayerManager::OnImpact(Vector3 relativeVelocity, Vector3 normal, int otherLayer) {
    if (!IsMine()) return;  // another player's car keeps its score whatever it hits here
    const GX_Settings& settings = DriftSettings();
    if (!settings.resetDriftPointsAfterCollision) return;
    float impact = ImpactStrength(relativeVelocity, normal, transform().up());
    if (impact < settings.minimumCollision) return;
    // ignoreLayers is a bit mask, so the other object's layer number is turned into its bit before
    // the test.
    if (LayerMask::Bit(otherLayer) & static_cast<uint32_t>(settings.ignoreLayers)) return;
    // The sound depends on the points about to be lost, so this test has to come before they are
    // cleared.
    if (currentDriftPoints > 10) PlayCrashSound();
    totalDriftTime = 0;
    // With the points at 0 the next drift step has nothing to bank, so they never reach the total,
    // and the multiplier falls back to 1.
    currentDriftPoints = 0;
}

void GX_PlayerManager::PlayCrashSound() {
    const GX_Settings& settings = DriftSettings();
    if (settings.crashedAudioClips.empty()) return;
    int pick = Random::Range(0, static_cast<int>(settings.crashedAudioClips.size()));
    auto clip = Resources::Load<AudioClip>(settings.crashedAudioClips[static_cast<size_t>(pick)]);
    // A clip that fails to load only costs the sound; the caller still clears the combo.
    if (!clip) return;
    VehiclePackage::NewAudioSource(gameObject(), "Crashed SFX", 0, 0, kCrashVolume, clip, false, true, true);
}

// ---------------------------------------------------------------- stream

void GX_PlayerManager::OnSerialize(Stream& stream) {
    // After a change the score goes out a few more times, so that one lost update does not leave the
    // others' lists behind until the next key frame.
    constexpr int kDriftRepeats = 3;
    if (stream.isWriting()) {
        wire::PlayerManagerStream state{raceCompleted, playerOrder, readyToStart, currentDriftPoints,
                                        totalDriftPoints};
        if (currentDriftPoints != sentCurrentDrift_ || totalDriftPoints != sentTotalDrift_) {
            sentCurrentDrift_ = currentDriftPoints;
            sentTotalDrift_ = totalDriftPoints;
            driftRepeats_ = kDriftRepeats;
        }
        state.hasDrift = (stream.isKeyFrame() && wire::CarriesSlowValues(++keyFrames_)) || driftRepeats_ > 0;
        if (driftRepeats_ > 0) --driftRepeats_;
        state.Write(stream);
        return;
    }
    wire::PlayerManagerStream state{raceCompleted, playerOrder, readyToStart, n_currentDriftPoints,
                                    n_totalDriftPoints};
    if (!state.Read(stream)) return;
    raceCompleted = state.raceCompleted;
    playerOrder = state.playerOrder;
    readyToStart = state.readyToStart;
    n_currentDriftPoints = state.currentDriftPoints;
    n_totalDriftPoints = state.totalDriftPoints;
}

}  // namespace gx
