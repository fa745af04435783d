#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/network/StreamSchedule.h"
#include "platform/vehicle/VehicleNetSync.h"

namespace gx {

// A car lapping a city block: straights at cruising speed, braking into rounded corners, a driver's
// small steering corrections. Gives the driving state the vehicle sync would stream.
class LoopDriver {
public:
    struct Route {
        Vector3 corner;         // the block's south-west corner
        float side = 190;       // metres
        float radius = 12;      // of the corners
        float cruise = 16;      // m/s on the straights
        float cornerSpeed = 7;  // m/s through the corners
    };
    LoopDriver(const Route& route, float startShare, uint32_t seed);
    void Advance(float dt);
    const VehicleNetSync::State& state() const { return state_; }

private:
    float Length() const;
    // Position, heading (radians about up) and curvature at distance `s` along the loop.
    void Sample(float s, Vector3& position, float& heading, float& curvature) const;
    float DistanceToNextCorner(float s) const;

    Route route_;
    float s_ = 0, speed_ = 0, time_ = 0, wobblePhase_ = 0;
    VehicleNetSync::State state_;
};

// What one client of a room streams in the game, through the game's own encoders: its car (race
// state, parts and driving state, in the car template's order) and, from the room's master, the
// room's traffic cars. Each view follows the game's send rule (full rate while it changes, the
// keep-alive rate while it rests).
class GameStreams {
public:
    static constexpr double kSendRate = 20;  // the network system's

    GameStreams(int playerIndex, bool master);
    // The frames due on the send tick at `now` (seconds of the shared clock): view id and bytes.
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> Tick(double now, int32_t carViewId);

private:
    struct View {
        int32_t id;
        int divider;
        LoopDriver driver;
        StreamSchedule schedule;
        VehicleNetSync::State sent{};  // what the copies have, as the game's components keep it
        double sentTime = 0;
        bool hasSent = false;
        int keyFrames = 0;
    };
    using Frame = std::pair<std::vector<uint8_t>, std::vector<uint8_t>>;  // bytes, comparable bytes
    static Frame CarFrame(View& car, bool key, double now);
    static Frame TrafficFrame(View& car, bool key, double now);

    std::vector<View> views_;  // the car first, then the traffic
    int64_t lastTick_ = -1;
    double lastTime_ = 0;
};

}  // namespace gx
