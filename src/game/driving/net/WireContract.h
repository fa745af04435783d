#pragma once

// Everything the game itself puts on the room service: property keys and their values, room
// options, remote calls with their arguments, and the order of every object stream. All clients of
// a room must agree on these tables; streams carry no keys or lengths.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/net/Wire.h"
#include "platform/network/Stream.h"

namespace gx::wire {

// --- Player properties ---------------------------------------------------------------------
inline constexpr const char* kReady = "Ready";            // bool: pressed ready in the room
inline constexpr const char* kSpawnPoint = "SpawnPoint";  // int: index into the match's spawn points
inline constexpr int kNoSpawnPoint = -99;                 // none assigned; 0 is a valid point

// --- Room properties (fixed at creation) ----------------------------------------------------
inline constexpr const char* kScene = "scene";                  // text: name of the scene at kSceneNamedIndex
inline constexpr const char* kRoomGameMode = "room_game_mode";  // text: a mode text below
inline constexpr const char* kIsStarted = "isStarted";          // bool, false at creation; not listed
inline constexpr const char* kMapIndex = "map_index";           // int, -1 at creation: parkour course
inline constexpr int kMapIndexAtCreation = -1;
// Keys the lobby lists, in this order.
inline constexpr std::array<const char*, 3> kLobbyVisibleKeys = {kScene, kRoomGameMode, kMapIndex};

// --- Mode texts of "room_game_mode" ----------------------------------------------------------
inline constexpr const char* kModeFree = "free";
inline constexpr const char* kModeChase = "chase";
inline constexpr const char* kModeRace = "race";
inline constexpr const char* kModeParkour = "parkour";
inline constexpr const char* kModeDrift = "drift";
inline constexpr const char* kModeAll = "All";  // the list filter's "every mode"; never a room's mode

// The mode chosen for a new room.
enum class MPGameMode : int { Free = 0, Chase = 1, Race = 2, Parkour = 3 };
// The text written at creation; none for a value this game does not create.
std::optional<std::string> ModeText(int mpGameMode);

// --- Room options at creation ----------------------------------------------------------------
inline constexpr int kMaxPlayersLow = 1;
inline constexpr int kMaxPlayersHigh = 16;    // "free" rooms are clamped to 1..16
inline constexpr int kMaxParkourPlayers = 8;  // a course has a start place for each; "parkour" rooms 1..8
inline constexpr bool kRoomVisible = true;
inline constexpr bool kRoomOpen = true;
inline constexpr bool kCleanupOnLeave = true;  // a leaver's buffered calls and objects go with them
uint8_t MaxPlayersForRoom(const std::string& modeText, int requested);

// --- Remote calls ----------------------------------------------------------------------------
enum class Delivery { All, AllBuffered };
struct RemoteCall {
    const char* name;
    Delivery delivery;
};
// Lobby manager: player name (text), then the kicked player's actor number (int). The client with
// that actor number leaves the room; a call without it (from an older client) names the player by
// nickname alone. Obeyed only when the room's master sent it.
inline constexpr RemoteCall kKickPlayerRPC{"KickPlayerRPC", Delivery::All};
inline constexpr const char* kKickedMessage = "You Have Been Kicked From The Server!";
inline constexpr const char* kServerLostMessage = "The room's server went away";
inline constexpr const char* kReconnectingMessage = "RECONNECTING...";
// Gameplay manager: view id of the car's player manager (int).
inline constexpr RemoteCall kNetworkPlayerSpawned{"NetworkPlayerSpawned", Delivery::AllBuffered};
inline constexpr RemoteCall kNetworkPlayerDeSpawned{"NetworkPlayerDeSpawned", Delivery::AllBuffered};
// Gameplay manager: no arguments; the next finishing place goes up by one.
inline constexpr RemoteCall kIncreasePlayerOrder{"IncreasePlayerOrder", Delivery::AllBuffered};
// Gameplay manager, from the room's master only: when the race countdown begins, in seconds of the
// shared clock (text, so that a long-running service keeps millisecond precision). Every client
// shows the same digits at the same moment from it.
inline constexpr RemoteCall kRaceCountdown{"RaceCountdown", Delivery::AllBuffered};
// Gameplay manager: the sender's race time in seconds (float) when it crossed the finish. Places are
// settled from these, so they agree on every client even when two cars cross within a message's way.
inline constexpr RemoteCall kRaceFinished{"RaceFinished", Delivery::AllBuffered};
// HUD: player name (text), race time in seconds (float), finishing place (int).
inline constexpr RemoteCall kAddPlayerStats{"AddPlayerStats", Delivery::AllBuffered};

// --- Scenes ----------------------------------------------------------------------------------
inline constexpr int kSceneNamedIndex = 1;  // build index whose name the "scene" property carries
inline constexpr int kMatchSceneIndex = 2;  // "City": the networked load that starts a match

// Network-created player cars come from this path plus the catalogue car name.
inline constexpr const char* kPlayerCarsPath = "Player Cars/";

// --- Object streams, in the order written ------------------------------------------------------
// Bools are bits and ints varints; the other encodings are named at each stream.

// Values that rarely change go with every n-th key frame (every 2 s at a car's keep-alive rate),
// counted by the writer: `keyFrames` is how many key frames it has written, this one included.
inline constexpr int kSlowValuesEvery = 2;
inline bool CarriesSlowValues(int keyFrames) { return keyFrames % kSlowValuesEvery == 1; }
struct PlayerManagerStream {
    bool raceCompleted = false;
    int playerOrder = 0;
    bool readyToStart = false;
    // Then a flag and, when it is set, the car's drift score, so that the others' score lists show
    // it: the running combo's points and the banked total (floats). The owner sends the score while
    // it changes and with the key frames that carry slow values; a reader without it keeps the score
    // it had.
    float currentDriftPoints = 0;
    float totalDriftPoints = 0;
    bool hasDrift = true;
    void Write(Stream& s) const;
    bool Read(Stream& s);
    bool Serialize(Stream& s);  // both directions, one table
};

// A flag, set on the key frames that carry slow values, and then the values: the parts change only
// in the garage. Indices are varints; the tuning values are 16-bit fixed
// point within the garage's bounds, the paint 8 bits a channel.
struct ModApplierStream {
    struct Bounds {
        float lo, hi;
    };
    static constexpr Bounds kCamber{-45, 45}, kRim{0.1f, 5}, kOffset{-0.5f, 0.5f}, kDistance{0, 1},
        kSpring{0, 1e6f};

