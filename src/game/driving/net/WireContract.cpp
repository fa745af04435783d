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
    }
    return std::nullopt;
}

uint8_t MaxPlayersForRoom(const std::string& modeText, int requested) {
    int clamped = std::clamp(requested, 0, 255);
    if (modeText == kModeFree) clamped = std::clamp(requested, kMaxPlayersLow, kMaxPlayersHigh);
    return static_cast<uint8_t>(clamped);
}

void PlayerManagerStream::Write(ByteWriter& w) const {
    w.WriteBool(raceCompleted);
    w.WriteI32(playerOrder);
    w.WriteBool(readyToStart);
    w.WriteF32(currentDriftPoints);
    w.WriteF32(totalDriftPoints);
}
bool PlayerManagerStream::Read(ByteReader& r) {
    PlayerManagerStream in;
    int32_t order = 0;
    bool ok = r.ReadBool(in.raceCompleted) && r.ReadI32(order) && r.ReadBool(in.readyToStart) &&
              r.ReadF32(in.currentDriftPoints) && r.ReadF32(in.totalDriftPoints);
    if (!ok || !std::isfinite(in.currentDriftPoints) || !std::isfinite(in.totalDriftPoints)) return false;
    in.playerOrder = order;
    *this = in;
    return true;
}

void ModApplierStream::Write(ByteWriter& w) const {
    for (int v : {spoiler, neon, siren, wheel}) w.WriteI32(v);
    for (float v : {frontCamber, rearCamber, rimSize, wheelOffset, frontRideHeight, rearRideHeight,
                    frontSpringForce, rearSpringForce, frontSpringDamper, rearSpringDamper})
        w.WriteF32(v);
    w.WriteI32(decal);
    for (float v : {paint.r, paint.g, paint.b, paint.a}) w.WriteF32(v);
}
bool ModApplierStream::Read(ByteReader& r) {
    ModApplierStream in;
    int32_t ints[5];
    float* floats[] = {&in.frontCamber,       &in.rearCamber,      &in.rimSize,          &in.wheelOffset,
                       &in.frontRideHeight,   &in.rearRideHeight,  &in.frontSpringForce, &in.rearSpringForce,
                       &in.frontSpringDamper, &in.rearSpringDamper};
    for (int i = 0; i < 4; ++i)
        if (!r.ReadI32(ints[i])) return false;
    for (float* f : floats)
        if (!r.ReadF32(*f)) return false;
    if (!r.ReadI32(ints[4])) return false;
    for (float* f : {&in.paint.r, &in.paint.g, &in.paint.b, &in.paint.a})
        if (!r.ReadF32(*f)) return false;
    in.spoiler = ints[0];
    in.neon = ints[1];
    in.siren = ints[2];
    in.wheel = ints[3];
    in.decal = ints[4];
    *this = in;
    return true;
}

void VehicleSyncExtras::Write(ByteWriter& w) const {
    w.WriteBool(horn);
    w.WriteBool(sirenSound);
    w.WriteBool(sirenLights);
}
bool VehicleSyncExtras::Read(ByteReader& r) {
    VehicleSyncExtras in;
    if (!(r.ReadBool(in.horn) && r.ReadBool(in.sirenSound) && r.ReadBool(in.sirenLights))) return false;
    *this = in;
    return true;
}

namespace {
void WriteVec(ByteWriter& w, const Vec3f& v) {
    w.WriteF32(v.x);
    w.WriteF32(v.y);
    w.WriteF32(v.z);
}
bool ReadVec(ByteReader& r, Vec3f& v) { return r.ReadF32(v.x) && r.ReadF32(v.y) && r.ReadF32(v.z); }
}  // namespace

void TrafficCarStream::Write(ByteWriter& w) const {
    WriteVec(w, position);
    w.WriteF32(rotation.x);
    w.WriteF32(rotation.y);
    w.WriteF32(rotation.z);
    w.WriteF32(rotation.w);
    WriteVec(w, velocity);
}
bool TrafficCarStream::Read(ByteReader& r) {
    TrafficCarStream in;
    bool ok = ReadVec(r, in.position) && r.ReadF32(in.rotation.x) && r.ReadF32(in.rotation.y) &&
              r.ReadF32(in.rotation.z) && r.ReadF32(in.rotation.w) && ReadVec(r, in.velocity);
    if (ok) *this = in;
    return ok;
}

std::vector<int> AssignSpawnPoints(size_t playerCount) {
    std::vector<int> points(playerCount);
    for (size_t i = 0; i < playerCount; ++i) points[i] = static_cast<int>(i);
    return points;
}

int PickFreeSpawnPoint(const std::vector<int>& heldByOthers, int pointCount) {
    for (int i = 0; i < pointCount; ++i)
        if (std::find(heldByOthers.begin(), heldByOthers.end(), i) == heldByOthers.end()) return i;
    return kNoSpawnPoint;
}

}  // namespace gx::wire
