#pragma once

#include <functional>
#include <string>

namespace gx::meta {

// What the reward offers tell the player when a video pays nothing.
inline constexpr const char* kClosedEarly = "NO REWARD: THE VIDEO WAS CLOSED BEFORE THE END";
inline constexpr const char* kNoVideo = "NO VIDEO AVAILABLE, TRY AGAIN LATER";
inline constexpr const char* kNotSaved = "REWARD NOT SAVED";

// The two-second toast, or a log line when the scene has none.
void Toast(const std::string& text);

// Runs `change` as one store transaction; false when its writes were not saved.
bool SaveTogether(const std::function<void()>& change);

// Adds `coins` to the wallet together with `also` (more writes of the same reward) in one store
// transaction; false when they were not saved.
bool PayTogether(int coins, const std::function<void()>& also);

}  // namespace gx::meta
