#pragma once

#include <string>

#include "game/driving/net/WireContract.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;
class NetworkView;
class Rigidbody;
class Stream;
class TrafficCar;

// Shares a traffic car in an online room: the master drives it and streams its pose unreliably;
// every other client pulls its copy toward the streamed pose, predicting with the streamed velocity,
// and snaps it into place when it is far off. When the master changes, the new one drives on from
// where the car stands. Does nothing in single-player play. While the copies' prediction (the last
// pose moved on by its velocity) holds, the owner repeats that pose, which the network system sends
// only at its keep-alive rate; a copy keeps predicting from the time it first read a pose.
class TrafficCarManagerNet : public Component {
public:
    static constexpr float kSnapDistance = 15;
    static constexpr float kSmoothing = 5;  // per second
    // Scene view ids of the traffic cars: the n-th car the spawner placed gets kFirstViewId + n.
    static constexpr int kFirstViewId = 900;
    static constexpr int kMaxCars = 99;
    // Every client of a room places the same cars: the placement follows this seed, not the game's
    // random source.
    static constexpr int kRoomPlacementSeed = 20240;
    // A car streams at half the network send rate, so thirty of them stay within the room
    // service's message budget.
    static constexpr int kSendDivider = 2;
    // A traffic car keeps to its lane, so its copies predict it well: one key frame a second will do.
    static constexpr float kKeepAliveRate = 1;
    // A copy turns toward the streamed rotation at kSmoothing, so it trails a car turning at a
    // corner by about this much anyway.
    static constexpr float kRotationToleranceDegrees = 5;

    Ref<TrafficCar> trafficCar;
    Ref<Rigidbody> rb;
    Vector3 correctPlayerPos;
    Quaternion correctPlayerRot;
    Vector3 currentVelocity;
    float updateTime = 0;

    void OnSerialize(Stream& stream) override;

    // Turns a scene's traffic system on for an online room, placed the same on every client. Race
    // and parkour rooms keep theirs off: the race grid and course stay clear.
    static void PrepareRoomTraffic(GameObject* trafficSystem, const std::string& roomMode);

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    bool Active() const;
    void Follow(float dt);

    Ref<NetworkView> view_;
    bool active_ = false;
    // Owner: the pose the copies have, repeated while their prediction from it holds.
    wire::TrafficCarStream sent_;
    double sentTime_ = 0;
    bool hasSent_ = false;
};

}  // namespace gx
