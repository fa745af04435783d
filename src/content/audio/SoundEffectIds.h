#pragma once

#include <array>

namespace gx::content {

// The sound-effect registry: id (the index) -> synthesised clip. The ids are the ones every screen
// plays through ButtonAudio; ids no code plays keep the plain click so that a test key press on them
// still sounds. The registry holds 26 entries so the used ids keep their positions.
struct SoundEffectSlot {
    int id;
    const char* clip;
    const char* playedWhen;
};

inline constexpr std::array<SoundEffectSlot, 26> kSoundEffects = {{
    {0, "ui/click", "not played"},
    {1, "ui/click", "not played"},
    {2, "sfx/upgrade_handling", "a handling upgrade level is bought"},
    {3, "ui/click", "not played"},
    {4, "ui/click", "a dashboard button or a car-select mission button is pressed"},
    {5, "ui/wheel_select", "an owned wheel set is chosen (first 1.1 s)"},
    {6, "sfx/upgrade_engine", "an engine upgrade level is bought"},
    {7, "sfx/upgrade_brake", "a brake upgrade level is bought"},
    {8, "ui/click", "not played"},
    {9, "ui/part_select", "an owned bull bar, exhaust, light set, siren or spoiler is chosen (first 2 s)"},
    {10, "ui/click", "not played"},
    {11, "ui/click", "not played"},
    {12, "ui/click", "not played"},
    {13, "ui/click", "not played"},
    {14, "ui/click", "not played"},
    {15, "ui/click", "not played"},
    {16, "ui/click", "not played"},
    {17, "ui/click", "not played"},
    {18, "ui/neon", "an owned neon set is chosen"},
    {19, "sfx/purchase", "a purchase succeeds"},
    {20, "sfx/checkpoint", "a checkpoint is reached; the parking bay is shown"},
    {21, "sfx/mission_passed", "a mission is passed"},
    {22, "sfx/mission_failed", "a mission is failed"},
    {23, "sfx/paint_spray", "a paint colour is bought (played from 1 s in)"},
    {24, "sfx/not_enough_coins", "a purchase is refused for lack of coins"},
    {25, "sfx/handbrake", "the handbrake is engaged"},
}};

// Clips of the car and the world, besides the registry.
inline constexpr const char* kHornClip = "sfx/horn";
inline constexpr const char* kSirenClip = "sfx/siren";
inline constexpr const char* kEngineClip = "sfx/engine_loop";
inline constexpr const char* kTyreSquealClip = "sfx/tyre_squeal";
inline constexpr std::array<const char*, 3> kCrashClips = {"sfx/crash1", "sfx/crash2", "sfx/crash3"};

}  // namespace gx::content
