#include "GameStreams.h"

#include <algorithm>
#include <cmath>

#include "game/driving/net/TrafficCarManagerNet.h"
#include "game/driving/net/WireContract.h"
#include "platform/network/NetworkView.h"
#include "platform/network/PosePrediction.h"
#include "platform/network/Stream.h"

namespace gx {
namespace {

constexpr float kBlockPitch = 200;
constexpr int kBlocks = 6;
constexpr int kTrafficCars = 30;  // the traffic system's
constexpr float kWheelBase = 2.7f, kMaxSteerRadians = 0.6f;
constexpr float kAcceleration = 3, kBraking = 6;

LoopDriver::Route BlockRoute(int index, float cruise, float cornerSpeed) {
    LoopDriver::Route r;
    const int block = index % (kBlocks * kBlocks);
    r.corner = {(static_cast<float>(block % kBlocks) - kBlocks / 2.f) * kBlockPitch + 5, 0.45f,
                (static_cast<float>(block / kBlocks) - kBlocks / 2.f) * kBlockPitch + 5};
    r.cruise = cruise;
    r.cornerSpeed = cornerSpeed;
    return r;
}

}  // namespace

LoopDriver::LoopDriver(const Route& route, float startShare, uint32_t seed) : route_(route) {
    s_ = Length() * startShare;
    speed_ = route.cruise;  // already under way
    wobblePhase_ = static_cast<float>(seed % 628) / 100.f;
    Advance(0);
}

float LoopDriver::Length() const {
    const float straight = route_.side - 2 * route_.radius;
    return 4 * straight + 2 * kPi * route_.radius;
}

void LoopDriver::Sample(float s, Vector3& position, float& heading, float& curvature) const {
    const float straight = route_.side - 2 * route_.radius;
    const float arc = kPi / 2 * route_.radius;
    s = std::fmod(s, Length());
    // Anticlockwise seen from above, starting along +z on the west side.
    const int leg = std::min(3, static_cast<int>(s / (straight + arc)));
    float along = s - static_cast<float>(leg) * (straight + arc);
    const float baseHeading = static_cast<float>(leg) * kPi / 2;  // 0 = +z, turning towards +x
    // The leg's start, and its direction and the direction it turns to.
    const Vector3 dirs[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    const float r = route_.radius, w = route_.side;
    const Vector3 starts[4] = {{0, 0, r}, {r, 0, w}, {w, 0, w - r}, {w - r, 0, 0}};
    const Vector3 dir = dirs[leg], next = dirs[(leg + 1) % 4];
    Vector3 local;
    if (along <= straight) {
        local = starts[leg] + dir * along;
        heading = baseHeading;
        curvature = 0;
    } else {
        const float a = (along - straight) / r;
        const Vector3 centre = starts[leg] + dir * straight + next * r;
        local = centre - next * (r * std::cos(a)) + dir * (r * std::sin(a));
        heading = baseHeading + a;
        curvature = 1 / r;
    }
    position = route_.corner + local;
}

float LoopDriver::DistanceToNextCorner(float s) const {
    const float straight = route_.side - 2 * route_.radius;
    const float arc = kPi / 2 * route_.radius;
    const float along = std::fmod(std::fmod(s, Length()), straight + arc);
    return along <= straight ? straight - along : 0;
}

void LoopDriver::Advance(float dt) {
    time_ += dt;
    // Brake in good time for the corner ahead, then accelerate back to cruising speed.
    const float toCorner = DistanceToNextCorner(s_);
    const float brakeFrom = (speed_ * speed_ - route_.cornerSpeed * route_.cornerSpeed) / (2 * kBraking);
    const float want = toCorner <= std::max(brakeFrom, 0.f) + 1 ? route_.cornerSpeed : route_.cruise;
    const float before = speed_;
    if (speed_ < want)
        speed_ = std::min(want, speed_ + kAcceleration * dt);
    else
        speed_ = std::max(want, speed_ - kBraking * dt);
    s_ += speed_ * dt;

    Vector3 position;
    float heading = 0, curvature = 0;
    Sample(s_, position, heading, curvature);
    // A driver's corrections: a slow sway of a few centimetres either side of the lane.
    const float sway = 0.15f * std::sin(0.9f * time_ + wobblePhase_);
    const float swayRate = 0.135f * std::cos(0.9f * time_ + wobblePhase_);
    const Vector3 right{std::cos(heading), 0, -std::sin(heading)};
    VehicleNetSync::State& st = state_;
    const float yawRate = speed_ * curvature;
    st.position = position + right * sway;
    st.rotation = Quaternion::AngleAxis(heading * kRad2Deg, Vector3::Up());
    const Vector3 forward{std::sin(heading), 0, std::cos(heading)};
    st.velocity = forward * speed_ + right * swayRate;
    st.angularVelocity = {0, yawRate, 0};
    const float accel = dt > 0 ? (speed_ - before) / dt : 0;
    st.input.throttle = accel > 0.01f ? 0.8f : (speed_ >= route_.cruise ? 0.35f : 0.2f);
    st.input.brake = accel < -0.01f ? 0.6f : 0;
    st.input.steer = std::clamp(
        std::atan(kWheelBase * curvature) / kMaxSteerRadians + 0.02f * std::sin(3 * time_), -1.f, 1.f);
    st.gear = 1 + std::min(4, static_cast<int>(speed_ / 8));
    st.engineRunning = true;
    st.canControl = true;
}

GameStreams::GameStreams(int playerIndex, bool master) {
    const int32_t carView = 0;  // set per tick: the service gives it when the car is created
    views_.push_back(
        {carView, 1, LoopDriver(BlockRoute(playerIndex, 16, 7), 0.37f * playerIndex, 17u * playerIndex), {}});
    views_.back().schedule.keepAliveSeconds = 1.0 / VehicleNetSync::kKeepAliveRate;  // the car template's
    if (!master) return;
    for (int n = 0; n < kTrafficCars; ++n) {
        views_.push_back({TrafficCarManagerNet::kFirstViewId + n,
                          TrafficCarManagerNet::kSendDivider,
                          LoopDriver(BlockRoute(n * 7 + 3, 11, 5), 0.13f * n, 31u * n + 5),
                          {}});
        views_.back().schedule.keepAliveSeconds = 1.0 / TrafficCarManagerNet::kKeepAliveRate;
    }
}

GameStreams::Frame GameStreams::CarFrame(View& car, bool key, double now) {
    // The car template's observed order: the player manager, the parts, the vehicle sync.
    Stream s = Stream::ForWriting(key);
    const bool slow = key && wire::CarriesSlowValues(++car.keyFrames);
    wire::PlayerManagerStream race{false, 0, true, 0, 0};
    race.hasDrift = slow;
    race.Write(s);
    wire::ModApplierStream parts;
    parts.spoiler = 1;
    parts.siren = 0;
    parts.wheel = 2;
    parts.rimSize = 1;
    parts.frontRideHeight = parts.rearRideHeight = 0.2f;
    parts.frontSpringForce = parts.rearSpringForce = 35000;
    parts.frontSpringDamper = parts.rearSpringDamper = 2500;
    parts.hasValues = slow;
    parts.Write(s);
    // As VehicleNetSync::Write: a fresh state only when the copies' prediction fails.
    const VehicleNetSync::State& actual = car.driver.state();
    if (key || !car.hasSent ||
        !VehicleNetSync::Predicts(car.sent, static_cast<float>(now - car.sentTime), actual)) {
        car.sent = actual;
        car.sentTime = now;
        car.hasSent = true;
    }
    VehicleNetSync::WriteState(s, car.sent, static_cast<float>(now - car.sentTime));
    wire::VehicleSyncExtras{false, false, true}.Write(s);
    return {s.bytes(), s.ComparableBytes()};
}

GameStreams::Frame GameStreams::TrafficFrame(View& car, bool key, double now) {
    // As TrafficCarManagerNet::OnSerialize.
    const VehicleNetSync::State& actual = car.driver.state();
    if (key || !car.hasSent ||
        !PosePredicted(car.sent.position, car.sent.rotation, car.sent.velocity,
                       static_cast<float>(now - car.sentTime), actual.position, actual.rotation,
                       actual.velocity,
                       {.rotationDegrees = TrafficCarManagerNet::kRotationToleranceDegrees})) {
        car.sent = actual;
        car.sentTime = now;
        car.hasSent = true;
    }
    Stream s = Stream::ForWriting(key);
    wire::TrafficCarStream{car.sent.position, car.sent.rotation, car.sent.velocity}.Write(s);
    return {s.bytes(), s.ComparableBytes()};
}

std::vector<std::pair<int32_t, std::vector<uint8_t>>> GameStreams::Tick(double now, int32_t carViewId) {
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> due;
    const auto tick = static_cast<int64_t>(std::floor(now * GameStreams::kSendRate));
    if (tick == lastTick_) return due;
    const float dt = lastTick_ < 0 ? 0.f : static_cast<float>(now - lastTime_);
    lastTick_ = tick;
    lastTime_ = now;
    views_[0].id = carViewId;
    for (size_t i = 0; i < views_.size(); ++i) {
        View& v = views_[i];
        v.driver.Advance(dt);
        if (v.id == 0 || !NetworkView::DueOnTick(static_cast<uint64_t>(tick), v.id, v.divider)) continue;
        // As the network system: a key frame is compared by what the view writes between key frames.
        const bool key = v.schedule.KeyFrameDue(now);
        auto frame = i == 0 ? CarFrame(v, key, now) : TrafficFrame(v, key, now);
        if (key) frame.second = (i == 0 ? CarFrame(v, false, now) : TrafficFrame(v, false, now)).second;
        if (v.schedule.Accept(frame.second, key, now)) due.emplace_back(v.id, std::move(frame.first));
    }
    return due;
}

}  // namespace gx
