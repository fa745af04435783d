#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/reactive/Subscription.h"

namespace gx {

class GameObject;
class GX_ModApplier;
class NetworkView;
class Text;
class VehicleController;

// Sits on every drivable player car: prepares the car when it appears (drift assister, ground
// placement, name label), picks its behaviour for the room's mode, reports when its owner has
// loaded the match, scores drifts, loses the running combo on hard impacts, and carries the car's
// race state in its stream.
//
// A drift combo: idle (timer 0) -> building (timer rising, no points) -> scoring (timer >= driftTime)
// -> coasting (not drifting, timer falling but >= driftTime) -> banked (timer < driftTime; points and
// coins move to the totals) -> idle. An impact sends it straight back to idle without banking.
class GX_PlayerManager : public Component {
public:
    static inline StaticEvent<GX_PlayerManager*> OnDriftScoreAchieved;
    static inline StaticEvent<> OnUpdate;       // raised by every player manager once per frame
    static inline StaticEvent<> OnFixedUpdate;  // and once per physics step

    static constexpr const char* kDriftAssisterName = "Drift Assister";
    static constexpr const char* kNameCanvasName = "Player Name Canvas";
    static constexpr float kMinimumDriftSpeed = 25;   // km/h
    static constexpr float kDriftCoast = 1.5f;        // seconds a combo survives without drifting
    static constexpr float kReferenceFrameRate = 60;  // coins accrue per frame at this rate

    VehicleController* CarController();
    // The car's modification applier, found on first use.
    GX_ModApplier* ModApplier();

    float totalDriftPoints = 0;
    float currentDriftPoints = 0;
    int currentMP = 1;
    float totalDriftCoins = 0;
    float currentDriftCoins = 0;
    float totalDriftTime = 0;
    float totalDriftDistance = 0;
    bool canScore = true;
    float speed = 0;  // km/h, forward, from the drift physics step
    bool immobilized = false;
    Vector3 lastPosition;
    Ref<Text> playerName;
    Ref<GameObject> playerNameCanvas;
    Ref<Text> digitalSpeedText;
    Subscription _digitalSpeedUpdate;
    float n_currentDriftPoints = 0;  // another player's car: its owner's figures, from its stream
    float n_totalDriftPoints = 0;
    bool raceCompleted = false;
    bool readyToStart = false;
    bool isPlayerRightWay = true;
    int playerOrder = 0;

    // Banked coins go into the wallet as they are banked (free roaming), instead of all at once when
    // a drift match finishes.
    bool payCoinsOnBanking = false;

    float SubTotalPoints() const { return totalDriftPoints + currentDriftPoints; }
    // The banked drift points as this client knows them: its own, or what the owner's stream says.
    float ShownTotalPoints() const { return IsMine() ? totalDriftPoints : n_totalDriftPoints; }
    float SubTotalCoins() const { return currentDriftCoins + totalDriftCoins; }

    void InitializeGameMode();
    void OnUpdate_DriftMode();
    void OnFixedUpdate_DriftMode();
    void OnWrongWay() { isPlayerRightWay = false; }
    void OnRightWay() { isPlayerRightWay = true; }
    void ChangeNicknameText(const std::string& nickname);
    void CheckGroundGap();
    void InitializeNicknameCanvas();
    static void ResetEvents();

    // The drift step with an explicit state, for the frame step and for tests.
    void DriftStep(float dt, bool drifting, float carSpeed, Vector3 position);
    // The combo multiplier for a running total of points; `current` when the table has no entry.
    static int MultiplierFor(float points, int current);
    // How hard a hit was for the running combo: the relative velocity without its share along the
    // car's up axis, measured along the contact normal.
    static float ImpactStrength(Vector3 relativeVelocity, Vector3 contactNormal, Vector3 carUp);
    // A hit on this car: a hard enough one loses the running combo.
    void OnImpact(Vector3 relativeVelocity, Vector3 contactNormal, int otherLayer);

    // The car's network view; null for a car without one.
    NetworkView* View() const;
    int ViewId() const;
    // The local player's own car (offline cars are always the local player's).
    bool IsMine() const;
    // The nickname of the player who owns this car ("" when unknown).
    std::string OwnerNickname() const;

    void OnSerialize(Stream& stream) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnCollision(const Collision& collision) override;
    void OnDestroy() override;

private:
    void AddDriftAssister();
    void WatchSpeed();
    void PlayCrashSound();
    bool DriftStepRuns();
    Routine WaitUntilMatchLoaded();
    void BankCombo();

    Ref<VehicleController> carController_;
    Ref<GX_ModApplier> _modApplier;
    int64_t lastDriftFrame_ = -1;  // the drift step runs once per frame, however many cars raise it
    // The drift score last written to the stream, and how many more writes repeat it after a change.
    float sentCurrentDrift_ = 0, sentTotalDrift_ = 0;
    int driftRepeats_ = 0;
    int keyFrames_ = 0;
};

}  // namespace gx
