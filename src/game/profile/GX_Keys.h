#pragma once

// Every key the game reads or writes in the preference store, with the defaults readers assume when
// a key is absent. The texts are the save format: an existing profile only loads if they stay exact.
//
//   N = a vehicle's template name (catalogue entry), I = a spawned vehicle's name, N + "(Clone)".
//   Constructed keys are concatenated with no separator; numbers are plain decimal.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace gx::keys {

// Value encodings shared by many keys.
inline constexpr int kFlagSet = 1;   // presence flags are only ever written with this value
inline constexpr int kOptionOn = 1;  // boolean options: 1 true, 0 false; read and compare with 1
inline constexpr int kOptionOff = 0;
inline constexpr int kNoSelection = -1;  // default of every per-vehicle "Selected..." key and decal slot

// Joins key parts with no separator; numbers as plain decimal.
inline std::string Concat(std::string_view head, std::string_view tail) {
    std::string key;
    key.reserve(head.size() + tail.size());
    key.append(head).append(tail);
    return key;
}
inline std::string Concat(std::string_view head, int number) { return Concat(head, std::to_string(number)); }

// --- Wallet and ownership -------------------------------------------------------------------

inline constexpr const char* kCurrency = "Currency";    // int; absent: GX_Settings.startCurrency
inline constexpr const char* kDiamond = "Diamond";      // int; absent: GX_Settings.startDiamonds
inline constexpr const char* kSpentCoin = "SpentCoin";  // int, total coins ever spent
inline constexpr int kSpentCoinDefault = 0;

inline constexpr const char* kCloneSuffix = "(Clone)";
inline constexpr const char* kOwnedSuffix = "Owned";
inline constexpr const char* kOwnedColorPrefix = "OwnedColor";
inline constexpr const char* kOwnedWheelPrefix = "OwnedWheel";
inline constexpr int kPaintSlotCount = 10;  // "OwnedColor0".."OwnedColor9"
inline constexpr int kWheelSlotCount = 50;  // "OwnedWheel0".."OwnedWheel49"

// The name a vehicle template gets when spawned; all per-vehicle keys start with it.
inline std::string SpawnedName(std::string_view templateName) { return Concat(templateName, kCloneSuffix); }
// Int flag: vehicle N owned. Presence is what the wallet tests; other readers compare with 1.
inline std::string Owned(std::string_view templateName) { return Concat(templateName, kOwnedSuffix); }
// Int flag by presence: paint slot i / wheel i bought (or free and seen).
inline std::string OwnedColor(int slot) { return Concat(kOwnedColorPrefix, slot); }
inline std::string OwnedWheel(int slot) { return Concat(kOwnedWheelPrefix, slot); }

// --- Profile, selection and menus ------------------------------------------------------------

inline constexpr const char* kNickname = "Nickname";                // string, default ""
inline constexpr const char* kGeneratedNicknamePrefix = "Player_";  // followed by a random number
inline constexpr const char* kSelectedVehicle = "SelectedVehicle";  // string I, default ""

inline constexpr const char* kMenuIndex = "MenuIndex";  // int, which side of the dealer scene opens
inline constexpr int kMenuIndexElsewhere = 0;
inline constexpr int kMenuIndexDealer = 1;  // appearance parts show stock vehicles
inline constexpr int kMenuIndexGarage = 2;
inline constexpr int kMenuIndexDefault = kMenuIndexElsewhere;

inline constexpr const char* kSelectedPlayerCarIndex = "SelectedPlayerCarIndex";  // int, default 0
inline constexpr int kSelectedPlayerCarIndexDefault = 0;
inline constexpr const char* kNicknameOnce = "NicknameOnce";  // int flag, default 0
inline constexpr int kNicknameOnceDefault = 0;
inline constexpr const char* kSelectedLevelIndex = "SelectedLevelIndex";  // int scene index
inline constexpr int kSelectedLevelIndexDefault = 2;
inline constexpr const char* kNation = "Nation";  // int, default 0; read only
inline constexpr int kNationDefault = 0;
inline constexpr const char* kRewardedWatchCount = "RewardedWatchCount";  // int, default 0, never reset
inline constexpr int kRewardedWatchCountDefault = 0;

