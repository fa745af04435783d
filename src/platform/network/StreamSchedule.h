#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace gx {

// When one view's stream goes out. A stream that changes goes out on every tick of the send rate;
// one that stays the same (a car at rest, or one whose copies predict it well) goes out as a key
// frame at the keep-alive rate only, after a repeat of its last change, so that one lost update
// does not leave a copy moving.
class StreamSchedule {
public:
    double keepAliveSeconds = 0.5;
    int settleRepeats = 1;

    bool KeyFrameDue(double now) const { return now >= nextKeyFrame_; }
    // Called with each tick's frame as written between key frames (its comparable bytes), also on a
    // key frame's tick; true when the tick's frame must be sent (a key frame always is).
    bool Accept(std::span<const uint8_t> frame, bool keyFrame, double now);

private:
    std::vector<uint8_t> last_;  // the last frame other than a key frame
    int repeats_ = 0;
    double nextKeyFrame_ = 0;
};

// Where in each send interval a room's beat falls, in [0, 1), from the room's name: every client of a
// room sends on the same beat, so the service carries one tick's updates to a player together, and
// the rooms of a server spread over the interval instead of all sending in the same few milliseconds.
double RoomBeatPhase(std::string_view roomName);

}  // namespace gx
