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

}  // namespace gx