// --- Options ---------------------------------------------------------------------------------

inline constexpr const char* kControllerType = "ControllerType";  // int steering mode
inline constexpr int kControllerTouch = 0;
inline constexpr int kControllerTilt = 1;
inline constexpr int kControllerSteeringWheel = 2;
inline constexpr int kControllerJoystick = 3;
inline constexpr int kControllerTypeDefault = kControllerTouch;

inline constexpr const char* kMasterVolume = "MasterVolume";  // float 0..1
inline constexpr float kMasterVolumeDefault = 1.f;
inline constexpr const char* kMusicVolume = "MusicVolume";  // float 0..1, before halving
// The two readers of "MusicVolume" disagree on its default, and both are part of the format.
inline constexpr float kMusicVolumeDefaultPanel = 0.25f;
inline constexpr float kMusicVolumeDefaultApplied = 1.f;
inline constexpr const char* kDrawDistance = "DrawDistance";  // int, camera far distance
inline constexpr int kDrawDistanceDefault = 200;

// Boolean options, one per toggle, keyed by the toggle's name.
inline constexpr const char* kAntiAliasing = "AntiAliasing";
inline constexpr bool kAntiAliasingDefault = true;
inline constexpr const char* kShadows = "Shadows";
inline constexpr bool kShadowsDefault = false;
inline constexpr const char* kLensFlare = "LensFlare";  // stored only, never read
inline constexpr const char* kBloom = "Bloom";
inline constexpr const char* kMotionBlur = "MotionBlur";
inline constexpr const char* kAO = "AO";
inline constexpr const char* kRTReflections = "RTReflections";
inline constexpr const char* kSSR = "SSR";
inline constexpr std::array<const char*, 8> kBooleanOptions = {
    kAntiAliasing, kShadows, kLensFlare, kBloom, kMotionBlur, kAO, kRTReflections, kSSR};

// --- Single-player progress ------------------------------------------------------------------

// Int: highest passed mission index per mode.
inline constexpr const char* kTimeCheckpointLastPassed = "mission_tc_lastPassedMission";
inline constexpr const char* kParkingLastPassed = "mission_parking_lastPassedMission";
inline constexpr const char* kChaseLastPassed = "mission_chase_lastPassedMission";
inline constexpr int kMissionProgressDefault = -1;

// Int counters behind the quests.
inline constexpr const char* kPassedTCMissionNumber = "PassedTCMissionNumber";
inline constexpr const char* kPassedParkingMissionNumber = "PassedParkingMissionNumber";
inline constexpr const char* kPassedChaseMissionNumber = "PassedChaseMissionNumber";
inline constexpr const char* kBoughtCarNumber = "BoughtCarNumber";
inline constexpr int kCounterDefault = 0;

// --- Quests ----------------------------------------------------------------------------------
// String state: the not-yet word (the read default, never written), the reached word, then "Done".

inline constexpr const char* kQuestDone = "Done";

inline constexpr const char* kFollowUs = "FollowUs";
inline constexpr const char* kFollowUsNotYet = "NotFollowed";
inline constexpr const char* kFollowUsReached = "Followed";

inline constexpr const char* kRateUs = "RateUs";
inline constexpr const char* kRateUsNotYet = "NotRated";
inline constexpr const char* kRateUsReached = "Rated";

inline constexpr const char* kMoreGames = "MoreGames";
inline constexpr const char* kMoreGamesNotYet = "NotLooked";
inline constexpr const char* kMoreGamesReached = "Looked";

inline constexpr const char* kChangeName = "ChangeName";
inline constexpr const char* kChangeNameNotYet = "NotChanged";
inline constexpr const char* kChangeNameReached = "Changed";

inline constexpr const char* kLoginMPFreeMode = "LoginMPFreeMode";
inline constexpr const char* kLoginMPFreeModeNotYet = "NotLogin";
inline constexpr const char* kLoginMPFreeModeReached = "Login";

