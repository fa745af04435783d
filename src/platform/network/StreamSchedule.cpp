#include "platform/network/StreamSchedule.h"

#include <algorithm>

namespace gx {

bool StreamSchedule::Accept(std::span<const uint8_t> frame, bool keyFrame, double now) {
    const bool same = std::equal(frame.begin(), frame.end(), last_.begin(), last_.end());
    if (!same) {
        last_.assign(frame.begin(), frame.end());
        repeats_ = settleRepeats;
    }
    if (keyFrame) {
        nextKeyFrame_ = now + keepAliveSeconds;
        return true;
    }
    if (!same) return true;
    if (repeats_ <= 0) return false;
    --repeats_;
    return true;
}

}  // namespace gx
