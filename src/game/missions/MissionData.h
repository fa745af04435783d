#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// The mission catalogue ("Game Assets/MissionData"): every mission's start time and prize, and the
// mode and mission the menu chose. One instance for the whole run; its in-memory values are not saved.
struct MissionData {
    static constexpr const char* kAssetType = "MissionData";
    static constexpr const char* kResourceName = "Game Assets/MissionData";

    enum class GameMode : int { Free = 0, TimeCheckpoint = 1, Parking = 2, Chase = 3 };

    struct MissionModeData {
        int lastPassedMissionIndex = -1;  // memory only; the menu reloads it from the store
        int lastMissionIndex = -1;
        std::vector<float> missionStartTimes;
        std::vector<int> missionRewards;
    };

    int selectedGameMode = static_cast<int>(GameMode::Free);
    int selectedMissionIndex = 0;  // -99 when the mode has no unpassed mission left
    MissionModeData TimeCheckpointMissionData;
    MissionModeData ParkingMissionData;
    MissionModeData ChaseMissionData;
    std::vector<std::string> TCMissions;  // mission template prefabs, by mission index
    std::vector<std::string> ParkingMissions;
    std::vector<std::string> ChaseMissions;

    static constexpr int kNoMissionLeft = -99;

    static std::shared_ptr<MissionData> Instance();
    static std::optional<MissionData> FromJson(const nlohmann::json& json, std::string& error);

    GameMode mode() const { return static_cast<GameMode>(selectedGameMode); }
    // The table and templates of a mission mode; null for Free or an unknown value.
    MissionModeData* ModeData(GameMode mode);
    const std::vector<std::string>* Templates(GameMode mode) const;
    // The scene a mode is played in: "Parking" (3) for parking missions, else "City" (2).
    static int SceneIndexFor(GameMode mode) { return mode == GameMode::Parking ? 3 : 2; }
};

// The mode's value name as the player sees it ("Free", "TimeCheckpoint", "Parking", "Chase");
// an unknown value reads as its number.
std::string GameModeName(int mode);

}  // namespace gx