inline constexpr const char* kPassed10Mission = "Passed10Mission";
inline constexpr const char* kPassed20Mission = "Passed20Mission";
inline constexpr const char* kPassed30Mission = "Passed30Mission";
inline constexpr const char* kPassedMissionNotYet = "NotPassed";
inline constexpr const char* kPassedMissionReached = "Passed";

inline constexpr const char* kBought5Car = "Bought5Car";
inline constexpr const char* kBought5CarNotYet = "NotBought";
inline constexpr const char* kBought5CarReached = "Bought";

inline constexpr const char* kSpent100000Coin = "Spent100000Coin";
inline constexpr const char* kSpent200000Coin = "Spent200000Coin";
inline constexpr const char* kSpent300000Coin = "Spent300000Coin";
inline constexpr const char* kSpentCoinNotYet = "NotSpent";
inline constexpr const char* kSpentCoinReached = "Spent";

// --- Per-vehicle performance (keyed by I) ----------------------------------------------------

inline constexpr int kUpgradeLevelDefault = 0;
inline constexpr int kMaxUpgradeLevel = 5;  // a stored level above this is ignored

inline std::string EngineLevel(std::string_view spawnedName) { return Concat(spawnedName, "EngineLevel"); }
inline std::string HandlingLevel(std::string_view spawnedName) {
    return Concat(spawnedName, "HandlingLevel");
}
inline std::string BrakeLevel(std::string_view spawnedName) { return Concat(spawnedName, "BrakeLevel"); }
inline std::string SpeedLevel(std::string_view spawnedName) { return Concat(spawnedName, "SpeedLevel"); }
// Int flag by presence: nitrous bought.
inline std::string Nos(std::string_view spawnedName) { return Concat(spawnedName, "NOS"); }

// --- Per-vehicle paint and wheels (keyed by I) -----------------------------------------------

// Stored colour (see StoredColor.h); absent reads (0, 0, 0, 0). Also paints the spoiler.
inline std::string BodyColor(std::string_view spawnedName) { return Concat(spawnedName, "BodyColor"); }
// Int flag written when a paint is bought; colourText is ColorText() of the paint. Nothing reads it.
inline std::string BodyColorBought(std::string_view spawnedName, std::string_view colorText) {
    return Concat(BodyColor(spawnedName), colorText);
}
// Int wheel-set index; -1 keeps the stock wheels.
inline std::string SelectedWheel(std::string_view spawnedName) {
    return Concat(spawnedName, "SelectedWheel");
}
// Float, stock wheel size stored once when the vehicle is first prepared.
inline std::string BaseWheelSize(std::string_view spawnedName) {
    return Concat(spawnedName, "BaseWheelSize");
}
inline constexpr float kBaseWheelSizeDefault = 0.f;

// --- Per-vehicle body parts and police equipment (keyed by I) --------------------------------
// Each kind has an int selection key (default -1, none) and an int presence flag per bought part.
// Numbered parts use names "<Prefix><n>" with n = part index + 1, from 1 to kPartNameCount.

inline constexpr int kPartNameCount = 16;
inline constexpr const char* kSpoilerPrefix = "Spoiler_";
inline constexpr const char* kSirenPrefix = "Siren_";
inline constexpr const char* kExternalLightPrefix = "ExternalLight_";
inline constexpr const char* kBullbarPrefix = "Bullbar_";

// The names-table entry of a numbered part, e.g. PartName(kSpoilerPrefix, 1) == "Spoiler_1".
inline std::string PartName(std::string_view prefix, int number) { return Concat(prefix, number); }

inline std::string SelectedSpoiler(std::string_view spawnedName) {
    return Concat(spawnedName, "SelectedSpoiler");
}
inline std::string Spoiler(std::string_view spawnedName, int number) {
    return Concat(spawnedName, PartName(kSpoilerPrefix, number));
}

inline std::string SelectedSiren(std::string_view spawnedName) {
    return Concat(spawnedName, "SelectedSiren");
}
inline std::string Siren(std::string_view spawnedName, int number) {
    return Concat(spawnedName, PartName(kSirenPrefix, number));
}

