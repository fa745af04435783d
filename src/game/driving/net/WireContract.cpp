#include "game/driving/net/WireContract.h"

#include <algorithm>
#include <cmath>

namespace gx::wire {

std::optional<std::string> ModeText(int mpGameMode) {
    switch (static_cast<MPGameMode>(mpGameMode)) {
        case MPGameMode::Free:
            return std::string(kModeFree);
        case MPGameMode::Chase:
            return std::string(kModeChase);
        case MPGameMode::Race:
            return std::string(kModeRace);
        case MPGameMode::Parkour:
            return std::string(kModeParkour);
    }
    return std::nullopt;
}

uint8_t MaxPlayersForRoom(const std::string& modeText, int requested) {
    int clamped = std::clamp(requested, 0, 255);
    if (modeText == kModeFree) clamped = std::clamp(requested, kMaxPlayersLow, kMaxPlayersHigh);
    if (modeText == kModeParkour) clamped = std::clamp(requested, kMaxPlayersLow, kMaxParkourPlayers);
    return static_cast<uint8_t>(clamped);
}

void PlayerManagerStream::Write(Stream& s) const {
    PlayerManagerStream copy = *this;
    copy.Serialize(s);
}
bool PlayerManagerStream::Read(Stream& s) {
    PlayerManagerStream in = *this;  // without the drift flag the score stays as it was
    if (!in.Serialize(s)) return false;
    *this = in;
    return true;
}
bool PlayerManagerStream::Serialize(Stream& s) {
    s.Serialize(raceCompleted);
    s.Serialize(playerOrder);
    s.Serialize(readyToStart);
    s.Serialize(hasDrift);
    if (hasDrift) {
        s.Serialize(currentDriftPoints);
        s.Serialize(totalDriftPoints);
    }
    return s.ok();
}

void ModApplierStream::Write(Stream& s) const {
    ModApplierStream copy = *this;
    copy.Serialize(s);
}
bool ModApplierStream::Read(Stream& s) {
    ModApplierStream in = *this;
    if (!in.Serialize(s)) return false;
    *this = in;
    return true;
}
bool ModApplierStream::Serialize(Stream& s) {
    constexpr int kTuningBits = 16, kPaintBits = 8;
    s.Serialize(hasValues);
    if (!hasValues) return s.ok();
    for (int* v : {&spoiler, &neon, &siren, &wheel}) s.Serialize(*v);
    const std::pair<float*, Bounds> tuning[] = {
        {&frontCamber, kCamber},      {&rearCamber, kCamber},        {&rimSize, kRim},
        {&wheelOffset, kOffset},      {&frontRideHeight, kDistance}, {&rearRideHeight, kDistance},
        {&frontSpringForce, kSpring}, {&rearSpringForce, kSpring},   {&frontSpringDamper, kSpring},
        {&rearSpringDamper, kSpring}};
    for (const auto& [v, b] : tuning) s.SerializeFixed(*v, b.lo, b.hi, kTuningBits);
    s.Serialize(decal);
    for (float* c : {&paint.r, &paint.g, &paint.b, &paint.a}) s.SerializeFixed(*c, 0, 1, kPaintBits);
    return s.ok();
}

void VehicleSyncExtras::Write(Stream& s) const {
    s.SendNext(horn);
    s.SendNext(sirenSound);
    s.SendNext(sirenLights);
}
bool VehicleSyncExtras::Read(Stream& s) {
    VehicleSyncExtras in;
    if (!(s.ReceiveNext(in.horn) && s.ReceiveNext(in.sirenSound) && s.ReceiveNext(in.sirenLights)))
        return false;
    *this = in;
    return true;
}

void TrafficCarStream::Write(Stream& s) const {
    TrafficCarStream copy = *this;
    copy.Serialize(s);
}
bool TrafficCarStream::Read(Stream& s) {
    TrafficCarStream in;
    if (!in.Serialize(s)) return false;
    *this = in;
    return true;
}
bool TrafficCarStream::Serialize(Stream& s) {
    constexpr int kSpeedBits = 12;
    s.SerializePosition(position);
    s.SerializeRotation(rotation);
    s.SerializeFixed(velocity.x, -kMaxSpeed, kMaxSpeed, kSpeedBits);
    s.SerializeFixed(velocity.y, -kMaxSpeed, kMaxSpeed, kSpeedBits);
    s.SerializeFixed(velocity.z, -kMaxSpeed, kMaxSpeed, kSpeedBits);
    return s.ok();
}

// Each player's point is their index, so three players get 0, 1, 2 and no two share one.
std::vector<int> AssignSpawnPoints(size_t playerCount) {
    std::vector<int> points(playerCount);
    for (size_t i = 0; i < playerCount; ++i) points[i] = static_cast<int>(i);
    return points;
}

// Returns the lowest index nobody holds: with 0 and 2 taken out of 4, that is 1. When all are
// taken, or pointCount is zero or less, the result is kNoSpawnPoint. Duplicates in heldByOthers
// make no difference.
int PickFreeSpawnPoint(const std::vector<int>& heldByOthers, int pointCount) {
    for (int i = 0; i < pointCount; ++i)
        if (std::find(heldByOthers.begin(), heldByOthers.end(), i) == heldByOthers.end()) return i;
    return kNoSpawnPoint;
}

}  // namespace gx::wire