    int spoiler = -1, neon = -1, siren = -1, wheel = -1;
    float frontCamber = 0, rearCamber = 0, rimSize = 0, wheelOffset = 0;
    float frontRideHeight = 0, rearRideHeight = 0;
    float frontSpringForce = 0, rearSpringForce = 0, frontSpringDamper = 0, rearSpringDamper = 0;
    int decal = -1;
    // Then the owner's stored body colour, (0, 0, 0, 0) for factory paint.
    Color paint;
    bool hasValues = true;
    void Write(Stream& s) const;
    bool Read(Stream& s);
    bool Serialize(Stream& s);  // both directions, one table
};

// Appended after the vehicle package's own synchronisation values; a bit each.
struct VehicleSyncExtras {
    bool horn = false, sirenSound = false, sirenLights = false;
    void Write(Stream& s) const;
    bool Read(Stream& s);
};

// Traffic cars; sent unreliably. Position in centimetres, rotation in 32 bits, velocity 12 bits an
// axis (5 cm/s steps).
struct TrafficCarStream {
    static constexpr float kMaxSpeed = 100;  // m/s an axis
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
    void Write(Stream& s) const;
    bool Read(Stream& s);
    bool Serialize(Stream& s);  // both directions, one table
};

// --- Spawn points ------------------------------------------------------------------------------
// Whenever the room's player list changes, the n-th player in list order gets point n.
std::vector<int> AssignSpawnPoints(size_t playerCount);
// A player still at kNoSpawnPoint in the match takes the lowest index nobody holds; kNoSpawnPoint
// when every one of `pointCount` is taken (the car then spawns at 0).
int PickFreeSpawnPoint(const std::vector<int>& heldByOthers, int pointCount);

}  // namespace gx::wire