inline std::string SelectedExternalLights(std::string_view spawnedName) {
    return Concat(spawnedName, "SelectedExternalLights");
}
inline std::string ExternalLight(std::string_view spawnedName, int number) {
    return Concat(spawnedName, PartName(kExternalLightPrefix, number));
}

inline std::string SelectedBullbar(std::string_view spawnedName) {
    return Concat(spawnedName, "SelectedBullbar");
}
inline std::string Bullbar(std::string_view spawnedName, int number) {
    return Concat(spawnedName, PartName(kBullbarPrefix, number));
}

// Neon colours by part index 0..5; other indices have no key.
inline constexpr std::array<const char*, 6> kNeonColors = {"Neon_Red",    "Neon_Green",  "Neon_Blue",
                                                           "Neon_Yellow", "Neon_Orange", "Neon_White"};
inline const char* NeonColorName(int index) {
    return index >= 0 && index < static_cast<int>(kNeonColors.size())
               ? kNeonColors[static_cast<std::size_t>(index)]
               : nullptr;
}
inline std::string SelectedNeon(std::string_view spawnedName) { return Concat(spawnedName, "SelectedNeon"); }
inline std::optional<std::string> Neon(std::string_view spawnedName, int index) {
    const char* color = NeonColorName(index);
    return color ? std::optional<std::string>(Concat(spawnedName, color)) : std::nullopt;
}

// Exhausts: the purchase key is the exhaust object's own name; -1 selects the original exhaust.
inline std::string SelectedExhaust(std::string_view spawnedName) {
    return Concat(spawnedName, "SelectedExhaust");
}
inline std::string Exhaust(std::string_view spawnedName, std::string_view exhaustObjectName) {
    return Concat(spawnedName, exhaustObjectName);
}
// Int 1 when the original exhaust was saved as the choice, else 0. Nothing reads it.
inline std::string OriginalExhaust(std::string_view spawnedName) {
    return Concat(spawnedName, "OriginalExhaust");
}

// Decals: per slot, the int material index shown (-1 none), keyed by the slot object's name.
inline std::string DecalSlot(std::string_view spawnedName, std::string_view slotObjectName) {
    return Concat(spawnedName, slotObjectName);
}
// Int flag by presence, not per vehicle: decal i is bought for every vehicle.
inline constexpr const char* kDecalPrefix = "Decal_";
inline std::string DecalBought(int index) { return Concat(kDecalPrefix, index); }

// --- Per-vehicle tuning (keyed by I), written by the vehicle package's customisation save ------

inline constexpr float kTuningDefault = 0.f;
inline constexpr float kSuspensionsDistanceDefault = 0.02f;

inline std::string FrontCamber(std::string_view spawnedName) { return Concat(spawnedName, "_FrontCamber"); }
inline std::string RearCamber(std::string_view spawnedName) { return Concat(spawnedName, "_RearCamber"); }
// Added to BaseWheelSize.
inline std::string WheelRadius(std::string_view spawnedName) { return Concat(spawnedName, "_WheelRadius"); }
inline std::string WheelOffset(std::string_view spawnedName) { return Concat(spawnedName, "_WheelOffset"); }
inline std::string FrontSuspensionsDistance(std::string_view spawnedName) {
    return Concat(spawnedName, "_FrontSuspensionsDistance");
}
inline std::string RearSuspensionsDistance(std::string_view spawnedName) {
    return Concat(spawnedName, "_RearSuspensionsDistance");
}
inline std::string FrontSuspensionsSpring(std::string_view spawnedName) {
    return Concat(spawnedName, "_FrontSuspensionsSpring");
}
inline std::string RearSuspensionsSpring(std::string_view spawnedName) {
    return Concat(spawnedName, "_RearSuspensionsSpring");
}
inline std::string FrontSuspensionsDamper(std::string_view spawnedName) {
    return Concat(spawnedName, "_FrontSuspensionsDamper");
}
inline std::string RearSuspensionsDamper(std::string_view spawnedName) {
    return Concat(spawnedName, "_RearSuspensionsDamper");
}

}  // namespace gx::keys
