#pragma once

// The build list, by position: every scene change names its scene by one of these.
namespace gx::scenes {

inline constexpr int kStart = 0;    // menus
inline constexpr int kDealer = 1;   // dealer and garage, side chosen by "MenuIndex"
inline constexpr int kCity = 2;     // free drive, checkpoint and chase missions, online rooms
inline constexpr int kParking = 3;  // parking missions

}  // namespace gx::scenes
