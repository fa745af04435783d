/*
 * Reads the mission catalogue from JSON and maps a game mode to its table, its templates and its
 * name. Parsing checks each mode's lists against its mission count, so code that gets a catalogue
 * from FromJson can index them up to lastMissionIndex. Modes without missions are answered with
 * null, which callers take to mean that there is nothing to time or spawn.
 */
#include "game/missions/MissionData.h"

#include "platform/engine/JsonFields.h"
#include "platform/engine/Resources.h"

namespace gx {
namespace {

bool ReadMode(const nlohmann::json& j, const char* key, MissionData::MissionModeData& out,
              std::string& error) {
    auto it = j.find(key);
    // An absent mode is not an error: its table keeps the defaults, a last index of -1 and empty
    // lists.
    if (it == j.end()) return true;
    if (!it->is_object()) {
        error = std::string("\"") + key + "\" must be an object";
        return false;
    }
    bool ok = json::Field(*it, "lastMissionIndex", out.lastMissionIndex, error) &&
              json::Field(*it, "missionStartTimes", out.missionStartTimes, error) &&
              json::Field(*it, "missionRewards", out.missionRewards, error);
    if (!ok) return false;
    // The last index is zero-based, so 9 calls for 10 start times and 10 rewards. The default -1
    // calls for none, and anything lower wraps to a huge count and is rejected.
    size_t count = static_cast<size_t>(out.lastMissionIndex + 1);
    if (out.missionStartTimes.size() < count || out.missionRewards.size() < count) {
        error = std::string("\"") + key + "\" lists fewer start times or rewards than its missions";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<MissionData> MissionData::Instance() { return Resources::Load<MissionData>(kResourceName); }

std::optional<MissionData> MissionData::FromJson(const nlohmann::json& j, std::string& error) {
    MissionData d;
    // The chain stops at the first failure, so error describes that one field, and the partly
    // filled catalogue is dropped.
    bool ok = ReadMode(j, "TimeCheckpointMissionData", d.TimeCheckpointMissionData, error) &&
              ReadMode(j, "ParkingMissionData", d.ParkingMissionData, error) &&
              ReadMode(j, "ChaseMissionData", d.ChaseMissionData, error) &&
              json::Field(j, "TCMissions", d.TCMissions, error) &&
              json::Field(j, "ParkingMissions", d.ParkingMissions, error) &&
              json::Field(j, "ChaseMissions", d.ChaseMissions, error);
    if (!ok) return std::nullopt;
    return d;
}

MissionData::MissionModeData* MissionData::ModeData(GameMode mode) {
    switch (mode) {
        case GameMode::TimeCheckpoint:
            return &TimeCheckpointMissionData;
        case GameMode::Parking:
            return &ParkingMissionData;
        case GameMode::Chase:
            return &ChaseMissionData;
        default:
            return nullptr;
    }
}

const std::vector<std::string>* MissionData::Templates(GameMode mode) const {
    switch (mode) {
        case GameMode::TimeCheckpoint:
            return &TCMissions;
        case GameMode::Parking:
            return &ParkingMissions;
        case GameMode::Chase:
            return &ChaseMissions;
        default:
            return nullptr;
    }
}

std::string GameModeName(int mode) {
    switch (static_cast<MissionData::GameMode>(mode)) {
        case MissionData::GameMode::Free:
            return "Free";
        case MissionData::GameMode::TimeCheckpoint:
            return "TimeCheckpoint";
        case MissionData::GameMode::Parking:
            return "Parking";
        case MissionData::GameMode::Chase:
            return "Chase";
    }
    // Reached by values outside the enumerators. The cast above is valid for them because GameMode
    // has int as its fixed underlying type; 7, for example, reads "7".
    return std::to_string(mode);
}

}  // namespace gx
