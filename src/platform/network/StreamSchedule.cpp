#include "platform/network/StreamSchedule.h"

#include <algorithm>

namespace gx {

bool StreamSchedule::Accept(std::span<const uint8_t> frame, bool keyFrame, double now) {
    const bool same = std::equal(frame.begin(), frame.end(), last_.begin(), last_.end());
    if (keyFrame) {
        // A key frame is news enough by itself: the next one follows at the keep-alive rate.
        last_.assign(frame.begin(), frame.end());
        repeats_ = 0;
        nextKeyFrame_ = now + keepAliveSeconds;
        return true;
    }
    if (!same) {
        last_.assign(frame.begin(), frame.end());
        repeats_ = settleRepeats;
        return true;
    }
    if (repeats_ <= 0) return false;
    --repeats_;
    return true;
}

double RoomBeatPhase(std::string_view roomName) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a: the same on every client, whatever its library
    for (unsigned char c : roomName) h = (h ^ c) * 1099511628211ull;
    // FNV's high bits barely differ between short names that differ at the end: mix them in.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<double>(h >> 11) * 0x1p-53;
}

}  // namespace gx
